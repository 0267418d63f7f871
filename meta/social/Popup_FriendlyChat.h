#pragma once
// The after-match chat: a timed room (six minutes from the end of the match) over the match's
// own chat on the game server, its history shown once as a group, each received message shown
// one row at a time with its growth, the player's own messages sent, and other players'
// messages reportable. When the time is up the game returns to the meta scene.
//
// A report names the main-server id of the finished match's seat that sent the message; a
// sender without a seat there gets no report button. Texts and names of other players are
// shown as plain text.
//
//   Popup_FriendlyChat/Content/{Timer, Scroll/Content/<rows>, Input, Send, Close}
//   <row> = MessagePresenter/{Header, Player, PlayerName, Message, Footer/Time, Role/Text,
//           SelfBackground, Report}
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/ports/Timer.h"
#include "meta/social/ChatScreens.h"
#include "net/chat/ChatManager.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace BoardGame::Kovra::Screen {
class PlayerInfoPresenter;
}

namespace Features::LayerTwo::ChatPage {

using EssentialServices::Network::MatchStateChat::ChatMessage;
using EssentialServices::Network::MatchStateChat::ChatMessageSender;
using ChatManager = EssentialServices::Network::MatchStateChat::ChatManager;

enum class ChatMode { AfterMatch = 0, Lobby = 1, Group = 2, Default = 3 };

using ChatStaticTexts = Features::Social::ChatStaticTexts;

class ChatController {
public:
    ChatController(ChatManager* chatManager, ChatMode mode, int myLogicalId, std::string myRoleName, int myRole);
    virtual ~ChatController() = default;
    virtual void SendMessage(const std::string& text);
    void SendChatHistoryRequest();
    bool IsExpectingHistory() const { return isExpectingHistory; }
    void SetIsExpectingHistory(bool state) { isExpectingHistory = state; }
    const ChatMessageSender& Sender() const { return sender; }
    ChatMode Mode() const { return chatMode; }

protected:
    ChatManager* chatManager;
    ChatMode chatMode;
    int myLogicalId;
    bool isExpectingHistory = false;
    std::string myRoleName;
    int myRole;
    ChatMessageSender sender;
};

// "{0} : {1} : {2}": hours, minutes and seconds of a time of day, without leading zeros.
std::string FormatChatTime(Foundation::TimeSpan timeOfDay);
// The stored match id with every ".nakama-node-1" taken out.
std::string ReportMatchId(const std::string& storedMatchId);

// What a report sends: the message, the reported seat's main-server id, the match.
struct AfterMatchReport {
    std::string description;
    int64_t reporter = 0;
    int64_t reported = 0;
    std::vector<int> reasons;
    std::string matchId;
};

class MessagePresenter : public Platform::Ui::Widget {
public:
    using Succeed = std::function<void(float height, Platform::Ui::Widget& row)>;
    static constexpr Platform::Ui::Color FascistRoleColor{0.8470589f, 0.1372549f, 0.2156863f, 1};

    explicit MessagePresenter(std::string name = "MessagePresenter");
    ~MessagePresenter() override;
    void Setup(const ChatMessage& message, Succeed succeed);
    // The report button and its confirmation.
    void Report();
    void SendReport();

    const ChatMessage& messageData() const { return messageData_; }
    const std::string& id() const { return id_; }
    std::optional<int64_t> ReportedId() const { return reported_; }
    BoardGame::Kovra::Screen::PlayerInfoPresenter& Player() const { return *player_; }
    Platform::Ui::Text& PlayerName() const { return *playerName_; }
    Platform::Ui::Text& MessageText() const { return *messageText_; }
    Platform::Ui::Text& Time() const { return *time_; }
    Platform::Ui::Text& PlayerRole() const { return *playerRole_; }
    Platform::Ui::Widget& PlayerRolePresenter() const { return *playerRolePresenter_; }
    Platform::Ui::Button& ReportButton() const { return *reportButton_; }
    Platform::Ui::Image& SelfBackground() const { return *selfBackground_; }

    // The main-server id of the finished match's seat with this logical id (none without a
    // seat); the popup sets it before the set-up.
    std::function<std::optional<int64_t>(int logicalId)> seatServerId;
    // Sends a report; the default posts it to the main server.
    static inline std::function<void(const AfterMatchReport&, std::function<void()> done, std::function<void()> failed)> sendReport;

private:
    static Platform::Routine Measure(MessagePresenter* self);

    ChatMessage messageData_;
    std::string id_;
    std::optional<int64_t> reported_;
    Succeed succeed_;
    Platform::Ui::Widget *messageHeader_, *messageFooter_, *playerRolePresenter_;
    BoardGame::Kovra::Screen::PlayerInfoPresenter* player_;
    Platform::Ui::Text *playerName_, *messageText_, *time_, *playerRole_;
    Platform::Ui::Button* reportButton_;
    Platform::Ui::Image* selfBackground_;
};

// A row of the social chat view for after-match messages.
class AfterMatchChatMessageView : public Features::Social::BaseChatMessageView {
public:
    explicit AfterMatchChatMessageView(std::string name = "AfterMatchChatMessageView");
    // The base row's set-up, then the sender's seat, name and role.
    void Setup(const Features::Social::SocketChatMessageModel& message, Succeed succeed = nullptr);
    Platform::Ui::Text& PlayerName() const { return *playerName_; }
    Platform::Ui::Text& PlayerRole() const { return *playerRole_; }
    Platform::Ui::Widget& PlayerRolePresenter() const { return *playerRolePresenter_; }
    Platform::Ui::Button& ReportButton() const { return *reportButton_; }
    BoardGame::Kovra::Screen::PlayerInfoPresenter& Player() const { return *player_; }

protected:
    void SetData() override;
    void SetUI() override;

private:
    BoardGame::Kovra::Screen::PlayerInfoPresenter* player_;
    Platform::Ui::Text *playerName_, *playerRole_;
    Platform::Ui::Widget* playerRolePresenter_;
    Platform::Ui::Button* reportButton_;
};

class Popup_FriendlyChat : public BasePopup {
public:
    static constexpr int chatTotalTime = 360;
    static constexpr double RowSeconds = 0.15;

    explicit Popup_FriendlyChat(std::string name = "Popup_FriendlyChat");
    ~Popup_FriendlyChat() override;
    // The open popup, while there is one.
    static Popup_FriendlyChat* Current();

    void Setup(ChatMode mode, int spentTime, int myLogicalId, const std::string& myRoleName, int myRole,
               std::function<void(int, const ChatMessage&)> sendMessageToServer, std::function<void()> sendHistoryRecToServer);
    // The finished match's seats: a logical id to its main-server id.
    std::function<std::optional<int64_t>(int logicalId)> seatServerId;
    // The match screen forwards what it receives while the popup is open.
    void GetMessageGroup(const ChatMessage& message);
    void GetChatHistory(const std::vector<ChatMessage>& messages);
    void SendHistoryRequest();
    void SendNewMessage();
    void GoToTopOfPage();
    void ClosePopup();

    ChatController* Controller() const { return chatController_.get(); }
    ChatManager* Manager() const { return chatManager_.get(); }
    size_t QueuedMessages() const { return messages_.size(); }
    std::vector<MessagePresenter*> Rows() const;
    BoardGame::Kovra::Presenters::Ports::Timer& timer() const { return *timer_; }
    Platform::Ui::InputField& inputField() const { return *inputField_; }
    Platform::Ui::ScrollList& scroller() const { return *scroller_; }
    Platform::Ui::Widget& chatContainer() const { return scroller_->Content(); }

    // The return to the meta scene when the time is up (default: the result popup's road).
    static inline std::function<void()> returnToMeta;

private:
    static Platform::Routine StartAfterTwoFrames(Popup_FriendlyChat* self);
    static Platform::Routine ShowHead(Popup_FriendlyChat* self, MessagePresenter* row, float height);
    void Begin();
    void OnMessageReceived(const ChatMessage& message);
    void OnHistoryReceived(const std::vector<ChatMessage>& messages);
    void ShowGroup(const std::vector<ChatMessage>& messages);
    void ShowNext();
    void Unsubscribe();

    ChatMode mode_ = ChatMode::AfterMatch;
    int spentTime_ = 0, myLogicalId_ = -1, myRole_ = 13;
    std::string myRoleName_;
    std::function<void(int, const ChatMessage&)> sendMessageToServer_;
    std::function<void()> sendHistoryRecToServer_;
    std::unique_ptr<ChatManager> chatManager_;
    std::unique_ptr<ChatController> chatController_;
    int messageHandle_ = 0, historyHandle_ = 0;
    std::deque<ChatMessage> messages_;
    BoardGame::Kovra::Presenters::Ports::Timer* timer_;
    Platform::Ui::ScrollList* scroller_;
    Platform::Ui::InputField* inputField_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Opens the after-match chat from the result popup's chat button.
void InstallAfterMatchChat();

}  // namespace Features::LayerTwo::ChatPage

namespace Features::LayerThree::Social {

// A chat controller of the in-match kind kept with the social chat; its sending does nothing
// and no screen makes one.
class SocialChatController : public Features::LayerTwo::ChatPage::ChatController {
public:
    using ChatController::ChatController;
    void SendMessage(const std::string&) override {}
    std::vector<Features::LayerTwo::ChatPage::ChatMessage> messages;
};

}  // namespace Features::LayerThree::Social
