#pragma once
// The social socket's payload records and their one decoding boundary: JSON keys exactly as
// the members are named; a missing (or null) key keeps the default; a value of the wrong type
// makes the whole payload unreadable (nullopt, logged with the event's name only, never its text).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meta/matchmaking/FriendlyLobbyRecords.h"
#include "meta/startup/AccountRequests.h"
#include "platform/net/SocketIoPacket.h"

namespace Features::Social {

namespace Authentication = Core::Authentication;
namespace FriendlyMatch = LayerTwo::FriendlyMatch;
using Platform::Net::SioJson;
using Authentication::CosmeticProfileDataModel;

struct ChatUser {
    int64_t id = 0;
    std::string profile_name;
    CosmeticProfileDataModel cosmeticProfile;  // key "CosmeticProfileDataModel"
};

struct GetChatResponse {
    std::string message;
    ChatUser sender;
    std::string id;
    std::string date;
};

struct ChatResponse {
    std::string id;
    std::string recipient;
    std::string message;
    std::string date;
    std::string client_id;  // our extension: echoes the sender's own id of the message
};

struct FriendlyMatchInvitedResponse {
    ChatUser owner;
    int lobby = 0;
    int id = 0;
    std::string name;
    bool is_shared = false;
};

struct SocialSocketmessageResponse {
    std::string message;
    ChatUser sender;
};

struct ErrorData {
    int code = 0;
    std::string content;
};

// The client's refusal record with the server's data.
struct CustomError {
    std::string message;
    ErrorData data;
    // "[CustomError {message}, {code}, {content}]"
    std::string ToString() const;
};

// The server's answer to "invitations".
struct InvitationsResponse {
    std::vector<FriendlyMatch::Invitation> invitations;
};

// What the "connected" event carries: the player's id.
struct ConnectedResponse {
    int64_t data = 0;
};

// Readers (payload as the event's one argument). `event` names the payload in the log.
std::optional<GetChatResponse> DecodeGetChat(const SioJson& payload);
std::optional<ChatResponse> DecodeChat(const SioJson& payload);
// The payload's "invitation" member; nullopt when absent or unreadable.
std::optional<FriendlyMatchInvitedResponse> DecodeFriendlyMatchInvited(const SioJson& payload);
std::optional<SocialSocketmessageResponse> DecodeSocialSocketMessage(const SioJson& payload);
std::optional<CustomError> DecodeCustomError(const SioJson& error);
std::optional<ConnectedResponse> DecodeConnected(const SioJson& payload);
// Unreadable invitations are dropped one by one, each logged.
std::optional<InvitationsResponse> DecodeInvitations(const SioJson& payload);

// Unix seconds of an ISO 8601 date and time ("2027-01-01T10:00:00+03:30", "...Z",
// fractions ignored); nullopt for anything else.
std::optional<int64_t> ParseIsoDateTime(const std::string& text);

}  // namespace Features::Social
