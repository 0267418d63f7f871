#pragma once
// Developer builds only: the sandbox of the second transport. It plays a night-and-day match
// of the current command machinery over a room service: the room's master client hosts, its
// commands reach the others through the room, and the room logic sends the set-up events
// (163 load, 161 room info, 164 left, 165 rejoin snapshot, 198 a rejoin for the others).
//
// Match state is taken only from the master, and room events only from the room itself, so
// that another member cannot steer this one's match.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devtools/dev/DeveloperSettings.h"
#include "match/ports/SeatPorts.h"
#include "platform/core/Routine.h"
#include "platform/room/RoomClient.h"

namespace BoardGame::Logic {
class CommandInvoker;
class GameModel;
class MultipleAgentGameplayController;
struct GameConfig;
class GameLogicDataManager;
}  // namespace BoardGame::Logic
namespace BoardGame::Command {
class ICommand;
}

namespace Devtools::Dev {

class PhotonTestMonoBehaviour : public Platform::RoutineHost {
public:
    using CodeCallback = std::function<void(int code, const std::string& text)>;

    // ports: the seat-ports seam (bots with --bot).
    PhotonTestMonoBehaviour(std::string roomServerUrl, RoomSandboxSettings settings,
                            BoardGame::Kovra::Port::SeatPortsFactory ports);
    ~PhotonTestMonoBehaviour();

    // The engine's wake-up: the match's services in the service locator, the voice server's
    // address and port, a fresh player ID. Call once per process (it clears the locator).
    void Awake();
    // userUniqeId's text is the user id.
    void ConnectToPhotonServer();
    void OnStartButtonPressed();

    void RaiseEvent(uint8_t code, const std::string& payload);
    // The game model's outgoing-event hook: a command text or any other payload as JSON.
    void RaiseEventSerialize(uint8_t code, const std::any& payload);
    void RegisterMatchStateReceivedCallback(CodeCallback callback) { onMatchStateReceived = std::move(callback); }
    void RegisterSpecificOpcodeReceivedCallback(CodeCallback callback) { onSpecificOpcodesReceived = std::move(callback); }

    // A mock model of that size driven by commandInvoke.
    void StartGame(int playerCount);
    void LeaveLobby();
    // The room service gives the seat back: 165 follows.
    void Rejoin();
    bool MoveItemOfIndexToFront();
    void SendFirstGameCommand(BoardGame::Logic::MultipleAgentGameplayController& controller,
                              BoardGame::Logic::CommandInvoker& invoker);
    void SetGameFinish() { isGameFinished = true; }
    void Finish() {}
    void UpdateUI(const std::string&) {}

    // Every room event as the room service delivers it (tests feed events here directly).
    void OnEvent(const Platform::Room::RoomEvent& event);

    // ---- the scene's fields ----
    bool isGameFinished = false;
    int fromIndex = 0;
    std::vector<std::string> value;
    std::string userId;
    std::string _userId = "your_username";
    int playerCount = 0;
    int playerId = -1;
    CodeCallback onMatchStateReceived;
    CodeCallback onSpecificOpcodesReceived;
    std::string userUniqeId;  // the user-id text field
    bool userFieldShown = true;
    bool startButtonShown = false;
    bool loadingTextShown = false;
    BoardGame::Logic::GameModel* gameModel = nullptr;
    std::string roomName;
    float retryDelay = 5.0f;
    bool isjoining = false;

    Platform::Room::RoomClient& Client() { return client_; }
    // Each command the local agent executed, in order (the transcript reads them).
    std::function<void(const BoardGame::Command::ICommand&)> onCommand;
    // The match controller of the last room info or rejoin, or null.
    BoardGame::Logic::MultipleAgentGameplayController* Controller() const;
    bool IsMatchRunning() const { return static_cast<bool>(match_); }
    // How many matches room infos and rejoins have built.
    int matchesBuilt = 0;

private:
    struct Match;

    // The room's event handlers (Algorithms 4 to 7).
    void TestGame(const std::string& payload, bool rejoining);
    void Rejoined(const std::string& payload);
    void PlayerLeft(const std::string& payload);
    void RejoinedForOthers(const std::string& payload);
    void Acknowledge(int code);
    void JoinRoom();
    Platform::Routine RetryJoin();
    int SeatOfActor(int actor) const;

    std::string serverUrl_;
    RoomSandboxSettings settings_;
    BoardGame::Kovra::Port::SeatPortsFactory portsFactory_;
    Platform::Room::RoomClient client_;
    std::shared_ptr<BoardGame::Logic::GameConfig> config_;
    std::shared_ptr<BoardGame::Logic::GameLogicDataManager> logicData_;
    std::vector<std::string> seatUsers_;  // user id by seat, from the room info
    std::map<int, std::string> actorUsers_;
    std::unique_ptr<Match> match_;
    int currentSender_ = 0;
};

}  // namespace Devtools::Dev
