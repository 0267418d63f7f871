/*
 * Runs the timed chat room opened after a match. InstallAfterMatchChat hooks it to the result
 * popup; Setup stores the arguments and two frames later Begin starts the countdown, picks the
 * transport, subscribes and asks for the history. Incoming data hops to the main loop, where
 * history becomes a batch of rows and live messages pass one at a time through a queue. A row
 * measures itself a frame after its set-up and reports its height, by which the popup grows the
 * scroll content. Callbacks that can outlive the popup or a row check a life token first.
 */
#include "meta/social/Popup_FriendlyChat.h"

#include <algorithm>

#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/MatchServices.h"
#include "match/screen/PlayerInfoPresenter.h"
#include "match/screen/PlayerInfoPresenterController.h"
#include "match/screen/PresenterUtility.h"
#include "match/screen/popups/Popup_MatchResult.h"
#include "meta/engagement/report/ReportManager.h"
#include "meta/social/SocialData.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace Features::LayerTwo::ChatPage {

namespace {

using Platform::Ui::Text;
using Platform::Ui::Widget;
namespace Fields = Foundation::DataFields;
namespace Screen = BoardGame::Kovra::Screen;

// The single slot behind Current(), returned by reference so that the popup's constructor and
// destructor can write to it.
Popup_FriendlyChat*& OpenPopup() {
    static Popup_FriendlyChat* popup = nullptr;
    return popup;
}

Text& PeerText(Widget& parent, const std::string& name) {
    auto& t = parent.Add<Text>(name);
    t.peerText = true;
    t.rightToLeft = true;
    return t;
}

bool IsFascistRole(int role) { return Screen::PresenterUtility::IsFascist(static_cast<BoardGame::Logic::RoleList>(role)); }

// The seat widget of a chat row: the sender's name, logical id and cosmetics on the match
// screen's seat art, shown with its id, as in the match.
void SetupSeat(Screen::PlayerInfoPresenter& seat, const std::string& name, int logicalId,
               const BoardGame::Logic::CosmeticProfileDataModel& cosmetics) {
    seat.SetArtConfig(Screen::PlayerPresenterPresets::GetConfig());
    seat.SetupSeat(BoardGame::Logic::PlayerData(name, logicalId, "SampleUUID", cosmetics, -1), nullptr, nullptr, false, false, true,
                   true);
}

// Posts the report when no sendReport hook is set. The request takes its fields in another order
// than AfterMatchReport declares them, so match them by name when either changes. The response and
// the error text are dropped; the caller learns only which of the two callbacks ran.
void DefaultSendReport(const AfterMatchReport& report, std::function<void()> done, std::function<void()> failed) {
    auto request = std::make_shared<Engagement::ReportRequest>(report.description, report.reported, report.matchId,
                                                                                 report.reasons, report.reporter);
    request->SendRequest([done](const Engagement::ReportResponseData&) {
        if (done) done();
    }, [failed](const std::string&) {
        if (failed) failed();
    });
}

// Asks before sending. The row that asked can be destroyed while the question is open, and `send`
// holds a raw pointer to it, so its life token is tested at the moment of confirming. Declining
// does nothing, and without a popup manager nothing is asked or sent.
void OpenReportConfirmation(std::weak_ptr<void> life, std::function<void()> send) {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    auto* popup = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    if (!popup) return;
    popup->Setup("", ChatStaticTexts::AreYouSureYouWantToSubmit, Popup_Message::DefaultTitle, Popup_Message::DefaultTitle,
                 [life, send] {
                     if (!life.expired()) send();
                 },
                 [] {});
}

}  // namespace

std::string FormatChatTime(Foundation::TimeSpan timeOfDay) {
    using namespace std::chrono;
    const auto total = duration_cast<seconds>(timeOfDay).count();
    // Folds any span into one day; the second modulo is for negative spans, whose first remainder
    // is negative in C++. 3725 s gives "1 : 2 : 5", 90000 s gives "1 : 0 : 0", and -1 s becomes
    // 86399, "23 : 59 : 59".
    const auto wrapped = ((total % 86400) + 86400) % 86400;
    return std::to_string(wrapped / 3600) + " : " + std::to_string(wrapped / 60 % 60) + " : " + std::to_string(wrapped % 60);
}

std::string ReportMatchId(const std::string& storedMatchId) {
    static const std::string suffix = ".nakama-node-1";
    std::string out = storedMatchId;
    // Searches from the start again after each cut, so a suffix formed by joining the two
    // remaining halves goes too. Each pass shortens the string, so the loop ends.
    // "abc.nakama-node-1" gives "abc".
    for (auto at = out.find(suffix); at != std::string::npos; at = out.find(suffix)) out.erase(at, suffix.size());
    return out;
}

// ---- the controller ----

ChatController::ChatController(ChatManager* manager, ChatMode mode, int logicalId, std::string roleName, int role)
    : chatManager(manager), chatMode(mode), myLogicalId(logicalId), myRoleName(std::move(roleName)), myRole(role) {
    BoardGame::Logic::CosmeticProfileDataModel mine;
    if (auto cosmetics = Foundation::ServiceLocator::TryFind<BoardGame::Logic::CosmeticManager>()) mine = cosmetics->GetMyCosmeticProfileData();
    // The sender is built once, here, and copied into each message: a name or cosmetic changed
    // while the chat is open does not show in it. Without a cosmetic manager the default cosmetics
    // are sent.
    sender = ChatMessageSender(Features::Social::SocialData::Read<Fields::ProfileName>(), mine,
                               Features::Social::SocialData::Read<Fields::UUID>(), myLogicalId, myRoleName, myRole);
}

void ChatController::SendMessage(const std::string& text) {
    if (!chatManager) return;
    ChatMessage message;
    message.message = text;
    const auto now = Platform::UtcClock::Now().time_since_epoch();
    // The remainder of the time since the epoch by 24 h is the UTC time of day, the form
    // FormatChatTime prints; the date is not sent.
    message.timeSpan = std::chrono::duration_cast<Foundation::TimeSpan>(now % std::chrono::hours(24));
    message.sender = sender;
    chatManager->SendChatMessage(message);
}

void ChatController::SendChatHistoryRequest() {
    // Raised before the request and lowered by OnHistoryReceived once a reply is handled, so a
    // history that was not asked for is ignored. Group and Default raise it as well but have no
    // request to send.
    isExpectingHistory = true;
    if (!chatManager) return;
    if (chatMode == ChatMode::AfterMatch) chatManager->SendChatHistoryRequest(ChatManager::OpHistoryMode0);
    else if (chatMode == ChatMode::Lobby) chatManager->SendChatHistoryRequest(ChatManager::OpHistoryMode1);
}

// ---- rows ----

MessagePresenter::MessagePresenter(std::string name) : Widget(std::move(name)) {
    messageHeader_ = &Add("Header");
    // This height and the footer's 30 are read back by Measure, so changing either changes the
    // height of each row.
    messageHeader_->Rect().sizeDelta = {600, 60};
    player_ = &Add<Screen::PlayerInfoPresenter>("Player");
    playerName_ = &PeerText(*this, "PlayerName");
    messageText_ = &PeerText(*this, "Message");
    messageFooter_ = &Add("Footer");
    messageFooter_->Rect().sizeDelta = {600, 30};
    time_ = &messageFooter_->Add<Text>("Time");
    playerRolePresenter_ = &Add("Role");
    playerRole_ = &playerRolePresenter_->Add<Text>("Text");
    playerRole_->peerText = true;
    selfBackground_ = &Add<Platform::Ui::Image>("SelfBackground");
    reportButton_ = &Add<Platform::Ui::Button>("Report");
    reportButton_->onClick.AddListener([this] { Report(); });
}

MessagePresenter::~MessagePresenter() {
    // Measure works on a raw pointer to this row, so it must not resume after the row is gone.
    Platform::StopAllRoutines(this);
    Platform::Ui::TweenRunner::Main().Kill(*this);
}

// Fills the row, then leaves the height to Measure: `succeed` runs a frame later, not inside this
// call. seatServerId must be set before, or the row has no one to report and its button is hidden.
// What is hidden or recoloured here is not restored, so a row serves one message; the popup adds a
// new one for each.
void MessagePresenter::Setup(const ChatMessage& message, Succeed succeed) {
    messageData_ = message;
    const auto& s = message.sender;
    SetupSeat(*player_, s.profileName, s.logicalId, s.CosmeticProfileDataModel);
    playerName_->SetText(s.profileName);
    messageText_->SetText(message.message);
    time_->SetText(FormatChatTime(message.timeSpan));
    playerRole_->SetText(s.roleName);
    id_ = s.uuid;
    reported_ = seatServerId ? seatServerId(s.logicalId) : std::nullopt;
    // The empty check keeps a message without a sender id from counting as the player's own when
    // the stored id is empty too.
    const bool mine = !s.uuid.empty() && s.uuid == Features::Social::SocialData::Read<Fields::UUID>();
    if (mine) reportButton_->SetActive(false);
    else selfBackground_->color.a = 0;
    // Only a seat of the finished match can be reported.
    if (!reported_) reportButton_->SetActive(false);
    if (s.roleName.empty()) playerRolePresenter_->SetActive(false);
    if (IsFascistRole(s.role)) playerRole_->color = FascistRoleColor;
    // The text takes the height its content needs, before Measure adds it up.
    messageText_->Rect().sizeDelta.y = Platform::Ui::LayoutRebuilder::PreferredSize(*messageText_).y;
    succeed_ = std::move(succeed);
    Platform::StartRoutine(this, Measure(this));
}

Platform::Routine MessagePresenter::Measure(MessagePresenter* self) {
    co_await Platform::NextFrame{};
    const float height = self->messageText_->Rect().sizeDelta.y + self->messageHeader_->Rect().sizeDelta.y +
                         self->messageFooter_->Rect().sizeDelta.y;
    self->Rect().sizeDelta.y = height;
    // Row height is text plus header plus footer: a text 40 high gives 40 + 60 + 30 = 130. The
    // callback is moved out before it runs, so it runs at most once, even if Setup was called
    // twice within the frame.
    if (auto succeed = std::exchange(self->succeed_, nullptr)) succeed(height, *self);
}

void MessagePresenter::Report() {
    OpenReportConfirmation(LifeToken(), [this] { SendReport(); });
}

void MessagePresenter::SendReport() {
    if (!reported_) return;
    AfterMatchReport report;
    report.description = messageData_.message;
    report.reporter = Features::Social::SocialData::OwnId();
    report.reported = *reported_;
    report.reasons = {2};
    report.matchId = ReportMatchId(Features::Social::SocialData::Read<Fields::LastMatchID>());
    auto overlay = LoadingOverlay::Find();
    const auto token = overlay ? overlay->StartShowingLoadingOverlay() : 0;
    // Captures just the token and looks the overlay up again, because the answer may come after
    // the row, or the overlay, has gone.
    auto hide = [token] {
        if (auto o = LoadingOverlay::Find()) o->StopShowingLoadingOverlay(token);
    };
    // Success hides the overlay; so does a failure, which leaves nothing else on screen.
    if (sendReport) sendReport(report, hide, hide);
    else DefaultSendReport(report, hide, hide);
}

AfterMatchChatMessageView::AfterMatchChatMessageView(std::string name) : BaseChatMessageView(std::move(name)) {
    player_ = &Add<Screen::PlayerInfoPresenter>("Player");
    playerName_ = &PeerText(*this, "PlayerName");
    playerRolePresenter_ = &Add("Role");
    playerRole_ = &playerRolePresenter_->Add<Text>("Text");
    playerRole_->peerText = true;
    reportButton_ = &Add<Platform::Ui::Button>("Report");
}

void AfterMatchChatMessageView::Setup(const Features::Social::SocketChatMessageModel& message, Succeed succeed) {
    BaseChatMessageView::Setup(message, std::move(succeed));
}

void AfterMatchChatMessageView::SetData() {
    BaseChatMessageView::SetData();
    const auto& s = messageData_.sender;
    // The social message has its own cosmetic type, so the three ids are copied into the match's
    // type, which the seat widget takes; any other field keeps its default.
    BoardGame::Logic::CosmeticProfileDataModel cosmetics;
    cosmetics.avatar.imageId = s.cosmeticProfile.avatarId;
    cosmetics.frame.imageId = s.cosmeticProfile.frameId;
    cosmetics.namePlaque.imageId = s.cosmeticProfile.namePlaqueId;
    SetupSeat(*player_, s.profileName, s.logicalId, cosmetics);
    playerName_->SetText(s.profileName);
    playerRole_->SetText(s.roleName);
}

void AfterMatchChatMessageView::SetUI() {
    BaseChatMessageView::SetUI();
    if (IsMine()) reportButton_->SetActive(false);
    if (messageData_.sender.roleName.empty()) playerRolePresenter_->SetActive(false);
    if (IsFascistRole(messageData_.sender.role)) playerRole_->color = MessagePresenter::FascistRoleColor;
}

// ---- the popup ----

Popup_FriendlyChat::Popup_FriendlyChat(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    timer_ = &c.Add<BoardGame::Kovra::Presenters::Ports::Timer>("Timer");
    scroller_ = &c.Add<Platform::Ui::ScrollList>("Scroll");
    // Starts at zero because ShowGroup and ShowHead add each row's height to it.
    scroller_->Content().Rect().sizeDelta.y = 0;
    inputField_ = &c.Add<Platform::Ui::InputField>("Input");
    c.Add<Platform::Ui::Button>("Send").onClick.AddListener([this] { SendNewMessage(); });
    c.Add<Platform::Ui::Button>("Close").onClick.AddListener([this] { ClosePopup(); });
    c.Add<Platform::Ui::Button>("Top").onClick.AddListener([this] { GoToTopOfPage(); });
    OpenPopup() = this;
}

Popup_FriendlyChat::~Popup_FriendlyChat() {
    Unsubscribe();
    Platform::StopAllRoutines(this);
    // A newer popup may have taken the slot before this one is destroyed; its entry must stay.
    if (OpenPopup() == this) OpenPopup() = nullptr;
}

Popup_FriendlyChat* Popup_FriendlyChat::Current() { return OpenPopup(); }

// Whether sendMessageToServer is set decides the transport in Begin. Until Begin runs there is no
// manager or controller, so sending, history requests and forwarded messages do nothing.
void Popup_FriendlyChat::Setup(ChatMode mode, int spentTime, int myLogicalId, const std::string& myRoleName, int myRole,
                               std::function<void(int, const ChatMessage&)> sendMessageToServer,
                               std::function<void()> sendHistoryRecToServer) {
    mode_ = mode;
    spentTime_ = spentTime;
    myLogicalId_ = myLogicalId;
    myRoleName_ = myRoleName;
    myRole_ = myRole;
    sendMessageToServer_ = std::move(sendMessageToServer);
    sendHistoryRecToServer_ = std::move(sendHistoryRecToServer);
    Platform::StartRoutine(this, StartAfterTwoFrames(this));
}

Platform::Routine Popup_FriendlyChat::StartAfterTwoFrames(Popup_FriendlyChat* self) {
    co_await Platform::WaitFrames(2);
    self->Begin();
}

void Popup_FriendlyChat::Begin() {
    std::weak_ptr<int> life = life_;
    timer_->StartCountdown(float(chatTotalTime), float(spentTime_), true, [life](bool) {
        // The end of the time tries three ways back in turn: the returnToMeta hook, the result
        // popup's own scene change, then the scene controller. A popup closed earlier must not
        // change the scene.
        if (life.expired()) return;
        if (returnToMeta) returnToMeta();
        else if (Screen::Popup_MatchResult::changeSceneToMeta) Screen::Popup_MatchResult::changeSceneToMeta();
        else if (auto scenes = Foundation::ServiceLocator::TryFind<Foundation::ApplicationManagerSceneController>())
            scenes->ChangeSceneToMetaAfterGameplaySession(true, false);
    });
    messages_.clear();
    // Must come before the manager is replaced: the handles belong to the old one.
    Unsubscribe();
    if (sendMessageToServer_) {
        chatManager_ = std::make_unique<ChatManager>(EssentialServices::Network::MatchStateChat::ChatServiceType::Photon,
                                                     sendMessageToServer_, sendHistoryRecToServer_, nullptr);
    } else {
        auto nakama = Foundation::ServiceLocator::TryFind<EssentialServices::Network::NakamaManager>();
        chatManager_ = std::make_unique<ChatManager>(EssentialServices::Network::MatchStateChat::ChatServiceType::Nakama, nullptr, nullptr,
                                                     nakama.get());
    }
    // The controller keeps a raw pointer to the manager, so it is rebuilt each time the manager
    // is. As a member it is declared after the manager and therefore destroyed before it.
    chatController_ = std::make_unique<ChatController>(chatManager_.get(), mode_, myLogicalId_, myRoleName_, myRole_);
    // The chat manager may call from the network side: the popup is reached on the main loop.
    messageHandle_ = chatManager_->AddMessageReceived([this, life](const ChatMessage& m) {
        // The message is copied because the reference may not outlast this call. The life token is
        // tested inside the posted job, since the popup can close between posting and running.
        Platform::Loop::Main().Post([this, life, m] {
            if (!life.expired()) OnMessageReceived(m);
        });
    });
    historyHandle_ = chatManager_->AddHistoryReceived([this, life](const std::vector<ChatMessage>& list) {
        Platform::Loop::Main().Post([this, life, list] {
            if (!life.expired()) OnHistoryReceived(list);
        });
    });
    // Last, so that both handlers are in place before an answer can come.
    SendHistoryRequest();
}

void Popup_FriendlyChat::Unsubscribe() {
    if (!chatManager_) return;
    if (messageHandle_) chatManager_->Remove(messageHandle_);
    if (historyHandle_) chatManager_->Remove(historyHandle_);
    // Zero stands for no subscription, so a second call removes nothing.
    messageHandle_ = historyHandle_ = 0;
}

void Popup_FriendlyChat::GetMessageGroup(const ChatMessage& message) {
    if (chatManager_) chatManager_->OnChatMessageReceived(message);
}

void Popup_FriendlyChat::GetChatHistory(const std::vector<ChatMessage>& messages) {
    if (chatManager_) chatManager_->OnChatHistoryReceived(messages);
}

void Popup_FriendlyChat::SendHistoryRequest() {
    if (chatController_) chatController_->SendChatHistoryRequest();
}

void Popup_FriendlyChat::SendNewMessage() {
    const std::string text = inputField_->GetText();
    // With no text, or before Begin, the field is left as it is. A sent message gets no row here;
    // it appears only if it comes back through OnMessageReceived.
    if (text.empty() || !chatController_) return;
    chatController_->SendMessage(text);
    inputField_->SetText("");
}

void Popup_FriendlyChat::GoToTopOfPage() { scroller_->SetNormalizedPosition({0, 1}); }

void Popup_FriendlyChat::ClosePopup() { Close(nullptr, 0.1); }

std::vector<MessagePresenter*> Popup_FriendlyChat::Rows() const {
    std::vector<MessagePresenter*> out;
    for (size_t i = 0; i < chatContainer().ChildCount(); ++i)
        if (auto* row = dynamic_cast<MessagePresenter*>(&chatContainer().Child(i))) out.push_back(row);
    return out;
}

void Popup_FriendlyChat::OnHistoryReceived(const std::vector<ChatMessage>& list) {
    if (!chatController_ || !chatController_->IsExpectingHistory()) return;
    if (!list.empty()) ShowGroup(list);
    // An empty history also ends the wait, so a later unrequested one is not shown.
    chatController_->SetIsExpectingHistory(false);
}

void Popup_FriendlyChat::ShowGroup(const std::vector<ChatMessage>& list) {
    for (const auto& message : list) {
        auto& row = chatContainer().Add<MessagePresenter>("MessagePresenter");
        row.SetActive(false);
        row.seatServerId = seatServerId;
        // Rows of a group skip the queue: each adds its height at once when measured, so three
        // rows of 130 grow the content by 390. A row stays inactive until then, so it is not seen
        // unmeasured.
        row.Setup(message, [this](float height, Widget& r) {
            chatContainer().Rect().sizeDelta.y += height;
            r.Rect().localScale = {1, 1, 0};
            r.SetActive(true);
        });
    }
    scroller_->SetNormalizedPosition({0, 0});
}

void Popup_FriendlyChat::OnMessageReceived(const ChatMessage& message) {
    messages_.push_back(message);
    // The message being shown stays at the front until its row is done, so a size of 1 means that
    // nothing was in progress. A larger size means a running ShowHead will reach this message
    // through ShowNext.
    if (messages_.size() == 1) ShowNext();
}

void Popup_FriendlyChat::ShowNext() {
    if (messages_.empty()) return;
    auto& row = chatContainer().Add<MessagePresenter>("MessagePresenter");
    row.SetActive(false);
    row.seatServerId = seatServerId;
    row.Setup(messages_.front(), [this](float height, Widget& r) {
        // The cast holds because Measure passes the MessagePresenter itself as the row.
        Platform::StartRoutine(this, ShowHead(this, static_cast<MessagePresenter*>(&r), height));
    });
}

// Shows the front message in two steps of 0.15 s: the content grows by the row's height (from 390
// to 520 for a row of 130), then the row widens from zero. Only then is the message popped and the
// next one started. Both tweens are tied to the life token of the widget they write to.
Platform::Routine Popup_FriendlyChat::ShowHead(Popup_FriendlyChat* self, MessagePresenter* row, float height) {
    auto& container = self->chatContainer();
    const float from = container.Rect().sizeDelta.y;
    Platform::Ui::Widget* c = &container;
    Platform::Ui::TweenRunner::Main().To<float>([c] { return c->Rect().sizeDelta.y; }, [c](float v) { c->Rect().sizeDelta.y = v; },
                                               from + height, RowSeconds)
        ->SetTarget(container.LifeToken());
    // Set while the row is still inactive, so it does not flash at full width when it is switched
    // on.
    row->Rect().localScale.x = 0;
    co_await Platform::WaitForSeconds(RowSeconds);
    row->SetActive(true);
    co_await Platform::NextFrame{};
    Platform::Ui::TweenRunner::Main().To<float>([row] { return row->Rect().localScale.x; }, [row](float v) { row->Rect().localScale.x = v; },
                                               1.0f, RowSeconds)
        ->SetTarget(row->LifeToken());
    self->scroller_->SetNormalizedPosition({0, 0});
    co_await Platform::WaitForSeconds(RowSeconds);
    // Begin may have cleared the queue during the waits.
    if (!self->messages_.empty()) self->messages_.pop_front();
    self->ShowNext();
}

void InstallAfterMatchChat() {
    Screen::Popup_MatchResult::openAfterMatchChat = [](const Screen::AfterMatchChatRequest& r) {
        auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
        auto* popup = popups ? popups->OpenPopup<Popup_FriendlyChat>() : nullptr;
        if (!popup) return;
        std::function<void(int, const ChatMessage&)> send;
        // The match's own transport needs both callbacks. If either is missing, both are passed as
        // null and Begin uses Nakama.
        if (r.SendMessageToServer && r.SendHistoryRecToServer) {
            // Copied because the request is only a reference, while the popup keeps the sender.
            // The wrapper turns each message into JSON text, the form the match screen's callback
            // takes.
            auto relay = r.SendMessageToServer;
            send = [relay](int kind, const ChatMessage& m) { relay(kind, m.ToJsonText()); };
        }
        // Each row copies this when it is created, so it has to be set before the first message
        // arrives.
        popup->seatServerId = r.SeatServerId;
        popup->Setup(ChatMode::AfterMatch, r.secondsSinceFinish, r.MyLogicalId, r.MyRoleName, r.MyRole, send,
                     send ? r.SendHistoryRecToServer : nullptr);
    };
}

}  // namespace Features::LayerTwo::ChatPage
