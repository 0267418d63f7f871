/*
 * Builds the social page's widget tree, switches between its friends and chats panels, and holds
 * back the chat wiring until a social manager can be found. The constructor ties the friends tab
 * to the page through callbacks; Start then subscribes at once or polls through a frame hook, and
 * PrepareState starts the friends tab on its first showing. Tab selection, chat events and sync
 * callbacks lead to ReloadChatList, which does nothing while the view, the manager or its chat
 * manager is absent. Row presses go through a short-lived FriendTabItemBtn that works on the
 * page's own menu.
 */
#include "meta/social/SocialPage.h"

#include "match/screen/PresenterUtility.h"
#include "meta/social/InitializeChatList.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialManager.h"
#include "meta/social/UpdateCacheNameAndAvatar.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"
#include "ui/MetaNavigationEvents.h"

namespace Features::Social {

using Platform::Ui::Button;
using Platform::Ui::Widget;
namespace Fields = Foundation::DataFields;
using LayerThree::Social::SocialManager;

namespace {

// Without an audio manager the page stays silent, so callers need no check of their own.
void Play(SoundType sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(sound);
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

// These three types stand in for an empty list, so there is no player behind them to act on.
bool IsPlaceholder(FriendTabItemType type) {
    return type == FriendTabItemType::requestEmpty || type == FriendTabItemType::friendEmpty || type == FriendTabItemType::playMateEmpty;
}

}  // namespace

// ---- the page ----

SocialPageController::SocialPageController(std::string name, FriendsTabServices services) : SinglePageController(std::move(name)) {
    panelParent_ = &Add<Widget>("PanelParent");
    auto& panels = panelParent_->Add<Widget>("Panels");
    auto& friendsPanel = panels.Add<Widget>("FriendsPanel");
    createFriendsTab_ = &friendsPanel.Add<CreateFriendsTab>("FriendsTab", std::move(services));
    // The order is the tab index, and there must be TabCount entries, because the loop at the end
    // of the constructor and OnSelectorBar index this list by tab number.
    viewPanels_ = {&friendsPanel, &panels.Add<Widget>("ChatsPanel")};
    auto& tabs = Add<Widget>("Tabs");
    for (int i = 0; i < TabCount; ++i) {
        auto& tab = tabs.Add<Button>("Tab" + std::to_string(i));
        activatedTabs_.push_back(&tab.Add<Widget>("Activated"));
        deactivatedTabs_.push_back(&tab.Add<Widget>("Deactivated"));
        // The index is captured by value, so each button keeps its own number after the loop ends.
        tab.onClick.AddListener([this, i] { OnSelectorBar(i); });
        tabButtons_.push_back(&tab);
    }
    blackDivider_ = &Add<Widget>("BlackDivider");
    friendMenu_ = &Add<ActiveDeactiveMenu>("FriendMenu", Platform::Ui::Vector3{});
    menu_ = &friendMenu_->MenuContent().Add<SetupMenu>("Menu", Identifier_Menu::Friend);
    menu_->pin = [this](int64_t userId) {
        createFriendsTab_->PinUnpin(userId);
        friendMenu_->DisableMenu(true);
    };
    // The friend menu closes whenever the friends tab finishes a build.
    std::weak_ptr<void> alive = LifeToken();
    // The tab holds this callback and the two below, so each checks the page's life token before
    // it touches a member.
    createFriendsTab_->CreateFriendTabEnded.push_back([this, alive](bool success) {
        if (!alive.expired()) friendMenu_->DisableMenu(success);
    });
    createFriendsTab_->onFriends = [this, alive](const std::vector<SocialUsersDataStructure>& friends) {
        if (!alive.expired()) SetFriends(friends);
    };
    // The button object lives only for this call; whatever a later release or tap needs is handed
    // to the menus by Execute.
    createFriendsTab_->onRowPressed = [this, alive](SetupFriendTabItem& row) {
        if (!alive.expired()) FriendTabItemBtn(row, friendMenu_, menu_).Execute();
    };
    // Shows tab 0 directly: panel 0 and its Activated mark on, panel 1 off with its Deactivated
    // mark on. Going through OnSelectorBar would also play the click sound and post a rebuild.
    for (int i = 0; i < TabCount; ++i) {
        viewPanels_[size_t(i)]->SetActive(i == 0);
        activatedTabs_[size_t(i)]->SetActive(i == 0);
        deactivatedTabs_[size_t(i)]->SetActive(i != 0);
    }
}

SocialPageController::~SocialPageController() {
    // The hook captures the raw page pointer, so one still waiting must go with the page; -1 means
    // none is set.
    if (waitHook_ >= 0) Platform::Loop::Main().RemoveFrameHook(waitHook_);
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

void SocialPageController::Start() {
    // Start can be called again: a page that is subscribed or already waiting adds no second hook.
    if (!subscribed_ && waitHook_ < 0) {
        if (IsSocialInited()) SetOnSubscribe();
        else
            // Until the social socket's first connection makes the social manager.
            waitHook_ = Platform::Loop::Main().AddFrameHook([this] {
                if (!IsSocialInited()) return;
                // The hook removes itself and clears its id before subscribing, so the destructor
                // doesn't remove it a second time.
                Platform::Loop::Main().RemoveFrameHook(waitHook_);
                waitHook_ = -1;
                SetOnSubscribe();
            });
    }
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
    const auto scale = BoardGame::Kovra::Screen::PresenterUtility::CalcPresenterScale(-405, -252.6f);
    // Only the width follows the computed scale; the height is left alone.
    panelParent_->Rect().sizeDelta.x = scale.width;
}

bool SocialPageController::IsSocialInited() { return GetSocialManager() != nullptr; }

std::shared_ptr<SocialManager> SocialPageController::GetSocialManager() {
    // A found manager is kept, while a failed lookup is not remembered, which is what lets the
    // frame hook keep asking.
    if (!socialManager_) socialManager_ = Foundation::ServiceLocator::TryFind<SocialManager>();
    return socialManager_;
}

// Needs socialManager_ to be filled already: the chat manager is read through it below, and Start
// comes here only after IsSocialInited has returned true.
void SocialPageController::SetOnSubscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    Platform::Debug::Log("SocialPageController : OnSubscribed Filled");
    std::weak_ptr<void> alive = LifeToken();
    auto reload = [this, alive] {
        if (!alive.expired()) ReloadChatList();
    };
    if (auto* refresher = Platform::FindObjectOfType<LayerThree::Social::UpdateCacheNameAndAvatar>()) {
        // Only an empty slot is filled here and below, so a callback someone else set earlier
        // stays in place.
        if (!refresher->reloadChatList) refresher->reloadChatList = reload;
        if (!createFriendsTab_->updateCacheNameAndAvatar) {
            // The handle is asked again on each call, so a refresher destroyed in the meantime is
            // skipped.
            Platform::Handle<Platform::Component> kept(refresher);
            createFriendsTab_->updateCacheNameAndAvatar = [kept](const std::vector<SocialUsersDataStructure>& friends) {
                if (auto* r = static_cast<LayerThree::Social::UpdateCacheNameAndAvatar*>(kept.Get())) r->Execute(friends);
            };
        }
    }
    if (auto* sync = Platform::FindObjectOfType<LayerThree::Social::InitializeChatList>())
        if (!sync->reloadChatList) sync->reloadChatList = reload;
    std::weak_ptr<LayerThree::Social::ChatManager> chats = socialManager_->GetChatManager();
    // This callback is static and can outlast the page, so it holds only a weak chat manager and
    // no pointer to the page.
    ChatItemModel::readChat = [chats](const std::string& chatId, const std::vector<std::string>& ids) {
        if (auto c = chats.lock()) c->ReadChat(chatId, ids);
    };
}

void SocialPageController::ReloadChatList() {
    if (!chatListView || !socialManager_ || !socialManager_->GetChatManager()) return;
    chatListView->ShowChats(socialManager_->GetChatManager()->LoadChats(), blackDivider_);
}

// The life token is checked here when the post runs, which is why callers may pass lambdas that
// capture a bare this.
void SocialPageController::Later(std::function<void()> fn) {
    std::weak_ptr<void> alive = LifeToken();
    Platform::Loop::Main().Post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void SocialPageController::RefreshFriends() {
    Later([this] { createFriendsTab_->Execute(); });
}

void SocialPageController::RefreshChatList() {
    Later([this] { ReloadChatList(); });
}

// An index outside the panels hides them all and shows every tab as deactivated. Index 1 shows
// panel 1, closes the friend menu and loads the chats.
void SocialPageController::OnSelectorBar(int index) {
    Platform::Debug::Log("onselect item " + std::to_string(index));
    Play(SoundType::ButtonClick);
    for (auto* panel : viewPanels_) panel->SetActive(false);
    if (index >= 0 && size_t(index) < viewPanels_.size()) viewPanels_[size_t(index)]->SetActive(true);
    UpdateDeactivateTabsState(index);
    UpdateActivateTabsState(index);
    // This branch doesn't close the friend menu itself; the rebuild it posts does so when
    // CreateFriendTabEnded fires.
    if (index == 0) {
        RefreshFriends();
        createFriendsTab_->ResetSearchPlayerInput();
        createFriendsTab_->OnFriendNavBarItemClick(0);
        return;
    }
    friendMenu_->DisableMenu(true);
    if (index == 1) InitializeChatsTab(nullptr);
}

void SocialPageController::UpdateDeactivateTabsState(int index) {
    for (size_t i = 0; i < deactivatedTabs_.size(); ++i) deactivatedTabs_[i]->SetActive(int(i) != index);
}

void SocialPageController::UpdateActivateTabsState(int index) {
    for (size_t i = 0; i < activatedTabs_.size(); ++i) activatedTabs_[i]->SetActive(int(i) == index);
}

// The end callback runs on each path, a caught exception included, since a refresh button waits
// for it to become usable again. It runs before the rows change when connected, because the reload
// is only posted.
void SocialPageController::InitializeChatsTab(std::function<void()> endInitializing) {
    try {
        auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>();
        if (socket && socket->Connected()) RefreshChatList();
        else if (chatListView) chatListView->RemoveRows();
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string("[SocialPageController]: ") + e.what());
    }
    if (endInitializing) endInitializing();
}

void SocialPageController::PrepareState(std::function<void()> done) {
    isFocused = true;
    // The friends tab's first showing: it listens to the socket's friendship news and builds.
    if (!friendsTabStarted_) {
        // The flag is set before Start, so later showings skip it and the tab registers its
        // listeners once.
        friendsTabStarted_ = true;
        createFriendsTab_->Start();
    }
    Propagate(Global::MicroEvents::VisitSocialPage{}, this);
    if (done) done();
}

void SocialPageController::OnBeforeStateChange(std::function<void()> ready) {
    isFocused = false;
    if (ready) ready();
}

void SocialPageController::OnBackButtonPressed() {
    // An open conversation takes the first press; only the next one leaves for home.
    if (chatListView && chatListView->ConversationOpen()) return chatListView->CloseConversation();
    Propagate(GoToHomeEvent{}, this);
}

void SocialPageController::OnEvent(const Foundation::GameEvent& event, const void*) {
    // Reloads at once, without the frame's delay that a tab selection has.
    if (event.Is<LayerThree::Social::OnGetChat>() || event.Is<LayerThree::Social::OnChat>()) ReloadChatList();
}

// ---- the friend row's press ----

int FriendTabItemBtn::LastBtnClickedIndex = -1;

void FriendTabItemBtn::Execute() {
    // Recorded before the type check, so a press on an empty placeholder changes it too.
    LastBtnClickedIndex = int(row_.SiblingIndex());
    const FriendTabItemType type = row_.GetFriendTabItemType();
    if (IsPlaceholder(type)) return;
    // Requests and other rows that aren't friends have no press menu, so the press goes straight
    // to the row; so does a friend row when no menu was given.
    if (type != FriendTabItemType::friend_ || !menu_) return row_.OnItemClick();
    // The profile opens on release, and the friends tab may have rebuilt its rows by then, so the
    // callback checks the row's token before using the pointer.
    std::weak_ptr<void> rowAlive = row_.LifeToken();
    SetupFriendTabItem* row = &row_;
    // The menu keeps the pressed player: a rebuild before the tap on an entry still acts on him.
    if (setupMenu_) setupMenu_->ShowForFriend(row_.UserId());
    menu_->Execute({true, [rowAlive, row] {
                        if (!rowAlive.expired()) row->OnItemClick();
                    }});
}

SetupMenuItemDto FriendTabItemBtn::PinUnpin() const {
    // Read from the stored pins at each call, so the name follows the latest pin state.
    const bool pinned = SocialData::Holds(SocialData::Read<Fields::PinnedPlayer>(), row_.UserId());
    return {pinned ? SetupMenu::Unpin : SetupMenu::Pin, "icon0", Identidier_MenuItem::PinUnpin};
}

std::vector<SetupMenuItemDto> FriendTabItemBtn::MenuItems() const {
    std::vector<SetupMenuItemDto> items{PinUnpin()};
    // The menu's own pin entry is dropped because a fresh one already stands first: a list of pin,
    // A, B comes out as new pin, A, B. Without a menu the pin entry stands alone.
    if (setupMenu_)
        for (const auto& item : setupMenu_->LastSetupData())
            if (item.Identifier != Identidier_MenuItem::PinUnpin) items.push_back(item);
    return items;
}

// ---- the glow ----

BlinkingFriend::BlinkingFriend(std::string name) : Widget(std::move(name)) {
    glow_ = &Add<Widget>("Glow");
    picture_ = &glow_->Add<Platform::Ui::Image>("Picture");
    glow_->SetActive(false);
}

// The routine works on this widget's children, so it must not go on after them.
BlinkingFriend::~BlinkingFriend() { Platform::StopAllRoutines(this); }

void BlinkingFriend::Execute(const BlinkingFriendDto& dto) {
    // A pulse still running is stopped first, or two routines would fade the same picture against
    // each other.
    Platform::StopAllRoutines(this);
    Platform::StartRoutine(this, Blink(dto, LifeToken()));
}

// Takes its arguments by value because the routine outlives the call that started it, and a
// reference to the default dto would dangle. Each round fades out and back, so the defaults last 3
// x 2 x 0.3 = 1.8 seconds. The token is checked after each wait, before the picture is touched
// again.
Platform::Routine BlinkingFriend::Blink(BlinkingFriendDto dto, std::weak_ptr<void> alive) {
    glow_->SetActive(true);
    auto& tweens = Platform::Ui::TweenRunner::Main();
    for (int i = 0; i < dto.FadeRepeatTime; ++i) {
        tweens.Fade(*picture_, dto.FadeOutAmount, dto.FadeDuration)->SetEase(Platform::Ui::Ease::InOutSine);
        co_await Platform::WaitForSeconds(dto.FadeDuration);
        if (alive.expired()) co_return;
        tweens.Fade(*picture_, 0, dto.FadeDuration);
        co_await Platform::WaitForSeconds(dto.FadeDuration);
        if (alive.expired()) co_return;
    }
}

// ---- small buttons ----

CloseMenuBtn::CloseMenuBtn(std::string name, Widget& menuContent) : Button(std::move(name)), menuContent_(menuContent) {
    onClick.AddListener([this] { Execute(); });
}

void CloseMenuBtn::Execute() {
    Play(SoundType::ClosePopup);
    menuContent_.SetActive(false);
}

DownArrowBtn::DownArrowBtn(std::string name, Widget& arrow) : Button(std::move(name)), arrow_(arrow) {
    onClick.AddListener([this] { Execute(); });
}

void DownArrowBtn::Execute() {
    Play(SoundType::ButtonClick);
    arrow_.SetActive(false);
}

// ---- refresh buttons ----

RefreshSocialData::RefreshSocialData(std::string name, Identifier_RefreshSocialData identifier)
    : Button(std::move(name)), identifier_(identifier) {
    onClick.AddListener([this] { execute(); });
}

void RefreshSocialData::execute() {
    if (running_) return;
    std::weak_ptr<void> alive = LifeToken();
    // Shared by the cases below; the button may be gone when a refresh ends, so the token guards
    // the flag.
    auto end = [this, alive] {
        if (!alive.expired()) running_ = false;
    };
    switch (identifier_) {
    case Identifier_RefreshSocialData::RefreshFriendTab: {
        CreateFriendsTab* tab = friendsTab ? friendsTab : CreateFriendsTab::Current();
        // Returning before the flag is set keeps the button usable when it has nothing to refresh.
        if (!tab) return;
        running_ = true;
        // The result is ignored, so a failed build frees the button just as a good one does.
        tab->Execute([end](bool) { end(); });
        return;
    }
    case Identifier_RefreshSocialData::RefreshLeaderboardTab:
        if (!leaderboard) return;
        running_ = true;
        leaderboard->Execute();
        // The leaderboard gets no end callback, so the flag covers only the Execute call itself.
        end();
        return;
    case Identifier_RefreshSocialData::RefreshChatsTab:
        if (!socialPage) return;
        running_ = true;
        socialPage->InitializeChatsTab(end);
        return;
    default: Platform::Debug::LogWarning("[RefreshSocialData]: no refresh for this button"); return;
    }
}

}  // namespace Features::Social
