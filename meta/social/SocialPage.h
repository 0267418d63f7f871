#pragma once
// The social page: a selector bar over its tab panels (0 the friends tab, 1 the chats), the
// wiring of the chat list to the social manager once that exists, the chat rows reloaded on
// every message, the friend rows' press menu, the refresh buttons and a few small buttons.
//
//   SocialPage/PanelParent/Panels/{FriendsPanel/FriendsTab, ChatsPanel}
//   SocialPage/Tabs/Tab{i}/{Activated, Deactivated}, SocialPage/BlackDivider,
//   SocialPage/FriendMenu/{MenuContent, Menu}
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "meta/social/ChatItemModel.h"
#include "meta/social/FriendsTab.h"
#include "meta/social/SocialMenus.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/SinglePageController.h"

namespace Features::LayerThree::Social {
class SocialManager;
}

namespace Features::Social {

// The chat tab's list and conversation view, as the page drives them (the chat screens
// supply it).
class ISocialChatListView {
public:
    virtual ~ISocialChatListView() = default;
    virtual void ShowChats(const std::vector<ChatItemModel>& chats, Platform::Ui::Widget* divider) = 0;
    virtual void RemoveRows() = 0;
    virtual bool ConversationOpen() const = 0;
    virtual void CloseConversation() = 0;
};

class SocialPageController : public SinglePageController, public Foundation::EventListener {
public:
    static constexpr int TabCount = 2;
    explicit SocialPageController(std::string name = "SocialPage", FriendsTabServices services = {});
    ~SocialPageController() override;

    // Waits frame by frame for the social manager, then wires the page to it; registers with
    // the event manager and sizes the panels to the screen.
    void Start();
    bool IsSocialInited();
    void SetOnSubscribe();
    bool Subscribed() const { return subscribed_; }
    std::shared_ptr<LayerThree::Social::SocialManager> GetSocialManager();

    void ReloadChatList();
    void OnSelectorBar(int index);
    void UpdateDeactivateTabsState(int index);
    void UpdateActivateTabsState(int index);
    void InitializeChatsTab(std::function<void()> endInitializing);
    // One frame later: the friends tab rebuilds; the chat list reloads.
    void RefreshFriends();
    void RefreshChatList();

    void PrepareState(std::function<void()> done) override;
    void OnBeforeStateChange(std::function<void()> ready) override;
    void OnBackButtonPressed() override;
    void OnEvent(const Foundation::GameEvent& event, const void* sender) override;

    const std::vector<SocialUsersDataStructure>& Friends() const { return friends_; }
    void SetFriends(std::vector<SocialUsersDataStructure> friends) { friends_ = std::move(friends); }

    // Set by the chat screens; without it the chat tab shows nothing.
    ISocialChatListView* chatListView = nullptr;

    CreateFriendsTab& FriendsTab() const { return *createFriendsTab_; }
    ActiveDeactiveMenu& FriendMenu() const { return *friendMenu_; }
    SetupMenu& FriendMenuItems() const { return *menu_; }
    Platform::Ui::Widget& PanelParent() const { return *panelParent_; }
    Platform::Ui::Widget& Panel(int index) const { return *viewPanels_.at(size_t(index)); }
    Platform::Ui::Widget& ActivatedTab(int index) const { return *activatedTabs_.at(size_t(index)); }
    Platform::Ui::Widget& DeactivatedTab(int index) const { return *deactivatedTabs_.at(size_t(index)); }
    Platform::Ui::Button& TabButton(int index) const { return *tabButtons_.at(size_t(index)); }
    Platform::Ui::Widget& BlackDivider() const { return *blackDivider_; }

private:
    void Later(std::function<void()> fn);

    Platform::Ui::Widget *panelParent_, *blackDivider_;
    std::vector<Platform::Ui::Widget*> viewPanels_, activatedTabs_, deactivatedTabs_;
    std::vector<Platform::Ui::Button*> tabButtons_;
    CreateFriendsTab* createFriendsTab_;
    ActiveDeactiveMenu* friendMenu_;
    SetupMenu* menu_;
    std::shared_ptr<LayerThree::Social::SocialManager> socialManager_;
    std::vector<SocialUsersDataStructure> friends_;
    int waitHook_ = -1;
    bool subscribed_ = false;
    bool friendsTabStarted_ = false;
};

// A press on a friends-tab row: friend rows go through the press menu (a long press opens the
// menu for that friend, a short one opens the profile), empty placeholders do nothing, and
// the other rows open the profile.
class FriendTabItemBtn {
public:
    // The pressed row's position among its siblings (the pin itself follows the player).
    static int LastBtnClickedIndex;
    FriendTabItemBtn(SetupFriendTabItem& row, ActiveDeactiveMenu* menu, SetupMenu* setupMenu)
        : row_(row), menu_(menu), setupMenu_(setupMenu) {}
    void Execute();
    // The menu's entries with the pin entry, named by the row's pin, first.
    std::vector<SetupMenuItemDto> MenuItems() const;
    SetupMenuItemDto PinUnpin() const;

private:
    SetupFriendTabItem& row_;
    ActiveDeactiveMenu* menu_;
    SetupMenu* setupMenu_;
};

struct BlinkingFriendDto {
    int FadeRepeatTime = 3;
    double FadeDuration = 0.3;
    float FadeOutAmount = 0.2f;
};

// A glow that pulses a few times and stays shown, transparent.
class BlinkingFriend : public Platform::Ui::Widget {
public:
    explicit BlinkingFriend(std::string name = "BlinkingFriend");
    ~BlinkingFriend() override;
    void Execute(const BlinkingFriendDto& dto = {});
    Platform::Ui::Widget& GlowObject() const { return *glow_; }
    Platform::Ui::Image& GlowPicture() const { return *picture_; }

private:
    Platform::Routine Blink(BlinkingFriendDto dto, std::weak_ptr<void> alive);
    Platform::Ui::Widget* glow_;
    Platform::Ui::Image* picture_;
};

// Closes its menu with the close sound.
class CloseMenuBtn : public Platform::Ui::Button {
public:
    CloseMenuBtn(std::string name, Platform::Ui::Widget& menuContent);
    void Execute();

private:
    Platform::Ui::Widget& menuContent_;
};

// Hides its arrow with the click sound.
class DownArrowBtn : public Platform::Ui::Button {
public:
    DownArrowBtn(std::string name, Platform::Ui::Widget& arrow);
    void Execute();

private:
    Platform::Ui::Widget& arrow_;
};

enum class Identifier_RefreshSocialData { Null = 0, RefreshFriendTab = 1, RefreshLeaderboardTab = 2, RefreshChatsTab = 3 };

// A refresh button of the social page; a tap while its refresh runs does nothing.
class RefreshSocialData : public Platform::Ui::Button {
public:
    RefreshSocialData(std::string name, Identifier_RefreshSocialData identifier);
    void execute();
    bool Running() const { return running_; }

    // What it refreshes (the friends tab is the page's current one when not set).
    CreateFriendsTab* friendsTab = nullptr;
    CreateSocialLeaderboard* leaderboard = nullptr;
    SocialPageController* socialPage = nullptr;

private:
    Identifier_RefreshSocialData identifier_;
    bool running_ = false;
};

}  // namespace Features::Social
