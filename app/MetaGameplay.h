#pragma once
// The "Gameplay" scene of `pardavel meta`: the match the join flow found, with the person's
// seat played by the bot ports, or through the match screen (a window's clicks, or the
// scripted person reading the screen's tree), its transcript printed as `pardavel offline`
// prints it, and the end going back to the meta scene through the scene controller.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace EssentialServices::Network {
class GamePlayManager;
}
namespace BoardGame::Logic {
struct RulesAssets;
}
namespace Platform::Ui {
class Widget;
}

namespace App {

class MetaGameplay {
public:
    explicit MetaGameplay(std::ostream& out);
    ~MetaGameplay();
    // The scene's builder; false (with a log) when the match cannot be built here.
    bool Build();
    // Each frame: a finished match goes back to the meta scene.
    void Frame();
    bool InMatch() const { return gameplay_ != nullptr; }

    // Before Build: the seat is played through the match screen; `person` ("auto", "idle",
    // "late") has the scripted person answer there, empty leaves it to clicks.
    void UseScreen(std::string person, uint64_t seed);
    // The match screen's root, when there is one.
    Platform::Ui::Widget* ScreenRoot() const;

private:
    void StepEnd();
    // Once a rejoin's game data is applied: what the restored screen shows.
    void PrintRestore();
    std::ostream& out_;
    std::unique_ptr<BoardGame::Logic::RulesAssets> assets_;
    std::unique_ptr<EssentialServices::Network::GamePlayManager> gameplay_;
    std::unique_ptr<class MetaTranscript> transcript_;
    std::unique_ptr<class ScreenPlayer> person_;
    bool screen_ = false;
    std::string personMode_;
    uint64_t seed_ = 0;
    int backToMeta_ = -1;  // -1 none, else whether the match id is wiped
    // After the finish: the host waits for the server to store the result, another player for
    // the host to leave (each bounded), then the match is left for the meta scene.
    bool ending_ = false, endHost_ = false, resultStored_ = false;
    double endSince_ = 0;
    std::string endHostUserId_;
    std::shared_ptr<class EndWatch> endWatch_;
    bool printedEnd_ = false;
    bool printedRestore_ = false;
    bool policyCard_ = true;
};

}  // namespace App
