// The friends tab against a list source the test answers by hand: the three sections and
// their order, builds that overlap, failures, pins by player, the filter and the tap rule;
// the new-friend checks, the friend buttons of a profile, the name check and the match
// history reader.
#include <gtest/gtest.h>

#include <map>

#include "meta/social/FriendsTab.h"
#include "meta/social/Popup_Profile.h"
#include "meta/social/ProfileNameAndHistory.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialMenus.h"
#include "meta/social/SocialPopups.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/vendor/AndroidBridge.h"
#include "tests/meta/DailyRewardFixture.h"
#include "ui/ToastController.h"

namespace SocialTabTest {
namespace {

using namespace Features::Social;
namespace Fields = Foundation::DataFields;
using Records = FriendsTabServices::Records;

// The id is copied into the profile as an int, so test ids must fit one. The tests expect status 0
// to read as offline, 1 as online and 2 as in a match, while a friend with status 3 gets no row.
// The creation time is in Unix seconds, and a larger value sorts nearer the top among rows of
// equal status.
SocialUsersDataStructure Record(int64_t id, const std::string& name, int status = 0, int64_t created = 0) {
    SocialUsersDataStructure r;
    r.id = id;
    r.profile.ID = int(id);
    r.profile.ProfileName = name;
    r.status = status;
    r.createdTime.unixSeconds = created;
    return r;
}

// The three list requests of each build, answered when the test says.
struct Pending {
    std::function<void(const Records&)> done;
    std::function<void()> failed;
};

// Runs the tab as player 1 with services that touch no network. Execute makes the tab call the
// list service three times; those calls wait in a log until a test calls Answer or Refuse, so the
// test decides the order of replies, which of them fail and how builds overlap. Opened profiles
// land in a second log instead of on the screen.
class FriendsTab : public DailyRewardTest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The tests read the texts and the queue of this controller to see which messages the tab
        // has shown.
        toasts = std::make_shared<ToastController>();
        Foundation::ServiceLocator::Register(toasts);
        // Makes id 1 the player himself: a playmate record with this id gets no row, and opening
        // its profile takes the own-profile route.
        data->SetValueForFieldOfType<Fields::ID>(std::string("1"));
        FriendsTabServices s;
        // Keeps both callbacks and reports the request as sent. No reply arrives inside this call,
        // so a build stays open until the test ends it.
        s.list = [this](int kind, std::function<void(const Records&)> done, std::function<void()> failed) {
            requests.push_back({kind, {std::move(done), std::move(failed)}});
            return true;
        };
        s.openOtherProfile = [this](int64_t id, FriendTabItemType) { opened.push_back(id); };
        // The marker -100 can't be mistaken for another player, since the ids used in these tests
        // are positive.
        s.openOwnProfile = [this] { opened.push_back(-100); };
        tab = &Platform::Ui::UiRoot::Create<CreateFriendsTab>("FriendsTab", s);
    }
    void TearDown() override {
        // The tab is destroyed while the fixture is still whole, because its service callbacks
        // hold a pointer to this object.
        Platform::Ui::UiRoot::Destroy("FriendsTab");
        toasts.reset();
        UiTest::TearDown();
    }
    // Answers request `index` of the log (0, 1, 2 for the first build) with these records.
    void Answer(size_t index, const Records& records) { requests.at(index).second.done(records); }
    // Fails one logged request. The index counts over the whole test, and at() throws if the build
    // has not sent that request.
    void Refuse(size_t index) { requests.at(index).second.failed(); }
    // Runs one whole build with the replies in the order of the requests: friend requests,
    // friends, playmates. It relies on Execute sending all three before it returns.
    void Build(const Records& req, const Records& friends, const Records& mates, std::function<void(bool)> ended = nullptr) {
        // Taken before Execute, so it points at this build's first request. With three requests
        // already logged it is 3, and the replies go to 3, 4 and 5.
        const size_t first = requests.size();
        tab->Execute(std::move(ended));
        Answer(first, req);
        Answer(first + 1, friends);
        Answer(first + 2, mates);
    }
    // Gives the names in the order RowsOf returns the rows, which is what the ordering tests
    // compare.
    std::vector<std::string> Names(FriendTabItemType type) const {
        std::vector<std::string> out;
        for (auto* row : tab->RowsOf(type)) out.push_back(row->GetName());
        return out;
    }
    // Reads the stored field, not the rows, so a test sees what the next build will start from.
    std::vector<int> Pins() const { return data->GetFieldOfType<Fields::PinnedPlayer>().value; }

    std::shared_ptr<ToastController> toasts;
    CreateFriendsTab* tab = nullptr;
    // The first value is the kind the tab asked for. Entries stay after their reply, so indexes
    // keep growing from build to build.
    std::vector<std::pair<int, Pending>> requests;
    std::vector<int64_t> opened;
};

TEST_F(FriendsTab, AnEmptyBuildSucceedsWithTheNoRequestsObjectAndNoCounter) {
    int ended = 0;
    // A success adds 1 and a failure 100, so a total of 1 proves a single call that reported
    // success. The same count is used in the overlap test.
    Build({}, {}, {}, [&](bool ok) { ended += ok ? 1 : 100; });
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(tab->Rows().empty());
    EXPECT_TRUE(tab->NoRequests().ActiveSelf());
    EXPECT_FALSE(tab->Counter().ActiveSelf());
    EXPECT_TRUE(tab->ItemSetupped());
}

TEST_F(FriendsTab, SectionsAreOrderedByPresenceAgeAndPinsAndPlaymatesLeaveOutFriendsAndOneself) {
    // Players 20 and 21 are friends in the build below and 99 is not, so the build has two pins to
    // apply and one to discard.
    data->SetValueForFieldOfType<Fields::PinnedPlayer>(std::vector<int>{20, 21, 99});
    Build({Record(5, "r-old", 0, 100), Record(6, "r-new", 0, 200)},
          {Record(10, "off", 0, 500), Record(11, "game", 2, 100), Record(12, "on-old", 1, 100), Record(13, "on-new", 1, 900),
           Record(14, "gone", 3, 50), Record(20, "pinA", 0, 800), Record(21, "pinB", 0, 700)},
          {Record(1, "me"), Record(10, "off"), Record(30, "mate")});
    EXPECT_EQ(Names(FriendTabItemType::requests), (std::vector<std::string>{"r-new", "r-old"}));
    // Pinned first in reverse of the sorted order, then online, in a match, offline; status 3 not shown.
    EXPECT_EQ(Names(FriendTabItemType::friend_), (std::vector<std::string>{"pinB", "pinA", "on-new", "on-old", "game", "off"}));
    // Of the three playmate records, 1 is the player himself and 10 is already a friend, which
    // leaves 30.
    EXPECT_EQ(Names(FriendTabItemType::playMate), std::vector<std::string>{"mate"});
    // Every friend is in the data field; the pin of a player who is no longer a friend is gone.
    EXPECT_EQ(data->GetFieldOfType<Fields::Friends>().value, (std::vector<int>{10, 11, 12, 13, 14, 20, 21}));
    EXPECT_EQ(Pins(), (std::vector<int>{20, 21}));
    EXPECT_TRUE(tab->Counter().ActiveSelf());
    // The counter shows the number of friend requests, here 5 and 6, not of friends or playmates.
    EXPECT_EQ(tab->CounterText().GetText(), "2");
    EXPECT_FALSE(tab->NoRequests().ActiveSelf());

    auto* online = tab->RowOf(13);
    ASSERT_NE(online, nullptr);
    // The state texts checked from here mean online, in a game and offline, for status 1, 2 and 0.
    EXPECT_EQ(online->StateText().GetText(), "آنلاین");
    EXPECT_EQ(tab->RowOf(11)->StateText().GetText(), "درحال بازی");
    EXPECT_EQ(tab->RowOf(10)->StateText().GetText(), "آفلاین");
    EXPECT_TRUE(tab->RowOf(20)->PinMark().ActiveSelf());
    // The section decides a row's buttons: a request can be accepted or ignored, a playmate can be
    // sent a friend request.
    EXPECT_TRUE(tab->RowsOf(FriendTabItemType::requests)[0]->AcceptIgnore().ActiveSelf());
    EXPECT_TRUE(tab->RowsOf(FriendTabItemType::playMate)[0]->FriendRequest().ActiveSelf());
}

// When the playmates arrive, this build's friends are still unknown. Filtering at that moment
// would let player 40 through, or would compare him with the friends of an earlier build, so the
// filter has to wait for the friends reply.
TEST_F(FriendsTab, PlaymatesAreFilteredAgainstThisBuildsFriendsWhateverTheReplyOrder) {
    tab->Execute();
    Answer(2, {Record(40, "new-friend"), Record(41, "stranger")});  // playmates before friends
    Answer(1, {Record(40, "new-friend")});
    Answer(0, {});
    EXPECT_EQ(Names(FriendTabItemType::playMate), std::vector<std::string>{"stranger"});
}

// Two builds are open at once. Rows may come from the newer one alone, yet the caller of the older
// one must still get his single answer, or he would wait for ever.
TEST_F(FriendsTab, AnOlderBuildsRepliesAreDroppedAndEachCallbackRunsOnce) {
    int first = 0, second = 0, ended = 0;
    // This shared list is told once for the two overlapping builds, while each Execute has a
    // callback of its own.
    tab->CreateFriendTabEnded.push_back([&](bool) { ++ended; });
    tab->Execute([&](bool ok) { first += ok ? 1 : 100; });
    tab->Execute([&](bool ok) { second += ok ? 1 : 100; });
    // Stops the test here if a build has sent fewer than three requests, since the indexes below
    // assume 0 to 2 for the first and 3 to 5 for the second.
    ASSERT_EQ(requests.size(), 6u);
    // The second build answers first, then the first build's late replies arrive.
    Answer(3, {});
    Answer(4, {Record(50, "second")});
    Answer(5, {});
    Answer(0, {});
    // Were this late reply used, the friend section would show "first" in place of "second".
    Answer(1, {Record(60, "first")});
    Answer(2, {});
    EXPECT_EQ(Names(FriendTabItemType::friend_), std::vector<std::string>{"second"});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(FriendsTab, AFailedRequestShowsTheErrorObjectBeforeTheFirstSuccessAndOneToastAfterIt) {
    int failures = 0;
    tab->Execute([&](bool ok) { failures += ok ? 0 : 1; });
    // Two of the three requests fail, but the caller may hear of one failure: the second refusal
    // and the later good reply must not report again.
    Refuse(0);
    Refuse(1);
    Answer(2, {});
    EXPECT_TRUE(tab->ErrorObject().ActiveSelf());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(toasts->QueuedCount(TriggerPlace::Default), 0u);

    // This build takes requests 3 to 5, so the ones refused further down are 6 to 8. Its success
    // also hides the error object and changes how later failures are shown.
    Build({}, {Record(70, "kept")}, {});
    EXPECT_FALSE(tab->ErrorObject().ActiveSelf());
    tab->Execute([&](bool ok) { failures += ok ? 0 : 1; });
    Refuse(6);
    Refuse(7);
    Refuse(8);
    EXPECT_EQ(failures, 2);
    // The toast may stand in either place, so both texts are joined. Equality also rules out a
    // second copy, which would double the text.
    EXPECT_EQ(toasts->TopToast().GetText() + toasts->BottomToast().GetText(), CreateFriendsTab::ConnectionErrorToast);
    EXPECT_EQ(toasts->QueuedCount(TriggerPlace::Default), 0u);  // shown, none waiting behind it
    // The last good rows stay.
    EXPECT_EQ(Names(FriendTabItemType::friend_), std::vector<std::string>{"kept"});
}

TEST_F(FriendsTab, PinsFollowThePlayerAndKeepTheirLimit) {
    Records friends;
    // Creation times fall from 1000 to 994, so the sorted order is f0 to f6 before any pin.
    for (int i = 0; i < 7; ++i) friends.push_back(Record(100 + i, "f" + std::to_string(i), 0, 1000 - i));
    Build({}, friends, {});
    for (int i = 0; i < 5; ++i) tab->PinUnpin(100 + i);
    EXPECT_EQ(Pins(), (std::vector<int>{100, 101, 102, 103, 104}));
    tab->PinUnpin(105);  // a sixth
    EXPECT_EQ(Pins().size(), 5u);
    // The refused pin must leave the row unmarked as well as the stored list unchanged; the player
    // learns the reason from a toast.
    EXPECT_FALSE(tab->RowOf(105)->Pinned());
    EXPECT_NE(toasts->TopToast().GetText() + toasts->BottomToast().GetText(), "");

    // Unpinning moves the row to the end of the section, not back to its sorted place.
    tab->PinUnpin(102);
    // By its creation time f2 would stand before f5 and f6, so the last place shows that the
    // section was not sorted again.
    EXPECT_EQ(Names(FriendTabItemType::friend_).back(), "f2");
    // Unpinning 102 left four pins, so 105, refused before, now fits and his row goes to the
    // front.
    tab->PinUnpin(105);
    EXPECT_EQ(Names(FriendTabItemType::friend_).front(), "f5");

    // A rebuild between press and pin: the pressed player is still the one pinned.
    Build({}, friends, {});
    // The pins before this call are 100, 101, 103, 104 and 105. Removing 105 leaves the four
    // counted below.
    tab->PinUnpin(105);  // now unpins him, wherever his row stands
    EXPECT_FALSE(SocialData::Holds(Pins(), 105));
    tab->PinUnpin(999);  // a row gone since the press: nothing
    EXPECT_EQ(Pins().size(), 4u);

    // A pinned friend who is no longer a friend frees his place at the next build.
    Records fewer(friends.begin() + 1, friends.end());
    // Player 100 is missing from this friends reply, so his pin goes and 101, 103 and 104 remain.
    Build({}, fewer, {});
    EXPECT_FALSE(SocialData::Holds(Pins(), 100));
    EXPECT_EQ(Pins().size(), 3u);
}

TEST_F(FriendsTab, TheFilterKeepsMatchingRowsOfEverySectionInAnyCase) {
    Build({Record(5, "Alireza")}, {Record(10, "ALI"), Record(11, "Sara")}, {Record(30, "mali")});
    // "Li" must be found inside "Alireza", "ALI" and "mali", so the comparison ignores case and
    // accepts a match anywhere in the name. "Sara" has none.
    tab->Search().SetText("Li");
    auto shown = [&](FriendTabItemType t) {
        int n = 0;
        // The filter hides rows and leaves them in their section, so the visible ones are counted,
        // with true adding 1.
        for (auto* row : tab->RowsOf(t)) n += row->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shown(FriendTabItemType::requests), 1);
    EXPECT_EQ(shown(FriendTabItemType::friend_), 1);
    EXPECT_EQ(shown(FriendTabItemType::playMate), 1);
    // Reapplied to the rows of the next build.
    Build({}, {Record(10, "ALI"), Record(11, "Sara")}, {});
    // The search text was not entered again: it is still "Li" after the rebuild and hides Sara
    // once more.
    EXPECT_EQ(shown(FriendTabItemType::friend_), 1);
    tab->Search().SetText("");
    EXPECT_EQ(shown(FriendTabItemType::friend_), 2);
}

TEST_F(FriendsTab, TwoTapsWithinThreeSecondsOpenTheProfileOnceAndTheOwnRowOpensTheOwnProfile) {
    // Player 1 gets no row as a playmate, which is why the end of this test calls OpenProfile
    // directly for him.
    Build({}, {Record(10, "f")}, {Record(1, "me-as-request")});
    auto* row = tab->RowOf(10);
    row->RowButton().Click();
    Advance(1);
    row->RowButton().Click();
    EXPECT_EQ(opened, std::vector<int64_t>{10});
    // The third tap comes 3.5 seconds after the one that opened the profile but 2.5 after the
    // ignored one. It opens, so an ignored tap does not start the wait again.
    Advance(2.5);
    row->RowButton().Click();
    EXPECT_EQ(opened, (std::vector<int64_t>{10, 10}));
    tab->OpenProfile(1, FriendTabItemType::friend_);
    EXPECT_EQ(opened.back(), -100);
}

TEST_F(FriendsTab, EditModeShowsCancelButtonsOfFriendRowsAndEndsWithEveryBuild) {
    Build({Record(5, "r")}, {Record(10, "f")}, {});
    tab->EnableEditingFriendMode();
    EXPECT_TRUE(tab->RowOf(10)->CancelFriendship().ActiveSelf());
    EXPECT_FALSE(tab->RowsOf(FriendTabItemType::requests)[0]->CancelFriendship().ActiveSelf());
    // The same players come back, so a missing cancel button can be due to nothing but the end of
    // edit mode.
    Build({Record(5, "r")}, {Record(10, "f")}, {});
    EXPECT_FALSE(tab->EditMode());
    EXPECT_FALSE(tab->RowOf(10)->CancelFriendship().ActiveSelf());
}

TEST_F(FriendsTab, ALongPressOpensTheMenuWithinItsBoundsAndItsPinActsOnThePressedFriend) {
    ActiveDeactiveMenu menu("Menu", {10, 20, 0});
    menu.holdTime = 0.5;
    int shortPresses = 0;
    struct Case {
        float x;
        float shownX;
    };
    // The horizontal position is kept between -1200 and -771: -1500 becomes -1200, -500 becomes
    // -771, and -900 lies inside and stays.
    for (const Case& c : std::vector<Case>{{-1500, -1200}, {-500, -771}, {-900, -900}}) {
        menu.OnPointerDown({c.x, 5, 0});
        // Longer than the hold time of 0.5, so the press counts as long and opens the menu. The
        // callback passed with it must not run, as the total of 1 further down proves.
        Advance(0.6);
        menu.Execute({true, [&] { ++shortPresses; }});
        EXPECT_TRUE(menu.MenuContent().ActiveSelf());
        EXPECT_EQ(menu.MenuPosition(), (Platform::Ui::Vector3{c.shownX, 5, 2}));
        menu.Execute({false, nullptr});
        EXPECT_FALSE(menu.MenuContent().ActiveSelf());
    }
    menu.OnPointerDown({-900, 5, 0});
    // Shorter than the hold time: the press runs its callback and the menu stays shut.
    Advance(0.1);
    menu.Execute({true, [&] { ++shortPresses; }});
    EXPECT_EQ(shortPresses, 1);
    EXPECT_FALSE(menu.MenuContent().ActiveSelf());

    Build({}, {Record(10, "a", 0, 3), Record(11, "b", 0, 2), Record(12, "c", 0, 1)}, {});
    auto& rowMenu = Platform::Ui::UiRoot::Create<SetupMenu>("FriendMenu", Identifier_Menu::Friend);
    // The menu hands over a player id, not a row position, so it stays correct when rows move
    // while the menu is open.
    rowMenu.pin = [this](int64_t id) { tab->PinUnpin(id); };
    rowMenu.ShowForFriend(12);  // pressed on c
    EXPECT_EQ(rowMenu.LastSetupData()[0].Name, SetupMenu::Pin);
    // A rebuild in between moves the rows; the pin still goes to c.
    Build({}, {Record(12, "c", 1, 1), Record(10, "a", 0, 3), Record(11, "b", 0, 2)}, {});
    // By now c is online and stands first instead of last. A remembered row position would have
    // pinned another player.
    rowMenu.OnItemClick(0);
    EXPECT_EQ(Pins(), std::vector<int>{12});
    rowMenu.ShowForFriend(12);
    EXPECT_EQ(rowMenu.LastSetupData()[0].Name, SetupMenu::Unpin);
    // TearDown removes the tab alone, and this menu's callback holds a pointer to the fixture, so
    // the test removes the menu itself.
    Platform::Ui::UiRoot::Destroy("FriendMenu");
}

TEST(FriendRequestInput, OnlyAnIdentifierThatPassedItsCheckIsSent) {
    using O = FriendRequestTarget::Outcome;
    struct Case {
        const char* name;
        std::string number, id;
        O outcome;
        std::string sentNumber, sentId;
    };
    const std::string mine = "09121234567", myId = "TRV-MINE01";
    // Numbers are compared and sent in one form: spaces go, Persian digits become Latin and +98
    // becomes 0, so "+98 912 123 4567" is recognised as the own number. A number that fails does
    // not block a good id. An id of ten characters passes in mixed case, one of seven does not.
    const std::vector<Case> cases = {
        {"Persian digits with a leading zero", "۰۹۱۲۷۶۵۴۳۲۱", "", O::ByPhoneNumber, "09127654321", ""},
        {"a space between the digits", "0912 7654321", "", O::ByPhoneNumber, "09127654321", ""},
        {"+98", "+989127654321", "", O::ByPhoneNumber, "09127654321", ""},
        {"a number that fails, with a good id", "0912", "TRV-AB12CD", O::ByTarveskID, "", "TRV-AB12CD"},
        {"an id of ten", "", "TRV-a1B2c3", O::ByTarveskID, "", "TRV-a1B2c3"},
        {"an id of seven", "", "TRV-ABC", O::Invalid, "", ""},
        {"the own number", "09121234567", "", O::Oneself, "", ""},
        {"the own number in another form", "+98 912 123 4567", "", O::Oneself, "", ""},
        {"the own id", "", "TRV-MINE01", O::Oneself, "", ""},
        {"nothing", "", "", O::NothingEntered, "", ""},
    };
    for (const auto& c : cases) {
        const auto t = ChooseFriendRequestTarget(c.number, c.id, mine, myId);
        EXPECT_EQ(t.outcome, c.outcome) << c.name;
        // Both fields are compared for each case, so an outcome that refuses the input must also
        // leave them empty.
        EXPECT_EQ(t.mobileNumber, c.sentNumber) << c.name;
        EXPECT_EQ(t.tarveskId, c.sentId) << c.name;
    }
    EXPECT_EQ(PersianToEnglish("۰۱۲۳۴۵۶۷۸۹"), "0123456789");
    // A mix of Latin and Persian digits gives no value, not a partly converted number.
    EXPECT_EQ(PersianToEnglish("09۱"), std::nullopt);
}

TEST(FriendButtons, TheRuleForAnotherPlayersProfile) {
    struct Case {
        const char* name;
        bool isFriend, notFromChat;
        // Empty when the profile was not opened from a row of the tab. The searchable flag below
        // is optional too, and a missing one counts as searchable.
        std::optional<FriendTabItemType> row;
        bool itsMe;
        std::optional<bool> searchable;
        bool unfriend, chat, add;
    };
    // A friend gets unfriend and chat unless the profile was opened from his chat. Adding is
    // offered to a searchable stranger, but not on a request or playmate row, and oneself gets no
    // button.
    const std::vector<Case> cases = {
        {"friend", true, true, std::nullopt, false, true, true, true, false},
        {"friend from his chat", true, false, std::nullopt, false, true, false, false, false},
        {"not searchable", false, true, std::nullopt, false, false, false, false, false},
        {"searchable absent", false, true, std::nullopt, false, std::nullopt, false, false, true},
        {"request row", false, true, FriendTabItemType::requests, false, true, false, false, false},
        {"playmate row", false, true, FriendTabItemType::playMate, false, true, false, false, false},
        {"oneself", false, true, std::nullopt, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        const auto b = FriendButtonRule(c.isFriend, c.notFromChat, c.row, c.itsMe, c.searchable);
        EXPECT_EQ(b.unfriend, c.unfriend) << c.name;
        EXPECT_EQ(b.privateChat, c.chat) << c.name;
        EXPECT_EQ(b.addFriend, c.add) << c.name;
    }
    EXPECT_EQ(ProfileCount("12"), 12);
    // The number is beyond the range of a 32-bit int and gives 0, the same as text that is no
    // number.
    EXPECT_EQ(ProfileCount("99999999999"), 0);
    EXPECT_EQ(ProfileCount("x"), 0);
    // The whole string is turned round, digits included. A space or Persian letters leave it as it
    // is.
    EXPECT_EQ(ReveseIfEnglish("Ali22"), "22ilA");
    EXPECT_EQ(ReveseIfEnglish("Ali Reza"), "Ali Reza");
    EXPECT_EQ(ReveseIfEnglish("علی"), "علی");
}

TEST_F(FriendsTab, TheOwnProfileSumsItsCountsAndTheCopyButtonCopiesTheIdOnly) {
    data->SetValueForFieldOfType<Fields::TarveskID>(std::string("TRV-ABCDEF"));
    auto* popup = popups->OpenPopup<Popup_Profile>();
    ASSERT_NE(popup, nullptr);
    // The counts arrive as text and are added as numbers: 3 + 4 wins make 7, 1 + 2 losses make 3,
    // and the matches played are 7 + 3 = 10.
    popup->Setup(ProfileDataStructure{"Me", "3", "7", "40", "3", "4", "1", "2", {"Me", "5", "1", "1"}});
    EXPECT_EQ(popup->Stat("PlayerWins").GetText(), "7");
    EXPECT_EQ(popup->Stat("PlayerLose").GetText(), "3");
    EXPECT_EQ(popup->Stat("MatchPlayed").GetText(), "10");
    EXPECT_TRUE(popup->MyPlayerSection().ActiveSelf());
    popup->OnCopyIdClick();
    // The label shows "ID : " before the identifier, and the copy must leave that prefix out.
    EXPECT_EQ(Platform::Vendor::AndroidBridge::Shared().ClipboardText(), "TRV-ABCDEF");
    // Nothing after the prefix: nothing copied.
    Platform::Vendor::AndroidBridge::Shared().CopyToClipboard("kept");
    popup->IdText().SetText("ID : ");
    popup->OnCopyIdClick();
    EXPECT_EQ(Platform::Vendor::AndroidBridge::Shared().ClipboardText(), "kept");
}

TEST_F(FriendsTab, AnotherPlayersProfileOffersTheFriendActionsOfTheRule) {
    // Friendship is looked up in this field, which a build of the tab fills; the profile itself
    // does not carry it.
    data->SetValueForFieldOfType<Fields::Friends>(std::vector<int>{7});
    OtherUserProfileDataStructure friendProfile;
    friendProfile.ID = 7;
    friendProfile.TarveskID = "TRV-FRIEND";
    friendProfile.FascisWins = 2, friendProfile.LiberalWins = 3, friendProfile.FascismLoses = 1, friendProfile.LiberalLoses = 4;
    auto* fromChat = popups->OpenPopup<Popup_Profile>();
    // False means the profile was opened from the private chat, so even a friend gets no unfriend
    // button.
    fromChat->Setup(friendProfile, false);
    EXPECT_FALSE(fromChat->UnfriendButton().ActiveSelf());
    EXPECT_EQ(fromChat->Stat("MatchPlayed").GetText(), "10");
    EXPECT_EQ(fromChat->IdText().GetText(), "ID : TRV-FRIEND");
    fromChat->Close();

    OtherUserProfileDataStructure hidden;
    hidden.ID = 8;
    hidden.IsSearchable = false;
    auto* other = popups->OpenPopup<Popup_Profile>();
    other->Setup(hidden, true);
    EXPECT_FALSE(other->FriendStatus().ActiveSelf());
    other->Close();
    // An absent flag differs from false: the same stranger can now be sent a friend request.
    hidden.IsSearchable.reset();
    auto* open = popups->OpenPopup<Popup_Profile>();
    open->Setup(hidden, true);
    EXPECT_TRUE(open->FriendStatus().ActiveSelf());
    open->Close();
    // A row kind the popup does not know: another player's profile without friend actions.
    auto* odd = popups->OpenPopup<Popup_Profile>();
    // Player 7 is a friend, so the missing buttons come from the row kind and not from the
    // friendship.
    odd->Setup(friendProfile, FriendTabItemType::friendEmpty);
    EXPECT_FALSE(odd->UnfriendButton().ActiveSelf());
    EXPECT_FALSE(odd->PrivateChatButton().ActiveSelf());
    EXPECT_FALSE(odd->FriendStatus().ActiveSelf());
    EXPECT_TRUE(Logged("This friendTabItemType not handled"));
}

TEST(ProfileName, TheLocalChecksAndTheFailureTexts) {
    struct Case {
        std::string name, message;
    };
    // An empty message means the name passes. Length is 2 to 12 counted in letters, not bytes:
    // twelve Persian letters take 24 bytes in UTF-8 and still pass, while thirteen Latin ones
    // fail. Underscore, space and Latin digits are allowed, a hyphen is not.
    const std::vector<Case> cases = {
        {"ab", ""},
        {"دددددددددددد", ""},  // twelve Persian letters
        {"a", ProfileStaticTexts::Length},
        {"abcdefghijklm", ProfileStaticTexts::Length},
        {"ab-cd", ProfileStaticTexts::Characters},
        {"علی_1 رضا", ""},
        {"علی۱", ProfileStaticTexts::Characters},  // Persian digits
        {"علی١", ""},                             // Arabic-Indic digits lie in the letter range
    };
    for (const auto& c : cases) EXPECT_EQ(CheckProfileName(c.name), c.message) << c.name;
    EXPECT_EQ(NameChangeFailureText(R"({"code":"not_enough_credits","detail":"Not enough credits."})"), Popup_EditProfileName::NotEnoughCoins);
    // A code without a text of its own shows the server's detail. A reply that is not JSON, as in
    // the next check, is treated as a connection error.
    EXPECT_EQ(NameChangeFailureText(R"({"code":"invalid","detail":"profile_name: 2 to 12"})"), "profile_name: 2 to 12");
    EXPECT_EQ(NameChangeFailureText("<html>"), Popup_EditProfileName::ConnectionError);
}

TEST(MatchHistoryReader, ReadsCupsAndCoinsAndSkipsABadElement) {
    using Foundation::Json;
    auto match = [](bool won, Json items, int64_t end) {
        Json type = {{"win_cup", 12}, {"lose_cup", 1}, {"entry_cost", {{"amount", 20}}},
                     {"winner_package", {{"items", items}}}, {"loser_package", {{"items", {{"amount", 5}}}}}};
        Json own = {{"uuid", "me"}, {"won", won}, {"role", 4}, {"profile_name", "Me"}, {"avatar", {{"current", 9}}}, {"frame", 2}, {"nameplate", "3"}};
        Json result = Json::object();
        // The own entry stands second, so the reader has to find it by uuid instead of taking the
        // first player.
        result["players"] = Json::array({Json{{"uuid", "other"}}, own});
        // The start is ISO text and the end a number of Unix seconds, so one element covers both
        // date forms.
        result["match"] = Json{{"start_time", "2027-01-01T10:00:00+00:00"}, {"end_time", end}, {"match_type", type}};
        Json element = Json::object();
        element["result"] = result;
        return element;
    };
    Json reply = Json::array();
    reply.push_back(match(true, {{"amount", 50}}, 0));
    reply.push_back(Json{{"result", {{"players", Json::array()}}}});  // no own entry
    reply.push_back(match(true, Json::array({Json{{"name", "coin"}, {"amount", 30}}, Json{{"name", "cup"}, {"amount", 9}}}), 60));
    reply.push_back(match(false, {{"amount", 50}}, 0));
    const auto data = ReadMatchHistory(reply, "me");
    ASSERT_EQ(data.matchHistories.size(), 3u);
    EXPECT_EQ(data.matchHistories[0].cup, 12);
    // A win pays the package and returns the entry cost: 50 + 20 = 70. The next match has 30 coins
    // in a list, where the amount of the "cup" item is not counted.
    EXPECT_EQ(data.matchHistories[0].coin, 70);
    EXPECT_EQ(data.matchHistories[0].CosmeticProfileDataModel.avatarId, "9");
    EXPECT_EQ(data.matchHistories[0].role, 4);
    EXPECT_EQ(data.matchHistories[1].coin, 50);  // items as a list: its coins, plus the entry cost
    EXPECT_EQ(data.matchHistories[2].cup, 1);
    // A loss gives the loser package alone, without the entry cost, and the cup value comes from
    // lose_cup.
    EXPECT_EQ(data.matchHistories[2].coin, 5);
    EXPECT_TRUE(ReadMatchHistory(Json::array(), "me").matchHistories.empty());
    // A bad element is skipped, but a reply that is not a list at all throws.
    EXPECT_THROW(ReadMatchHistory(Json::object(), "me"), std::runtime_error);

    // The row texts use local time, so the zone is fixed to keep them independent of the machine,
    // and released again at the end.
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Utc());
    const auto texts = FormatMatchHistoryRow(data.matchHistories[0]);
    EXPECT_EQ(texts.cup, "+ 12");
    EXPECT_EQ(texts.coin, "+ 70");
    EXPECT_EQ(texts.endTime, "پایان:  0 : 0");  // 1970-01-01 00:00 UTC
    // The start is 10:00 UTC and the text puts the minute before the hour, without padding zeros.
    EXPECT_EQ(texts.startTime, "شروع:  0 : 10");
    // The date is that of the start, 1 January 2027, in the Persian calendar; the end of this
    // match lies in 1970.
    EXPECT_EQ(texts.date, "1405/10/11");
    Platform::LocalTimeZone::UseSystem();
}

}  // namespace
}  // namespace SocialTabTest
