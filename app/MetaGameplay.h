#pragma once
// The "Gameplay" scene of `pardavel meta`: the match the join flow found, with the person's
// seat played by the bot ports (the match screen comes with the whole-game window), its
// transcript printed as `pardavel offline` prints it, and the end going back to the meta scene
// through the scene controller.
#include <iosfwd>
#include <memory>

namespace EssentialServices::Network {
class GamePlayManager;
}
namespace BoardGame::Logic {
struct RulesAssets;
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

private:
    std::ostream& out_;
    std::unique_ptr<BoardGame::Logic::RulesAssets> assets_;
    std::unique_ptr<EssentialServices::Network::GamePlayManager> gameplay_;
    std::unique_ptr<class MetaTranscript> transcript_;
    int backToMeta_ = -1;  // -1 none, else whether the match id is wiped
    bool printedEnd_ = false;
    bool policyCard_ = true;
};

}  // namespace App
