/*
 * Turns the server's JSON into typed values, and presences back into JSON. Decode sorts a message
 * by the first key it finds in a fixed order: error, reply, match data, presence event, matchmaker
 * result, and otherwise Other. Malformed input comes back as a failed Result whose text names the
 * bad part. The parsed JSON is kept in body, so the client can hand the match inside a join or
 * create reply to ReadMatch.
 */
#include "net/GameServerEnvelope.h"

namespace EssentialServices::Network {

using Codec = GameServerCodec;
using Platform::Result;

// The user id is the one required field; a missing session id or name is left empty.
std::optional<UserPresence> GameServerEnvelope::ReadPresence(const GsJson& value)
{
    if (!value.is_object()) return std::nullopt;
    UserPresence p;
    p.userId = Codec::StringOr(value, "user_id");
    p.sessionId = Codec::StringOr(value, "session_id");
    p.username = Codec::StringOr(value, "username");
    if (p.userId.empty()) return std::nullopt;
    return p;
}

GsJson GameServerEnvelope::PresenceJson(const UserPresence& p)
{
    return GsJson{{"user_id", p.userId}, {"session_id", p.sessionId}, {"username", p.username}};
}

// A missing or null list counts as empty and succeeds. On a bad entry the ones before it stay in
// out, so a caller must discard its result on false, as those here do.
static bool ReadPresenceList(const GsJson& object, const char* key, std::vector<UserPresence>& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    for (const auto& item : *it) {
        auto p = GameServerEnvelope::ReadPresence(item);
        if (!p) return false;
        out.push_back(std::move(*p));
    }
    return true;
}

Result<MatchInfo> GameServerEnvelope::ReadMatch(const GsJson& value)
{
    if (!value.is_object()) return Result<MatchInfo>::Failure("match is not an object");
    MatchInfo info;
    info.matchId = Codec::StringOr(value, "match_id");
    if (info.matchId.empty()) return Result<MatchInfo>::Failure("match without id");
    if (!ReadPresenceList(value, "presences", info.presences)) return Result<MatchInfo>::Failure("bad presences");
    // Softer than the list above: an unreadable "self" leaves the field unset and does not fail
    // the match.
    if (value.contains("self")) info.self = ReadPresence(value["self"]);
    return Result<MatchInfo>::Success(std::move(info));
}

Result<GameServerEnvelope> GameServerEnvelope::Decode(std::string_view text)
{
    using R = Result<GameServerEnvelope>;
    auto parsed = Codec::Parse(text);
    if (!parsed) return R::Failure("malformed envelope");
    if (!parsed->is_object()) return R::Failure("envelope is not an object");
    GameServerEnvelope e;
    const GsJson& root = *parsed;
    // The client keys its waiting requests by text, so a numeric cid is converted: 7 becomes "7".
    // Any other type, null included, is rejected.
    if (auto c = root.find("cid"); c != root.end()) {
        if (c->is_string()) e.cid = c->get<std::string>();
        else if (c->is_number_integer()) e.cid = std::to_string(c->get<int64_t>());
        else return R::Failure("bad cid");
    }
    // Tested before the reply case, because a failed request carries both a cid and an error. The
    // cid stays set, which lets the client fail the right request.
    if (auto err = root.find("error"); err != root.end()) {
        if (!err->is_object()) return R::Failure("bad error");
        e.kind = Kind::Error;
        // The code is informative, so a missing or unreadable one becomes 0 and does not reject
        // the envelope.
        e.errorCode = int(err->contains("code") ? Codec::ReadInteger((*err)["code"]).value_or(0) : 0);
        e.errorMessage = Codec::StringOr(*err, "message");
    } else if (!e.cid.empty()) {
        // The content is not checked here; the callback that made the request knows what to look
        // for in body.
        e.kind = Kind::Reply;
    } else if (auto md = root.find("match_data"); md != root.end()) {
        if (!md->is_object()) return R::Failure("bad match data");
        e.kind = Kind::MatchData;
        e.matchData.matchId = Codec::StringOr(*md, "match_id");
        std::optional<int64_t> op;
        if (md->contains("op_code")) op = Codec::ReadInteger((*md)["op_code"]);
        // No default is put in for the op code, since the receiver would take it for a real
        // command number.
        if (!op) return R::Failure("match data without a valid op code");
        e.matchData.opCode = *op;
        // The sender may be absent or null, which leaves it unset; one that is given but
        // unreadable rejects the message.
        if (md->contains("presence") && !(*md)["presence"].is_null()) {
            e.matchData.presence = ReadPresence((*md)["presence"]);
            if (!e.matchData.presence) return R::Failure("bad sender presence");
        }
        // A message without data is valid and leaves the payload empty.
        if (md->contains("data") && !(*md)["data"].is_null()) {
            if (!(*md)["data"].is_string()) return R::Failure("match data payload is not text");
            auto bytes = Codec::DecodeBase64Loose((*md)["data"].get<std::string>());
            if (!bytes) return R::Failure("match data payload is not base64");
            e.matchData.data = std::move(*bytes);
        }
    } else if (auto pe = root.find("match_presence_event"); pe != root.end()) {
        if (!pe->is_object()) return R::Failure("bad presence event");
        e.kind = Kind::MatchPresence;
        e.presenceEvent.matchId = Codec::StringOr(*pe, "match_id");
        // Either list may be absent, so an event with just "joins" passes with no leaves.
        if (!ReadPresenceList(*pe, "joins", e.presenceEvent.joins) || !ReadPresenceList(*pe, "leaves", e.presenceEvent.leaves))
            return R::Failure("bad presence list");
    } else if (auto mm = root.find("matchmaker_matched"); mm != root.end()) {
        if (!mm->is_object()) return R::Failure("bad matchmaker match");
        e.kind = Kind::MatchmakerMatched;
        e.matched.ticket = Codec::StringOr(*mm, "ticket");
        e.matched.matchId = Codec::StringOr(*mm, "match_id");
        e.matched.token = Codec::StringOr(*mm, "token");
        if (auto users = mm->find("users"); users != mm->end() && users->is_array()) {
            for (const auto& u : *users) {
                // Each user wraps its presence in an inner "presence" object; one bad user rejects
                // the whole result.
                if (!u.is_object() || !u.contains("presence")) return R::Failure("bad matched user");
                auto p = ReadPresence(u["presence"]);
                if (!p) return R::Failure("bad matched user");
                e.matched.users.push_back(std::move(*p));
            }
        }
        if (mm->contains("self") && (*mm)["self"].is_object() && (*mm)["self"].contains("presence"))
            e.matched.self = ReadPresence((*mm)["self"]["presence"]);
        // Either a match id or a token is enough to identify the match; with neither there is
        // nothing to join.
        if (e.matched.matchId.empty() && e.matched.token.empty()) return R::Failure("matchmaker match without id");
    } else {
        // An unknown message still decodes successfully, so the client passes over it without
        // logging an error.
        e.kind = Kind::Other;
    }
    // Must stay last: root and the iterators above point into parsed, and moving it earlier would
    // pull the data from under them.
    e.body = std::move(*parsed);
    return R::Success(std::move(e));
}

}  // namespace EssentialServices::Network
