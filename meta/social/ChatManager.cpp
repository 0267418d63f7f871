/*
 * Keeps the private conversations in memory and writes the whole list back as one JSON text when
 * messages, read marks or records change. The socket handlers go through AddMessage, which finds
 * or appends the record, lets it place the message and stores the list; the event follows, so a
 * subscriber finds the new message already there. Lookups give pointers and references into
 * chatList, so they must not be kept across an append, a sort or a removal.
 */
#include "meta/social/ChatManager.h"

#include <algorithm>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/social/SocketIOManager.h"
#include "platform/core/Debug.h"

namespace Features::LayerThree::Social {

namespace {

namespace Fields = Foundation::DataFields;

// Private chats stay out of the log: ids and counts only.
std::string DescribeMessage(const SocketChatMessageModel& m) {
    return "id " + m.id + " from " + m.sender.uuid + " at " + std::to_string(m.dateTime) + ", " +
           std::to_string(m.message.size()) + " bytes";
}

}  // namespace

ChatManager::ChatManager() {
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        chatList = Features::Social::ChatListFromJson(data->GetFieldOfType<Fields::ChatListData>().value);
}

int ChatManager::AddOnNewChatMessageReceived(std::function<void(const ChatItemModel&)> handler) {
    const int handle = nextHandle_++;
    onNewChatMessageReceived_.emplace_back(handle, std::move(handler));
    return handle;
}

void ChatManager::RemoveOnNewChatMessageReceived(int handle) {
    std::erase_if(onNewChatMessageReceived_, [handle](const auto& e) { return e.first == handle; });
}

void ChatManager::UpdateChatListCache() {
    Platform::Debug::Log("#IntializeChatList# chatList : " + Features::Social::DescribeChatList(chatList));
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Fields::ChatListData>(Features::Social::ChatListToJson(chatList));
}

// The appended record is not stored here; AddMessage and ReadChat store the list once they have
// changed it.
ChatItemModel& ChatManager::GetChat(const std::string& chatId, const std::optional<std::string>& senderName) {
    if (ChatItemModel* found = Find(chatId)) return *found;
    chatList.emplace_back(chatId, senderName.value_or(""), std::nullopt, std::vector<SocketChatMessageModel>{});
    return chatList.back();
}

void ChatManager::AddMessage(const std::string& chatId, const SocketChatMessageModel& message,
                             const std::optional<std::string>& senderName) {
    Platform::Debug::Log("chatMessage : " + DescribeMessage(message));
    GetChat(chatId, senderName).AddMessage(message);
    UpdateChatListCache();
}

// The ids come by value because the loop erases from record.notSeenMessages; iterating over that
// same list by reference would break the loop.
void ChatManager::ReadChat(const std::string& chatId, std::vector<std::string> ids) {
    ChatItemModel& record = GetChat(chatId, std::nullopt);
    const size_t n = ids.size();
    for (const auto& id : ids) {
        std::erase(record.notSeenMessages, id);
        auto& messages = record.messages;
        // Tries the newest n messages before the whole list, as unseen ids are usually at the end.
        // With 3 ids and 80 messages it looks at positions 77 to 79 first; the min keeps the start
        // in range when there are more ids than messages.
        auto recent = messages.end() - std::ptrdiff_t(std::min(n, messages.size()));
        auto it = std::find_if(recent, messages.end(), [&](const auto& m) { return m.id == id; });
        if (it == messages.end()) it = std::find_if(messages.begin(), messages.end(), [&](const auto& m) { return m.id == id; });
        if (it == messages.end()) continue;
        it->isRead = true;
        // lastMessage is a separate copy, so the mark has to be set there too.
        if (record.lastMessage.id == id) record.lastMessage.isRead = true;
    }
    UpdateChatListCache();
}

std::vector<ChatItemModel> ChatManager::LoadChats() {
    // Sorting does not store the list; the new order is saved with the next change.
    std::stable_sort(chatList.begin(), chatList.end(),
                     [](const ChatItemModel& a, const ChatItemModel& b) { return a.lastMessage.dateTime > b.lastMessage.dateTime; });
    return chatList;
}

void ChatManager::OnGetChat(const SocketChatMessageModel& message, const std::string& senderName) {
    // The conversation id is the other player's id: the sender for an incoming message, the
    // recipient in OnChat.
    AddMessage(message.sender.uuid, message, senderName);
    auto socket = socketManager_.lock();
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Propagate(Social::OnGetChat{}, socket.get());
}

void ChatManager::OnChat(const std::string& recipientId, const SocketChatMessageModel& message) {
    Platform::Debug::Log("Your message received");
    AddMessage(recipientId, message, std::nullopt);
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Propagate(Social::OnChat{}, this);
}

ChatItemModel* ChatManager::Find(const std::string& chatId) {
    auto it = std::find_if(chatList.begin(), chatList.end(), [&](const ChatItemModel& c) { return c.chatId == chatId; });
    return it == chatList.end() ? nullptr : &*it;
}

void ChatManager::PutRecord(ChatItemModel record) {
    if (ChatItemModel* existing = Find(record.chatId)) *existing = std::move(record);
    else chatList.push_back(std::move(record));
    UpdateChatListCache();
}

bool ChatManager::RemoveConversation(const std::string& chatId) {
    const size_t removed = std::erase_if(chatList, [&](const ChatItemModel& c) { return c.chatId == chatId; });
    // Nothing is written when no record had that id.
    if (removed) UpdateChatListCache();
    return removed > 0;
}

}  // namespace Features::LayerThree::Social
