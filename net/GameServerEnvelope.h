#pragma once
// Decoding of the realtime socket's JSON envelopes (server to client). Everything read here
// comes from outside: types are checked member by member and a bad envelope is an error
// result, never an exception.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/GameServerCodec.h"
#include "platform/io/Result.h"

namespace EssentialServices::Network {

struct UserPresence {
    std::string userId;
    std::string sessionId;
    std::string username;
    bool operator==(const UserPresence&) const = default;
};

struct MatchDataMessage {
    std::string matchId;
    std::optional<UserPresence> presence;  // none: sent by the server itself
    int64_t opCode = 0;
    std::string data;                      // decoded payload bytes
};

struct MatchPresenceEvent {
    std::string matchId;
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
};

struct MatchmakerMatchedMessage {
    std::string ticket;
    std::string matchId;
    std::string token;
    std::vector<UserPresence> users;
    std::optional<UserPresence> self;
};

struct MatchInfo {
    std::string matchId;
    std::vector<UserPresence> presences;
    std::optional<UserPresence> self;
};

struct GameServerEnvelope {
    enum class Kind { Reply, Error, MatchData, MatchPresence, MatchmakerMatched, Other };
    Kind kind = Kind::Other;
    std::string cid;
    GsJson body;  // the whole envelope, for replies
    int errorCode = 0;
    std::string errorMessage;
    MatchDataMessage matchData;
    MatchPresenceEvent presenceEvent;
    MatchmakerMatchedMessage matched;

    static Platform::Result<GameServerEnvelope> Decode(std::string_view text);
    static std::optional<UserPresence> ReadPresence(const GsJson& value);
    static Platform::Result<MatchInfo> ReadMatch(const GsJson& value);
    static GsJson PresenceJson(const UserPresence& presence);
};

}  // namespace EssentialServices::Network
