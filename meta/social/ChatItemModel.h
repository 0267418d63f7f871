#pragma once
// The chat list's records: a message, its sender, and one conversation with the other player
// (name, cosmetics, the kept messages oldest first, the unseen incoming ids, the last message).
//
// Every message time is whole seconds of UTC. A record keeps each message id once: a message
// delivered again updates its stored copy; an older message is placed at its time, so the last
// message is always the newest one; a message read while its conversation is open is stored
// before it is marked read, so the mark is kept.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "meta/startup/AccountRequests.h"

namespace Features::Social {

using Core::Authentication::CosmeticProfileDataModel;

struct SocialChatMessageSender {
    std::string uuid;  // the sender's player id in decimal digits
    CosmeticProfileDataModel cosmeticProfile;
    std::string profileName;
    int logicalId = -1;
    std::string roleName;
    int role = 13;  // no role
};
// The sender of the player's own messages.
struct SocketChatMessageSender : SocialChatMessageSender {};

struct SocialChatMessageModel {
    std::string id;
    std::string message;
    int64_t dateTime = 0;  // unix seconds, UTC
    SocialChatMessageSender sender;
    std::optional<bool> isMyMessage;
};

struct SocketChatMessageModel : SocialChatMessageModel {
    bool conflict = false;  // sent and not yet confirmed
    bool isRead = false;
    std::string clientId;   // the sender's own id of the message, echoed by the server
};

// Message order: by time; within one second by the server's id when both are decimal numbers
// (the server numbers messages as it stores them), else as they arrived.
bool SentBefore(const SocialChatMessageModel& a, const SocialChatMessageModel& b);

// The open conversation view, as the records see it (the chat screen implements it).
class IOpenChatView {
public:
    virtual ~IOpenChatView() = default;
    virtual const std::string& OpenChatId() const = 0;
    virtual void UpdateRoomName(const std::string& name) = 0;
    virtual void UpdateRoomAvatar(const CosmeticProfileDataModel& cosmetics) = 0;
};

class ChatItemModel {
public:
    static constexpr const char* PlaceholderText = "No Message";
    static constexpr int DefaultDisplayLimit = 100;

    ChatItemModel() = default;
    ChatItemModel(std::string chatId, std::string opponnentProfileName, std::optional<CosmeticProfileDataModel> cosmetics,
                  std::vector<SocketChatMessageModel> messages);

    void AddMessage(const SocketChatMessageModel& message);
    // Each part with an image id in `given` replaces the record's own id; the rest stay.
    void UpdateCosmeticData(const std::optional<CosmeticProfileDataModel>& given, IOpenChatView* chatView = nullptr);
    // The last N messages.
    static std::vector<SocketChatMessageModel> LimitMessageDisplayCount(const std::vector<SocketChatMessageModel>& list);
    const std::string& GetChatName() const { return opponnentProfileName; }
    const CosmeticProfileDataModel& GetChatCosmeticProfile() const { return cosmeticProfileDataModel; }
    // The 10 messages from position start.
    std::vector<SocketChatMessageModel> GetMessagePart(size_t start) const;
    bool HasOnlyPlaceholder() const { return lastMessage.message == PlaceholderText; }

    // N: the display limit of the common configuration; a value of 0 or less (or none yet)
    // counts as DefaultDisplayLimit, with one warning.
    static int DisplayLimit();

    std::string chatId;
    std::string opponnentProfileName;
    std::vector<std::string> notSeenMessages;
    std::vector<SocketChatMessageModel> messages;
    SocketChatMessageModel lastMessage;
    CosmeticProfileDataModel cosmeticProfileDataModel;

    // The player's own id on the social socket (the socket manager writes it).
    static std::string myId;
    // Marks messages read in the chat manager: (conversation id, message ids).
    static std::function<void(const std::string&, const std::vector<std::string>&)> readChat;
    // The conversation view, while one is open.
    static IOpenChatView* openChatView;

private:
    void ResetLastMessage();
};

// ChatListData: the JSON array of records, and its one reading boundary. A missing key keeps
// its default; a member of the wrong type drops its element (logged); text that is not a JSON
// array gives an empty list with one warning. Restored records are built again (N applies)
// and then take their stored unseen ids and last message.
std::string ChatListToJson(const std::vector<ChatItemModel>& list);
std::vector<ChatItemModel> ChatListFromJson(const std::string& text);

// One message as JSON (the record's own form) and back; nullopt when a member has the wrong type.
Foundation::JsonObject ChatMessageToJson(const SocketChatMessageModel& message);
std::optional<SocketChatMessageModel> ChatMessageFromJson(const Foundation::JsonNode& node);

// Ids and counts of a list, for the log (never names or texts).
std::string DescribeChatList(const std::vector<ChatItemModel>& list);

}  // namespace Features::Social
