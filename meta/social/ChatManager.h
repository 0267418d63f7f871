#pragma once
// The social chat manager (not the in-match one): the chat list of private conversations,
// stored in ChatListData after every change and read back when the manager is made, the live
// messages and confirmations of the social socket placed into their conversations, read marks,
// and the newest-first order of the chat page.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/GameEvents.h"
#include "meta/social/ChatItemModel.h"

namespace Features::Social {
class SocketIOManager;
}

namespace Features::LayerThree::Social {

using Features::Social::ChatItemModel;
using Features::Social::SocketChatMessageModel;

// Propagated after a live message or a confirmation was stored.
PV_FIELDLESS_EVENT(OnGetChat, "Features.LayerThree.Social")
PV_FIELDLESS_EVENT(OnChat, "Features.LayerThree.Social")

class IChatManager {
public:
    virtual ~IChatManager() = default;
    // Declared for subscribers; nothing raises it.
    virtual int AddOnNewChatMessageReceived(std::function<void(const ChatItemModel&)> handler) = 0;
    virtual void RemoveOnNewChatMessageReceived(int handle) = 0;
    virtual ChatItemModel& GetChat(const std::string& chatId, const std::optional<std::string>& senderName) = 0;
    virtual std::vector<ChatItemModel> LoadChats() = 0;
};

class ChatManager : public IChatManager {
public:
    ChatManager();  // reads the stored list

    void SetSocketManager(std::weak_ptr<Features::Social::SocketIOManager> socket) { socketManager_ = std::move(socket); }

    int AddOnNewChatMessageReceived(std::function<void(const ChatItemModel&)> handler) override;
    void RemoveOnNewChatMessageReceived(int handle) override;

    void UpdateChatListCache();
    // The first record of that id, appended (unnamed when no name is given) when missing.
    ChatItemModel& GetChat(const std::string& chatId, const std::optional<std::string>& senderName) override;
    void AddMessage(const std::string& chatId, const SocketChatMessageModel& message, const std::optional<std::string>& senderName);
    // Takes the ids out of the unseen list and marks the kept messages read; `ids` may be the
    // record's own list.
    void ReadChat(const std::string& chatId, std::vector<std::string> ids);
    // Newest last message first; equal times keep their order. Reorders chatList too.
    std::vector<ChatItemModel> LoadChats() override;

    // Socket handlers: a message from another player, the confirmation of one of ours.
    void OnGetChat(const SocketChatMessageModel& message, const std::string& senderName);
    void OnChat(const std::string& recipientId, const SocketChatMessageModel& message);

    // The synchronisation's edits: the first record of that id, or null; a record replacing
    // the first one of its id in place (appended when there is none); a removal of every
    // record of that id. Each stores the list.
    ChatItemModel* Find(const std::string& chatId);
    void PutRecord(ChatItemModel record);
    bool RemoveConversation(const std::string& chatId);

    std::vector<ChatItemModel> chatList;

private:
    std::weak_ptr<Features::Social::SocketIOManager> socketManager_;
    std::vector<std::pair<int, std::function<void(const ChatItemModel&)>>> onNewChatMessageReceived_;
    int nextHandle_ = 1;
};

}  // namespace Features::LayerThree::Social
