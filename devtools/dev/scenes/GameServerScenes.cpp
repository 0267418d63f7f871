/*
 * Connects test scenes to a game server and exercises matchmaking and match messages.
 * Nakama_FakeGameManager builds a configured manager, registers it with the service locator and
 * logs incoming match states. The controller and the gameplay view work on a manager passed by
 * reference, which must outlive them. The controller turns matchmaker results into simple
 * callbacks, while the view sends random states on a timer or a key press and has to be updated
 * each frame.
 */
#include "devtools/dev/scenes/GameServerScenes.h"

#include "net/NakamaManager.h"
#include "net/NakamaMatchPresenceManager.h"
#include "net/NakamaMatchmaker.h"
#include "platform/core/Debug.h"

namespace Devtools::Dev {

namespace Net = EssentialServices::Network;

Nakama_FakeGameManager::Nakama_FakeGameManager(const GameServerSettings& server) {
    // Only when nobody has initialised the locator yet, so a caller's earlier set-up is not
    // repeated.
    if (!Foundation::ServiceLocator::IsInitialized()) Foundation::ServiceLocator::Init();
    nakama = std::make_shared<Net::NakamaManager>(false, false);
    nakama->SetClientSettings({server.scheme, server.host, server.port, server.serverKey});
    // The returned handle is kept in secondary_. The callback captures nothing, so it does not
    // depend on this object's lifetime.
    secondary_ = nakama->RegisterMatchStateOutsideNakamaSecondaryCallback([](int opCode, const std::string& text, const std::string&) {
        Platform::Debug::Log("[Nakama_FakeGameManager]: ReceivedMessage // " + std::to_string(opCode) + "~~ " + text);
    });
    // Registered after the settings are in place, so whoever looks the manager up finds it
    // configured.
    Foundation::ServiceLocator::Register(nakama);
    Platform::Debug::Log("[Nakama_FakeGameManager]: Initiated ServiceLocator and NakamaManager");
}

Nakama_FakeGameManager::~Nakama_FakeGameManager() = default;

Nakama_TestMetaController::Nakama_TestMetaController(Net::NakamaManager& nakama) : nakama_(nakama) {
    nakama_.GetMatchmaker().RegisterCallbackForMatchMakeSuccess([this] {
        Platform::Debug::Log("Match found successfully...");
        // onMatchFound is read when the match is found, so it may be set after construction or
        // left empty.
        if (onMatchFound) onMatchFound();
    });
}

void Nakama_TestMetaController::MakeMatch(std::function<void(const std::string&)> onComplete) {
    nakama_.GetMatchmaker().CreateMatch([this, onComplete](Platform::Result<std::string> made) {
        if (!made) Platform::Debug::LogError("[Nakama_TestMetaController]: no match made: " + made.Error());
        // The caller gets an empty string on failure; on success the id comes from the matchmaker
        // and not from the result itself.
        if (onComplete) onComplete(made ? nakama_.GetMatchmaker().GetMatchID() : std::string());
    });
}

void Nakama_TestMetaController::RejoinPreviousMatch(std::function<void(bool)> onComplete) {
    Platform::Debug::Log("Rejoin button clicked");
    nakama_.GetMatchmaker().RejoinPreviousMatch([onComplete](bool ok, bool) {
        if (onComplete) onComplete(ok);
    });
}

void Nakama_TestMetaController::JoinMatch(const std::string& id, std::function<void(const std::string&)> onComplete) {
    nakama_.GetMatchmaker().JoinMatchOfID(id, [this, onComplete](bool ok, bool) {
        // The same convention as MakeMatch: an empty string means the join failed.
        if (onComplete) onComplete(ok ? nakama_.GetMatchmaker().GetMatchID() : std::string());
    });
}

void Nakama_TestMetaController::RequestToJoinAMatch(int minLobbySize, int maxLobbySize) {
    Net::MatchSettings s;
    s.minLobbySize = minLobbySize;
    s.maxLobbySize = maxLobbySize;
    s.minVersion = 1;
    s.isPlayerOverAge = s.isPlayerExperienced = s.isAgeApplied = s.isExperienceApplied = true;
    nakama_.GetMatchmaker().RequestToFindAMatch(s);
}

std::string Nakama_TestMetaController::GetMatchmakedMatchID() const {
    auto& mm = nakama_.GetMatchmaker();
    // An id is handed out only once matchmaking is done; in any other state the answer is empty.
    return mm.GetMatchmakingStatus() == Net::NakamaMatchmakingStatus::Done ? mm.GetMatchID() : std::string();
}

bool Nakama_TestMetaController::IsTheLobbyFullAndReady() const { return nakama_.GetMatchmaker().IsTheLobbyFull(); }

// Both timers start at a full span, so the first timed send and the first status reading come one
// span after the start.
Nakama_TestGameplayView::Nakama_TestGameplayView(Net::NakamaManager& nakama, std::function<int(int, int)> randomRange)
    : statusUpdateTimeLeft(statusUpdateTimeSpan),
      matchStateSendTimeLeft(matchStateSendTimeSpan),
      nakama_(nakama),
      randomRange_(std::move(randomRange)) {}

void Nakama_TestGameplayView::SendRandomMatchState() {
    // The numbers come from the function the caller passed in. If it returns 30 and then 2, the
    // message has op code 30 and the text "test state 2".
    const int opCode = randomRange_(30, 299);
    const std::string text = "test state " + std::to_string(randomRange_(2, 1999));
    nakama_.SendMessage_AsMatchState(opCode, text);
    ++sent;
}

void Nakama_TestGameplayView::Update(float dt, const Keyboard& keyboard) {
    statusUpdateTimeLeft -= dt;
    // Runs down even while sending is off, so pressing C after the span has passed sends in that
    // same update.
    matchStateSendTimeLeft -= dt;
    if (keyboard.GetKeyDown(KeyCode::C)) shouldSendMatchState = true;
    // Tested after C, so V wins when both go down in one frame.
    if (keyboard.GetKeyDown(KeyCode::V)) shouldSendMatchState = false;
    matchStateSendStatusText = shouldSendMatchState ? "Sending match status" : "NOT sending match status";
    if (shouldSendMatchState && matchStateSendTimeLeft <= 0) {
        SendRandomMatchState();
        // Set back to the full span, not added to what is left: any overshoot is dropped, and a
        // long frame leads to one send, not several.
        matchStateSendTimeLeft = matchStateSendTimeSpan;
    }
    if (statusUpdateTimeLeft <= 0) {
        agentTypeText = Net::AgentStatusName(nakama_.GetPresenceManager().GetThisUserAgentStatus());
        statusUpdateTimeLeft = statusUpdateTimeSpan;
    }
    // A single send whether or not timed sending is on. It leaves the timer alone, so one update
    // can send twice.
    if (keyboard.GetKeyDown(KeyCode::B)) SendRandomMatchState();
}

}  // namespace Devtools::Dev
