/*
 * Supplies the verb, route and JSON body of each friendly-lobby request by passing them to the
 * FriendlyLobbyRequest base. Ids go into the path as decimal text, other values into the body as
 * key and value pairs, and a request without a body list adds no members. Sending and reply
 * handling stay in the base classes; only the friend list reply is read here, because it is also
 * logged.
 */
#include "meta/matchmaking/FriendlyLobbyRequests.h"

#include "platform/core/Debug.h"

namespace Features::LayerTwo::FriendlyMatch {

namespace {
using HTTP = HTTPRequestType;

// Id(42) gives "42", so a join check for that lobby goes to /api/lobby/42/can_join/.
std::string Id(int id) { return std::to_string(id); }

// Keeps order and duplicates. An empty list becomes an empty array, so its key is still sent.
Foundation::JsonArray Strings(const std::vector<std::string>& texts) {
    Foundation::JsonArray array;
    for (const auto& text : texts) array.Add(text);
    return array;
}
}  // namespace

GetFriendRequestListResponse detail::ReplyShape<GetFriendRequestListResponse>::Read(const Foundation::JsonNode& n, long) {
    // This parse serves the log only, and text that does not parse is not logged. ReadOrThrow
    // reads the text again for the result and throws when it is unreadable.
    auto parsed = Foundation::JsonSerializer::Parse(TextOf(n));
    if (parsed) Platform::Debug::Log("[FriendRequestListResponse]: " + Foundation::JsonSerializer::DumpPretty(*parsed.value));
    return {ReadOrThrow<std::vector<FriendData>>(n)};
}

FriendlyMatchTypesRequest::FriendlyMatchTypesRequest() : FriendlyLobbyRequest(HTTP::GET, "/api/match/type/") {}

// The route uses the fixed type id, giving /api/match/type/4/can_create_friendly/; only the cost
// split varies.
FriendlyLobbyCreationAllowanceRequest::FriendlyLobbyCreationAllowanceRequest(bool isCostSplit)
    : FriendlyLobbyRequest(HTTP::POST, "/api/match/type/" + Id(FriendlyMatchTypeIdOnServer) + "/can_create_friendly/",
                           {{"shared", isCostSplit}}) {}

// Unlike the allowance request, this one sends the caller's match type. Visibility is fixed at 0.
FriendlyLobbyCreationRequest::FriendlyLobbyCreationRequest(const std::vector<std::string>& serverKeys, bool isCostSplit,
                                                           std::string link, std::string roomUuid, std::string roomName,
                                                           int matchTypeID, int ownerID)
    : FriendlyLobbyRequest(HTTP::POST, "/api/lobby/",
                           {{"match_type", matchTypeID},
                            {"owner", ownerID},
                            {"shared", isCostSplit},
                            {"visibility", 0},
                            {"link", link},
                            {"name", roomName},
                            {"uuid", roomUuid},
                            {"servers", Strings(serverKeys)}}) {}

FriendlyLobbyJoinAccessRequest::FriendlyLobbyJoinAccessRequest(int lobbyID)
    : FriendlyLobbyRequest(HTTP::POST, "/api/lobby/" + Id(lobbyID) + "/can_join/") {}

FriendlyLobbyDeletionRequest::FriendlyLobbyDeletionRequest(int lobbyID)
    : FriendlyLobbyRequest(HTTP::DELETE, "/api/lobby/" + Id(lobbyID) + "/") {}

// Shares its route with InviteFriendToLobbyRequest; only the verb separates listing from inviting.
AllLobbyInvitationsRequest::AllLobbyInvitationsRequest() : FriendlyLobbyRequest(HTTP::GET, "/api/lobby/invitation/") {}

InviteFriendToLobbyRequest::InviteFriendToLobbyRequest(int lobby, int invitee)
    : FriendlyLobbyRequest(HTTP::POST, "/api/lobby/invitation/", {{"lobby", lobby}, {"invitee", invitee}}) {}

// Takes the invitation's id, not the lobby's; both are ints, so the compiler cannot catch a
// mix-up.
LobbyInvitationAcceptanceRequest::LobbyInvitationAcceptanceRequest(int invitationID)
    : FriendlyLobbyRequest(HTTP::POST, "/api/lobby/invitation/" + Id(invitationID) + "/accept/") {}

LobbyInvitationRejectionRequest::LobbyInvitationRejectionRequest(int invitationID)
    : FriendlyLobbyRequest(HTTP::POST, "/api/lobby/invitation/" + Id(invitationID) + "/decline/") {}

CreateFriendlyMatchRequest::CreateFriendlyMatchRequest(int lobbyID, const std::vector<std::string>& allPlayersInLobby)
    : FriendlyLobbyRequest(HTTP::POST, "/api/match/friendly/", {{"lobby", lobbyID}, {"players", Strings(allPlayersInLobby)}}) {
    // Done in the constructor so that no send of this request can precede it.
    UseIdempotencyKey();
}

GetFriendRequestListRequest::GetFriendRequestListRequest() : FriendlyLobbyRequest(HTTP::GET, "/api/social/friendship/") {}

}  // namespace Features::LayerTwo::FriendlyMatch
