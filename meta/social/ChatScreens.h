#pragma once
// The chat tab's screens: the list of conversations and its rows, the conversation view with
// its message views, the report button of a message, the private-chat button of friend rows and
// profiles, the menu entry buttons and the view's more-actions menu.
//
// Sending carries a `client_id` of our own that the server echoes in its confirmation, so the
// confirmation reaches the pending view it belongs to even when several are pending. A report
// is sent on the first confirmation; the second popup says it was registered only once the
// server has taken it.
//
//   ChatListView/{Scroll/Content/<rows>, ChatArea}
//   <row> = ChatRoomItemView/{Row, Avatar, RoomName, LastMessage, Time, Date, Badge/Count, PinIcon}
//   ChatView/{Back, RoomName, Avatar, Scroll/Content/<messages>, ChatBox/Input, Send, Dropdown,
//             MoreButton, MoreMenuBack, MoreMenu/<entries>}
//   <message> = SocialChatMessageView/{Header, Middle/TextBack/Message, Footer/{Time, Date},
//               SelfBackground, Background, Conflict, Report}
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "meta/social/ChatItemModel.h"
#include "meta/social/SocialMenus.h"
#include "meta/social/SocialPage.h"
#include "meta/social/SocialPopups.h"
#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "ui/PagesHolderAndNavigator.h"

namespace Features::LayerThree::Social {
class ChatManager;
}

namespace Features::Social {

class ChatListView;
class ChatView;

// Runs the operation of a component whose name is its identifier's value: a table per class
// from value to member function; a value without an entry does nothing.
template <class Owner, class Identifier>
class IdentifierDispatch {
public:
    using Operation = void (Owner::*)();
    IdentifierDispatch(std::initializer_list<std::pair<const Identifier, Operation>> table) : table_(table) {}
    // False when the value has no operation.
    bool Run(Owner& owner, Identifier value) const {
        auto it = table_.find(value);
        if (it == table_.end()) return false;
        (owner.*(it->second))();
        return true;
    }
    bool Has(Identifier value) const { return table_.count(value) != 0; }

private:
    std::map<Identifier, Operation> table_;
};

// What the chat screens use of the social page; the page registers itself while it exists.
class ISocialChatPage {
public:
    virtual ~ISocialChatPage() = default;
    // Where conversation views are made.
    virtual Platform::Ui::Widget& ChatViewParent() = 0;
    virtual bool BlackDivider() const { return false; }
    virtual bool IsCurrentPage() const = 0;
    // Presses the page's navigation item; `afterPageChange` runs once the page has changed.
    virtual void GoToSocialPage(std::function<void()> afterPageChange) = 0;
    // The chat-room menu and its press handler (null until the page has them).
    virtual SetupMenu* ChatRoomMenu() { return nullptr; }
    virtual ActiveDeactiveMenu* ChatRoomPressHandler() { return nullptr; }
    // The pinners of friend rows and chat rooms, and the friend menu's press handler.
    virtual void PinUnpinPlayer() {}
    virtual void PinUnpinChatRoom() {}
    virtual ActiveDeactiveMenu* FriendPressHandler() { return nullptr; }

    static ISocialChatPage* Current();
    static void SetCurrent(ISocialChatPage* page);
};

// Where the chat screens send and ask; the defaults go to the social socket and the social
// server service, a test replaces parts.
struct ChatScreenServices {
    std::function<bool()> socketConnected = DefaultSocketConnected;
    std::function<void(const std::string& event, const std::map<std::string, std::string>& payload)> emit = DefaultEmit;
    std::function<void(std::function<void(const std::vector<SocialUsersDataStructure>&)> done, std::function<void()> failed)>
        getFriends = DefaultGetFriends;
    std::function<void(const std::vector<std::string>& ids, std::function<void()> failed)> readChats = DefaultReadChats;
    std::function<void(const std::string& messageId, std::function<void()> done, std::function<void()> failed)> reportChat =
        DefaultReportChat;
    // The social chat manager (null without the social manager).
    std::function<Features::LayerThree::Social::ChatManager*()> chatManager = DefaultChatManager;

    static bool DefaultSocketConnected();
    static void DefaultEmit(const std::string& event, const std::map<std::string, std::string>& payload);
    static void DefaultGetFriends(std::function<void(const std::vector<SocialUsersDataStructure>&)> done, std::function<void()> failed);
    static void DefaultReadChats(const std::vector<std::string>& ids, std::function<void()> failed);
    static void DefaultReportChat(const std::string& messageId, std::function<void()> done, std::function<void()> failed);
    static Features::LayerThree::Social::ChatManager* DefaultChatManager();
    // The services every chat screen starts with.
    static ChatScreenServices& Current();
};

struct ChatStaticTexts {
    static constexpr const char* AreYouSureYouWantToSubmit = "آیا از گزارش این پیغام مطمئن هستید؟";
    static constexpr const char* YourReportHasSentSuccessfully = "گزارش شما ثبت و پیگیری خواهد شد.";
    static constexpr const char* Wagata = "فهمیدم";
    static constexpr const char* ConnectionError = "خطا در برقراری ارتباط با سرور";
    static constexpr const char* ServerError = "خطا در برقراری با سرور";
    static constexpr const char* TryLater = "لطفا چند لحظه بعد تلاش کنید.";
    static constexpr const char* NotFriend = "شما دوست نیستید.";
};

enum class EventType { chat = 0 };
std::string EventTypeName(EventType type);

// The outgoing message, as the socket's text map.
struct ChatModel {
    std::string recipient, message, clientId;
    std::map<std::string, std::string> ToMap() const;
};

// ---- message views ----

class ReportMessageBtn : public Platform::Ui::Button {
public:
    explicit ReportMessageBtn(std::string name);
    // The first popup; its confirmation sends the report.
    void Execute();
    void SendReport();
    std::string messageId;
};

class BaseChatMessageView : public Platform::Ui::Widget {
public:
    static constexpr float InnerMargin = 9;
    static constexpr float TextBackExtra = 20;
    static constexpr double GrowSeconds = 0.25;
    using Succeed = std::function<void(float height, Platform::Ui::Widget& view)>;

    explicit BaseChatMessageView(std::string name);
    ~BaseChatMessageView() override;
    void Setup(const SocketChatMessageModel& message, Succeed succeed = nullptr);
    void SetMessageOwner(bool isMine);
    void SetSide(bool isMine);
    void SetMessageColor(Platform::Ui::Color colour);
    void SetBackgroundImageSide(bool isMine);
    // Scale 0 now; next frame the height and `succeed`; the frame after, a 0.25 s linear growth.
    void SetSize(Succeed succeed);

    const SocketChatMessageModel& messageData() const { return messageData_; }
    bool IsMine() const { return messageData_.isMyMessage.value_or(false); }
    const std::string& Id() const { return id_; }
    Platform::Ui::Text& MessageText() const { return *messageText_; }
    Platform::Ui::Text& TimeText() const { return *time_; }
    Platform::Ui::Text& DateText() const { return *date_; }
    Platform::Ui::Image& SelfBackground() const { return *selfBackground_; }
    Platform::Ui::Image& Background() const { return *background_; }
    Platform::Ui::HorizontalLayoutGroup& Middle() const { return *middle_; }
    Platform::Ui::Image& TextBack() const { return *textBack_; }
    Platform::Ui::Widget& Header() const { return *header_; }
    Platform::Ui::Widget& Footer() const { return *footer_; }

    Platform::Ui::Color myMessage{0.86f, 0.97f, 0.78f, 1}, opponentMessage{1, 1, 1, 1};
    std::string myMessageImage = "myMessage", opponentMessageImage = "opponentMessage";

protected:
    virtual void SetData();
    virtual void SetUI();
    static Platform::Routine FitTextBack(BaseChatMessageView* self);
    static Platform::Routine Grow(BaseChatMessageView* self);

    SocketChatMessageModel messageData_;
    std::string id_;
    Succeed succeed_;
    Platform::Ui::Widget *header_, *footer_;
    Platform::Ui::HorizontalLayoutGroup* middle_;
    Platform::Ui::Image *textBack_, *selfBackground_, *background_;
    Platform::Ui::Text *messageText_, *time_, *date_;
};

class SocialChatMessageView : public BaseChatMessageView {
public:
    explicit SocialChatMessageView(std::string name = "SocialChatMessageView");
    void Setup(const SocketChatMessageModel& message, Succeed succeed = nullptr);
    bool conflict() const { return messageData_.conflict; }
    Platform::Ui::Widget& ConflictMark() const { return *conflict_; }
    ReportMessageBtn& ReportButton() const { return *reportBtn_; }
    const std::string& MessageId() const { return messageId_; }
    const std::string& ClientId() const { return messageData_.clientId; }

private:
    Platform::Ui::Widget* conflict_;
    ReportMessageBtn* reportBtn_;
    std::string messageId_;
};

// ---- the conversation view ----

class ChatView : public Platform::Ui::Widget, public IOpenChatView, public Foundation::EventListener {
public:
    static constexpr double OlderMessagesPauseSeconds = 30;
    explicit ChatView(std::string name = "ChatView", ChatScreenServices services = ChatScreenServices::Current());
    ~ChatView() override;
    // The open view, while there is one.
    static ChatView* Current();
    // Class-wide: the record shown and whether its player is a friend.
    static ChatItemModel chatData;
    static bool isFriend;

    void Setup(const ChatItemModel& record, Platform::Ui::Widget* notSeenMessagesObj);
    void OnSend();
    // Plays the close sound and destroys the view.
    void OnBack();
    void OnChat(const std::string& recipientId, const SocketChatMessageModel& message);
    void OnGetChat(const SocketChatMessageModel& message, const std::string& senderName);
    SocialChatMessageView& CreateNewMessage(const SocketChatMessageModel& message, bool addToNew);
    SocialChatMessageView& CreateMockMessage(const SocketChatMessageModel& message);
    void UpdateRoomAvatar(const CosmeticProfileDataModel& cosmetics) override;
    void UpdateRoomName(const std::string& name) override;
    const std::string& OpenChatId() const override { return chatId_; }
    void EnableDisableSendChatBox(bool on);
    void GetFriendComplete(const std::vector<SocialUsersDataStructure>& friends);
    void GetFriendFail();
    void OnChangeDropDown(int value);
    void OnChangeScrollValue() {}
    bool CanLoadOldeerMessages();
    void OnEvent(const Foundation::GameEvent& event, const void* sender) override;
    void ShowMoreMenu();
    void HideMoreMenu();

    const std::vector<SocialChatMessageView*>& PendingMessages() const { return messages_; }
    // The message views, first child first (the newest first).
    std::vector<SocialChatMessageView*> MessageViews() const;
    SocialChatMessageView* LastMessage() const { return lastMessage_; }
    SocialChatMessageView* OldestMessage() const { return oldestMessage_; }
    bool hasSentMessageInChat() const { return hasSentMessageInChat_; }
    int selectedEventTypeIndex() const { return selectedEventTypeIndex_; }

    Platform::Ui::Text& RoomName() const { return *roomName_; }
    Platform::Ui::Image& Avatar() const { return *avatar_; }
    const CosmeticProfileDataModel& AvatarCosmetics() const { return cosmetics_; }
    Platform::Ui::InputField& Input() const { return *input_; }
    Platform::Ui::Button& SendButton() const { return *send_; }
    Platform::Ui::Widget& ChatBox() const { return *chatBox_; }
    Platform::Ui::ScrollList& Scroll() const { return *scroll_; }
    Platform::Ui::Widget& MessageParent() const { return scroll_->Content(); }
    Platform::Ui::Text& Dropdown() const { return *dropdown_; }
    Platform::Ui::Widget& MoreMenu() const { return *moreMenu_; }
    Platform::Ui::Button& MoreMenuBack() const { return *moreMenuBack_; }
    Platform::Ui::Button& MoreButton() const { return *moreButton_; }

    ChatScreenServices services;

private:
    void Disable();
    void Destroy();
    void ResetScrollLater();
    static Platform::Routine ResetScroll(ChatView* self);

    std::string chatId_;
    ChatItemModel chatItemModel_;
    CosmeticProfileDataModel cosmetics_;
    std::vector<SocialChatMessageView*> messages_;  // pending, in sending order
    SocialChatMessageView *lastMessage_ = nullptr, *oldestMessage_ = nullptr;
    Platform::Ui::Widget* notSeenMessagesObj_ = nullptr;
    std::weak_ptr<void> badgeLife_;
    std::optional<double> olderMessageRequestTime_;
    int selectedEventTypeIndex_ = 0;
    bool hasSentMessageInChat_ = false;
    bool disabled_ = false;
    bool closing_ = false;
    std::vector<int> friends_;
    Platform::Ui::Text *roomName_, *dropdown_;
    Platform::Ui::Image* avatar_;
    Platform::Ui::InputField* input_;
    Platform::Ui::Button *send_, *moreButton_, *moreMenuBack_;
    Platform::Ui::Widget *chatBox_, *moreMenu_;
    Platform::Ui::ScrollList* scroll_;
    ListenerHandle onGetChat_, onChat_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// ---- the list and its rows ----

class ChatRoomItemView : public Platform::Ui::Widget {
public:
    explicit ChatRoomItemView(std::string name = "ChatRoomItemView");
    // The conversation open in the view, and the last pressed row's conversation.
    static std::string currentChatView;
    static std::string lastIdClicked;
    static constexpr double RepairWaitSeconds = 30;

    ChatRoomItemView& Setup(const ChatItemModel& record, Platform::Ui::Widget* chatViewParent, bool blackDivider);
    // The row pressed: its menu is built, then the press handler opens the menu or the chat.
    void excute();
    void OpenChat();
    std::vector<SetupMenuItemDto> MenuItems();
    SetupMenuItemDto PinUnpin();

    const ChatItemModel& chatmodel() const { return chatmodel_; }
    bool Pinned() const { return pinned_; }
    Platform::Ui::Button& RowButton() const { return *row_; }
    Platform::Ui::Text& RoomName() const { return *roomName_; }
    Platform::Ui::Text& LastMessage() const { return *lastMessage_; }
    Platform::Ui::Text& TimeText() const { return *time_; }
    Platform::Ui::Text& DateText() const { return *date_; }
    Platform::Ui::Widget& Badge() const { return *badge_; }
    Platform::Ui::Text& BadgeCount() const { return *badgeCount_; }
    Platform::Ui::Widget& PinIcon() const { return *pinIcon_; }
    Platform::Ui::Image& Avatar() const { return *avatar_; }

    std::vector<std::string> icons{"pin", "unpin"};

private:
    ChatItemModel chatmodel_;
    Platform::Ui::Widget* chatViewParent_ = nullptr;
    std::weak_ptr<void> parentLife_;
    bool blackDivider_ = false;
    bool pinned_ = false;
    Platform::Ui::Button* row_;
    Platform::Ui::Image* avatar_;
    Platform::Ui::Text *roomName_, *lastMessage_, *time_, *date_, *badgeCount_;
    Platform::Ui::Widget *badge_, *pinIcon_;
};

class ChatListView : public Platform::Ui::Widget, public ISocialChatListView {
public:
    static constexpr int LoadPartion = 10;
    explicit ChatListView(std::string name = "ChatListView");
    ~ChatListView() override;
    // The list view while one exists.
    static ChatListView* Current();
    // Rows of the records in order, made over frames (a pause after positions 0, 10, 20, ...).
    void ReloadChatList(const std::vector<ChatItemModel>& list, bool blackDivider);
    void RemoveChatLists();
    // The social page's calls.
    void ShowChats(const std::vector<ChatItemModel>& chats, Platform::Ui::Widget* divider) override;
    void RemoveRows() override { RemoveChatLists(); }
    bool ConversationOpen() const override;
    void CloseConversation() override;
    // Rows shown, in their order on screen.
    std::vector<ChatRoomItemView*> Rows() const;
    ChatRoomItemView* RowOf(const std::string& chatId) const;
    bool Loading() const { return locker_; }
    Platform::Ui::ScrollList& Scroll() const { return *scroll_; }
    Platform::Ui::Widget& ChatArea() const { return *chatArea_; }

private:
    Platform::Ui::ScrollList* scroll_;
    Platform::Ui::Widget* chatArea_;
    std::vector<ChatRoomItemView*> currentChatRoomItems_;
    bool locker_ = false;
    uint64_t load_ = 0;
};

// ---- buttons opening a chat and acting on menus ----

struct BtnPrivateChatDto {
    std::string PlayerId;
    // Closes the calling popup: (then, delay seconds).
    std::function<void(std::function<void()>, double)> CloseProfilePopup;
    std::string OpponnentProfileName;
    CosmeticProfileDataModel cosmeticProfileDataModel;
};

class PrivateChatPresenter {
public:
    explicit PrivateChatPresenter(BtnPrivateChatDto dto, ChatScreenServices services = ChatScreenServices::Current());
    void Execute();
    void OpenChat();
    BtnPrivateChatDto dto;
    ChatScreenServices services;

private:
    void CloseCaller();
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    uint64_t overlayToken_ = 0;
};

class MenuItemBtn : public Platform::Ui::Button {
public:
    MenuItemBtn(std::string name, Identidier_MenuItem identifier);
    // The entry's wake: whether it can act (removing a friend only for a friend).
    void Awake();
    void Execute();
    void RemoveFriend();
    void RemoveHistory();
    void PinUnpin();
    void PinUnpinChatRoom();

    bool canAction() const { return canAction_; }
    Identidier_MenuItem Identifier() const { return identifier_; }
    Platform::Ui::Text& Label() const { return *text_; }
    Platform::Ui::Image& Icon() const { return *icon_; }
    Platform::Ui::Widget& SelectedBackground() const { return *selectedBackground_; }

    Platform::Ui::Color activeColor{1, 1, 1, 1}, deactivedTextColor{0.5f, 0.5f, 0.5f, 1}, deactivedIconColor{0.5f, 0.5f, 0.5f, 1};
    // The confirmation popup each entry opens through the popup manager (the chat action
    // menu's popups register their openers here).
    static inline std::map<Identidier_MenuItem, std::function<void()>> popupType;

private:
    void OpenConfirmation();
    static const IdentifierDispatch<MenuItemBtn, Identidier_MenuItem>& Table();
    Identidier_MenuItem identifier_;
    bool canAction_ = true;
    Platform::Ui::Text* text_;
    Platform::Ui::Image* icon_;
    Platform::Ui::Widget* selectedBackground_;
};

// ---- the social page's side ----

// The social page's chat tab: the list view placed in the page's chats panel and handed to
// the page, and the page as the chat screens see it, while the tab exists.
class SocialChatTab : public ISocialChatPage {
public:
    explicit SocialChatTab(SocialPageController& page, PagesHolderAndNavigator* navigator = nullptr);
    ~SocialChatTab() override;
    Platform::Ui::Widget& ChatViewParent() override;
    bool BlackDivider() const override;
    bool IsCurrentPage() const override;
    void GoToSocialPage(std::function<void()> afterPageChange) override;
    ChatListView& List() const { return *list_; }

private:
    SocialPageController& page_;
    PagesHolderAndNavigator* navigator_;
    ChatListView* list_;
};

}  // namespace Features::Social
