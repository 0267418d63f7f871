/*
 * Defines the friendly-lobby requests on one shared template. A concrete class only passes verb,
 * route and body to FriendlyLobbyRequest, which hands them out through the overrides of the
 * main-server request. When a reply succeeds, ManageSucceedResponse lets the ReplyShape
 * specialisation for the reply type turn the node into a record and passes that to Succeed. A new
 * reply type therefore needs its own ReplyShape before a request can use it.
 */
#pragma once
// The friendly-lobby main-server requests: each fixes its verb, route and body when made, and
// builds its reply record from the reply text; an unreadable reply fails the request.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/JsonNode.h"
#include "meta/matchmaking/FriendlyLobbyRecords.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::LayerTwo::FriendlyMatch {

// Reply type for requests where success itself is the answer; whatever the server sends back is
// ignored.
struct NoContent {};

// Wraps a reply whose top level is a JSON array, giving the list a named member.
struct FriendlyMatchTypesResponseData {
    std::vector<FriendlyMatchTypeResponseDto> MatchTypes;
};
// The inner struct has no name, so callers reach the list as LobbyInvitationsDto.Invitations.
struct AllLobbyInvitationsResponse {
    struct {
        std::vector<Invitation> Invitations;
    } LobbyInvitationsDto;
};
struct GetFriendRequestListResponse {
    std::vector<FriendData> FriendsData;
};
struct FriendlyLobbyCreationResponse {
    FriendlyLobbyDto LobbyDto;
};
struct FriendlyLobbyJoinAccessResponse {
    FriendlyLobbyJoinAccessDto LobbyDto;
};
// The creation allowance: status 200 carries the servers, 208 the lobby the caller owns.
struct FriendlyLobbyCreationAllowanceReply {
    // Says which of the two optionals to look at. At most one is set, and a status other than 200
    // or 208 leaves both empty.
    long status = 0;
    std::optional<FriendlyLobbyCreationAllowanceDto> LobbyCreationAllowanceDto;
    std::optional<LastLobbyDto> AlreadyHadLobby;
};

using LobbyRequestBody = std::vector<std::pair<std::string, Foundation::JsonNode>>;

namespace detail {
// Declared ahead because the request template names it before the specialisations exist. The
// general form has no definition, so a reply type without a specialisation fails to compile
// instead of being misread.
template <class R> struct ReplyShape;
}

// Holds everything a request needs from construction on; none of the fields changes afterwards.
template <class Reply>
class FriendlyLobbyRequest : public GeneralPurposeMainServerRequest<Reply> {
public:
    FriendlyLobbyRequest(HTTPRequestType type, std::string link, LobbyRequestBody body = {})
        : GeneralPurposeMainServerRequest<Reply>(true), type_(type), link_(std::move(link)), body_(std::move(body)) {}

    std::string GetLink() override { return link_; }
    HTTPRequestType GetRequestType() override { return type_; }
    // Copies the pairs without using them up, so the body can be built again from the same object.
    // An empty list adds nothing.
    void AddParametersToJsonObject(Foundation::JsonObject& body) override {
        for (const auto& member : body_) body.Add(member.first, member.second);
    }
    // The status travels along for the creation allowance, the one reply whose shape depends on
    // it; the other specialisations ignore it.
    void ManageSucceedResponse(const Foundation::JsonNode& response) override {
        // Throwing fails the send: the caller hears of an unreadable reply as a failure.
        this->Succeed(detail::ReplyShape<Reply>::Read(response, this->SucceededStatus()));
    }

private:
    HTTPRequestType type_;
    std::string link_;
    LobbyRequestBody body_;
};

namespace detail {
// Gives an empty string for an invalid node, so ToJsonString is called on valid ones only.
inline std::string TextOf(const Foundation::JsonNode& node) { return node.IsValid() ? node.ToJsonString() : std::string(); }
// Goes back through text because ReadReply reads records from text, not from a JsonNode. The
// exception leaves ManageSucceedResponse before Succeed is called, so no half-read record gets
// out.
template <class T>
T ReadOrThrow(const Foundation::JsonNode& node) {
    T out{};
    if (!ReadReply(TextOf(node), out)) throw std::runtime_error("unreadable friendly-lobby reply");
    return out;
}
// Never throws, so a deletion, acceptance or rejection cannot fail over its reply body.
template <> struct ReplyShape<NoContent> {
    static NoContent Read(const Foundation::JsonNode&, long) { return {}; }
};
template <> struct ReplyShape<FriendlyMatchTypesResponseData> {
    static FriendlyMatchTypesResponseData Read(const Foundation::JsonNode& n, long) {
        return {ReadOrThrow<std::vector<FriendlyMatchTypeResponseDto>>(n)};
    }
};
template <> struct ReplyShape<AllLobbyInvitationsResponse> {
    static AllLobbyInvitationsResponse Read(const Foundation::JsonNode& n, long) {
        AllLobbyInvitationsResponse r;
        r.LobbyInvitationsDto.Invitations = ReadOrThrow<std::vector<Invitation>>(n);
        return r;
    }
};
// Only declared here; the body is in the .cpp, where the list is logged as well.
template <> struct ReplyShape<GetFriendRequestListResponse> {
    static GetFriendRequestListResponse Read(const Foundation::JsonNode& n, long);
};
template <> struct ReplyShape<FriendlyLobbyCreationResponse> {
    static FriendlyLobbyCreationResponse Read(const Foundation::JsonNode& n, long) { return {ReadOrThrow<FriendlyLobbyDto>(n)}; }
};
template <> struct ReplyShape<FriendlyLobbyJoinAccessResponse> {
    static FriendlyLobbyJoinAccessResponse Read(const Foundation::JsonNode& n, long) {
        return {ReadOrThrow<FriendlyLobbyJoinAccessDto>(n)};
    }
};
template <> struct ReplyShape<InviteFriendToLobbyResponse> {
    static InviteFriendToLobbyResponse Read(const Foundation::JsonNode& n, long) {
        // An invalid node counts as success and gives a default record with ID 0. A valid node
        // that cannot be read still throws.
        return n.IsValid() ? ReadOrThrow<InviteFriendToLobbyResponse>(n) : InviteFriendToLobbyResponse{};
    }
};
template <> struct ReplyShape<StartMatchResponseData> {
    static StartMatchResponseData Read(const Foundation::JsonNode& n, long) { return ReadOrThrow<StartMatchResponseData>(n); }
};
template <> struct ReplyShape<FriendlyLobbyCreationAllowanceReply> {
    static FriendlyLobbyCreationAllowanceReply Read(const Foundation::JsonNode& n, long status) {
        FriendlyLobbyCreationAllowanceReply r;
        r.status = status;
        // 208 is read as {"lobby": {...}} and 200 as {"servers": [...]}. Any other status skips
        // the body and does not throw, so the caller must check status before using either
        // optional.
        if (status == 208) r.AlreadyHadLobby = ReadOrThrow<LastLobbyDto>(n);
        else if (status == 200) r.LobbyCreationAllowanceDto = ReadOrThrow<FriendlyLobbyCreationAllowanceDto>(n);
        return r;
    }
};
}  // namespace detail

// The friendly type is always asked about as type 4, whatever the player chose.
inline constexpr int FriendlyMatchTypeIdOnServer = 4;

class FriendlyMatchTypesRequest : public FriendlyLobbyRequest<FriendlyMatchTypesResponseData> {
public:
    FriendlyMatchTypesRequest();
};

// Success does not by itself mean that a lobby may be created: 208 also arrives here, with the
// lobby the caller already owns.
class FriendlyLobbyCreationAllowanceRequest : public FriendlyLobbyRequest<FriendlyLobbyCreationAllowanceReply> {
public:
    explicit FriendlyLobbyCreationAllowanceRequest(bool isCostSplit);
};

class FriendlyLobbyCreationRequest : public FriendlyLobbyRequest<FriendlyLobbyCreationResponse> {
public:
    FriendlyLobbyCreationRequest(const std::vector<std::string>& serverKeys, bool isCostSplit, std::string link,
                                 std::string roomUuid, std::string roomName, int matchTypeID, int ownerID);
};

// The reply is FriendlyLobbyJoinAccessDto, whose members are called Shared and Owner, not
// IsCostSplit and OwnerID.
class FriendlyLobbyJoinAccessRequest : public FriendlyLobbyRequest<FriendlyLobbyJoinAccessResponse> {
public:
    explicit FriendlyLobbyJoinAccessRequest(int lobbyID);
};

class FriendlyLobbyDeletionRequest : public FriendlyLobbyRequest<NoContent> {
public:
    explicit FriendlyLobbyDeletionRequest(int lobbyID);
};

class AllLobbyInvitationsRequest : public FriendlyLobbyRequest<AllLobbyInvitationsResponse> {
public:
    AllLobbyInvitationsRequest();
};

// Both arguments are ints, lobby first and invitee second; swapped ones would compile.
class InviteFriendToLobbyRequest : public FriendlyLobbyRequest<InviteFriendToLobbyResponse> {
public:
    InviteFriendToLobbyRequest(int lobby, int invitee);
};

class LobbyInvitationAcceptanceRequest : public FriendlyLobbyRequest<NoContent> {
public:
    explicit LobbyInvitationAcceptanceRequest(int invitationID);
};

class LobbyInvitationRejectionRequest : public FriendlyLobbyRequest<NoContent> {
public:
    explicit LobbyInvitationRejectionRequest(int invitationID);
};

// Charges coins: one key per press, so a re-send of the same press is charged once.
class CreateFriendlyMatchRequest : public FriendlyLobbyRequest<StartMatchResponseData> {
public:
    // The players go out in the given order; an empty list is sent as an empty array.
    CreateFriendlyMatchRequest(int lobbyID, const std::vector<std::string>& allPlayersInLobby);
};

// Reads a bare array of FriendData and fails when a single entry has a member of the wrong type.
class GetFriendRequestListRequest : public FriendlyLobbyRequest<GetFriendRequestListResponse> {
public:
    GetFriendRequestListRequest();
};

}  // namespace Features::LayerTwo::FriendlyMatch
