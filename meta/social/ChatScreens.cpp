/*
 * Runs the private chat screens: the list of conversations, the open conversation with its message
 * bubbles, the menu entries, and the button that starts a chat from elsewhere. A row or the button
 * adds a ChatView, whose Setup subscribes to the socket, marks unseen messages read and builds the
 * history over several frames; Disable takes the shared state back when the view goes. Sent text
 * shows at once as a pending bubble and is settled when OnChat brings the confirmation. The page,
 * the open view and the list find each other through raw pointers in static slots. Late callbacks
 * that touch a view or the presenter carry a weak life token and test it first.
 */
#include "meta/social/ChatScreens.h"

#include <algorithm>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/MatchServices.h"
#include "meta/social/ChatManager.h"
#include "meta/social/FriendsTab.h"
#include "meta/social/InitializeChatList.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialManager.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Routine.h"
#include "platform/core/SecureRandom.h"
#include "platform/core/UtcClock.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"
#include "ui/BaseView.h"
#include "ui/DateTimeTool.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"
#include "ui/ToastController.h"

namespace Features::Social {

namespace {

using Features::LayerThree::Social::ChatManager;
using Features::LayerThree::Social::InitializeChatList;
using Platform::Ui::Button;
using Platform::Ui::Image;
using Platform::Ui::Text;
using Platform::Ui::Widget;
namespace Fields = Foundation::DataFields;

void Play(SoundType type) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(type);
}

void Toast(const std::string& text, float seconds) {
    if (auto toast = ToastController::Find()) toast->FireToast(text, seconds);
}

// Destroys a widget at the end of the frame, unless it is gone by then: the caller may still
// be inside one of its handlers.
void DestroyLater(Widget& widget) {
    Widget* w = &widget;
    std::weak_ptr<void> life = widget.LifeToken();
    Platform::Loop::Main().AtEndOfFrame([w, life] {
        if (life.expired()) return;
        // A widget without a parent is a root, which UiRoot destroys by name.
        if (Widget* parent = w->Parent()) parent->DestroyChild(*w);
        else Platform::Ui::UiRoot::Destroy(w->Name());
    });
}

ISocialChatPage*& PageSlot() {
    static ISocialChatPage* page = nullptr;
    return page;
}

ChatView*& OpenView() {
    static ChatView* view = nullptr;
    return view;
}

ChatListView*& ListSlot() {
    static ChatListView* list = nullptr;
    return list;
}

bool IsPinned(const std::string& chatId) {
    // Accepts one to nine digits, so "999999999" is looked up while a ten-digit id counts as not
    // pinned. The check must come before std::stoll, which throws on text without digits and on
    // overflow.
    if (chatId.empty() || chatId.size() > 9 || chatId.find_first_not_of("0123456789") != std::string::npos) return false;
    return SocialData::Holds(SocialData::Read<Fields::PinnedChatRoom>(), std::stoll(chatId));
}

// The pair holds the date first and the time second; callers unpack it in that order.
std::pair<std::string, std::string> ChatDate(int64_t unixSeconds) {
    return DateTimeTool::ConvertDateForChatMessage(std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds)));
}

// Used for what players write themselves, names and message texts, so that both flags are set in
// one place.
Text& PeerText(Widget& parent, const std::string& name) {
    auto& t = parent.Add<Text>(name);
    t.peerText = true;
    t.rightToLeft = true;
    return t;
}

}  // namespace

// ---- the page and the services ----

ISocialChatPage* ISocialChatPage::Current() { return PageSlot(); }
void ISocialChatPage::SetCurrent(ISocialChatPage* page) { PageSlot() = page; }

bool ChatScreenServices::DefaultSocketConnected() {
    auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>();
    return socket && socket->Connected();
}

void ChatScreenServices::DefaultEmit(const std::string& event, const std::map<std::string, std::string>& payload) {
    if (auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>()) socket->Emit(event, payload);
}

void ChatScreenServices::DefaultGetFriends(std::function<void(const std::vector<SocialUsersDataStructure>&)> done,
                                           std::function<void()> failed) {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) {
        // A missing service is reported as a failure instead of staying silent, because callers
        // may be holding a loading overlay until one of the two callbacks runs.
        if (failed) failed();
        return;
    }
    social->GetFriendsFromServer(std::move(done), std::move(failed));
}

void ChatScreenServices::DefaultReadChats(const std::vector<std::string>& ids, std::function<void()> failed) {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) {
        if (failed) failed();
        return;
    }
    // Only a failure is passed back; the caller hears nothing on success.
    social->ReadChats(nullptr, [failed](const std::string&) {
        if (failed) failed();
    }, ids);
}

void ChatScreenServices::DefaultReportChat(const std::string& messageId, std::function<void()> done, std::function<void()> failed) {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) {
        if (failed) failed();
        return;
    }
    social->ReportChat([done](const ChatReporterResponse&) {
        if (done) done();
    }, [failed](const std::string&) {
        if (failed) failed();
    }, messageId);
}

// The pointer is borrowed from the social manager. Callers ask for it again each time they need it
// and do not keep it.
ChatManager* ChatScreenServices::DefaultChatManager() {
    auto social = Foundation::ServiceLocator::TryFind<Features::LayerThree::Social::SocialManager>();
    return social ? social->GetChatManager().get() : nullptr;
}

ChatScreenServices& ChatScreenServices::Current() {
    static ChatScreenServices services;
    return services;
}

std::string EventTypeName(EventType type) { return type == EventType::chat ? "chat" : "chat"; }

std::map<std::string, std::string> ChatModel::ToMap() const {
    std::map<std::string, std::string> out{{"recipient", recipient}, {"message", message}};
    // An empty client id is left out of the payload, not sent as an empty value.
    if (!clientId.empty()) out["client_id"] = clientId;
    return out;
}

// ---- the report button ----

ReportMessageBtn::ReportMessageBtn(std::string name) : Button(std::move(name)) {
    onClick.AddListener([this] { Execute(); });
}

void ReportMessageBtn::Execute() {
    auto* popup = OpenSocialPopup<Popup_Message>();
    if (!popup) return;
    // The bubble holding this button can be destroyed while the confirmation popup is still open,
    // so the popup's handler checks the token before it calls SendReport.
    std::weak_ptr<void> life = LifeToken();
    const std::string id = messageId;
    // The confirmation sends; the message popup closes itself after either button.
    popup->Setup("", ChatStaticTexts::AreYouSureYouWantToSubmit, Popup_Message::DefaultTitle, Popup_Message::DefaultTitle,
                 [this, life] {
                     if (!life.expired()) SendReport();
                 },
                 [] {});
}

// Sends the report for the id that the message view's Setup stored in the button. The answer
// handlers capture nothing from the button, so the result can still be shown after the bubble or
// the whole conversation has gone.
void ReportMessageBtn::SendReport() {
    auto& services = ChatScreenServices::Current();
    if (!services.reportChat) return;
    services.reportChat(
        messageId,
        [] {
            Platform::Debug::Log("Message repoeted successfuly");
            if (auto* done = OpenSocialPopup<Popup_Message>())
                done->Setup("", ChatStaticTexts::YourReportHasSentSuccessfully, ChatStaticTexts::Wagata, Popup_Message::DefaultTitle,
                            [] {});
        },
        [] {
            Platform::Debug::Log("OnFail Report Message");
            Toast(ChatStaticTexts::ConnectionError, 3);
        });
}

// ---- message views ----

BaseChatMessageView::BaseChatMessageView(std::string name) : Widget(std::move(name)) {
    header_ = &Add("Header");
    middle_ = &Add<Platform::Ui::HorizontalLayoutGroup>("Middle");
    textBack_ = &middle_->Add<Image>("TextBack");
    messageText_ = &PeerText(*textBack_, "Message");
    footer_ = &Add("Footer");
    time_ = &footer_->Add<Text>("Time");
    date_ = &footer_->Add<Text>("Date");
    selfBackground_ = &Add<Image>("SelfBackground");
    background_ = &Add<Image>("Background");
    // Grow adds these two fixed heights to the text height: a text 40 high makes a bubble of 40 +
    // 10 + 30 = 80.
    header_->Rect().sizeDelta = {600, 10};
    footer_->Rect().sizeDelta = {600, 30};
}

BaseChatMessageView::~BaseChatMessageView() {
    // The routines and the scale tween hold a plain pointer to this view, so both have to end
    // before it goes away.
    Platform::StopAllRoutines(this);
    Platform::Ui::TweenRunner::Main().Kill(*this);
}

// Also runs a second time on the same view, when a confirmation replaces the pending message. The
// owner flag is settled first, since colour, side and background depend on it; a message without
// one counts as the other player's. SetData must give the text its height before Grow adds it up.
void BaseChatMessageView::Setup(const SocketChatMessageModel& message, Succeed succeed) {
    messageData_ = message;
    if (!messageData_.isMyMessage) messageData_.isMyMessage = false;
    SetData();
    SetUI();
    SetMessageOwner(IsMine());
    SetSide(IsMine());
    SetSize(std::move(succeed));
}

void BaseChatMessageView::SetData() {
    id_ = messageData_.id;
    messageText_->SetText(messageData_.message);
    const auto [date, time] = ChatDate(messageData_.dateTime);
    date_->SetText(date);
    time_->SetText(time);
    // Measured after SetText, so the height belongs to the new text. FitTextBack and Grow both
    // read it from the text's own rectangle.
    const float height = Platform::Ui::LayoutRebuilder::PreferredSize(*messageText_).y;
    messageText_->Rect().sizeDelta.y = height;
    Platform::StartRoutine(this, FitTextBack(this));
}

// Routines take the view alone: the view stops them when it is destroyed.
Platform::Routine BaseChatMessageView::FitTextBack(BaseChatMessageView* self) {
    // Waits until the text has a height, then makes the background TextBackExtra taller than the
    // text. The parent's layout is rebuilt at once because the bubble has changed size inside it.
    co_await Platform::WaitUntil([self] { return self->messageText_->Rect().sizeDelta.y > 0; });
    self->textBack_->Rect().sizeDelta.y = self->messageText_->Rect().sizeDelta.y + TextBackExtra;
    if (Widget* parent = self->Parent()) Platform::Ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
}

void BaseChatMessageView::SetUI() {
    // The extra background stays in the tree and is only made fully transparent on the other
    // player's messages.
    if (!IsMine()) selfBackground_->color.a = 0;
}

void BaseChatMessageView::SetMessageOwner(bool isMine) { SetMessageColor(isMine ? myMessage : opponentMessage); }

void BaseChatMessageView::SetSide(bool isMine) {
    // Padding and alignment work as a pair: own messages align right, the other player's left, and
    // InnerMargin moves between the first two padding values to match.
    middle_->padding = isMine ? Platform::Ui::RectOffset{0, InnerMargin, 0, 0} : Platform::Ui::RectOffset{InnerMargin, 0, 0, 0};
    middle_->childAlignment = isMine ? Platform::Ui::TextAnchor::MiddleRight : Platform::Ui::TextAnchor::MiddleLeft;
}

void BaseChatMessageView::SetMessageColor(Platform::Ui::Color colour) { textBack_->color = colour; }

void BaseChatMessageView::SetBackgroundImageSide(bool isMine) { background_->spriteId = isMine ? myMessageImage : opponentMessageImage; }

void BaseChatMessageView::SetSize(Succeed succeed) {
    // A scale of zero keeps the bubble out of sight until Grow has worked out its height. A
    // repeated Setup therefore shrinks the bubble and lets it grow again.
    Rect().localScale = {0, 0, 0};
    succeed_ = std::move(succeed);
    Platform::StartRoutine(this, Grow(this));
}

// Waits a frame, sets the full height and reports it to the callback, then waits one more frame
// before scaling up, so the final height is in place when the bubble becomes visible.
Platform::Routine BaseChatMessageView::Grow(BaseChatMessageView* self) {
    co_await Platform::NextFrame{};
    const float height = self->messageText_->Rect().sizeDelta.y + self->header_->Rect().sizeDelta.y + self->footer_->Rect().sizeDelta.y;
    self->Rect().sizeDelta.y = height;
    // The callback is taken out of the member before it is called, so it runs at most once, even
    // when a second Setup has started another Grow on this view.
    if (auto succeed = std::exchange(self->succeed_, nullptr)) succeed(height, *self);
    co_await Platform::NextFrame{};
    Platform::Ui::TweenRunner::Main().Scale(*self, {1, 1, 1}, GrowSeconds)->SetEase(Platform::Ui::Ease::Linear);
}

SocialChatMessageView::SocialChatMessageView(std::string name) : BaseChatMessageView(std::move(name)) {
    conflict_ = &Add("Conflict");
    conflict_->SetActive(false);
    reportBtn_ = &Add<ReportMessageBtn>("Report");
}

// Adds to the base Setup what depends on the sender and on the state of sending. The conflict
// marker stays until a Setup with conflict false, which OnChat makes on confirmation. The report
// button gets the current id each time and is hidden on the player's own messages.
void SocialChatMessageView::Setup(const SocketChatMessageModel& message, Succeed succeed) {
    BaseChatMessageView::Setup(message, std::move(succeed));
    SetBackgroundImageSide(IsMine());
    conflict_->SetActive(messageData_.conflict);
    messageId_ = messageData_.id;
    reportBtn_->messageId = messageId_;
    reportBtn_->SetActive(!IsMine());
}

// ---- the conversation view ----

ChatItemModel ChatView::chatData;
// Written by GetFriendComplete and read by MenuItemBtn::Awake to decide whether RemoveFriend may
// act. Being static, it is shared between views and changes only when a friends request is
// answered.
bool ChatView::isFriend = false;

ChatView::ChatView(std::string name, ChatScreenServices s) : Widget(std::move(name)), services(std::move(s)) {
    Add<Button>("Back").onClick.AddListener([this] { OnBack(); });
    roomName_ = &PeerText(*this, "RoomName");
    avatar_ = &Add<Image>("Avatar");
    scroll_ = &Add<Platform::Ui::ScrollList>("Scroll");
    chatBox_ = &Add("ChatBox");
    input_ = &chatBox_->Add<Platform::Ui::InputField>("Input");
    send_ = &Add<Button>("Send");
    send_->onClick.AddListener([this] { OnSend(); });
    dropdown_ = &Add<Text>("Dropdown", EventTypeName(EventType::chat));
    moreButton_ = &Add<Button>("MoreButton");
    moreButton_->onClick.AddListener([this] { ShowMoreMenu(); });
    moreMenuBack_ = &Add<Button>("MoreMenuBack");
    moreMenuBack_->onClick.AddListener([this] { HideMoreMenu(); });
    moreMenu_ = &Add("MoreMenu");
    for (auto id : {Identidier_MenuItem::RemoveFriend, Identidier_MenuItem::RemoveHistory}) {
        moreMenu_->Add<MenuItemBtn>(id == Identidier_MenuItem::RemoveFriend ? "RemoveFriend" : "RemoveHistory", id);
    }
    moreMenu_->SetActive(false);
    moreMenuBack_->SetActive(false);
    // Writing is off until the stored friends or the server's answer show that the other player is
    // a friend.
    EnableDisableSendChatBox(false);
    // The view's wake: it is the registry's conversation view, and reads the stored friends.
    if (OpenView() && OpenView() != this) Platform::Debug::LogWarning("[ChatView] a second conversation view was made");
    OpenView() = this;
    // Read once here; Setup uses this copy for its first decision on the send box.
    friends_ = SocialData::Read<Fields::Friends>();
}

ChatView::~ChatView() {
    // Comes first because it still needs chatId_, the badge pointer and the services.
    Disable();
    Platform::StopAllRoutines(this);
    // A newer view may have taken the slot since, and its entry must stay.
    if (OpenView() == this) OpenView() = nullptr;
}

ChatView* ChatView::Current() { return OpenView(); }

// Connects the view to one record. The shared ids, the event registration and the socket handlers
// are put in place before the history is built, so a message that arrives while older ones are
// still loading is shown too. Much of what is set here is taken back in Disable, so a new shared
// setting needs its counterpart there.
void ChatView::Setup(const ChatItemModel& record, Widget* notSeenMessagesObj) {
    notSeenMessagesObj_ = notSeenMessagesObj;
    // The badge belongs to a row of the list, and a reload can remove that row while the
    // conversation is open. The token lets Disable find out before it touches the badge.
    badgeLife_ = notSeenMessagesObj ? notSeenMessagesObj->LifeToken() : std::weak_ptr<void>();
    chatData = record;
    chatId_ = record.chatId;
    // While this id is set, a row built for the same conversation leaves its unseen badge hidden.
    ChatRoomItemView::currentChatView = record.chatId;
    olderMessageRequestTime_.reset();
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
    if (auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>()) {
        std::weak_ptr<int> life = life_;
        onGetChat_ = socket->AddOnGetChat("ChatView", "OnGetChat", [this, life](const SocketChatMessageModel& m, const std::string& n) {
            if (!life.expired()) OnGetChat(m, n);
        });
        onChat_ = socket->AddOnChat("ChatView", "OnChat", [this, life](const std::string& r, const SocketChatMessageModel& m) {
            if (!life.expired()) OnChat(r, m);
        });
    }
    // Gives the records a way to pass a changed name or avatar of the other player to this view.
    ChatItemModel::openChatView = this;

    roomName_->SetText(record.opponnentProfileName);
    UpdateRoomAvatar(record.cosmeticProfileDataModel);

    if (!record.notSeenMessages.empty()) {
        const std::vector<std::string> unseen = record.notSeenMessages;
        // The server is told and the stored record is marked independently of each other. A failed
        // request is only logged, and the local read marks remain.
        if (services.readChats) services.readChats(unseen, [] { Platform::Debug::Log("ReatChat in chatView is failed"); });
        if (auto* chats = services.chatManager ? services.chatManager() : nullptr) chats->ReadChat(record.chatId, unseen);
    }

    // Disable shows it again.
    if (auto* hud = Platform::Ui::UiRoot::Find("HUD and Navigator")) hud->SetActive(false);
    chatItemModel_ = record;
    if (auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>()) socket->currentOpenedChat = record.chatId;

    // A first answer from the stored friends, so a known friend can be written to without waiting
    // for the server. Like IsPinned it takes at most nine digits, which keeps std::stoll from
    // throwing. When the server's list arrives, GetFriendComplete sets the box on or off whatever
    // was decided here.
    if (!record.chatId.empty() && record.chatId.find_first_not_of("0123456789") == std::string::npos && record.chatId.size() < 10 &&
        SocialData::Holds(friends_, std::stoll(record.chatId)))
        EnableDisableSendChatBox(true);

    // Newest first: the history is made from the newest message down.
    std::weak_ptr<int> life = life_;
    // The bubbles are made ten at a time, so a long history does not hold up one frame. Each is
    // appended behind the one before it, which leaves the newest as the first child.
    Platform::StartRoutine(this, BaseView::LazyLoadListRoutine<SocketChatMessageModel>(
                                     record.messages,
                                     [this, life](const SocketChatMessageModel& m) {
                                         if (!life.expired()) CreateNewMessage(m, false);
                                     },
                                     10, false));

    if (services.getFriends)
        services.getFriends(
            [this, life](const std::vector<SocialUsersDataStructure>& friends) {
                if (!life.expired()) GetFriendComplete(friends);
            },
            [this, life] {
                if (!life.expired()) GetFriendFail();
            });
    hasSentMessageInChat_ = false;
    ResetScrollLater();
}

void ChatView::ResetScrollLater() { Platform::StartRoutine(this, ResetScroll(this)); }

// Goes to the newest end of the list, position 0, twice: after two frames and again after four.
// Bubbles get their height a frame after they are made, so a position set just once could shift as
// the content grows.
Platform::Routine ChatView::ResetScroll(ChatView* self) {
    for (int i = 0; i < 2; ++i) {
        co_await Platform::WaitFrames(2);
        self->scroll_->SetVerticalNormalizedPosition(0);
    }
}

void ChatView::GetFriendComplete(const std::vector<SocialUsersDataStructure>& friends) {
    // Compares the ids as decimal text, so their length does not matter here, unlike in the check
    // against the stored friends.
    isFriend = std::any_of(friends.begin(), friends.end(), [&](const auto& f) { return std::to_string(f.profile.ID) == chatId_; });
    EnableDisableSendChatBox(isFriend);
}

// Without a friends list the view cannot tell whether writing is allowed, so it shows the error
// and closes.
void ChatView::GetFriendFail() {
    Toast(ChatStaticTexts::ServerError, 3);
    Destroy();
}

// The send button is not a child of the chat box, so both have to be switched.
void ChatView::EnableDisableSendChatBox(bool on) {
    send_->SetActive(on);
    chatBox_->SetActive(on);
}

void ChatView::UpdateRoomAvatar(const CosmeticProfileDataModel& cosmetics) {
    cosmetics_ = cosmetics;
    avatar_->spriteId = cosmetics.avatarId;
}

void ChatView::UpdateRoomName(const std::string& name) { roomName_->SetText(name); }

// Makes a bubble at either end of the history: addToNew puts it first, as the newest; otherwise it
// stays last, as the oldest so far.
SocialChatMessageView& ChatView::CreateNewMessage(const SocketChatMessageModel& message, bool addToNew) {
    auto& view = MessageParent().Add<SocialChatMessageView>("SocialChatMessageView");
    SocketChatMessageModel m = message;
    // Stored messages may lack the owner flag; it is then worked out from the sender's id. The
    // copy is needed because the caller's message is const.
    if (!m.isMyMessage) m.isMyMessage = m.sender.uuid == ChatItemModel::myId;
    view.Setup(m);
    if (addToNew) {
        // The first child is the newest.
        auto& parent = MessageParent();
        // Add placed the new view last. Moving the others behind it one by one keeps their order:
        // A, B, N becomes B, N, A and then N, A, B. The pointers are collected beforehand because
        // each move changes the child indexes.
        std::vector<Widget*> others;
        for (size_t i = 0; i + 1 < parent.ChildCount(); ++i) others.push_back(&parent.Child(i));
        for (auto* w : others) w->SetAsLastSibling();
        lastMessage_ = &view;
    } else {
        oldestMessage_ = &view;
    }
    return view;
}

SocialChatMessageView& ChatView::CreateMockMessage(const SocketChatMessageModel& message) {
    auto& view = CreateNewMessage(message, true);
    // messages_ lists the unconfirmed bubbles in the order they were sent, and OnChat relies on
    // that order when it looks for a match.
    messages_.push_back(&view);
    return view;
}

std::vector<SocialChatMessageView*> ChatView::MessageViews() const {
    std::vector<SocialChatMessageView*> out;
    for (size_t i = 0; i < MessageParent().ChildCount(); ++i)
        if (auto* v = dynamic_cast<SocialChatMessageView*>(&MessageParent().Child(i))) out.push_back(v);
    return out;
}

// Sends the text and shows it at once as a pending bubble. Nothing is written to the stored
// conversation here; the chat manager stores the message when its confirmation arrives.
void ChatView::OnSend() {
    // Setup clears the flag, so the event goes out once for each opened conversation.
    if (!hasSentMessageInChat_) {
        Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::OnSendMessageInChatAfterGame{});
        hasSentMessageInChat_ = true;
    }
    const std::string text = input_->GetText();
    if (text.empty()) return;
    Play(SoundType::ButtonClick);
    // The random id travels with the message. When the server echoes it, OnChat can tell two
    // pending messages with the same text apart.
    ChatModel out{chatId_, text, Platform::SecureRandom::Hex(16)};
    if (services.emit) services.emit(EventTypeName(static_cast<EventType>(selectedEventTypeIndex_)), out.ToMap());

    SocketChatMessageModel pending;
    // The server has not given the message an id yet, so the conversation's id fills the field
    // until the confirmation brings the real one.
    pending.id = chatId_;
    pending.message = text;
    pending.dateTime = Platform::UtcClock::NowUnixSeconds();
    if (auto cosmetics = Foundation::ServiceLocator::TryFind<BoardGame::Logic::CosmeticManager>()) {
        const auto mine = cosmetics->GetMyCosmeticProfileData();
        pending.sender.cosmeticProfile = {mine.profileName, mine.avatar.imageId, mine.frame.imageId, mine.namePlaque.imageId};
    }
    pending.sender.logicalId = -1;
    pending.sender.role = 13;
    pending.isMyMessage = true;
    pending.conflict = true;
    pending.isRead = true;
    pending.clientId = out.clientId;
    CreateMockMessage(pending);
    input_->SetText("");
}

void ChatView::OnChat(const std::string& recipientId, const SocketChatMessageModel& message) {
    // The socket reports confirmations for all conversations, and this view takes just its own.
    if (recipientId != chatId_) return;
    Platform::Debug::Log("message Ack : " + recipientId + ", id " + message.id);
    if (messages_.empty()) return;
    // The pending view this confirmation belongs to: by the echoed id, else the oldest with the
    // same text, else the oldest (a server that echoes nothing confirms in order).
    auto it = messages_.end();
    if (!message.clientId.empty())
        it = std::find_if(messages_.begin(), messages_.end(), [&](auto* v) { return v->ClientId() == message.clientId; });
    if (it == messages_.end())
        it = std::find_if(messages_.begin(), messages_.end(), [&](auto* v) { return v->messageData().message == message.message; });
    // With pending texts a, b, b and no echoed id, a confirmation of b takes the second bubble,
    // while one with the unknown text c falls through to the first.
    if (it == messages_.end()) it = messages_.begin();
    // The confirmed message is shown in the bubble already there, so it keeps its place in the
    // history. The bubble then leaves messages_, so that a later confirmation cannot pick it
    // again.
    SocketChatMessageModel confirmed = message;
    confirmed.conflict = false;
    confirmed.isMyMessage = true;
    (*it)->Setup(confirmed);
    messages_.erase(it);
}

void ChatView::OnGetChat(const SocketChatMessageModel& message, const std::string&) {
    // In a private chat the conversation id is the other player's id, so the sender tells whether
    // the message belongs here.
    if (message.sender.uuid != chatId_) return;
    Platform::Debug::Log("message Recieve : id " + message.id + ", from " + message.sender.uuid);
    CreateNewMessage(message, true);
}

void ChatView::OnBack() {
    Play(SoundType::ClosePopup);
    Destroy();
}

void ChatView::Destroy() {
    // The back button, the home event and a failed friends request can all ask to close; the first
    // one schedules the destruction and the rest do nothing.
    if (closing_) return;
    closing_ = true;
    DestroyLater(*this);
}

void ChatView::OnEvent(const Foundation::GameEvent& event, const void*) {
    if (event.Is<::GoToHomeEvent>()) Destroy();
}

// Takes back the shared state that Setup put in place. It is called from the destructor, and the
// flag makes any further call harmless.
void ChatView::Disable() {
    if (disabled_) return;
    disabled_ = true;
    // Compared first, because another view may have opened a different conversation in the
    // meantime; the same holds for openChatView below.
    if (ChatRoomItemView::currentChatView == chatId_) ChatRoomItemView::currentChatView.clear();
    if (ChatItemModel::openChatView == this) ChatItemModel::openChatView = nullptr;
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
    if (auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>()) socket->currentOpenedChat.clear();
    if (auto* hud = Platform::Ui::UiRoot::Find("HUD and Navigator")) hud->SetActive(true);
    // The unseen messages were marked read when the view opened, so the row's badge is out of
    // date.
    if (notSeenMessagesObj_ && !badgeLife_.expired()) notSeenMessagesObj_->SetActive(false);
    if (chatId_.empty()) return;
    auto* chats = services.chatManager ? services.chatManager() : nullptr;
    const ChatItemModel* stored = chats ? chats->Find(chatId_) : nullptr;
    // A conversation that was opened but has no stored message is dropped again. This clears the
    // empty record that PrivateChatPresenter::OpenChat adds before the first message. A bubble
    // still waiting for its confirmation does not count, since it is not in the record.
    if (chats && (!stored || stored->messages.empty())) {
        auto overlay = LoadingOverlay::Find();
        const auto token = overlay ? overlay->StartShowingLoadingOverlay() : 0;
        chats->RemoveConversation(chatId_);
        if (overlay) overlay->StopShowingLoadingOverlay(token);
    }
}

void ChatView::OnChangeDropDown(int value) {
    if (value != static_cast<int>(EventType::chat)) return;  // the picker offers "chat" only
    selectedEventTypeIndex_ = value;
    dropdown_->SetText(EventTypeName(static_cast<EventType>(value)));
}

// A true answer also counts as the request: it records the time, and further calls get false until
// more than OlderMessagesPauseSeconds have passed. The list must be at its old end, position 1.
// Setup clears the time, so the first request in a conversation does not wait.
bool ChatView::CanLoadOldeerMessages() {
    if (scroll_->NormalizedPosition().y < 1) return false;
    const double now = Platform::Loop::Main().Time();
    if (olderMessageRequestTime_ && now - *olderMessageRequestTime_ <= OlderMessagesPauseSeconds) return false;
    olderMessageRequestTime_ = now;
    return true;
}

void ChatView::ShowMoreMenu() {
    Play(SoundType::OpenPopup);
    moreMenu_->SetActive(true);
    moreMenuBack_->SetActive(true);
    // The entries were made before the friends request was answered, so each one checks again
    // whether it may act.
    for (size_t i = 0; i < moreMenu_->ChildCount(); ++i)
        if (auto* entry = dynamic_cast<MenuItemBtn*>(&moreMenu_->Child(i))) entry->Awake();
}

void ChatView::HideMoreMenu() {
    Play(SoundType::ClosePopup);
    moreMenu_->SetActive(false);
    moreMenuBack_->SetActive(false);
}

// ---- rows ----

std::string ChatRoomItemView::currentChatView;
std::string ChatRoomItemView::lastIdClicked;

ChatRoomItemView::ChatRoomItemView(std::string name) : Widget(std::move(name)) {
    row_ = &Add<Button>("Row");
    row_->onClick.AddListener([this] { excute(); });
    avatar_ = &Add<Image>("Avatar");
    roomName_ = &PeerText(*this, "RoomName");
    lastMessage_ = &PeerText(*this, "LastMessage");
    time_ = &Add<Text>("Time");
    date_ = &Add<Text>("Date");
    badge_ = &Add("Badge");
    badgeCount_ = &badge_->Add<Text>("Count");
    badge_->SetActive(false);
    pinIcon_ = &Add("PinIcon");
    pinIcon_->SetActive(false);
}

ChatRoomItemView& ChatRoomItemView::Setup(const ChatItemModel& record, Widget* chatViewParent, bool blackDivider) {
    // The row keeps its own copy of the record, which does not follow later changes; OpenChat
    // therefore looks up the stored one.
    chatmodel_ = record;
    chatViewParent_ = chatViewParent;
    parentLife_ = chatViewParent ? chatViewParent->LifeToken() : std::weak_ptr<void>();
    blackDivider_ = blackDivider;
    if (IsPinned(record.chatId)) {
        pinIcon_->SetActive(true);
        pinned_ = true;
        // Each pinned row moves to the front as it is set up, so the last one made ends on top:
        // rows P1, X, P2 are shown as P2, P1, X.
        if (Widget* parent = Parent()) {
            // To the first position: every sibling before it moves behind it.
            std::vector<Widget*> others;
            for (size_t i = 0; i < parent->ChildCount(); ++i)
                if (&parent->Child(i) != this) others.push_back(&parent->Child(i));
            for (auto* w : others) w->SetAsLastSibling();
        }
    }
    avatar_->spriteId = record.cosmeticProfileDataModel.avatarId;
    roomName_->SetText(record.opponnentProfileName);
    lastMessage_->SetText(record.lastMessage.message);
    const auto [date, time] = ChatDate(record.lastMessage.dateTime);
    time_->SetText(time);
    date_->SetText(date);
    // The player is already reading this conversation, so it gets no badge. Only the badge code
    // may follow this return.
    if (currentChatView == record.chatId) return *this;
    if (!record.notSeenMessages.empty()) {
        badgeCount_->SetText(std::to_string(record.notSeenMessages.size()));
        badge_->SetActive(true);
    }
    return *this;
}

// Fills the room menu for this row, then hands the press handler an action that opens the chat.
// The handler decides when to run it; on a page without a handler the chat opens at once. The
// token covers the case that the row is gone by then.
void ChatRoomItemView::excute() {
    lastIdClicked = chatmodel_.chatId;
    auto* page = ISocialChatPage::Current();
    if (auto* menu = page ? page->ChatRoomMenu() : nullptr) {
        auto items = MenuItems();
        menu->Execute(&items);
    }
    ActiveDeactiveMenu* press = page ? page->ChatRoomPressHandler() : nullptr;
    std::weak_ptr<void> life = LifeToken();
    ActiveDeactiveDto dto;
    dto.Active = true;
    dto.OpenProfile = [this, life] {
        if (!life.expired()) OpenChat();
    };
    if (press) press->Execute(dto);
    else dto.OpenProfile();
}

// Builds the pin entry anew from the present state and keeps the other entries of the last setup.
// The old pin entry is filtered out, or it would appear twice: Pin, RemoveHistory becomes Unpin,
// RemoveHistory after the room was pinned.
std::vector<SetupMenuItemDto> ChatRoomItemView::MenuItems() {
    std::vector<SetupMenuItemDto> items{PinUnpin()};
    auto* page = ISocialChatPage::Current();
    if (auto* menu = page ? page->ChatRoomMenu() : nullptr)
        for (const auto& item : menu->LastSetupData())
            if (item.Identifier != Identidier_MenuItem::PinUnpinChatRoom) items.push_back(item);
    return items;
}

SetupMenuItemDto ChatRoomItemView::PinUnpin() {
    const bool pinned = IsPinned(chatmodel_.chatId);
    Platform::Debug::LogWarning("[ChatRoomItemView] pin entry for " + chatmodel_.chatId);
    // Needs two icons, the first for Pin and the second for Unpin; at() throws when one is
    // missing.
    return {pinned ? SetupMenu::Unpin : SetupMenu::Pin, pinned ? icons.at(1) : icons.at(0), Identidier_MenuItem::PinUnpinChatRoom};
}

void ChatRoomItemView::OpenChat() {
    Play(SoundType::OpenPopup);
    try {
        auto& fixing = InitializeChatList::fixingCache;
        // A conversation listed in fixingCache stays closed until RepairWaitSeconds have passed
        // since the time noted with it. After that its entry is removed and the chat opens. An
        // exception in this check is logged and does not stop the chat from opening.
        auto it = std::find_if(fixing.begin(), fixing.end(), [&](const auto& p) { return p.first == chatmodel_.chatId; });
        if (it != fixing.end()) {
            if (Platform::UtcClock::Now() - it->second < std::chrono::seconds(int(RepairWaitSeconds))) {
                if (auto toast = ToastController::Find()) toast->FireToast(ChatStaticTexts::TryLater, 3, TriggerPlace::Instantly);
                return;
            }
            std::erase_if(fixing, [&](const auto& p) { return p.first == chatmodel_.chatId; });
        }
    } catch (const std::exception& e) {
        Platform::Debug::Log(std::string("#ChatRoomItemView# open chat exception : ") + e.what());
    }
    // The view goes into a widget the row does not own, so its token is tested before use.
    Widget* parent = chatViewParent_ && !parentLife_.expired() ? chatViewParent_ : nullptr;
    if (!parent) {
        Platform::Debug::LogWarning("[ChatRoomItemView] no parent for the conversation view");
        return;
    }
    // The record as it is stored now (the row's copy may be older).
    ChatItemModel record = chatmodel_;
    if (auto* chats = ChatScreenServices::Current().chatManager ? ChatScreenServices::Current().chatManager() : nullptr)
        if (const auto* stored = chats->Find(chatmodel_.chatId)) record = *stored;
    // The badge goes along so that the view can hide it when it closes.
    parent->Add<ChatView>("ChatView").Setup(record, badge_);
}

// ---- the list ----

ChatListView::ChatListView(std::string name) : Widget(std::move(name)) {
    scroll_ = &Add<Platform::Ui::ScrollList>("Scroll");
    chatArea_ = &Add("ChatArea");
    ListSlot() = this;
}

ChatListView::~ChatListView() {
    Platform::StopAllRoutines(this);
    if (ListSlot() == this) ListSlot() = nullptr;
}

ChatListView* ChatListView::Current() { return ListSlot(); }

void ChatListView::RemoveChatLists() {
    scroll_->ClearItems();
    // These are plain pointers to the rows, so they are dropped together with the list's items.
    currentChatRoomItems_.clear();
}

// Rebuilds the rows in portions of LoadPartion. locker_ is true from here until the last row has
// been made.
void ChatListView::ReloadChatList(const std::vector<ChatItemModel>& list, bool blackDivider) {
    // A reload replaces one still loading.
    Platform::StopAllRoutines(this);
    locker_ = true;
    RemoveChatLists();
    // Each load gets its own number, and a row maker whose number is no longer current does
    // nothing.
    const uint64_t load = ++load_;
    if (list.empty()) {
        // With no records the row maker is never called, so the lock has to be released here.
        locker_ = false;
        return;
    }
    std::weak_ptr<void> life = LifeToken();
    // Shared, because the row maker may be copied on its way into the routine, and all copies must
    // count together. With three records the third row brings it to 3 and releases the lock.
    auto made = std::make_shared<size_t>(0);
    const size_t total = list.size();
    auto make = [this, life, blackDivider, load, made, total](const ChatItemModel& record) {
        if (life.expired() || load_ != load) return;
        auto& row = scroll_->AddItem<ChatRoomItemView>("ChatRoomItemView");
        row.Setup(record, chatArea_, blackDivider);
        currentChatRoomItems_.push_back(&row);
        if (++*made == total) locker_ = false;
    };
    Platform::StartRoutine(this, BaseView::LazyLoadListRoutine<ChatItemModel>(list, make, LoadPartion, true));
}

void ChatListView::ShowChats(const std::vector<ChatItemModel>& chats, Widget* divider) {
    ReloadChatList(chats, divider && divider->ActiveSelf());
}

bool ChatListView::ConversationOpen() const { return ChatView::Current() != nullptr; }

void ChatListView::CloseConversation() {
    if (auto* view = ChatView::Current()) view->OnBack();
}

std::vector<ChatRoomItemView*> ChatListView::Rows() const {
    std::vector<ChatRoomItemView*> out;
    for (size_t i = 0; i < scroll_->ItemCount(); ++i)
        if (auto* row = dynamic_cast<ChatRoomItemView*>(&scroll_->Item(i))) out.push_back(row);
    return out;
}

// Searches only the rows made so far; while a load is running, a conversation further down gives
// null.
ChatRoomItemView* ChatListView::RowOf(const std::string& chatId) const {
    for (auto* row : Rows())
        if (row->chatmodel().chatId == chatId) return row;
    return nullptr;
}

// ---- the private-chat button ----

PrivateChatPresenter::PrivateChatPresenter(BtnPrivateChatDto d, ChatScreenServices s) : dto(std::move(d)), services(std::move(s)) {}

// Opens a chat with the player in dto after checking, in this order, the connection, the
// friendship and the page. The loading overlay stays up across the friends request and the page
// change: hide takes it down when a check fails, and OpenChat does so once the view exists.
void PrivateChatPresenter::Execute() {
    if (!services.socketConnected || !services.socketConnected()) {
        Toast(ChatStaticTexts::ConnectionError, 5);
        return;
    }
    Play(SoundType::OpenPopup);
    auto overlay = LoadingOverlay::Find();
    if (overlay) overlayToken_ = overlay->StartShowingLoadingOverlay();
    std::weak_ptr<int> life = life_;
    // Uses the presenter without testing it, so the late callbacks check the life token before
    // they call it.
    auto hide = [this] {
        if (auto o = LoadingOverlay::Find()) o->StopShowingLoadingOverlay(overlayToken_);
        overlayToken_ = 0;
    };
    if (!services.getFriends) return hide();
    services.getFriends(
        [this, life, hide](const std::vector<SocialUsersDataStructure>& friends) {
            if (life.expired()) return;
            const bool found = std::any_of(friends.begin(), friends.end(), [&](const auto& f) { return std::to_string(f.profile.ID) == dto.PlayerId; });
            // The friendship may have ended while the profile was still on screen, so the friends
            // tab is refreshed and the calling popup closed as well.
            if (!found) {
                hide();
                Toast(ChatStaticTexts::NotFriend, 3);
                RefreshFriendTab();
                CloseCaller();
                return;
            }
            auto* page = ISocialChatPage::Current();
            if (!page) {
                hide();
                Platform::Debug::LogWarning("[PrivateChatPresenter] no social page to open the chat on");
                return;
            }
            if (page->IsCurrentPage()) return OpenChat();
            // The conversation view is placed in the social page's chat area, so opening waits
            // until the page change is done.
            page->GoToSocialPage([this, life] {
                if (!life.expired()) OpenChat();
            });
        },
        [this, life, hide] {
            if (life.expired()) return;
            hide();
            Toast(ChatStaticTexts::ServerError, 3);
        });
}

// Reuses the record and the badge of an existing row. Without a row it starts an empty record with
// the name and cosmetics from dto and stores it at once, so the chat manager knows the
// conversation from the start. ChatView::Disable removes the record again if no message is ever
// stored in it.
void PrivateChatPresenter::OpenChat() {
    auto* page = ISocialChatPage::Current();
    if (!page) return;
    ChatItemModel record;
    ChatRoomItemView* row = ChatListView::Current() ? ChatListView::Current()->RowOf(dto.PlayerId) : nullptr;
    if (row) {
        record = row->chatmodel();
    } else {
        record = ChatItemModel(dto.PlayerId, dto.OpponnentProfileName, dto.cosmeticProfileDataModel, {});
        if (auto* chats = services.chatManager ? services.chatManager() : nullptr) {
            chats->chatList.push_back(record);
            chats->UpdateChatListCache();
        }
    }
    // The view gets the presenter's own services, so both work with the same connections.
    page->ChatViewParent().Add<ChatView>("ChatView", services).Setup(record, row ? &row->Badge() : nullptr);
    CloseCaller();
    if (auto o = LoadingOverlay::Find()) o->StopShowingLoadingOverlay(overlayToken_);
    overlayToken_ = 0;
}

void PrivateChatPresenter::CloseCaller() {
    if (dto.CloseProfilePopup) dto.CloseProfilePopup(nullptr, 0);
}

// ---- menu entries ----

MenuItemBtn::MenuItemBtn(std::string name, Identidier_MenuItem identifier) : Button(std::move(name)), identifier_(identifier) {
    text_ = &Add<Text>("Text");
    icon_ = &Add<Image>("Icon");
    selectedBackground_ = &Add("SelectedBackground");
    selectedBackground_->SetActive(false);
    icon_->SetActive(false);
    onClick.AddListener([this] { Execute(); });
    // Must stay last, since it uses the text, icon and background made above.
    Awake();
}

// Maps an identifier to the method that carries it out. The table is built once and shared by all
// entries; a new kind of entry needs a line here for Execute to reach its method.
const IdentifierDispatch<MenuItemBtn, Identidier_MenuItem>& MenuItemBtn::Table() {
    static const IdentifierDispatch<MenuItemBtn, Identidier_MenuItem> table{
        {Identidier_MenuItem::RemoveFriend, &MenuItemBtn::RemoveFriend},
        {Identidier_MenuItem::RemoveHistory, &MenuItemBtn::RemoveHistory},
        {Identidier_MenuItem::PinUnpin, &MenuItemBtn::PinUnpin},
        {Identidier_MenuItem::PinUnpinChatRoom, &MenuItemBtn::PinUnpinChatRoom},
    };
    return table;
}

void MenuItemBtn::Awake() {
    // RemoveFriend needs a current friend; the other entries can act at any time. A blocked entry
    // is greyed out and shows its background, and Execute ignores clicks on it.
    canAction_ = identifier_ != Identidier_MenuItem::RemoveFriend || ChatView::isFriend;
    if (canAction_) return;
    text_->color = deactivedTextColor;
    icon_->color = deactivedIconColor;
    selectedBackground_->SetActive(true);
}

void MenuItemBtn::Execute() {
    if (!canAction_) return;
    Play(SoundType::OpenPopup);
    icon_->SetActive(true);
    text_->color = activeColor;
    Table().Run(*this, identifier_);
}

// Looks up the popup registered for this entry's identifier. An entry without one, or with an
// empty function, logs a warning and changes nothing.
void MenuItemBtn::OpenConfirmation() {
    auto it = popupType.find(identifier_);
    if (it == popupType.end() || !it->second) {
        Platform::Debug::LogWarning("[MenuItemBtn] no confirmation popup for this entry");
        return;
    }
    it->second();
}

void MenuItemBtn::RemoveFriend() { OpenConfirmation(); }

void MenuItemBtn::RemoveHistory() { OpenConfirmation(); }

void MenuItemBtn::PinUnpin() {
    auto* page = ISocialChatPage::Current();
    if (!page) return;
    page->PinUnpinPlayer();
    // Closes the press menu after the pin has been switched; PinUnpinChatRoom does the same with
    // the rooms' handler.
    if (auto* press = page->FriendPressHandler()) press->DisableMenu(true);
}

void MenuItemBtn::PinUnpinChatRoom() {
    auto* page = ISocialChatPage::Current();
    if (!page) return;
    page->PinUnpinChatRoom();
    if (auto* press = page->ChatRoomPressHandler()) press->DisableMenu(true);
}

// ---- the social page's side ----

SocialChatTab::SocialChatTab(SocialPageController& page, PagesHolderAndNavigator* navigator) : page_(page), navigator_(navigator) {
    Widget& panel = page.Panel(1);
    list_ = &panel.Add<ChatListView>("ChatListView");
    page.chatListView = list_;
    SetCurrent(this);
}

SocialChatTab::~SocialChatTab() {
    // Both pointers are cleared only while they still refer to this tab, so a tab made later keeps
    // its registration.
    if (Current() == this) SetCurrent(nullptr);
    if (page_.chatListView == list_) page_.chatListView = nullptr;
}

Widget& SocialChatTab::ChatViewParent() { return list_->ChatArea(); }

bool SocialChatTab::BlackDivider() const { return page_.BlackDivider().ActiveSelf(); }

bool SocialChatTab::IsCurrentPage() const { return PagesHolderAndNavigator::currentPageIndex == int(GamePages::SOCIAL); }

void SocialChatTab::GoToSocialPage(std::function<void()> afterPageChange) {
    // Set before Navigate is called, so that even a page change finishing inside that call finds
    // it.
    PagesHolderAndNavigator::OnNavigatePage = std::move(afterPageChange);
    if (navigator_) navigator_->Navigate(int(GamePages::SOCIAL));
    else Platform::Debug::LogWarning("[SocialChatTab] no navigator to reach the social page");
}

}  // namespace Features::Social
