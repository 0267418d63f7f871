#pragma once
// Developer builds only: the developer scenes that exercise the voice service, the log
// overlay and the match logic outside the shipped start-up, each a console command too.
#include <memory>
#include <string>
#include <vector>

#include "devtools/dev/DeveloperSettings.h"
#include "devtools/logs/LogMessageStream.h"
#include "net/voice/VoiceChatServices.h"
#include "net/voice/VoiceStandIns.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Logic {
class CommandInvoker;
class GameModel;
}  // namespace BoardGame::Logic

namespace Devtools::Dev {

// The voice-service sample screen, over the voice stand-ins.
class VivoxSampleUse {
public:
    explicit VivoxSampleUse(const VoiceSettings& settings);
    // Asks for the microphone; logs an error when refused (the screen stays usable).
    void Start();
    void Authenticate();
    void JoinRoom();
    void RejoinRoom();
    void CreateRoom();
    void LeaveRoom();
    void ActivateUserTalkAbility();
    void DeactivateUserTalkAbility();
    // Steps 40, 30, ..., -50, then back to 50.
    void AdjustVolume();

    // The settings' user name: a random voice user name; the id and credentials from the file.
    static EssentialServices::Network::VivoxClientSettings ClientSettings(const VoiceSettings& settings);

    Platform::Ui::Widget& Root() const { return *root_; }
    bool Shown(const std::string& control) const;
    int outputVolume = 50;
    std::shared_ptr<EssentialServices::Network::StandInVivoxClient> client;
    std::shared_ptr<EssentialServices::Network::StandInMicrophonePermission> permission;
    std::shared_ptr<EssentialServices::Network::VivoxCoreService> service;
    Platform::Ui::Text* roomId;
    Platform::Ui::InputField* inputRoomId;

private:
    void Show(const std::vector<const char*>& controls, bool on);
    void InRoom();
    std::unique_ptr<Platform::Ui::Widget> root_;
};

// The log overlay: the last kChars characters of the log, Space toggles it.
class Nakama_Logger {
public:
    static constexpr size_t kChars = 700;
    Nakama_Logger();
    void Update();  // reads the Space key
    const std::string& Log() const { return myLog_; }
    bool doShow = true;

private:
    void Append(const std::string& message);
    std::string myLog_ = "*begin log";
    LogSubscription subscription_;
};

// The offline match driver: eight agents on the offline bus, bot ports at every seat (agent
// 0's through the seat-ports seam until the screen ports come), run to the end on the
// simulated clock.
class TestMonoBehaviour {
public:
    TestMonoBehaviour();
    ~TestMonoBehaviour();
    // A mock model of that many players, its match started with commandInvoke; false (logged)
    // for a count outside 1 to 30.
    bool StartGame(int playerCount);
    BoardGame::Logic::GameModel* Model() const { return model_.get(); }
    std::unique_ptr<BoardGame::Logic::CommandInvoker> commandInvoke;
    // Runs the match to its end; false when the rules could not load or it did not finish.
    bool TestGame(std::string* error = nullptr, uint64_t seed = 1);
    // "q", "w", "e", "r", "t" with the item at fromIndex moved to the front; logged as JSON.
    // An index outside the array stops the handler (logged).
    bool MoveItemOfIndexToFront(int fromIndex);

    bool isGameFinished = false;
    int fromIndex = 0;
    std::vector<std::string> value;
    int playersCount = 8;

private:
    std::unique_ptr<BoardGame::Logic::GameModel> model_;
};

}  // namespace Devtools::Dev
