// A matchmade match on the main server: registered when the matchmaker forms it, its room
// records handed to the players (161) or the start refused (187), its host changes, its one
// accepted result and a start that never came reported.
#include <algorithm>
#include <boost/asio/post.hpp>
#include <set>

#include "platform/core/Debug.h"
#include "servers/gameserver/GameServerImpl.h"

namespace Servers::GameServer {

using Codec = EssentialServices::Network::GameServerCodec;
using Platform::Debug;

namespace {

constexpr int64_t kOpRoomData = 161, kOpStartFailed = 187;

std::string BaseNameOf(const std::string& username)
{
    auto separator = username.find("___");
    return separator == std::string::npos ? username : username.substr(0, separator);
}

// The match type the tickets asked for: the client sends it as a number, a string is taken too.
std::optional<int64_t> TicketMatchType(const Ticket& t)
{
    if (t.numericProperties.contains("matchType") && t.numericProperties["matchType"].is_number()) {
        const double v = t.numericProperties["matchType"].get<double>();
        if (v >= 0 && v <= 1e9 && v == double(int64_t(v))) return int64_t(v);
    }
    if (t.stringProperties.contains("matchType") && t.stringProperties["matchType"].is_string()) {
        const std::string v = t.stringProperties["matchType"].get<std::string>();
        if (!v.empty() && v.size() <= 9 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoll(v);
    }
    return std::nullopt;
}

// Saves what the answer changed, whichever way its handler returns.
struct SaveGuard {
    GameServer::Impl& server;
    ~SaveGuard() { server.SaveChanged(); }
};

}  // namespace

std::string GameServer::Impl::MainServerMatchId(const std::string& matchId) { return matchId.substr(0, matchId.find('.')); }

void GameServer::Impl::RegisterWithMainServer(Match& match, const std::vector<Ticket>& group)
{
    match.registration = Registration::Pending;
    std::optional<int64_t> type;
    Json players = Json::array();
    bool usable = true;
    for (const auto& t : group) {
        auto own = TicketMatchType(t);
        if (!own || (type && *own != *type)) usable = false;
        if (own && !type) type = own;
        // Only the users the matchmaker grouped, by the uuids their names stand for.
        players.push_back(BaseNameOf(t.username));
    }
    const std::string id = match.id;
    if (!usable || !type) {
        Debug::LogWarning("[GameServer]: match " + id + " has no single match type; its start fails");
        // Answered on the loop like any other, after the match was announced.
        boost::asio::post(ioc, [this, id] { OnRegistered(id, MainServerLink::Answer{}); });
        return;
    }
    Json body = {{"match_id", MainServerMatchId(id)}, {"match_type_id", *type}, {"players", players}};
    // Kept with the match: a server restarted meanwhile asks again (the main server answers a
    // repeated id with its first reply).
    match.settings["registration"] = int(Registration::Pending);
    match.settings["registrationBody"] = body;
    Changed(match);
    mainServer->Call("POST", "/internal/match/", body, [this, id](const MainServerLink::Answer& a) { OnRegistered(id, a); });
}

void GameServer::Impl::ResumeRegistration(Match& match)
{
    if (!mainServer || match.registration != Registration::Pending) return;
    const std::string id = match.id;
    if (!match.settings.contains("registrationBody") || !match.settings["registrationBody"].is_object()) {
        boost::asio::post(ioc, [this, id] { OnRegistered(id, MainServerLink::Answer{}); });
        return;
    }
    mainServer->Call("POST", "/internal/match/", match.settings["registrationBody"],
                     [this, id](const MainServerLink::Answer& a) { OnRegistered(id, a); });
}

void GameServer::Impl::OnRegistered(const std::string& matchId, const MainServerLink::Answer& answer)
{
    SaveGuard save{*this};
    auto it = matches.find(matchId);
    if (it == matches.end() || it->second.registration != Registration::Pending) return;
    Match& match = it->second;
    Changed(match);
    const bool ok = answer.Ok() && answer.body.is_object() && answer.body.contains("players") && answer.body["players"].is_array();
    if (!ok) {
        Debug::LogWarning("[GameServer]: the main server did not register " + matchId + " (" + std::to_string(answer.status) +
                          "); its start fails");
        match.registration = Registration::Failed;
        match.settings["registration"] = int(Registration::Failed);
        if (match.phase != MatchPhase::Ended) EndMatch(match, kOpStartFailed);
        return;
    }
    match.registration = Registration::Done;
    // A JSON string literal of the room record, as the client reads it.
    match.roomData = Json(Json{{"players", answer.body["players"]}}.dump()).dump();
    match.settings["registration"] = int(Registration::Done);
    match.settings["roomData"] = match.roomData;
    if (match.phase == MatchPhase::Ended) return;
    SendRoomData(match);
    CheckStart(match);
}

void GameServer::Impl::SendRoomData(Match& match, const std::string& onlySession)
{
    if (match.registration == Registration::Done && match.phase == MatchPhase::Gathering)
        ServerSend(match, kOpRoomData, match.roomData, onlySession);
}

void GameServer::Impl::ReportHost(Match& match)
{
    if (!mainServer || match.kind != MatchKind::Matchmade || match.registration == Registration::Failed) return;
    Row* host = match.Host();
    if (!host || host->baseName == match.reportedHost) return;
    match.reportedHost = host->baseName;
    mainServer->Call("POST", "/internal/match/" + MainServerMatchId(match.id) + "/host/", Json{{"uuid", host->baseName}}, {});
}

bool GameServer::Impl::ForwardResult(Match& match, const std::string& data)
{
    if (!mainServer || match.kind != MatchKind::Matchmade) return true;
    auto record = Codec::Parse(data);
    if (!record || !record->is_object()) {
        Debug::LogWarning("[GameServer]: dropped match statistics of " + match.id + " that are not a record");
        return false;
    }
    std::set<std::string> seated;
    for (const auto& row : match.rows) seated.insert(row.baseName);
    for (const char* list : {"players", "deserterPlayers"}) {
        if (!record->contains(list)) continue;
        if (!(*record)[list].is_array()) return false;
        for (const auto& p : (*record)[list]) {
            const std::string uuid = p.is_object() ? Codec::StringOr(p, "uuid") : "";
            if (!seated.count(uuid)) {
                Debug::LogWarning("[GameServer]: dropped match statistics of " + match.id + " naming a stranger");
                return false;
            }
        }
    }
    mainServer->Call("POST", "/internal/match/" + MainServerMatchId(match.id) + "/end/", *record, {});
    return true;
}

void GameServer::Impl::ReportNotStarted(Match& match)
{
    if (!mainServer || match.kind != MatchKind::Matchmade || match.registration == Registration::Failed) return;
    mainServer->Call("POST", "/internal/match/" + MainServerMatchId(match.id) + "/end/", Json{{"not_started", true}}, {});
}

}  // namespace Servers::GameServer
