#pragma once
// Developer builds only: the game-server test pair of scenes. The fake game manager makes
// the client (no friendly match, unencrypted, the configured server and key) and logs what
// arrives outside the match; the meta controller makes, joins and rejoins matches and asks
// for matchmaking; the gameplay view sends random match states on a timer.
#include <functional>
#include <memory>
#include <string>

#include "devtools/dev/DeveloperSettings.h"
#include "devtools/dev/console/KeyCodes.h"
#include "net/ListenerHandle.h"

namespace EssentialServices::Network {
class NakamaManager;
}

namespace Devtools::Dev {

class Nakama_FakeGameManager {
public:
    explicit Nakama_FakeGameManager(const GameServerSettings& server);
    ~Nakama_FakeGameManager();
    std::shared_ptr<EssentialServices::Network::NakamaManager> nakama;

private:
    EssentialServices::Network::ListenerHandle secondary_;
};

class Nakama_TestMetaController {
public:
    explicit Nakama_TestMetaController(EssentialServices::Network::NakamaManager& nakama);
    // Creates a match; onComplete gets the matchmaker's current match id.
    void MakeMatch(std::function<void(const std::string&)> onComplete);
    void RejoinPreviousMatch(std::function<void(bool)> onComplete);
    void JoinMatch(const std::string& id, std::function<void(const std::string&)> onComplete);
    // Min and max lobby size, minimum version 1, an empty query, all four flags set.
    void RequestToJoinAMatch(int minLobbySize, int maxLobbySize);
    // The matchmade match id, empty until matchmaking is done.
    std::string GetMatchmakedMatchID() const;
    bool IsTheLobbyFullAndReady() const;
    // Called when the matchmaker found a match (the view loads the gameplay test scene).
    std::function<void()> onMatchFound;

private:
    EssentialServices::Network::NakamaManager& nakama_;
};

class Nakama_TestGameplayView {
public:
    explicit Nakama_TestGameplayView(EssentialServices::Network::NakamaManager& nakama,
                                     std::function<int(int, int)> randomRange);
    // One frame: the timers, and C (send on), V (off), B (one state now).
    void Update(float dt, const Keyboard& keyboard = Keyboard::Current());
    void OnTimeSetSliderValueChanged(float value) { matchStateSendTimeSpan = value; }
    void SendRandomMatchState();

    float statusUpdateTimeSpan = 3.0f;
    float matchStateSendTimeSpan = 0.5f;
    float statusUpdateTimeLeft, matchStateSendTimeLeft;
    bool shouldSendMatchState = false;
    std::string agentTypeText, matchStateSendStatusText;
    int sent = 0;

private:
    EssentialServices::Network::NakamaManager& nakama_;
    std::function<int(int, int)> randomRange_;  // inclusive bounds
};

}  // namespace Devtools::Dev
