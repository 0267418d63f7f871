#pragma once
// Every social call to the main server goes through SocialServerManager: friends, recent
// playmates, friend requests, unfriending, conversations, the unread summary, one
// conversation's pages, read marks, reports and deleting a conversation. Each operation builds
// one typed request, turns the reply into the records below and hands them on.
//
// Replies are decoded at one boundary: a missing key keeps its default; a value of the wrong
// type drops its element from a list (logged), or fails a request whose reply is one record.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/BasicEventManager.h"
#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "meta/social/SocialSocketRecords.h"
#include "meta/startup/AccountRequests.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::Social {

using Foundation::Json;
using Authentication::OtherUserProfileDataStructure;

// A date and time as the server wrote it, and its unix seconds when readable.
struct SocialDate {
    std::string text;
    std::optional<int64_t> unixSeconds;
};

struct SocialUsersDataStructure {
    int64_t id = 0;
    OtherUserProfileDataStructure profile;
    SocialDate createdTime;
    int status = 0;
};

struct SocialProfilesDeserializer {
    // One social profile object; nullopt (logged) when a member has the wrong type.
    static std::optional<OtherUserProfileDataStructure> GetDeserializedProfile(const Json& node);
};

struct AvatarDto {
    std::string current;
};
struct SenderDto {
    int64_t id = 0;
    std::string tarvesk_id;
    AvatarDto avatar;
    std::string frame, NamePlaque;  // not read
    std::string profile_name;
};
using ReceiverDto = SenderDto;

struct GetChatsDto {
    std::string id;
    SenderDto sender;  // key "sender"
    ReceiverDto receiver;
    std::string uuid;
    bool is_active = false;
    SocialDate updated_time, created_time, client_sent_time;
    std::string message;
    bool is_read = false, sender_delete = false, receiver_delete = false;
};

struct AllChatsRetrieverResponse {
    std::vector<GetChatsDto> getChats;
    int TotalDocs = 0;
};

struct Contact {
    int64_t id = 0;
    std::string tarvesk_id;
    Authentication::CosmeticProfileDataModel CosmeticProfileDataModel;
    std::string profile_name;
};
struct GetConversationsDto {
    Contact contact;
};
struct AllConversationsRetrieverResponse {
    std::vector<GetConversationsDto> getConverstations;
};

using Sender = Contact;
struct SummaryDto {
    int count = 0;
    Sender sender;
};
struct SummaryRetrieverResponse {
    std::vector<SummaryDto> getSummaries;
};

struct ReadChatResponse {
    std::vector<std::string> Ids;
};

struct AvatarDataDto {
    std::string Current;
};
struct ReporterDataDto {
    int64_t Id = 0;
    std::string TarveskId;
    AvatarDataDto Avatar;
    std::string ProfileName;
};
using ReportedDataDto = ReporterDataDto;
struct ChatData {
    std::string Message;
    ReporterDataDto Reporter;
    ReportedDataDto Reported;
};
struct ChatReporterResponse {
    ChatData chatData;
};

struct ConversationRemoverResponse {
    Json node;
};

struct FriendAdderResponse {
    std::string detail, code;
};
using FriendIgnorerResponse = FriendAdderResponse;
struct UnfriendResponse {
    std::string detail = "ok";
};

// The page query of one conversation (texts; null members are left out, an empty offset is sent).
// Also an event: propagated, the social manager emits it on the socket as "list_chat".
struct RequestToLoadOlderMessages : Foundation::Event<RequestToLoadOlderMessages> {
    static constexpr std::string_view FullName = "Features.LayerThree.Social.RequestToLoadOlderMessages";
    std::string recipient;
    std::optional<std::string> offset;
    std::optional<std::string> limit;
    std::optional<std::string> direction;  // "previous" or "next"
};
// "list?contact=..&offset=..&limit=..&direction=.." with each value percent-encoded.
std::string ChatListQuery(const RequestToLoadOlderMessages& request);

// The popups the error codes open; the friends and profile screens provide them.
class ISocialMessagePopup : public Foundation::IService {
public:
    virtual void ShowSocialMessage(const std::string& detail) = 0;  // Popup_SocialMessage
};
class IFriendShipMessagePopup : public Foundation::IService {
public:
    virtual void ShowReachLimitMessage() = 0;  // Popup_FriendShipMessage
};

// Reply readers (public for tests and the fuzzer); they throw std::runtime_error on a reply
// whose shape is wrong as a whole.
std::vector<SocialUsersDataStructure> ReadSocialUsersList(const Json& reply);
std::vector<SocialUsersDataStructure> ReadFriendRequestList(const Json& reply);
SocialUsersDataStructure ReadAcceptedFriend(const Json& reply);
AllChatsRetrieverResponse ReadAllChats(const Json& reply);
AllConversationsRetrieverResponse ReadConversations(const Json& reply);
SummaryRetrieverResponse ReadSummary(const Json& reply);
ReadChatResponse ReadReadChats(const Json& reply);
ChatReporterResponse ReadChatReport(const Json& reply);

// One social request: verb, path, body and reply reader fixed when made.
template <class Reply>
class SocialRequest : public GeneralPurposeMainServerRequest<Reply> {
public:
    using ReplyReader = std::function<Reply(const Foundation::JsonNode&)>;
    SocialRequest(HTTPRequestType type, std::string link, ReplyReader reader, std::function<void(Foundation::JsonObject&)> body = {})
        : GeneralPurposeMainServerRequest<Reply>(true), type_(type), link_(std::move(link)), reader_(std::move(reader)),
          body_(std::move(body)) {}
    std::string GetLink() override { return link_; }
    HTTPRequestType GetRequestType() override { return type_; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override {
        if (body_) body_(body);
    }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { this->Succeed(reader_(response)); }

private:
    HTTPRequestType type_;
    std::string link_;
    ReplyReader reader_;
    std::function<void(Foundation::JsonObject&)> body_;
};

class SocialServerManager : public Foundation::IService {
public:
    template <class T>
    using Done = std::function<void(const T&)>;
    using Action = std::function<void()>;
    using TextAction = std::function<void(const std::string&)>;

    void GetFriendsFromServer(Done<std::vector<SocialUsersDataStructure>> onRequestComplete, Action onRequestFail);
    void GetRecentlyPlaymate(Done<std::vector<SocialUsersDataStructure>> onRequestComplete, Action onRequestFail);
    void AddFriend(Action onRequestComplete, Action onRequestFail, const std::string& playerId, const std::string& tarveskId,
                   const std::string& mobileNumber);
    void GetFriendRequests(Done<std::vector<SocialUsersDataStructure>> onRequestComplete, Action onRequestFail);
    void AcceptFriendRequest(Done<SocialUsersDataStructure> onRequestComplete, Action onRequestFail, const std::string& requestId);
    void IgnoreFriendRequest(Action onRequestComplete, Action onRequestFail, const std::string& requestId);
    void Unfriend(Action onRequestComplete, TextAction onRequestFail, int64_t friendId);
    void ListChats(Done<AllChatsRetrieverResponse> onRequestComplete, TextAction onRequestFail,
                   const RequestToLoadOlderMessages& requestToLoadOlderMessages);
    void GetConversations(Done<AllConversationsRetrieverResponse> onRequestComplete, TextAction onRequestFail);
    void GetSummary(Done<SummaryRetrieverResponse> onRequestComplete, TextAction onRequestFail);
    void ReadChats(Done<ReadChatResponse> onRequestComplete, TextAction onRequestFail, const std::vector<std::string>& chatIds);
    void ReportChat(Done<ChatReporterResponse> onRequestComplete, TextAction onRequestFail, const std::string& id);
    void DeleteConversation(Done<ConversationRemoverResponse> onRequestComplete, TextAction onRequestFail, int64_t id);
};

class SocialServerManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

// Registers the social installer and the socket's factory for start-up.
void RegisterSocialInstallers();

}  // namespace Features::Social
