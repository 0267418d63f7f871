/*
 * Turns match settings into a matchmaker search, joins the match that comes back, and also joins,
 * leaves and creates matches by id. Searches, joins by id and creation first pass through the
 * manager's prerequisites; the client is called from the success callback there. A search stores
 * its ticket, OnReceivedMatchmakerMatched checks the incoming match against it, and the join reply
 * then sets the current match, the stored id and the status before the success callback runs.
 * Successful joins and CreateMatch go through AdoptMatch, which keeps currentMatch and the
 * presence manager's list in step. The separate matchID field holds ids that were announced or
 * created but not joined here.
 */
#include "net/NakamaMatchmaker.h"

#include "foundation/DataManager.h"
#include "net/NakamaManager.h"
#include "net/NakamaServicesUtility_PrefsKeyManager.h"
#include "platform/core/Debug.h"

namespace EssentialServices::Network {

using Platform::Debug;
using Platform::Result;
namespace Fields = Foundation::DataFields;

NakamaMatchmaker::NakamaMatchmaker(NakamaManager& manager) : manager_(manager)
{
    // The provider is a public member, so it can be replaced after construction. Without a
    // DataManager the identity keeps its defaults: match type 0 and an empty player id.
    identityProvider = [] {
        MatchmakerIdentity identity;
        if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
            identity.matchTypeId = data->GetFieldOfType<Fields::MatchTypeID>().value;
            identity.playerId = data->GetFieldOfType<Fields::ID>().value;
        }
        return identity;
    };
}

MatchmakerRequest NakamaMatchmaker::BuildRequest(const MatchSettings& s, const MatchmakerIdentity& id)
{
    MatchmakerRequest r;
    // A leading + makes a term mandatory in the matchmaker's query syntax. With match type 3,
    // minVersion 7 and an applied age over the limit, the query holds
    // +properties.ageRange:overAge, +properties.matchType:3 and +properties.minVersion:7 among its
    // terms, each followed by a space.
    auto term = [&](const std::string& key, const std::string& value) { r.query += "+properties." + key + ":" + value + " "; };
    r.stringProperties["game"] = "kovra";
    term("game", "kovra");
    r.stringProperties["default"] = "default";
    term("default", "default");
    // An age that is not applied adds neither property nor term: this search then does not filter
    // on age, and a search that demands an ageRange cannot match this player. Experience below
    // works the same way.
    if (s.isAgeApplied) {
        std::string age = s.isPlayerOverAge ? "overAge" : "underAge";
        r.stringProperties["ageRange"] = age;
        term("ageRange", age);
    }
    if (s.isExperienceApplied) {
        std::string experienced = s.isPlayerExperienced ? "true" : "false";
        r.stringProperties["isExperienced"] = experienced;
        term("isExperienced", experienced);
    }
    Debug::Log("match type is " + std::to_string(id.matchTypeId));
    r.numericProperties["matchType"] = id.matchTypeId;
    term("matchType", std::to_string(id.matchTypeId));
    // The term carries a plain value and no comparison, so players pair on an equal minVersion
    // rather than on a lower bound.
    r.numericProperties["minVersion"] = s.minVersion;
    term("minVersion", std::to_string(s.minVersion));
    r.stringProperties["language"] = "frsi";
    term("language", "frsi");
    // These three are properties without a query term: they travel with the ticket but do not
    // narrow this search.
    r.stringProperties["version"] = id.bundleVersion;
    r.stringProperties["market"] = id.marketId;
    r.stringProperties["player_id"] = id.playerId;
    return r;
}

void NakamaMatchmaker::RequestToFindAMatch(const MatchSettings& settings)
{
    Debug::Log("[NakamaMatchmaker]: Sending a matchmaking req... min size: " + std::to_string(settings.minLobbySize) +
               ", max: " + std::to_string(settings.maxLobbySize));
    // Status and settings are set before the prerequisites are met, so the status reads Started
    // while a connection is still pending. The settings are kept because IsTheLobbyFull compares
    // against their maximum.
    matchmakingStatus = NakamaMatchmakingStatus::Started;
    currentMatchSettings = settings;
    MatchmakerRequest request = BuildRequest(settings, identityProvider ? identityProvider() : MatchmakerIdentity{});
    // The callbacks may run after this method has returned, so request and settings are captured
    // by value. Only this is captured as a pointer, so the matchmaker must outlive the pending
    // calls.
    manager_.HandleNakamaActivityPrequesites(
        [this, request, settings] {
            manager_.GetClient()->AddMatchmaker(request.query, settings.minLobbySize, settings.maxLobbySize,
                                                request.stringProperties, request.numericProperties,
                                                [this](Result<std::string> r) {
                                                    if (!r) {
                                                        Debug::LogError("[NakamaMatchmaker]: " + r.Error());
                                                        if (matchmakingFailedCallback) matchmakingFailedCallback(r.Error());
                                                        return;
                                                    }
                                                    // Kept for two uses: CancelMatchMaking names it to
                                                    // the server, and OnReceivedMatchmakerMatched uses
                                                    // it to reject matches of other searches.
                                                    currentMatchmakingTicket = r.Value();
                                                    Debug::Log("[NakamaMatchmaker]: TICKET:" + currentMatchmakingTicket);
                                                });
        },
        [this](const std::string& error) {
            if (matchmakingFailedCallback) matchmakingFailedCallback(error);
        });
}

// Reports false at once when there is no ticket or no client; otherwise done gets the outcome of
// the server's reply.
void NakamaMatchmaker::CancelMatchMaking(std::function<void(bool)> done)
{
    if (currentMatchmakingTicket.empty() || !manager_.GetClient()) {
        if (done) done(false);
        return;
    }
    manager_.GetClient()->RemoveMatchmaker(currentMatchmakingTicket, [done](Result<bool> r) {
        if (!r) Debug::LogError("[NakamaMatchmaker]: " + r.Error());
        if (done) done(r.IsOk());
    });
}

void NakamaMatchmaker::AdoptMatch(const MatchInfo& match)
{
    currentMatch = match;
    auto& presences = manager_.GetPresenceManager();
    // Clearing comes first so that players of an earlier match do not linger. The reply carries
    // this user apart from the other presences, so self is entered separately, and last.
    presences.ClearPresencesInMatch();
    for (const auto& p : match.presences) presences.ReplacePresenceInMatch(p);
    if (match.self) presences.ReplacePresenceInMatch(*match.self);
}

void NakamaMatchmaker::OnReceivedMatchmakerMatched(const MatchmakerMatchedMessage& matched)
{
    Debug::Log("OnReceivedMatchmakerMatched ");
    Debug::Log("[NakamaMatchmaker]: Nakama found a match and sent a match ticket...");
    // The check needs both tickets. Holding "A", a match for "B" is dropped; if no ticket is held
    // yet, or the message names none, the match is joined.
    if (!currentMatchmakingTicket.empty() && !matched.ticket.empty() && matched.ticket != currentMatchmakingTicket) {
        Debug::LogWarning("[NakamaMatchmaker]: a match for another ticket was ignored");
        return;
    }
    std::string id = matched.matchId;
    manager_.GetClient()->JoinMatch(id, [this, id](Result<MatchInfo> r) {
        if (!r) {
            // The join flow hears of it; the status stays Started.
            Debug::LogError("[NakamaMatchmaker]:" + r.Error());
            if (matchmakingFailedCallback) matchmakingFailedCallback(r.Error());
            return;
        }
        // The order matters: the success callback must find the match adopted, its id stored for a
        // rejoin and the status Done. A failed join returns above and changes none of these.
        AdoptMatch(r.Value());
        SaveCurrentMatchId(r.Value().matchId);
        Debug::Log("[NakamaMatchmaker]: Current match id: " + r.Value().matchId);
        matchmakingStatus = NakamaMatchmakingStatus::Done;
        if (matchmakingSuccessfulCallbacks) matchmakingSuccessfulCallbacks();
        Debug::Log("[NakamaMatchmaker]: Called the matchmaking success callbacks...");
    });
}

// Unlike the matched path, this neither stores the id nor touches the matchmaking status; the
// outcome goes to the callbacks alone.
void NakamaMatchmaker::JoinMatchOfID(const std::string& id, JoinCallback onComplete,
                                     std::function<void(const std::string&)> onFail)
{
    Debug::Log("inside try to join match " + id);
    auto report = [onComplete, onFail](const std::string& message) {
        Debug::LogError("[NakamaMatchmaker]:" + message);
        // The error text decides whether the match is lost for good. "Match not found" calls
        // onFail and then onComplete(false, true), telling the caller to wipe the id; a timeout
        // message gives only onComplete(false, false), so the id can be tried again. The server's
        // wording must keep matching these strings.
        bool gone = message.find("Match not found") != std::string::npos ||
                    message.find("Match join rejected") != std::string::npos;
        if (gone && onFail) onFail(message);
        if (onComplete) onComplete(false, gone);
    };
    manager_.HandleNakamaActivityPrequesites(
        [this, id, onComplete, report] {
            manager_.GetClient()->JoinMatch(id, [this, id, onComplete, report](Result<MatchInfo> r) {
                if (!r) return report(r.Error());
                AdoptMatch(r.Value());
                Debug::Log("[NakamaMatchmaker]: Joined pre-existing match of id: " + id);
                if (onComplete) onComplete(true, false);
            });
        },
        [onComplete](const std::string& error) {
            // Failing the prerequisites says nothing about the match itself, so the id is not to
            // be wiped and onFail is not called.
            Debug::LogError("[NakamaMatchmaker]:" + error);
            if (onComplete) onComplete(false, false);
        });
}

// Passes no onFail, so a lost match shows only in the second callback argument. Removing the
// stored id is left to the caller.
void NakamaMatchmaker::RejoinPreviousMatch(JoinCallback onComplete)
{
    std::string id = NakamaServicesUtility_PrefsKeyManager::Get_LastOngoingMatchId();
    if (id.empty()) {
        Debug::LogWarning("[NakamaMatchmaker]: no unfinished match to rejoin");
        if (onComplete) onComplete(false, false);
        return;
    }
    JoinMatchOfID(id, [onComplete](bool success, bool wipe) {
        if (onComplete) onComplete(success, wipe);
    });
}

void NakamaMatchmaker::LeaveMatch()
{
    if (manager_.GetConnectionStatus() != NakamaConnectionStatus::Connected || !currentMatch) return;
    std::string id = currentMatch->matchId;
    manager_.GetClient()->LeaveMatch(id, [](Result<bool> r) {
        if (!r) Debug::LogError("[NakamaMatchmaker]: " + r.Error());
    });
    // The session is ended without waiting for the server's reply; a refused leave is only logged.
    if (onTerminateGameplaySession) onTerminateGameplaySession();
    Debug::Log("player  left the match" + id);
}

void NakamaMatchmaker::CreateMatch(std::function<void(Result<std::string>)> onComplete)
{
    // Shared by both ways to fail, the prerequisites and the creation itself, so the caller gets
    // the same kind of Failure from either.
    auto fail = [onComplete](const std::string& error) {
        Debug::LogError("[NakamaMatchmaker]: no match created: " + error);
        if (onComplete) onComplete(Result<std::string>::Failure(error));
    };
    manager_.HandleNakamaActivityPrequesites(
        [this, onComplete, fail] {
            manager_.GetClient()->CreateMatch([this, onComplete, fail](Result<MatchInfo> r) {
                if (!r) return fail(r.Error());
                // Must precede GetCleanedMatchID, which reads the id from currentMatch.
                AdoptMatch(r.Value());
                Debug::Log("[NakamaMatchmaker]: Manually created match of id: " + r.Value().matchId);
                if (onComplete) onComplete(Result<std::string>::Success(GetCleanedMatchID()));
            });
        },
        fail);
}

// Creates a room through a server call without joining it: only matchID changes, and entering the
// room takes a later JoinMatchOfID.
void NakamaMatchmaker::CreateCustomMatch(const std::string& customMatchDataJson,
                                         std::function<void(Result<std::string>)> done)
{
    manager_.CallServer("create_room", customMatchDataJson, [this, done](Result<std::string> r) {
        if (!r) return done(r);
        std::string text = r.Value();
        // Strips the array around the reply so that the object inside can be read:
        // [{"match_id":"x"}] becomes {"match_id":"x"}.
        std::erase(text, '[');
        std::erase(text, ']');
        auto parsed = GameServerCodec::Parse(text);
        std::string id = parsed ? GameServerCodec::StringOr(*parsed, "match_id") : "";
        matchID = id;
        Debug::Log("match id : " + id);
        done(Result<std::string>::Success(id));
    });
}

// Marks the search Done without joining. The id lands in matchID, which GetFriendlyMatchId reads,
// while GetMatchID goes on answering from currentMatch.
void NakamaMatchmaker::OnReceivedMatchStartedOnNakama(const std::string& matchId)
{
    Debug::Log("Nakama started a match ");
    matchID = matchId;
    Debug::Log("[NakamaMatchmaker]: Current match id: " + GetMatchID());
    matchmakingStatus = NakamaMatchmakingStatus::Done;
    Debug::Log("[NakamaMatchmaker]: Called the matchmaking success callbacks...");
}

void NakamaMatchmaker::SaveCurrentMatchId(const std::string& id)
{
    Debug::Log("Saved matchId");
    NakamaServicesUtility_PrefsKeyManager::Set_LastOngoingMatchId(id);
}

void NakamaMatchmaker::RemoveCurrentMatchId() { NakamaServicesUtility_PrefsKeyManager::Remove_LastOngoingMatchId(); }

// Answers from the joined match alone and does not fall back on matchID.
std::string NakamaMatchmaker::GetMatchID() const
{
    if (currentMatch && !currentMatch->matchId.empty()) return currentMatch->matchId;
    // No match joined: the caller fails rather than leaving the scene from here.
    Debug::LogWarning("currentMatch is null or empty.");
    return "";
}

std::string NakamaMatchmaker::GetCleanedMatchID() const
{
    std::string id = GetMatchID();
    static const std::string suffix = ".nakama-node-1";
    // Removes the node suffix wherever it occurs, so "abc.nakama-node-1" becomes "abc". Each pass
    // shortens the id, so the loop ends.
    for (auto pos = id.find(suffix); pos != std::string::npos; pos = id.find(suffix)) id.erase(pos, suffix.size());
    return id;
}

std::string NakamaMatchmaker::GetFriendlyMatchId() const
{
    // An id from this run wins over the room name kept in the data fields.
    if (!matchID.empty()) return matchID;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        return data->GetFieldOfType<Fields::LastFriendlyRoomName>().value;
    return "";
}

// Takes the first presence of the join reply as the owner. It reads the snapshot taken on joining,
// so later changes in the presence manager do not alter the answer.
std::optional<UserPresence> NakamaMatchmaker::GetMatchOwner() const
{
    if (!currentMatch || currentMatch->presences.empty()) return std::nullopt;
    return currentMatch->presences.front();
}

bool NakamaMatchmaker::IsTheLobbyFull() const
{
    // Needs a finished search and an exact size: with a maximum of 4, a table of 4 rows is full,
    // one of 3 is not.
    return matchmakingStatus == NakamaMatchmakingStatus::Done &&
           manager_.GetPresenceManager().GetLobbySize() == currentMatchSettings.maxLobbySize;
}

// Holds a single callback: a second registration replaces the first, and an empty function
// switches it off.
void NakamaMatchmaker::RegisterCallbackForMatchMakeSuccess(std::function<void()> action)
{
    Debug::Log(std::string(48, '~'));
    Debug::Log("matchmaker callback: => set");
    matchmakingSuccessfulCallbacks = std::move(action);
}

// Also a single slot. It is called when the prerequisites, the ticket request or the join of a
// matched match fails.
void NakamaMatchmaker::RegisterCallbackForMatchMakeFailure(std::function<void(const std::string&)> action)
{
    matchmakingFailedCallback = std::move(action);
}

}  // namespace EssentialServices::Network
