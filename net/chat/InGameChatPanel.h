#pragma once
// The logic of the match screen's chat panel: which rows it shows (own or other's, on which
// seat), the unread badge and the input area. Drawing is the screen's business.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/chat/ChatServices.h"

namespace EssentialServices::Network::Chat {

// One seat of the match screen, as the chat needs it.
struct ChatSeat {
    int64_t serverId = 0;  // the player's main-server id
    int logicalId = 0;
    std::string avatarId, frameId, plaqueId;
    std::function<void(const std::string& text)> showChatBubble;
};

struct ChatMessageView {
    static constexpr float MyMessagePadding = 0, OpponentMessagePadding = 100;
    static constexpr float MyMessageSize = 1000, OpponentMessageSize = 800, RowHeight = 200;

    ChatMessage messageData;
    bool isMyMessage = false;
    ChatSeat seat;
    float padding = 0;
    float width = 0;
    bool showProfile = false;
    std::string seatNumber;  // logical id + 1
    std::string playerName, text, date, time;
    bool reported = false;

    // Own messages are recognised by the sender's main-server id, never by the shown name.
    static ChatMessageView Setup(const ChatMessage& message, const ChatSeat& seat, int64_t myServerId);
    // The shown text becomes one asterisk per character; the report stays on the device.
    void Report();
};

// A row with a report button: the report masks the text on this device only.
class ChatMessagePresenter {
public:
    explicit ChatMessagePresenter(ChatMessageView view) : row(std::move(view)), MessageId(row.messageData.id) {}
    ~ChatMessagePresenter();
    ChatMessagePresenter(const ChatMessagePresenter&) = delete;
    ChatMessagePresenter& operator=(const ChatMessagePresenter&) = delete;

    void OnReportIcon() { confirmationVisible = true; }
    void OnCancel() { confirmationVisible = false; }
    // Masks the text, then after 0.2 s hides the confirmation and the button and shows the
    // toast for a random 0.2 to 1.3 s.
    void OnConfirm();

    ChatMessageView row;
    std::string MessageId;
    bool confirmationVisible = false, reportButtonVisible = true, toastVisible = false;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class Panel_InGameChat {
public:
    // myServerId: this player's main-server id (the ID data field).
    Panel_InGameChat(std::shared_ptr<IChatActivationManagementService> activation,
                     std::shared_ptr<IChatCommunicationManagementService> communication, std::vector<ChatSeat> seats,
                     int64_t myServerId);
    ~Panel_InGameChat();

    void OnSendButton(const std::string& input);
    void SetChatVisibale(bool visible);
    bool GetChatVisibale() const { return chatActive; }
    void ActiveInputField() { inputFieldVisible = true; }
    void DeActiveInputField() { inputFieldVisible = false; }

    const std::vector<ChatMessageView>& Rows() const { return rows; }
    int UnreadCount() const { return newMessage; }
    bool BadgeVisible() const { return newMessage != 0; }
    bool InputVisible() const { return inputFieldVisible; }

private:
    void OnActivationChanged(const ChatActivationModel& model);
    void OnModelChanged(const ChatModel& model);

    std::shared_ptr<IChatActivationManagementService> activation_;
    std::shared_ptr<IChatCommunicationManagementService> communication_;
    std::vector<ChatSeat> playersData;
    int64_t myServerId_;
    std::vector<ChatMessageView> rows;
    bool chatActive = false;
    int newMessage = 0;
    bool inputFieldVisible = false;
    int activationHandle_ = -1;
};

}  // namespace EssentialServices::Network::Chat
