// The social page around the friends tab: waiting for the social manager, tabs, back, the
// friend rows' press menu, the refresh buttons, pull-to-refresh, sections that collapse and
// the view-more row, and the glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "meta/engagement/EngagementInstallers.h"
#include "meta/social/FriendRequestButtons.h"
#include "meta/social/ProfileNameAndHistory.h"
#include "meta/social/ProfileTabs.h"
#include "meta/social/FriendsTabSections.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialManager.h"
#include "meta/social/SocialPage.h"
#include "meta/social/SocialPopups.h"
#include "platform/vendor/VendorCallLog.h"
#include "tests/meta/DailyRewardFixture.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/ToastController.h"

namespace SocialPageTest {
namespace {

using namespace Features::Social;
namespace Fields = Foundation::DataFields;
using Records = FriendsTabServices::Records;

// Runs the social page against a list service that answers nothing by itself: every request is
// stored with its callbacks, and the test decides when it succeeds or fails. A build of the
// friends tab stores three requests, answered in the order friend requests, friends, play mates,
// and the rows are then read back from the tab. This lets a test look at the state while a build
// is still pending. Rows, menus and animations move on only as frames are run. The later tests use
// the same fixture for single widgets and popups.
SocialUsersDataStructure Record(int64_t id, const std::string& name, int status = 0, int64_t created = 0) {
    SocialUsersDataStructure r;
    r.id = id;
    r.profile.ID = int(id);
    r.profile.ProfileName = name;
    r.status = status;
    r.createdTime.unixSeconds = created;
    return r;
}

// Friends(25) gives ids 100 to 124, names f0 to f24 and creation times falling from 1000 to 976,
// so no two rows share a time.
Records Friends(int count) {
    Records out;
    for (int i = 0; i < count; ++i) out.push_back(Record(100 + i, "f" + std::to_string(i), 0, 1000 - i));
    return out;
}

// Counts the page's calls instead of drawing rows. A test sets open to pretend that a conversation
// is on screen, and closing clears it, so the next press of back finds none.
class ChatListView : public ISocialChatListView {
public:
    void ShowChats(const std::vector<ChatItemModel>& chats, Platform::Ui::Widget*) override {
        ++shown;
        lastCount = chats.size();
    }
    void RemoveRows() override { ++removed; }
    bool ConversationOpen() const override { return open; }
    void CloseConversation() override {
        open = false;
        ++closed;
    }
    int shown = 0, removed = 0, closed = 0;
    size_t lastCount = 0;
    bool open = false;
};

// Tests create it on the stack, so it has to be unregistered before the test returns.
struct HomeListener : Foundation::EventListener {
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        if (e.Is<GoToHomeEvent>()) ++home;
    }
    int home = 0;
};

class SocialPage : public DailyRewardTest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        toasts = std::make_shared<ToastController>();
        Foundation::ServiceLocator::Register(toasts);
        data->SetValueForFieldOfType<Fields::ID>(std::string("1"));
        FriendsTabServices s;
        // Returns true, as for a request under way, but calls neither callback. The build
        // therefore stays pending until the test answers it.
        s.list = [this](int kind, std::function<void(const Records&)> done, std::function<void()> failed) {
            requests.push_back({kind, std::move(done), std::move(failed)});
            return true;
        };
        s.openOtherProfile = [this](int64_t id, FriendTabItemType) { opened.push_back(id); };
        // The page belongs to the UI root; page and tab are plain pointers that are valid until
        // TearDown clears the root.
        page = &Platform::Ui::UiRoot::Create<SocialPageController>("SocialPage", s);
        page->chatListView = &chats;
        tab = &page->FriendsTab();
    }
    // The UI goes first, while the chat list and the stored callbacks it refers to still exist.
    void TearDown() override {
        Platform::Ui::UiRoot::Clear();
        toasts.reset();
        UiTest::TearDown();
    }
    // Answers the last build's three requests.
    void AnswerLast(const Records& req, const Records& friends, const Records& mates) {
        ASSERT_GE(requests.size(), 3u);
        // Counts back from the end, so that requests of earlier builds are left alone: with six
        // stored, the last build starts at index 3.
        const size_t first = requests.size() - 3;
        requests[first].done(req);
        requests[first + 1].done(friends);
        requests[first + 2].done(mates);
    }
    // Needs no frames between the two calls: Execute stores its requests at once, and the answers
    // finish the build.
    void Build(const Records& req, const Records& friends, const Records& mates) {
        tab->Execute();
        AnswerLast(req, friends, mates);
    }
    // Gives positions counted from 1, not indices: {2, 3} means that the first row is hidden.
    std::vector<size_t> Shown(FriendTabItemType type) const {
        std::vector<size_t> out;
        auto rows = tab->RowsOf(type);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->ActiveSelf()) out.push_back(i + 1);
        return out;
    }
    // Looks by type among the direct children and returns null when the section has no such row.
    ViewMoreFriendBtn* ViewMore(Platform::Ui::Widget& parent) const {
        for (size_t i = 0; i < parent.ChildCount(); ++i)
            if (auto* v = dynamic_cast<ViewMoreFriendBtn*>(&parent.Child(i))) return v;
        return nullptr;
    }

    struct Request {
        int kind;
        std::function<void(const Records&)> done;
        std::function<void()> failed;
    };
    std::shared_ptr<ToastController> toasts;
    ChatListView chats;
    SocialPageController* page = nullptr;
    CreateFriendsTab* tab = nullptr;
    // Grows through the whole test and is not emptied, so expected sizes are totals: 3 after one
    // build, 6 after two.
    std::vector<Request> requests;
    std::vector<int64_t> opened;
};

TEST_F(SocialPage, ThePageWaitsForTheSocialManagerAndThenWiresTheChatListOnce) {
    page->Start();
    // Several frames without the manager: the page goes on waiting and subscribes to nothing.
    Frames(3);
    EXPECT_FALSE(page->Subscribed());
    EXPECT_FALSE(Logged("SocialPageController : OnSubscribed Filled"));
    Foundation::ServiceLocator::Register(std::make_shared<Features::LayerThree::Social::SocialManager>());
    Frames(2);
    EXPECT_TRUE(page->Subscribed());
    EXPECT_TRUE(Logged("SocialPageController : OnSubscribed Filled"));
    EXPECT_TRUE(bool(ChatItemModel::readChat));
    // A message reloads the chat rows.
    events->Propagate(Features::LayerThree::Social::OnGetChat{});
    events->Propagate(Features::LayerThree::Social::OnChat{});
    // One reload for each of the two events; a page wired twice would have reached 4.
    EXPECT_EQ(chats.shown, 2);
    // The hook is static and would outlive this page, so it is taken down here.
    ChatItemModel::readChat = nullptr;
}

TEST_F(SocialPage, TabsSwitchPanelsAndLooksAndTheFriendsTabRebuildsOneFrameLater) {
    page->OnSelectorBar(1);
    EXPECT_FALSE(page->Panel(0).ActiveSelf());
    EXPECT_TRUE(page->Panel(1).ActiveSelf());
    EXPECT_TRUE(page->ActivatedTab(1).ActiveSelf());
    EXPECT_FALSE(page->ActivatedTab(0).ActiveSelf());
    EXPECT_TRUE(page->DeactivatedTab(0).ActiveSelf());
    EXPECT_FALSE(page->DeactivatedTab(1).ActiveSelf());
    // No socket: the chat tab shows no rows.
    EXPECT_EQ(chats.removed, 1);
    EXPECT_EQ(chats.shown, 0);

    // Text left in the search field must be cleared when its tab is selected again.
    tab->Search().SetText("ab");
    page->OnSelectorBar(0);
    EXPECT_TRUE(page->Panel(0).ActiveSelf());
    EXPECT_EQ(tab->Search().GetText(), "");
    // Selecting the tab only schedules the rebuild, so nothing is requested within the call
    // itself.
    EXPECT_TRUE(requests.empty());
    Frames(2);
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_TRUE(Logged("onselect item 0"));
}

TEST_F(SocialPage, TheFirstShowingBuildsTheFriendsTabOnce) {
    page->PrepareState(nullptr);
    EXPECT_TRUE(page->isFocused);
    EXPECT_EQ(requests.size(), 3u);
    page->OnBeforeStateChange(nullptr);
    EXPECT_FALSE(page->isFocused);
    // Coming back to the page keeps the first build: the count stays at 3 where a rebuild would
    // make it 6.
    page->PrepareState(nullptr);
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(SocialPage, BackClosesAnOpenConversationFirstAndThenLeavesThePage) {
    HomeListener home;
    events->Register(&home);
    chats.open = true;
    page->OnBackButtonPressed();
    EXPECT_EQ(chats.closed, 1);
    EXPECT_EQ(home.home, 0);
    // The first press used up the conversation, so the second one leaves the page and closes
    // nothing more.
    page->OnBackButtonPressed();
    EXPECT_EQ(chats.closed, 1);
    EXPECT_EQ(home.home, 1);
    events->UnRegister(&home);
}

TEST_F(SocialPage, APressOnAFriendRowGoesThroughTheMenuAndOtherRowsOpenTheProfile) {
    Build({Record(5, "req")}, {Record(10, "a", 0, 3), Record(11, "b", 0, 2)}, {Record(30, "mate")});
    auto& menu = page->FriendMenu();
    // Fixed here so that the waits below fall clearly on either side: 0.1 s is a short press and
    // 0.6 s a long one.
    menu.holdTime = 0.5;
    // A short press opens the friend's profile.
    menu.OnPointerDown({-900, 0, 0});
    Advance(0.1);
    // The press goes to the menu first, and the row's click then acts on how long it was held.
    tab->RowOf(11)->RowButton().Click();
    EXPECT_EQ(opened, std::vector<int64_t>{11});
    EXPECT_FALSE(menu.MenuContent().ActiveSelf());
    // A long press opens the menu for that friend; a rebuild before the pin still pins him.
    menu.OnPointerDown({-900, 0, 0});
    Advance(0.6);
    tab->RowOf(10)->RowButton().Click();
    EXPECT_TRUE(menu.MenuContent().ActiveSelf());
    // The menu remembers the friend's id, not his row. The build below replaces the lists and
    // names friend 11 first, and the pin must still go to 10.
    EXPECT_EQ(page->FriendMenuItems().PressedUserId(), 10);
    EXPECT_EQ(page->FriendMenuItems().LastSetupData()[0].Name, SetupMenu::Pin);
    Build({}, {Record(11, "b", 0, 9), Record(10, "a", 0, 3)}, {Record(30, "mate")});
    EXPECT_FALSE(menu.MenuContent().ActiveSelf());  // a finished build closes the menu
    page->FriendMenuItems().OnItemClick(0);
    EXPECT_EQ(data->GetFieldOfType<Fields::PinnedPlayer>().value, std::vector<int>{10});
    // The row shows the pin without another build.
    EXPECT_TRUE(tab->RowOf(10)->Pinned());

    opened.clear();
    // A play mate's row goes straight to the profile, with no press given to the menu beforehand.
    tab->RowsOf(FriendTabItemType::playMate).at(0)->RowButton().Click();
    EXPECT_EQ(opened, std::vector<int64_t>{30});
    EXPECT_EQ(FriendTabItemBtn::LastBtnClickedIndex, 0);
}

TEST_F(SocialPage, ThePinEntryIsNamedByThePinAndComesFirst) {
    Build({}, {Record(10, "a")}, {});
    // Set after the build, so the entry's name has to come from the stored pin at the moment the
    // items are asked for.
    data->SetValueForFieldOfType<Fields::PinnedPlayer>(std::vector<int>{10});
    FriendTabItemBtn btn(*tab->RowOf(10), &page->FriendMenu(), &page->FriendMenuItems());
    const auto items = btn.MenuItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].Name, SetupMenu::Unpin);
    // The entry is moved to the front and not added a second time.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& i) { return i.Identifier == Identidier_MenuItem::PinUnpin; }), 1);
}

TEST_F(SocialPage, RefreshButtonsIgnoreTapsWhileTheirRefreshRuns) {
    auto& refresh = Platform::Ui::UiRoot::Create<RefreshSocialData>("Refresh", Identifier_RefreshSocialData::RefreshFriendTab);
    refresh.friendsTab = tab;
    refresh.Click();
    // The first tap's three requests are still unanswered, so this one is dropped; otherwise there
    // would be six.
    refresh.Click();
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_TRUE(refresh.Running());
    // Empty lists are an answer too: they end the build and free the button.
    AnswerLast({}, {}, {});
    EXPECT_FALSE(refresh.Running());
    refresh.Click();
    EXPECT_EQ(requests.size(), 6u);

    auto& chatsRefresh = Platform::Ui::UiRoot::Create<RefreshSocialData>("RefreshChats", Identifier_RefreshSocialData::RefreshChatsTab);
    chatsRefresh.socialPage = page;
    chatsRefresh.Click();
    // Refreshing the chats leaves nothing pending, so the button is free again at once. With no
    // socket it only removes the rows.
    EXPECT_FALSE(chatsRefresh.Running());
    EXPECT_EQ(chats.removed, 1);
}

TEST_F(SocialPage, SectionHeadersNameTheirSectionAndOnlyTheRequestsHeaderRefreshes) {
    SetupSocialPart header;
    // The kind for an empty section still belongs to the requests section: it gets the same
    // identifier and the refresh button. The 7 is handed on as the section's limit.
    header.Execute({FriendTabItemType::requestEmpty, "title", 7});
    EXPECT_EQ(header.Name(), "requestEmpty");
    EXPECT_TRUE(header.Refresh().ActiveSelf());
    EXPECT_EQ(header.ExpandCollapse().limit, 7);
    EXPECT_EQ(header.ExpandCollapse().Identifier(), Identifier_ExpandCollapseListBtn::requests);
    // The same header is used again, so the refresh button shown before has to be hidden now.
    header.Execute({FriendTabItemType::playMateEmpty, "title", 10});
    EXPECT_FALSE(header.Refresh().ActiveSelf());
    EXPECT_EQ(header.ExpandCollapse().Identifier(), Identifier_ExpandCollapseListBtn::playMate);
}

TEST_F(SocialPage, PullingTheListDownFromItsTopRebuildsOnceUntilTheBuildEnds) {
    auto& list = Platform::Ui::UiRoot::Create<CustomScrollRect>("List");
    auto& icon = list.Add<Platform::Ui::Widget>("Icon");
    auto& pull = list.Add<RefreshSocialTabByScroll>("Pull", list, icon, *tab, 1000.f);  // a pull unit of 200
    // Not at the top: nothing.
    list.SetVerticalNormalizedPosition(0.5f);
    // The first drag only sets the starting point. The next is 400 below it, well over the unit,
    // but has no effect from the middle of the list.
    list.OnDrag({0, 500});
    list.OnDrag({0, 100});
    EXPECT_TRUE(requests.empty());
    list.OnEndDrag({0, 100});
    // At the top: 0.2 viewport heights is not enough, 0.24 is.
    list.SetVerticalNormalizedPosition(1);
    list.OnDrag({0, 500});
    // 500 down to 301 is a pull of 199, just short of the unit of 200; the drag to 260 makes it
    // 240 and starts the build.
    list.OnDrag({0, 301});
    EXPECT_TRUE(requests.empty());
    list.OnDrag({0, 260});
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_TRUE(pull.Locked());
    // The list cannot be scrolled while the build runs, and the answers below switch it on again.
    EXPECT_FALSE(list.enabled);
    // A second pull while the refresh runs does nothing.
    list.OnEndDrag({0, 260});
    list.OnDrag({0, 500});
    list.OnDrag({0, 0});
    EXPECT_EQ(requests.size(), 3u);
    // Lets time pass with the build still pending, so that the icon's angle and the scroll
    // position are checked after a real wait.
    Advance(0.5);
    AnswerLast({}, {}, {});
    EXPECT_TRUE(list.enabled);
    EXPECT_FALSE(pull.Locked());
    EXPECT_EQ(icon.Rect().localEulerAngles.z, 0);
    EXPECT_EQ(list.NormalizedPosition().y, 1);
}

TEST_F(SocialPage, ALongSectionShowsTenRowsAndTheViewMoreRowShowsTheNextTenThenTheRest) {
    Build({}, Friends(25), {});
    auto& friends = tab->FriendsParent();
    EXPECT_EQ(Shown(FriendTabItemType::friend_).size(), 10u);
    ViewMoreFriendBtn* more = ViewMore(friends);
    ASSERT_NE(more, nullptr);
    // The ten visible rows take indices 0 to 9, so the view-more row stands directly after them.
    EXPECT_EQ(more->SiblingIndex(), 10u);
    EXPECT_FALSE(more->AvatarButton().interactable);
    // The header learns of the view-more row only after a frame has run.
    Frames(1);
    EXPECT_EQ(tab->Header(FriendTabItemType::friend_).ExpandCollapse().viewMore, more);

    more->TapButton().Click();
    // Hidden while the next rows come in, then shown again below them at index 20.
    EXPECT_FALSE(more->ActiveSelf());
    Advance(0.5);
    std::vector<size_t> first20;
    for (size_t i = 1; i <= 20; ++i) first20.push_back(i);
    EXPECT_EQ(Shown(FriendTabItemType::friend_), first20);
    EXPECT_TRUE(more->ActiveSelf());
    EXPECT_EQ(more->SiblingIndex(), 20u);
    // The limit grows with what is shown, from 10 to 20, and so marks where the next tap goes on.
    EXPECT_EQ(tab->Header(FriendTabItemType::friend_).ExpandCollapse().limit, 20);

    more->TapButton().Click();
    Advance(0.5);
    // 25 less 20 leaves five, fewer than a full ten. Nothing is left after them, so the row stays
    // hidden and the header lets go of it.
    EXPECT_EQ(Shown(FriendTabItemType::friend_).size(), 25u);
    EXPECT_FALSE(more->ActiveSelf());
    EXPECT_EQ(tab->Header(FriendTabItemType::friend_).ExpandCollapse().viewMore, nullptr);
}

TEST_F(SocialPage, ASectionCollapsesRowByRowAndExpandsFromTheLastRowUp) {
    Build({}, Friends(3), {});
    auto& section = tab->Header(FriendTabItemType::friend_).ExpandCollapse();
    section.Click();
    EXPECT_FALSE(section.Extend());
    // The first row at once, the others 10 ms apart.
    EXPECT_EQ(Shown(FriendTabItemType::friend_), (std::vector<size_t>{2, 3}));
    Advance(0.5);
    EXPECT_TRUE(Shown(FriendTabItemType::friend_).empty());
    EXPECT_EQ(section.Arrow().Rect().localEulerAngles.z, -90);
    section.Click();
    // Expanding runs the other way: the last row appears at once and the first comes last.
    EXPECT_EQ(Shown(FriendTabItemType::friend_), std::vector<size_t>{3});
    Advance(0.5);
    // Half a second is ample for three rows 10 ms apart.
    EXPECT_EQ(Shown(FriendTabItemType::friend_), (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(section.Arrow().Rect().localEulerAngles.z, 0);
    EXPECT_EQ(Plays(*audio, "close"), 1);
    EXPECT_EQ(Plays(*audio, "open"), 1);
}

TEST_F(SocialPage, TheFilterShowsEveryMatchOfALongSectionAndComesBackOnResume) {
    Build({}, Friends(25), {});
    tab->Search().SetText("f2");  // f2, f20 ... f24
    // Six matches, of which f20 to f24 lie beyond the first ten rows: a filter looks past the
    // section's limit, so the view-more row has no use and is hidden.
    EXPECT_EQ(Shown(FriendTabItemType::friend_).size(), 6u);
    EXPECT_FALSE(ViewMore(tab->FriendsParent())->ActiveSelf());
    // Empties the field without telling the filter, so the text that comes back on resume must
    // have been remembered by the tab.
    tab->Search().SetTextWithoutNotify("");
    tab->OnApplicationPause(false);
    EXPECT_EQ(tab->Search().GetText(), "f2");
    EXPECT_EQ(Shown(FriendTabItemType::friend_).size(), 6u);
    // An empty search ends the filter and brings the limit of ten back.
    tab->SearchPlayerForPlayer("");
    EXPECT_EQ(Shown(FriendTabItemType::friend_).size(), 10u);
}

TEST_F(SocialPage, EachGoodBuildHandsItsFriendsToTheChatListsNameCache) {
    std::vector<size_t> handed;
    // Stores the size of each list it is handed, so the test sees both how often it is called and
    // with how many friends.
    tab->updateCacheNameAndAvatar = [&](const Records& friends) { handed.push_back(friends.size()); };
    Build({}, {Record(10, "a", 0), Record(11, "gone", 3)}, {});
    tab->Execute();
    // The second of the last three requests is the friends list. Its failure must hand nothing
    // over, so only the first build's entry remains.
    requests[requests.size() - 2].failed();
    // Both records are handed on, including the one whose status keeps it off the page.
    EXPECT_EQ(handed, std::vector<size_t>{2});
    EXPECT_EQ(page->Friends().size(), 1u);  // status 3 is not shown
}

TEST_F(SocialPage, TheGlowPulsesThreeTimesAndStaysShownTransparent) {
    BlinkingFriend glow;
    EXPECT_FALSE(glow.GlowObject().ActiveSelf());
    glow.Execute({});
    EXPECT_TRUE(glow.GlowObject().ActiveSelf());
    // The glow is near its peak after 0.3 s and near zero again after 0.6 s. Three such pulses
    // take 1.8 s, and the waits add up to 2.1 s.
    Advance(0.3);
    EXPECT_NEAR(glow.GlowPicture().color.a, 0.2f, 0.05f);
    Advance(0.3);
    EXPECT_NEAR(glow.GlowPicture().color.a, 0.0f, 0.05f);
    Advance(1.5);
    // The end of the pulses changes only the alpha; the object itself stays active.
    EXPECT_TRUE(glow.GlowObject().ActiveSelf());
    EXPECT_EQ(glow.GlowPicture().color.a, 0.0f);
}

TEST_F(SocialPage, SmallButtonsHideWhatTheyStandFor) {
    // Declared before the buttons that are given them, so they are destroyed after those buttons.
    Platform::Ui::Widget menu("Menu"), arrow("Arrow");
    CloseMenuBtn close("Close", menu);
    DownArrowBtn down("Down", arrow);
    close.Click();
    down.Click();
    EXPECT_FALSE(menu.ActiveSelf());
    EXPECT_FALSE(arrow.ActiveSelf());
    // Two clicks but a single sound: only one of the two buttons plays it.
    EXPECT_EQ(Plays(*audio, "close"), 1);
}

TEST_F(SocialPage, ANewFriendErrorFadesInShakesAndSoundsTheHardError) {
    // Plays counts by clip name, so the sound needs a clip of its own to be found.
    audio->SetClips(SoundType::HardError, {Platform::Ui::AudioClip::Create("hard", 0.2)});
    auto* popup = popups->OpenPopup<Popup_NewFriend>();
    ASSERT_NE(popup, nullptr);
    popup->SendFriendRequest();  // nothing entered
    auto& error = popup->Error3();
    EXPECT_TRUE(error.ActiveSelf());
    EXPECT_EQ(error.color.a, 0);
    EXPECT_EQ(Plays(*audio, "hard"), 1);
    Advance(0.15);
    EXPECT_NEAR(error.color.a, 1, 0.01);
    const auto rest = Platform::Ui::Vector2{0, 0};
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        // The shake can pass through its starting point on a single frame, so one frame away from
        // it out of ten is enough.
        moved = moved || !(error.Rect().anchoredPosition == rest);
    }
    EXPECT_TRUE(moved);
    Advance(0.5);
    EXPECT_EQ(error.Rect().anchoredPosition, rest);  // the shake ends where it started
    // The refusal comes before a request is made, so the waiting overlay is not up.
    EXPECT_FALSE(overlay->IsShown());

    // The own id: the request to oneself is refused with the same display.
    data->SetValueForFieldOfType<Fields::TarveskID>(std::string("TRV-ABC123"));
    popup->IdInput().SetText("TRV-ABC123");
    popup->SendFriendRequest();
    EXPECT_TRUE(popup->ErrorText().ActiveSelf());
    EXPECT_EQ(popup->ErrorText().GetText(), Popup_NewFriend::InvalidRequest);
    // The two errors have separate labels, and the newer one hides the older.
    EXPECT_FALSE(error.ActiveSelf());
    EXPECT_EQ(Plays(*audio, "hard"), 2);
}

TEST_F(SocialPage, TheTooltipButtonTogglesItsTooltip) {
    NewFriendTooltipBtn tip;
    tip.Execute();
    EXPECT_TRUE(tip.Tooltip().ActiveSelf());
    EXPECT_TRUE(tip.Trigger());
    tip.Execute();
    EXPECT_FALSE(tip.Tooltip().ActiveSelf());
    EXPECT_FALSE(tip.Trigger());
    EXPECT_EQ(Plays(*audio, "open"), 1);
    EXPECT_EQ(Plays(*audio, "close"), 1);
    // Opened once more so that CloseTooltip has something to close; the sounds were counted before
    // this.
    tip.Execute();
    tip.CloseTooltip();
    EXPECT_FALSE(tip.Tooltip().ActiveSelf());
}

TEST_F(SocialPage, ASocialMediaRowOpensItsLinkThroughTheSchemeRule) {
    auto& log = Platform::Vendor::VendorCallLog::Shared();
    // The log is shared by the whole process, so it is emptied before the test and again at its
    // end.
    log.Clear();
    SetSocialMediaItems row;
    row.Execute({"Channel", "https://example.org/c", ""});
    EXPECT_EQ(row.Name(), "Link Channel");
    EXPECT_EQ(row.Title().GetText(), "Channel");
    EXPECT_TRUE(row.Button().OnClick());
    // Stops the test when there is no entry, since the next line reads the first one.
    ASSERT_EQ(log.CallsOf("Android", "OpenURL").size(), 1u);
    EXPECT_EQ(log.CallsOf("Android", "OpenURL")[0].args["url"], "https://example.org/c");
    row.Execute({"Bad", "javascript:alert(1)", ""});
    // The refused scheme returns false and adds no call, so the count stays at the one from the
    // good link.
    EXPECT_FALSE(row.Button().OnClick());
    EXPECT_EQ(log.CallsOf("Android", "OpenURL").size(), 1u);
    log.Clear();
}

TEST_F(SocialPage, TheMenusRulesAndMatchHistoryRowsOpenTheirPopups) {
    Engagement::EngagementMenuScreens screens;
    screens.OpenRules();
    // Tests for an empty list first, because back() on an empty one is undefined.
    auto* rules = dynamic_cast<Popup_Rules*>(Open().empty() ? nullptr : Open().back());
    ASSERT_NE(rules, nullptr);
    rules->ClosePopup();
    Advance(1);
    EXPECT_EQ(OpenCount<Popup_Rules>(), 0);

    // The own entry in the reply is found by this id.
    data->SetValueForFieldOfType<Fields::UUID>(std::string("me"));
    // The start time comes as text and the end time as a number, so the reply covers both forms.
    // The second element has no players and therefore no own entry.
    const std::string reply = R"([{"result":{"players":[{"uuid":"me","won":true,"role":4,"profile_name":"Me"}],
        "match":{"start_time":"2027-01-01T10:00:00+00:00","end_time":1798797600,
                 "match_type":{"win_cup":12,"lose_cup":1,"entry_cost":{"amount":20},
                               "winner_package":{"items":{"amount":50}},"loser_package":{"items":{"amount":5}}}}}},
        {"result":{"players":[]}}])";
    screens.OpenMatchHistoryPopup(reply);
    auto* history = dynamic_cast<MatchHistoryPopup*>(Open().empty() ? nullptr : Open().back());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->Rows().ChildCount(), 1u);  // the element without the own entry is skipped
    popups->CloseAllPopups();
    Advance(1);
    // A reply that is not a list opens nothing.
    EXPECT_FALSE(OpenMatchHistoryPopup("{\"detail\":\"x\"}"));
    EXPECT_FALSE(OpenMatchHistoryPopup("not json"));
    EXPECT_EQ(OpenCount<MatchHistoryPopup>(), 0);
}

// Chat rows by conversation id, in order, with their pin marks.
struct ChatRows : IChatRoomRows {
    bool HasRow(int64_t id) const override { return std::find(order.begin(), order.end(), id) != order.end(); }
    void MoveToFirst(int64_t id) override {
        // Taking the id out before putting it in front moves the row instead of doubling it. An id
        // that was not there would be added, so callers have to ask HasRow first.
        std::erase(order, id);
        order.insert(order.begin(), id);
    }
    void MoveToLast(int64_t id) override {
        std::erase(order, id);
        order.push_back(id);
    }
    void SetPinMark(int64_t id, bool on) override { marks[id] = on; }
    std::vector<int64_t> order;
    std::map<int64_t, bool> marks;
};

TEST_F(SocialPage, ChatRoomsPinFirstUpToTheLimitAndAGoneRowPinsNothing) {
    ChatRows rows;
    rows.order = {1, 2, 3, 4, 5, 6, 7};
    SetupMenu menu("ChatRoomMenu", Identifier_Menu::ChatRoom);
    menu.pinChatRoom = [&](int64_t id) { PinUnpinChatRoom(rows, id); };
    // Each pinned row goes to the front: pinning 3 gives 3, 1, 2, 4 and so on, then 4 goes before
    // 3. The last one pinned ends up first, while the stored list keeps the order of pinning.
    for (int64_t id : {3, 4, 5, 6, 7}) {
        menu.ShowForChatRoom(id);
        menu.OnItemClick(0);
    }
    EXPECT_EQ(rows.order, (std::vector<int64_t>{7, 6, 5, 4, 3, 1, 2}));
    EXPECT_EQ(data->GetFieldOfType<Fields::PinnedChatRoom>().value, (std::vector<int>{3, 4, 5, 6, 7}));
    // A sixth: the toast, nothing moves.
    EXPECT_FALSE(PinUnpinChatRoom(rows, 1));
    EXPECT_EQ(rows.order.back(), 2);
    // Unpinning moves the row to the end; then there is room again.
    EXPECT_TRUE(PinUnpinChatRoom(rows, 5));
    EXPECT_EQ(rows.order.back(), 5);
    EXPECT_FALSE(rows.marks[5]);
    EXPECT_TRUE(PinUnpinChatRoom(rows, 1));
    EXPECT_EQ(rows.order.front(), 1);
    // The row of the pressed conversation is gone by the time of the tap.
    menu.ShowForChatRoom(42);
    // The tap finds no row 42, so nothing is stored and the miss is logged. A stored pin without a
    // row would use up one of the five places.
    menu.OnItemClick(0);
    EXPECT_FALSE(SocialData::Holds(data->GetFieldOfType<Fields::PinnedChatRoom>().value, 42));
    EXPECT_TRUE(Logged("no chat row of conversation 42"));
}

TEST_F(SocialPage, TheChatMenuCloseButtonResetsItsMenuButtonAndCloses) {
    auto* popup = popups->OpenPopup<Popup_SocialMessage>();
    ASSERT_NE(popup, nullptr);
    std::vector<Identidier_MenuItem> reset;
    // The callback records the ids it is given, which shows that the button resets its own menu
    // entry and no other.
    ChatMenuPopup_CloseBtn close(Identidier_MenuItem::RemoveHistory, popup, [&](Identidier_MenuItem id) { reset.push_back(id); });
    close.Execute();
    EXPECT_GE(Plays(*audio, "close"), 1);
    EXPECT_EQ(reset, std::vector<Identidier_MenuItem>{Identidier_MenuItem::RemoveHistory});
    // The popup needs some time to close, so the count is taken afterwards.
    Advance(1);
    EXPECT_EQ(OpenCount<Popup_SocialMessage>(), 0);
}

TEST_F(SocialPage, AFriendRowsCancelButtonAsksToEndThatFriendship) {
    Build({}, {Record(10, "Ali")}, {});
    // The cancel button belongs to the editing mode, so that has to be on before the click.
    tab->EnableEditingFriendMode();
    ASSERT_TRUE(tab->RowOf(10)->CancelFriendship().Click());
    auto* popup = dynamic_cast<Popup_CancelFriendShip*>(Open().empty() ? nullptr : Open().back());
    ASSERT_NE(popup, nullptr);
    // The friend's name in the header ties the popup to the row that was pressed.
    EXPECT_NE(popup->Header().GetText().find("Ali"), std::string::npos);
}

TEST_F(SocialPage, SubTabsShowOneViewEndEditingAndClearTheFilter) {
    Build({}, {Record(10, "Ali")}, {});
    tab->EnableEditingFriendMode();
    // "x" does not match "Ali", so the row can be active at the end only if the filter was really
    // cleared and not just the text.
    tab->Search().SetText("x");
    ASSERT_TRUE(tab->SubTab(1).Click());
    EXPECT_FALSE(tab->EditMode());
    EXPECT_FALSE(tab->SubView(0).ActiveSelf());
    EXPECT_TRUE(tab->SubView(1).ActiveSelf());
    EXPECT_EQ(tab->SubTab(1).Find<Platform::Ui::Image>("Sprite")->spriteId, CreateFriendsTab::SubTabSelected);
    EXPECT_EQ(tab->SubTab(0).Find<Platform::Ui::Image>("Sprite")->spriteId, CreateFriendsTab::SubTabUnselected);
    EXPECT_EQ(tab->Search().GetText(), "");
    EXPECT_TRUE(tab->RowOf(10)->ActiveSelf());
    // Goes back to the first view.
    tab->ResetTab();
    EXPECT_TRUE(tab->SubView(0).ActiveSelf());
    tab->DestroyAllFriendsTab();
    EXPECT_TRUE(tab->Rows().empty());
    // With the rows destroyed the lookup gives null, so no pointer to a former row is handed out.
    EXPECT_EQ(tab->RowOf(10), nullptr);
}

}  // namespace
}  // namespace SocialPageTest
