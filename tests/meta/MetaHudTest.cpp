// The main menu's HUD, the hamburger menu and the reward result popup's fly-in.
#include <gtest/gtest.h>

#include "foundation/FlagsHolder.h"
#include "foundation/GameEvents.h"
#include "meta/economy/WalletServices.h"
#include "meta/engagement/giftcode/Popup_GiftCode.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/social/Popup_Profile.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Random.h"
#include "tests/meta/DailyRewardFixture.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Feedback.h"
#include "ui/Popup_Message.h"
#include "ui/Popup_Tutorial.h"
#include "ui/Popup_UserCostumeSettings_Settings.h"

namespace DailyRewardTest {
namespace {

using Engagement::HamburgerMenu;
using Engagement::MetaHUDController;
using Engagement::Popup_RewardResult;

// Records every event by its name, and the HUD coin counter's value at each wallet event.
class Recorder : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override { names.push_back(std::string(e.TypeName())); }
    // Matches by the end of the name, so a test can write "GoToShopEvent" without its namespaces.
    // The size is compared first because the unsigned subtraction would wrap for a shorter name. A
    // longer type name with the same ending would be counted too.
    int Count(const std::string& suffix) const {
        int n = 0;
        for (const auto& s : names)
            if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) ++n;
        return n;
    }
    std::vector<std::string> names;
};

class Hud : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A process-wide flag without which the HUD ignores the refresh events. TearDown clears it
        // so that it does not leak into other suites.
        Foundation::FlagsHolder::IsGameSetupAndReady = true;
        wallet = std::make_shared<Features::Economy::WalletInitializerService>();
        wallet->InitializeCurrencies({{1, "coin", 120}, {2, "Gem", 7}});
        Foundation::ServiceLocator::Register(wallet);
        screens = std::make_shared<Engagement::RecordingHamburgerMenuScreens>();
        Foundation::ServiceLocator::Register(screens);
        events->Register(&recorder);
        // The HUD is created and destroyed by name through UiRoot; `hud` is a plain pointer that
        // is no longer valid after Destroy("MetaHUD").
        hud = &Platform::Ui::UiRoot::Create<MetaHUDController>("MetaHUD");
        // Start does not fill the counters from the wallet: the first test still reads "0" before
        // any refresh event is accepted.
        hud->Start();
    }
    // The recorder goes first, so that it hears nothing while the HUD is destroyed. Some tests
    // have destroyed the HUD by then, so Destroy also runs for a name that is already gone.
    void TearDown() override {
        events->UnRegister(&recorder);
        Platform::Ui::UiRoot::Destroy("MetaHUD");
        Foundation::FlagsHolder::IsGameSetupAndReady = false;
        UiTest::TearDown();
    }
    // Every counter change the fly-in makes, in order, on fine steps of the clock (the icons'
    // random times come from the seeded generator, so the order is the same each run).
    std::vector<int> CoinSteps(Popup_RewardResult& popup, const std::string& item = "coin") {
        Platform::Random::Shared().Seed(7);
        hud->UpdateHUDData();  // the counters show the wallet, as after the popup's refresh
        // Any item other than "coin" selects the gem counter.
        auto value = [&] { return item == "coin" ? hud->UpdatedCoinCount() : hud->UpdatedGemCount(); };
        std::vector<int> steps;
        int last = value();
        popup.OnClose();
        // Compared before the first tick, so a drop made inside OnClose is recorded as its own
        // step and not merged with an arrival. The comma keeps both the push and the update of
        // `last` under the if.
        if (value() != last) steps.push_back(value() - last), last = value();
        // 2000 ticks of 1 ms cover two simulated seconds. Two icons landing within the same tick
        // would show up as one larger step, which is why the ticks are so short.
        for (int i = 0; i < 2000; ++i) {
            Platform::Loop::Main().Tick(0.001);
            if (value() != last) steps.push_back(value() - last), last = value();
        }
        return steps;
    }

    std::shared_ptr<Features::Economy::WalletInitializerService> wallet;
    std::shared_ptr<Engagement::RecordingHamburgerMenuScreens> screens;
    Recorder recorder;
    MetaHUDController* hud = nullptr;
};

TEST_F(Hud, RefreshFollowsEventsOnlyOnceTheGameIsReady) {
    Foundation::FlagsHolder::IsGameSetupAndReady = false;
    events->Propagate(Manager::Events::WalletDataWasUpdated());
    // The wallet already holds 120 coins, so the "0" shows that the event was ignored and not that
    // there was nothing to display.
    EXPECT_EQ(hud->CoinCountText().GetText(), "0");
    Foundation::FlagsHolder::IsGameSetupAndReady = true;
    data->SetValueForFieldOfType<Fields::CupCount>(33);
    data->SetValueForFieldOfType<Fields::ProfileName>(std::string("علی"));
    // One accepted event refreshes all the counters and the profile name together, not just the
    // part the event is named after.
    events->Propagate(Manager::Events::MetaSceneWasLoaded());
    EXPECT_EQ(hud->CoinCountText().GetText(), "120");
    EXPECT_EQ(hud->GemCountText().GetText(), "7");
    EXPECT_EQ(hud->WinCountText().GetText(), "33");
    EXPECT_EQ(hud->Profile().NameText().GetText(), "علی");
    // Replaces the whole wallet, so the gem entry is gone afterwards and the next refresh finds
    // coins alone.
    wallet->InitializeCurrencies({{1, "coin", 5}});
    events->Propagate(Manager::Events::UserProfileWasUpdated());
    EXPECT_EQ(hud->CoinCountText().GetText(), "5");
    EXPECT_EQ(hud->GemCountText().GetText(), "7");  // no gem read access: the shown value stays

    // Works on the number shown, not on the wallet: 5 - 3 = 2, while the wallet still holds 5.
    hud->IncreseCoinOrGemCount(-3, "coin", false);
    EXPECT_EQ(hud->CoinCountText().GetText(), "2");
    hud->IncreseCoinOrGemCount(4, "Coin", true);  // only the exact names count
    EXPECT_EQ(hud->UpdatedCoinCount(), 2);
    // The lower-case "gem" is accepted here although the wallet's currency is called "Gem". The
    // shown 7 becomes 11, and passing true also makes the icon pop.
    hud->IncreseCoinOrGemCount(4, "gem", true);
    EXPECT_EQ(hud->GemCountText().GetText(), "11");
    // Two frames are enough for the scale to rise above 1; half a second later it must be back at
    // exactly 1.
    Frames(2);
    EXPECT_GT(hud->GemImage()->Rect().localScale.x, 1.0f);  // the pop
    Advance(0.5);
    EXPECT_FLOAT_EQ(hud->GemImage()->Rect().localScale.x, 1.0f);
}

TEST_F(Hud, PageChangesScaleTheButtonsForPagesZeroToFour) {
    struct Case {
        int page;
        float scale;
    };
    // The cases share one HUD, so their order matters. Pages 5, 9 and -1 are ignored and keep the
    // scale left by the page before: 5 follows 4 and stays at 0, while 9 and -1 follow 2 and stay
    // at 1.
    for (Case c : {Case{0, 0}, Case{2, 1}, Case{4, 0}, Case{5, 0}, Case{2, 1}, Case{9, 1}, Case{-1, 1}, Case{3, 0}}) {
        events->Propagate(PageWasChangedEvent(c.page));
        Advance(0.3);
        EXPECT_FLOAT_EQ(hud->HamburgerMenuButton().Rect().localScale.x, c.scale) << c.page;
        EXPECT_FLOAT_EQ(hud->SideIcons().Rect().localScale.x, c.scale) << c.page;
        EXPECT_FLOAT_EQ(hud->InboxButton().Rect().localScale.x, c.scale) << c.page;
    }
}

TEST_F(Hud, ButtonsAvatarDebounceAndTheLocatorEntry) {
    hud->Find<Platform::Ui::Button>("CoinButton")->Click();
    hud->Find<Platform::Ui::Button>("GemButton")->Click();
    hud->Find<Platform::Ui::Button>("TrophyButton")->Click();
    hud->InboxButton().Click();
    // The coin and the gem button both lead to the shop, hence two events.
    EXPECT_EQ(recorder.Count("GoToShopEvent"), 2);
    EXPECT_EQ(recorder.Count("GoToLeaderboardEvent"), 1);
    EXPECT_EQ(screens->calls, std::vector<std::string>{"inbox"});

    auto* avatar = hud->Find<Platform::Ui::Button>("ProfileButton");
    avatar->Click();
    // The second click falls inside the half-second lock and must not open a second profile.
    avatar->Click();
    EXPECT_EQ(OpenCount<Features::Social::Popup_Profile>(), 1);
    // Closing the popup does not lift the lock. With nothing open any more, the refused click that
    // follows can only be due to the time.
    popups->CloseAllPopups(0);
    Frames(2);
    avatar->Click();
    EXPECT_EQ(OpenCount<Features::Social::Popup_Profile>(), 0);  // still within 0.5 s
    Advance(0.6);
    int opened = 0;
    // Replaces the action that opens the player's own profile, so the click can be counted and its
    // data checked without a real popup.
    hud->openOwnProfile = [&](const Engagement::OwnProfileData& d) {
        ++opened;
        EXPECT_EQ(d.rank, "-");
    };
    avatar->Click();
    EXPECT_EQ(opened, 1);

    EXPECT_EQ(Foundation::ServiceLocator::TryFind<MetaHUDController>().get(), hud);
    Platform::Ui::UiRoot::Destroy("MetaHUD");
    // Destroying the HUD must also take it out of the locator, or a later lookup would find a dead
    // object.
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<MetaHUDController>(), nullptr);
}

TEST_F(Hud, CounterPositionsAndTheirLogLines) {
    EXPECT_NE(hud->GetCoinOrGemPosition("coin").x, 0);
    EXPECT_TRUE(capture->Contains("GetCoinOrGemPosition => coin"));
    EXPECT_TRUE(capture->Contains("coin : MetaHUD/CoinButton/CoinImage _ gem : MetaHUD/GemButton/GemImage"));
    // An unknown item gives x = 0, the same answer as for a known item whose icon has been
    // dropped, so a caller can't tell the two apart.
    EXPECT_EQ(hud->GetCoinOrGemPosition("ticket").x, 0);
    hud->DropCounterIcons();
    EXPECT_EQ(hud->GetCoinOrGemPosition("coin").x, 0);
}

// ---- reward result popup ----

TEST_F(Hud, TwentyFiveCoinsFlyInTenIconsAndTheRemainderWithTheLast) {
    auto* popup = popups->OpenPopup<Popup_RewardResult>();
    // Ten icons share the 25 coins by whole division: 25 / 10 = 2 each, which leaves 25 - 20 = 5
    // for the last one.
    popup->Setup("coin", 25, "");
    EXPECT_EQ(popup->Rows().at(0)->coinAmount->GetText(), "25");
    // Down by 25 at once, nine arrivals of 2, the tenth 2 and the remainder 5.
    EXPECT_EQ(CoinSteps(*popup), (std::vector<int>{-25, 2, 2, 2, 2, 2, 2, 2, 2, 2, 7}));
    // The steps cancel out, -25 + 9 * 2 + 7 = 0, so the counter ends where it started. The fly-in
    // replays coins the wallet already holds and adds none.
    EXPECT_EQ(hud->UpdatedCoinCount(), 120);  // the wallet's
    EXPECT_EQ(recorder.Count("WalletDataWasUpdated"), 1);  // on closing, once
    EXPECT_EQ(OpenCount<Popup_RewardResult>(), 0);
}

TEST_F(Hud, SevenGemsOnlyTheLastArrivalCounts) {
    auto* popup = popups->OpenPopup<Popup_RewardResult>();
    popup->Setup("gem", 7, "");
    // 7 / 10 is 0 per icon, so the first nine arrivals change nothing and leave no step; the last
    // one brings the whole remainder of 7.
    EXPECT_EQ(CoinSteps(*popup, "gem"), (std::vector<int>{-7, 7}));
    EXPECT_EQ(hud->UpdatedGemCount(), 7);
    EXPECT_EQ(OpenCount<Popup_RewardResult>(), 0);
}

TEST_F(Hud, ListFormRowsSumsAndWhenTheFlyInIsSkipped) {
    using namespace Features::DailyRewardFeature::Scripts::Entities::Runtime::Main;
    auto* popup = popups->OpenPopup<Popup_RewardResult>();
    // Equal currencies are summed into one row, 300 + 20 coins and 6 + 4 gems. Rows come out by
    // kind, not in list order: the avatar is given after the coupon but is shown before it.
    popup->Setup(RewardItems{Coin(300), Gem(6), Coin(20), Gem(4), Coupon(3),
                             std::make_shared<RewardAssetItemImplementation>(4, "avatar_4", 1, "4", RewardItemType::AvatarReward)});
    auto rows = popup->Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->coinAmount->GetText(), "320");
    EXPECT_EQ(rows[1]->gemAmount->GetText(), "10");
    EXPECT_TRUE(rows[2]->avatarImage->ActiveSelf());
    EXPECT_EQ(rows[3]->couponImage->spriteId, "coupon_2");  // id 3 is picture 2
    // The list form leaves the single amount at 0, since there is no one sum to fly in.
    EXPECT_EQ(popup->Amount(), 0);
    EXPECT_FALSE(popup->IsRewardsHaveCurrency());  // the coupon was added last
    // Brings the counter to the wallet's value first, so that a refresh on closing can't be
    // mistaken for a fly-in.
    hud->UpdateHUDData();
    const int coins = hud->UpdatedCoinCount();
    popup->OnClose();
    Frames(2);
    EXPECT_EQ(hud->UpdatedCoinCount(), coins);
    EXPECT_EQ(popup->ClosesStarted(), 1);

    // Coins then an avatar: the avatar is last, no fly-in; a coupon id out of range shows the first.
    auto* second = popups->OpenPopup<Popup_RewardResult>();
    second->Setup(RewardItems{Coin(5), Coupon(40)});
    // Picture numbers are one below the coupon ids, so id 40 would ask for picture 39. That is
    // past the end, and the row falls back to picture 0 with a warning.
    EXPECT_EQ(second->Rows().back()->couponImage->spriteId, "coupon_0");
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "out of range"));
}

TEST_F(Hud, WithoutAHudThePopupClosesWithoutAFlyIn) {
    Platform::Ui::UiRoot::Destroy("MetaHUD");
    hud = nullptr;
    auto* popup = popups->OpenPopup<Popup_RewardResult>();
    popup->Setup("coin", 25, "");
    popup->OnClose();
    // Closing twice must start a single close, as the count of 1 below shows.
    popup->OnClose();
    EXPECT_EQ(popup->ClosesStarted(), 1);
    // No icon was created, since there is no counter for it to fly to.
    EXPECT_EQ(popup->Find("Content/Parent")->ChildCount(), 0u);
    Advance(0.5);
    EXPECT_EQ(OpenCount<Popup_RewardResult>(), 0);
}

// ---- hamburger menu ----

TEST_F(Hud, MenuOpensAndClosesWithItsAnimationAndIgnoresBackMeanwhile) {
    hud->HamburgerMenuButton().Click();
    auto* menu = popups->GetPopup<HamburgerMenu>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsAnimation());
    // Pressed while the opening animation runs, so it must have no effect: the menu is still open
    // 0.2 s later, and fully open after 0.6 s in all.
    popups->HandleBackKey();
    Advance(0.2);
    EXPECT_EQ(OpenCount<HamburgerMenu>(), 1);
    Advance(0.4);
    EXPECT_FALSE(menu->IsAnimation());
    EXPECT_FLOAT_EQ(menu->ContentTransform().Rect().localScale.x, 1);
    popups->HandleBackKey();
    // Once the menu is at rest, the back key starts a closing animation. The menu still counts as
    // open after 0.3 s and is gone after 0.7 s.
    EXPECT_TRUE(menu->IsAnimation());
    Advance(0.3);
    EXPECT_EQ(OpenCount<HamburgerMenu>(), 1);
    Advance(0.4);
    EXPECT_EQ(OpenCount<HamburgerMenu>(), 0);

    // A page change closes it at once.
    hud->HamburgerMenuButton().Click();
    ASSERT_EQ(OpenCount<HamburgerMenu>(), 1);
    // No time passes between the click and this event, so the page change closes the menu even in
    // the middle of its opening animation.
    events->Propagate(PageWasChangedEvent(0));
    EXPECT_EQ(OpenCount<HamburgerMenu>(), 0);
}

TEST_F(Hud, EveryMenuRowOpensItsScreenAndSendsItsEvent) {
    // The accessor returns a reference to a shared setting. It is cleared at the end, because the
    // next test expects no link.
    HamburgerMenu::VideoTutorialUrl() = "https://video.example/tutorial";
    struct Case {
        std::string row;
        std::function<bool()> opened;
        std::string event;  // empty: none
    };
    // The returned check copies `c`, since it is called long after the parameter is gone. It looks
    // at the last call alone, because the list keeps growing over all the rows.
    auto call = [this](const std::string& c) {
        return [this, c] { return !screens->calls.empty() && screens->calls.back() == c; };
    };
    const std::vector<Case> cases = {
        {"MatchHistory", call("match_history_popup:[]"), "VisitMatchHistoryPage"},
        {"SocialMediaLinks", call("social_media_links"), ""},
        {"Setting", [this] { return OpenCount<Popup_UserCostumeSettings_Settings>() == 1; }, "VisitSettingPage"},
        {"GiftCode", [this] { return OpenCount<Engagement::GiftCode::Popup_GiftCode>() == 1; }, "VisitGiftCodePage"},
        {"VideoTutorial", call("link:https://video.example/tutorial"), "VisitVideoTutorialPage"},
        {"Feedback", [this] { return OpenCount<Popup_Feedback>() == 1; }, "VisitReportProblemPage"},
        {"Inbox", call("inbox"), "VisitInboxPage"},
        {"ReportReasons", call("report_reasons"), ""},
        {"TextTutorialWithKovra", [this] { return popups->GetPopup<Popup_Tutorial>() && popups->GetPopup<Popup_Tutorial>()->Type() == TextTutorialType::WithKovra; },
         "VisitTextTutorialPage"},
        {"TextTutorialWithoutKovra",
         [this] { return popups->GetPopup<Popup_Tutorial>() && popups->GetPopup<Popup_Tutorial>()->Type() == TextTutorialType::WithoutKovra; },
         "VisitTextTutorialPage"},
        {"Rules", call("rules"), "VisitRulesPage"},
    };
    for (const auto& c : cases) {
        // Clears the screen opened by the previous row, which could otherwise satisfy the next
        // check, such as that of the two tutorial rows sharing one popup type.
        popups->CloseAllPopups(0);
        Frames(2);
        hud->HamburgerMenuButton().Click();
        auto* menu = popups->GetPopup<HamburgerMenu>();
        ASSERT_TRUE(menu);
        Advance(0.6);
        // The recorder is not reset between rows, and both text tutorial rows send the same event,
        // so the test compares with the count before the click.
        const int events = c.event.empty() ? 0 : recorder.Count(c.event);
        ASSERT_TRUE(menu->Row(c.row)) << c.row;
        menu->Row(c.row)->Click();
        EXPECT_TRUE(c.opened()) << c.row;
        if (!c.event.empty()) {
            EXPECT_EQ(recorder.Count(c.event), events + 1) << c.row;
        }
        Advance(0.6);
        EXPECT_EQ(OpenCount<HamburgerMenu>(), 0) << c.row;
    }
    // The match history row makes two calls, first the request with its 10 and then the popup,
    // which is why its check above looks at the last call.
    EXPECT_EQ(screens->calls.at(0), "match_history_request:10");
    HamburgerMenu::VideoTutorialUrl().clear();
}

TEST_F(Hud, MatchHistoryFailureOffersARetryAndTheVideoRowWithoutALinkOpensNothing) {
    // The first request fails and the second succeeds, so one press followed by a retry goes
    // through both paths.
    screens->matchHistoryAnswers = {false, true};
    hud->HamburgerMenuButton().Click();
    auto* menu = popups->GetPopup<HamburgerMenu>();
    Advance(0.6);
    menu->OnMatchHistoryPressed();
    auto* message = popups->GetPopup<Popup_Message>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_DataError);
    EXPECT_EQ(message->ConfirmText().GetText(), MessagePopupTitleAndContentContainer::confirmButtonTitle_DataError);
    // The back key can't dismiss this message, which leaves the player the confirm button, the one
    // that sends the request again.
    EXPECT_FALSE(message->backButtonWorks);
    // The failed request must have released its hold on the overlay, or the message would stay
    // blocked behind it.
    EXPECT_FALSE(overlay->HolderCount());
    message->ConfirmButton().Click();
    EXPECT_EQ(screens->calls.back(), "match_history_popup:[]");

    const size_t calls = screens->calls.size();
    // Built directly and not through the popup manager; the handler needs no open menu to show
    // that a missing link is logged and nothing is opened.
    HamburgerMenu fresh;
    fresh.OnVideoTutorialPressed();
    EXPECT_EQ(screens->calls.size(), calls);
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "no video tutorial link"));
    // The second video row: hidden without a stored link.
    EXPECT_FALSE(fresh.Find("Content/Panel/VideoTutorialOption")->ActiveSelf());
    // A link made of blanks alone counts as missing, so a stored space or tab does not bring the
    // row up.
    EXPECT_TRUE(Engagement::VideoTutorialOption_HamburgerMenu::IsLinkInvalid(" \t"));
    EXPECT_FALSE(Engagement::VideoTutorialOption_HamburgerMenu::IsLinkInvalid("https://x"));
}

TEST_F(Hud, LogoutAsksFirstAndItsButtonsDoWhatTheirLabelsSay) {
    for (bool leave : {false, true}) {
        hud->HamburgerMenuButton().Click();
        Advance(0.6);
        popups->GetPopup<HamburgerMenu>()->Row("Logout")->Click();
        auto* message = popups->GetPopup<Popup_Message>();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_Logout);
        // The labels are swapped against the button names: the confirm button reads "cancel" and
        // the cancel button reads "exit". Leaving therefore goes through CancelButton, and
        // exchanging the handlers would log out a player who chose to stay.
        EXPECT_EQ(message->ConfirmText().GetText(), "انصراف");
        EXPECT_EQ(message->CancelText().GetText(), "خروج");
        const int logouts = recorder.Count("UserLogout");
        (leave ? message->CancelButton() : message->ConfirmButton()).Click();
        // Both answers close the menu at once, with no animation to wait for; the logout event is
        // what differs.
        EXPECT_EQ(OpenCount<HamburgerMenu>(), 0);
        EXPECT_EQ(recorder.Count("UserLogout"), logouts + (leave ? 1 : 0));
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

}  // namespace
}  // namespace DailyRewardTest
