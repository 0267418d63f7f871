#pragma once
// The matchmaker: puts the player into the game server's matchmaker with the query and
// properties of the match type, joins the match the server names, keeps the match id across
// restarts for a rejoin, and offers join, leave and room creation by id.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "foundation/ServiceLocator.h"
#include "net/GameServerEnvelope.h"
#include "platform/io/Result.h"

namespace EssentialServices::Network {

class NakamaManager;

enum class NakamaMatchmakingStatus { Idle = 0, Started = 1, Done = 2 };

struct MatchSettings {
    int minLobbySize = 0;
    int maxLobbySize = 0;
    int minVersion = 0;
    std::string queryString;  // carried, not used: the query is built from the fields
    bool isPlayerOverAge = false;
    bool isPlayerExperienced = false;
    bool isAgeApplied = false;
    bool isExperienceApplied = false;
};

// What the matchmaker reads about the player and the app.
struct MatchmakerIdentity {
    int matchTypeId = 0;
    std::string bundleVersion = "0";
    std::string marketId = "0";
    std::string playerId;
};

struct MatchmakerRequest {
    std::string query;
    std::map<std::string, std::string> stringProperties;
    std::map<std::string, double> numericProperties;
};

class NakamaMatchmaker : public Foundation::IService {
public:
    using JoinCallback = std::function<void(bool success, bool mustWipeMatchId)>;

    explicit NakamaMatchmaker(NakamaManager& manager);

    // Default: the MatchTypeID and ID data fields; version and market "0".
    std::function<MatchmakerIdentity()> identityProvider;
    // Asked to end the gameplay session after a leave (the meta-gameplay port).
    std::function<void()> onTerminateGameplaySession;

    static MatchmakerRequest BuildRequest(const MatchSettings& settings, const MatchmakerIdentity& identity);

    void RequestToFindAMatch(const MatchSettings& settings);
    void CancelMatchMaking(std::function<void(bool)> done = {});
    void KillMatchMakerSession(std::function<void(bool)> done = {}) { CancelMatchMaking(std::move(done)); }
    void OnReceivedMatchmakerMatched(const MatchmakerMatchedMessage& matched);
    void JoinMatchOfID(const std::string& id, JoinCallback onComplete, std::function<void(const std::string&)> onFail = {});
    void RejoinPreviousMatch(JoinCallback onComplete);
    void LeaveMatch();
    // The cleaned id of the created match, or why none was created.
    void CreateMatch(std::function<void(Platform::Result<std::string>)> onComplete);
    void CreateCustomMatch(const std::string& customMatchDataJson, std::function<void(Platform::Result<std::string>)> done);
    void OnReceivedMatchStartedOnNakama(const std::string& matchId);
    void SaveCurrentMatchId(const std::string& id);
    void RemoveCurrentMatchId();

    std::string GetMatchID() const;
    std::string GetCleanedMatchID() const;
    std::string GetFriendlyMatchId() const;
    std::optional<UserPresence> GetMatchOwner() const;
    bool IsTheLobbyFull() const;
    void SetMatchMakingStatus(NakamaMatchmakingStatus status) { matchmakingStatus = status; }
    NakamaMatchmakingStatus GetMatchmakingStatus() const { return matchmakingStatus; }
    void RegisterCallbackForMatchMakeSuccess(std::function<void()> action);
    // A matched match that could not be joined; the status stays Started.
    void RegisterCallbackForMatchMakeFailure(std::function<void(const std::string&)> action);

    const std::optional<MatchInfo>& GetCurrentMatch() const { return currentMatch; }
    const std::string& GetCurrentTicket() const { return currentMatchmakingTicket; }
    const MatchSettings& GetCurrentMatchSettings() const { return currentMatchSettings; }

private:
    void AdoptMatch(const MatchInfo& match);

    NakamaManager& manager_;
    NakamaMatchmakingStatus matchmakingStatus = NakamaMatchmakingStatus::Idle;
    std::optional<MatchInfo> currentMatch;
    std::string matchID;
    std::string currentMatchmakingTicket;
    MatchSettings currentMatchSettings;
    std::function<void()> matchmakingSuccessfulCallbacks;
    std::function<void(const std::string&)> matchmakingFailedCallback;
};

}  // namespace EssentialServices::Network
