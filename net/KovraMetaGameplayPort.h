#pragma once
// The meta game's port into the online match: builds and tears down the gameplay session
// (match services, game-server client), starts matchmaking with the match type's settings,
// rejoins a cached match, keeps the clock in step with the game server, and turns the main
// server's room players into the presentation data of the match screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractMetaGameplayPort.h"
#include "foundation/GameEvents.h"
#include "match/engine/PlayerRecords.h"
#include "net/NakamaMatchmaker.h"
#include "net/lobby/CustomMatch.h"
#include "platform/core/Routine.h"

namespace EssentialServices::Network {

class NakamaManager;
class NakamaMatchPresenceManager;
class IVivoxClient;
class IPhotonVoiceClient;
class IMicrophonePermission;

// Lobby players arrived (the data holder is the sender).
PV_FIELDLESS_EVENT(OnInLobbyPlayersUpdated, "EssentialServices.Network")

// The presentation data of one gameplay session.
class KovraMetaGameplayDataHolder : public Foundation::IService {
public:
    // One seat per presence row, in table order. The lists are rebuilt on every call. False
    // (logged, lists left empty) when a row has no player in rawDatas.
    bool FillIngamePlayerData(const std::vector<RoomPlayerData>& rawDatas, const NakamaMatchPresenceManager& presences);
    void FillLobbyPlayerData(const std::string& rawData);

    const std::vector<BoardGame::Logic::PlayerData>& GetPlayersData() const { return ingamePlayerData; }
    const std::vector<RoomPlayerInfo>& GetInLobbyPlayersData() const { return roomPlayersInfo; }
    const std::vector<BoardGame::Logic::UserSmallData>& GetUsersSmallData() const { return usersSmallData; }
    bool IsUserRejoining() const { return isUserRejoining; }
    void SetIfUserIsRejoining(bool state) { isUserRejoining = state; }

    std::vector<BoardGame::Logic::PlayerData> ingamePlayerData;
    std::vector<BoardGame::Logic::PlayerData> inlobbyPlayerData;
    std::vector<BoardGame::Logic::UserSmallData> usersSmallData;
    bool isUserRejoining = false;
    std::vector<RoomPlayerInfo> roomPlayersInfo;
};

// The match type's seat range and the player's matchmaking standing, read by RequestToFindMatch.
struct MatchTypeSeats {
    int minPlayer = 0;
    int maxPlayer = 0;
};

class KovraMetaGameplayPort : public Foundation::AbstractMetaGameplayPort {
public:
    KovraMetaGameplayPort() = default;
    ~KovraMetaGameplayPort() override;

    void SetupANewGameplaySession(bool isFriendly) override;
    void TerminateGameplaySession(bool mustWipeMatchId) override;
    void TerminateGameplayPhoton(bool mustWipeMatchId) override;
    void RequestToFindMatch(std::function<void(const std::string&)> matchFoundSuccessfully,
                            std::function<void()> backButtonDisable) override;
    void RequestToConnectToNakama(std::function<void()> doneAction) override;
    std::string GetMatchId() const override;
    bool DoesUserHaveOngoingMatchIdCached() const override;
    // onRejoinComplete(true) once joined; (false) on every failure, after the ids are wiped
    // when the matchmaker says the match is gone.
    void RejoinPreviousMatch(const std::string& matchID, std::function<void(bool)> onRejoinComplete) override;
    void PingPort() override {}
    bool MakeThePlayersPresentationDataReadyForGameplay(const std::vector<RoomPlayerData>& playersData, bool isRejoining) override;
    void MakeThePlayersPresentationDataInLobby(const std::string& rawData) override;
    void OnMatchJoinFailureFromMiddleware() override;

    // get_utc_time: the reply's "raw_time" becomes the server time; done(false) on failure.
    void SyncClientServerTime(std::function<void(bool)> done = {});
    static std::optional<int64_t> ParseServerTime(const std::string& reply);

    // The seat range of a match type (the match-type service of the meta game).
    std::function<MatchTypeSeats(int matchTypeId)> matchTypeSeats;
    // The build's minimum matchmaking version.
    int minMatchmakingVersion = 0;
    // Delay between the match being made and the found callback.
    double matchFoundDelaySeconds = 6.0;
    // After that delay the found callback still waits (at most this long) for the room record,
    // which the server sends once the main server registered the match.
    double roomDataWaitSeconds = 60.0;
    // Replaces the device id of the game-server sign-in (several players on one machine).
    std::function<std::string()> deviceIdProvider;
    // The voice providers' clients and the microphone permission of this device; local
    // stand-ins unless replaced.
    std::function<std::shared_ptr<IVivoxClient>()> vivoxClientFactory;
    std::function<std::shared_ptr<IPhotonVoiceClient>()> photonClientFactory;
    std::function<std::shared_ptr<IMicrophonePermission>()> microphonePermissionFactory;

    std::function<void(const std::string&)> matchFoundSuccessfullyCallback;
    std::function<void()> backButtonDisableCallback;
    bool gameplaySessionIsSetuppedSuccessfully = false;

    std::shared_ptr<NakamaManager> Manager() const { return manager_; }
    std::shared_ptr<KovraMetaGameplayDataHolder> DataHolder() const { return dataHolder_; }
    MatchSettings BuildMatchSettings() const;

private:
    void SetupVoiceChat();
    void WipeMatchIds();
    // Ends the game-server session and removes its services.
    void EndGameServerSession();
    Platform::Routine DelayedMatchFound(std::weak_ptr<bool> alive, int roomDataBefore);

    std::shared_ptr<NakamaManager> manager_;
    std::shared_ptr<KovraMetaGameplayDataHolder> dataHolder_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace EssentialServices::Network
