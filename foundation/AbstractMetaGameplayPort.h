#pragma once
// The meta game's one port into the gameplay side. The game's implementation is made by class
// name from the application's configuration; it registers its factory here.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RoomPlayerData.h"
#include "foundation/ServiceLocator.h"

namespace Foundation {

class AbstractMetaGameplayPort : public IService {
public:
    // Ends the gameplay session; clears the stored match id when asked.
    virtual void TerminateGameplaySession(bool mustWipeMatchId) = 0;
    // The same for the older relay transport.
    virtual void TerminateGameplayPhoton(bool mustWipeMatchId) = 0;

    // The join roads' operations; a port without a gameplay side does nothing and refuses.
    // The session the join roads set up right before matchmaking or a rejoin; afterwards the
    // game-server client and the voice service exist, built from the cached server settings.
    virtual void SetupANewGameplaySession(bool isFriendly) { (void)isFriendly; }
    // Matchmaking for the type in MatchTypeID: backButtonDisable at once when a match is made,
    // then the found callback with the id without its node suffix.
    virtual void RequestToFindMatch(std::function<void(const std::string& matchId)> onMatchFindCallback,
                                    std::function<void()> backButtonDisableCallback) {
        (void)onMatchFindCallback;
        (void)backButtonDisableCallback;
    }
    virtual void RequestToConnectToNakama(std::function<void()> doneAction) { (void)doneAction; }
    // The raw id of the current match, node suffix included.
    virtual std::string GetMatchId() const { return {}; }
    virtual bool DoesUserHaveOngoingMatchIdCached() const { return false; }
    // Called back exactly once: true once joined, false on every failure.
    virtual void RejoinPreviousMatch(const std::string& matchID, std::function<void(bool)> onRejoinComplete) {
        (void)matchID;
        if (onRejoinComplete) onRejoinComplete(false);
    }
    virtual void PingPort() {}
    // False when the room's players do not fit the match's presences.
    virtual bool MakeThePlayersPresentationDataReadyForGameplay(const std::vector<RoomPlayerData>& playersData,
                                                                bool isRejoining) {
        (void)playersData;
        (void)isRejoining;
        return false;
    }
    virtual void MakeThePlayersPresentationDataInLobby(const std::string& rawData) { (void)rawData; }
    virtual void OnMatchJoinFailureFromMiddleware() {}
};

class MetaGameplayPortFactory {
public:
    using Factory = std::function<std::shared_ptr<AbstractMetaGameplayPort>()>;
    static void Register(const std::string& className, Factory factory);
    // Null when no implementation of that class name is registered.
    static std::shared_ptr<AbstractMetaGameplayPort> Create(const std::string& className);
    static void Clear();
};

}  // namespace Foundation
