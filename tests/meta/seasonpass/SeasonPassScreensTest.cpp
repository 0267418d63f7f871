// The season pass's screen pieces: season records across seasons, the replay plan, the scroll
// target, the countdown, the repositories, the chest, the counter, bars, tier items and the
// currency meta updater.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/Utility.h"
#include "match/screen/PresenterUtility.h"
#include "meta/seasonpass/SeasonPassScreens.h"
#include "meta/startup/GameStartupEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "ui/ToastController.h"

namespace SeasonPassTest {
namespace {

using namespace Features::SeasonPass;
namespace Fields = Foundation::DataFields;

// Each test gets an empty data folder, a reset main loop and fresh services, so season records
// stored by one test cannot reach another. Time passes on the loop only when a test calls Run,
// which lets animations and delays be checked without waiting for them.
class SeasonPassScreens : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // The process id and test name keep test processes that run side by side out of each
        // other's files. The folder is wiped before use because an interrupted run may have left
        // one with the same name.
        dir_ = std::filesystem::temp_directory_path() / ("pv-seasonpass-screens-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::SetDataFolder(dir_);
        Platform::ResetDefaultStores();
        // The locator is shared by the whole process, so services of an earlier test have to go
        // before this test registers its own.
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
    }
    void TearDown() override {
        Platform::Loop::Main().Reset();
        Foundation::ServiceLocator::Clear();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dir_);
    }
    // Advances the loop in steps of 0.05 s, so Run(1.0) is about 20 ticks. Since t is a sum of
    // rounded doubles, one extra tick can slip in; keep waits clear of the exact moment something
    // is due.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) Platform::Loop::Main().Tick(0.05);
    }
    std::filesystem::path dir_;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<Foundation::BasicEventManager> events;
};

TEST_F(SeasonPassScreens, IntroNoticeAndTutorialOncePerSeasonAcrossTwoSeasons) {
    const auto now = Foundation::Utility::GetDateTimeUtc();
    const DateTime first = now + std::chrono::hours(24 * 10), second = now + std::chrono::hours(24 * 40);
    // The first season: its reminder is still ahead.
    EXPECT_TRUE(SeasonPassSeasonRecord::BeginSeasonIfNew(first));
    EXPECT_FALSE(SeasonPassSeasonRecord::BeginSeasonIfNew(first));
    EXPECT_TRUE(SeasonPassSeasonRecord::TakeIntro());
    EXPECT_FALSE(SeasonPassSeasonRecord::TakeIntro());
    EXPECT_TRUE(SeasonPassSeasonRecord::TakeTutorial());
    EXPECT_FALSE(SeasonPassSeasonRecord::TakeTutorial());
    // The argument is the moment the notice falls due. Finish minus 72 hours is still seven days
    // ahead, so the call returns false, and the next call shows that this refusal did not use up
    // the season's single notice.
    EXPECT_FALSE(SeasonPassSeasonRecord::TakeEndNotice(first - std::chrono::hours(72)));  // not due: kept
    EXPECT_TRUE(SeasonPassSeasonRecord::TakeEndNotice(now - std::chrono::hours(1)));       // due now
    EXPECT_FALSE(SeasonPassSeasonRecord::TakeEndNotice(now - std::chrono::hours(1)));
    // Stored so that the season change has something to clear. Had 700 survived, the read with a
    // score of 40 further down would return 40, the lower of the two, and not 0.
    SeasonPassSeasonRecord::StoreLastSeenAmount(700);
    // The next season starts its own record: intro, tutorial and the last-seen amount again.
    EXPECT_TRUE(SeasonPassSeasonRecord::BeginSeasonIfNew(second));
    // The finish time, kept as Unix time in text, is what tells one season from the next; a
    // different finish time is what makes BeginSeasonIfNew return true.
    EXPECT_EQ(data->GetFieldOfType<Fields::LastSeasonPassFinishDateTime>().value,
              std::to_string(Foundation::Utility::ConvertTimeToUnixTime(second)));
    EXPECT_EQ(SeasonPassSeasonRecord::LastSeenAmount(40), 0);
    EXPECT_TRUE(SeasonPassSeasonRecord::TakeIntro());
    EXPECT_TRUE(SeasonPassSeasonRecord::TakeTutorial());
    EXPECT_TRUE(SeasonPassSeasonRecord::TakeEndNotice(now));
    // A score below the stored amount is the page's position.
    SeasonPassSeasonRecord::StoreLastSeenAmount(300);
    EXPECT_EQ(SeasonPassSeasonRecord::LastSeenAmount(120), 120);
    // The read is not free of side effects: asking with a score of 120 lowered the stored 300 to
    // 120, so a later score of 500 still starts from 120.
    EXPECT_EQ(SeasonPassSeasonRecord::LastSeenAmount(500), 120);
}

TEST_F(SeasonPassScreens, TheReplayPlan) {
    // A row holds its index, the score it starts at and the score that completes it. Row 0 spans
    // nothing, because its tier is complete from the start.
    const std::vector<ReplayRow> rows = {{0, 0, 0}, {1, 0, 100}, {2, 100, 200}, {3, 200, 300}};
    using K = BarStep::Kind;
    // Flattens the steps to plain tuples so that a whole plan can be compared at once, order
    // included.
    auto kinds = [](const ReplayPlan& p) {
        std::vector<std::tuple<int, int, int, int>> out;
        for (const auto& s : p.bar) out.emplace_back(int(s.kind), s.fill, s.max, s.label);
        return out;
    };
    using Steps = std::vector<std::tuple<int, int, int, int>>;
    // A gain across two tiers that ends on a threshold fills, pops and resets each time.
    auto crossing = PlanReplay(rows, 50, 200);
    // From 50 to 200: row 1 fills to 100/100 and pops with label 3, then row 2 fills to 200/200
    // and pops with label 4. Each pop is followed by a reset, so the next row starts from an empty
    // bar.
    EXPECT_EQ(kinds(crossing), (Steps{{K::Fill, 100, 100, 0}, {K::TierUp, 0, 0, 3}, {K::Reset, 0, 0, 0},
                                      {K::Fill, 200, 200, 0}, {K::TierUp, 0, 0, 4}, {K::Reset, 0, 0, 0}}));
    EXPECT_EQ(crossing.lastSeen, 200);
    EXPECT_EQ(crossing.fromStep, 1);
    // A score equal to a threshold belongs to the row that starts there: 200 completes row 2 and
    // is held by row 3.
    EXPECT_EQ(crossing.toStep, 3);
    // Inside a tier.
    EXPECT_EQ(kinds(PlanReplay(rows, 120, 150)), (Steps{{K::Fill, 50, 200, 0}}));
    // Beyond the last tier: cut there, the last row ends full without a tier-up.
    auto beyond = PlanReplay(rows, 250, 999);
    EXPECT_EQ(kinds(beyond), (Steps{{K::Fill, 300, 300, 0}}));
    // The remembered amount is cut along with the bar. That is why a replay from 300 to 400 below
    // is empty: its target is cut to 300 as well, which leaves no gain to show.
    EXPECT_EQ(beyond.lastSeen, 300);
    EXPECT_TRUE(PlanReplay(rows, 150, 150).bar.empty());
    EXPECT_TRUE(PlanReplay(rows, 300, 400).bar.empty());
    EXPECT_EQ(RowHolding(rows, 999), 3u);
}

TEST_F(SeasonPassScreens, ScrollTargetCountdownAndFlyingIcons) {
    ScrollGeometry g;
    g.contentHeight = 1000;
    g.viewportHeight = 400;
    g.pivotY = 1;
    g.currentY = 1;
    g.viewportCentreY = -200;
    g.rowCentreY = -500;
    // The content can scroll 1000 - 400 = 600. The row's centre lies 300 below the viewport's
    // centre, which is half of that range, so the position moves from 1 down to 0.5.
    EXPECT_FLOAT_EQ(ScrollTarget(g).second, 0.5f);
    g.rowCentreY = -5000;
    // The row is now 4800 away, eight times the scrollable range, so the result is clamped to the
    // bottom end, 0.
    EXPECT_FLOAT_EQ(ScrollTarget(g).second, 0.0f);
    g.currentX = 0.3f;
    EXPECT_FLOAT_EQ(ScrollTarget(g).first, 0.3f);  // no horizontal scroll
    // With content of 300 in a viewport of 400 there is no positive range to divide by, so the
    // current position has to come back as it is.
    g.contentHeight = 300;
    EXPECT_FLOAT_EQ(ScrollTarget(g).second, 1.0f);  // content fits: unchanged

    const DateTime now = Foundation::Utility::GetDateTimeUtc();
    // 26 hours and 3 minutes split into 1 day, 2 hours and 3 minutes, each padded to two digits.
    auto left = RemainingUntil(now + std::chrono::hours(26) + std::chrono::minutes(3), now);
    EXPECT_EQ(std::make_tuple(left.days, left.hours, left.minutes), std::make_tuple("01", "02", "03"));
    // Once the finish has passed, the parts stay at zero instead of going negative, and the flag
    // reports that the season is over.
    auto over = RemainingUntil(now - std::chrono::seconds(1), now);
    EXPECT_EQ(std::make_tuple(over.days, over.hours, over.minutes, over.over), std::make_tuple("00", "00", "00", true));

    // One icon stands for five full points, so 49 gives 9 and 4 gives none. A loss sends no icons
    // either.
    for (auto [delta, icons] : std::vector<std::pair<int, int>>{{4, 0}, {5, 1}, {49, 9}, {0, 0}, {-10, 0}})
        EXPECT_EQ(FlyingIconCount(delta), icons) << delta;
}

TEST_F(SeasonPassScreens, RepositoriesAndTheChestBubble) {
    PrefabRepository prefabs({"currency", "chest", "avatar", "sticker"});
    EXPECT_EQ(prefabs.GetPrefab("premiumchest"), "chest");
    // The lookup copes with capitals, and both chest kinds share one prefab; the sprite is what
    // tells them apart later.
    EXPECT_EQ(prefabs.GetPrefab("FreeChest"), "chest");
    Platform::LogCapture capture;
    EXPECT_EQ(prefabs.GetPrefab("nameplate"), std::nullopt);
    EXPECT_TRUE(capture.Contains("Prefab with name 'nameplate' not found!"));
    // The key "coin" is listed twice to show that the first entry wins. Sprite keys are matched by
    // exact case, unlike prefab names, so "gem" misses "Gem" and falls back to the default sprite
    // with a log entry.
    SpriteRepository sprites("coupon_default", {{"coin", "coin_sprite"}, {"coin", "second"}, {"Gem", "gem_sprite"}});
    EXPECT_EQ(sprites.GetSprite("coin"), "coin_sprite");
    EXPECT_EQ(sprites.GetSprite("gem"), "coupon_default");
    EXPECT_TRUE(capture.Contains("Sprite with key 'gem' not found!"));

    // A reward without a template leaves an empty slot.
    Platform::Ui::Widget container("Items");
    // The views hold plain pointers to both repositories, so the repositories must outlive them.
    RewardViews views{&prefabs, &sprites};
    EXPECT_EQ(views.ShowResource(container, AssetImplementation{1, "n", "7", AssetType::NamePlate}), nullptr);
    auto* coin = views.ShowResource(container, CurrencyImplementation{1, "Coin", 50});
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Find<Platform::Ui::Text>("Amount")->GetText(), "50");
    auto* coupon = views.ShowResource(container, CurrencyImplementation{6, "coupon", 1});
    ASSERT_NE(coupon, nullptr);
    EXPECT_NE(coupon->Find("SeasonPassEmoteCoupon"), nullptr);

    Platform::Ui::Widget root("Chest");
    ChestItem chest(root, true);
    chest.OpenBubble();
    Run(1.0);
    chest.OpenBubble();  // still open: ignored
    EXPECT_EQ(chest.Opened(), 1);
    // Together with the first second this makes 4.5 s, by which time the bubble has closed without
    // a further call. Opened counts only accepted openings, so the ignored one leaves it at 1.
    Run(3.5);
    EXPECT_FALSE(chest.IsBubbleOpen());
    chest.OpenBubble();
    EXPECT_EQ(chest.Opened(), 2);
}

TEST_F(SeasonPassScreens, TheMatchResultCounterEndsOnTheAmount) {
    using BoardGame::Kovra::Screen::PresenterUtility;
    // The amounts cover a loss, a gain smaller than the 20 texts shown, and gains that 20 does not
    // divide evenly.
    for (int amount : {-35, 23, 41, 7}) {
        Platform::Ui::Text text("Counter");
        SeasonPassMatchResultCurrencyItem counter(text);
        counter.Setup(amount);
        Run(3.0);
        const std::string sign = amount > 0 ? "+" : "-";
        EXPECT_EQ(text.GetText(), sign + PresenterUtility::PersianNumber(std::abs(amount))) << amount;
        EXPECT_EQ(counter.Shown().size(), 20u) << amount;
        // Guards against overshoot. A counter that took 23 in rounded-up steps of 2 would pass
        // through 24 on its way; the four numbers above the amount must not appear in any text.
        for (int v = std::abs(amount) + 1; v < std::abs(amount) + 5; ++v)
            for (const auto& shown : counter.Shown()) EXPECT_NE(shown, sign + PresenterUtility::PersianNumber(v)) << amount;
    }
    Platform::Ui::Text zero("Counter");
    SeasonPassMatchResultCurrencyItem counter(zero);
    // Zero is written without a sign and at once, so no Run is needed before the check.
    counter.Setup(0);
    EXPECT_EQ(zero.GetText(), PresenterUtility::ConvertToPersianNumber("0"));
}

TEST_F(SeasonPassScreens, BarsShowTheirFillAndALevelAtZeroIsFull) {
    Platform::Ui::Widget root("Bar");
    SeasonPassProgressBarPresentation bar(root);
    // A maximum of 0 counts as a complete level, so the bar is full and no 0 / 0 division decides
    // its fill.
    bar.SetProgress(0, 0);
    EXPECT_FLOAT_EQ(bar.Bar().Bar().FillAmount(), 1.0f);
    EXPECT_EQ(bar.Bar().Label()->GetText(), "0/0");
    bar.SetProgress(30, 100);
    EXPECT_FLOAT_EQ(bar.Bar().Bar().FillAmount(), 0.3f);
    bool done = false;
    bar.AnimateProgress(50, 100)->OnComplete([&] { done = true; });
    Run(1.2);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bar.Bar().Bar().FillAmount(), 0.5f);
    EXPECT_EQ(bar.Bar().Label()->GetText(), "50/100");
    bar.ResetFillAmount();
    EXPECT_EQ(bar.Bar().Label()->GetText(), "0/0");
    // An animation started after a reset must bring its own maximum, so the label ends on 40/200
    // and keeps nothing of the earlier 100 or of the reset's 0/0.
    bar.AnimateProgress(40, 200);
    Run(1.2);
    EXPECT_EQ(bar.Bar().Label()->GetText(), "40/200");
}

// Stands in for the claim service and answers nothing by itself. It keeps the callbacks, so a test
// decides when a claim ends and with which outcome, and can look at the item while the claim is
// still open.
class HeldClaimer : public SeasonPassRewardClaimerService {
public:
    using SeasonPassRewardClaimerPrimaryPort::ClaimReward;
    // Overriding one overload would hide the port's other ClaimReward overloads, which is why the
    // using-declaration above brings them back.
    void ClaimReward(SubscriptionKind kind, int step, ClaimDone done = {}) override { calls.push_back({kind, step, std::move(done)}); }
    struct Call {
        SubscriptionKind kind;
        int step;
        ClaimDone done;
    };
    std::vector<Call> calls;
};

TEST_F(SeasonPassScreens, TierItemsClaimUnlockAndFail) {
    auto claimer = std::make_shared<HeldClaimer>();
    Foundation::ServiceLocator::Register(claimer);
    auto toast = std::make_shared<ToastController>();
    Foundation::ServiceLocator::Register(toast);
    PrefabRepository prefabs({"currency", "chest"});
    SpriteRepository sprites("d", {{"coin", "coin"}, {"premiumchest", "pc"}, {"freechest", "fc"}});
    RewardViews views{&prefabs, &sprites};
    auto coin = std::make_shared<SingleSeasonPassRewardDataImplementation>(
        std::make_shared<RewardData>(RewardData{CurrencyImplementation{1, "coin", 100}}));
    TierData tier;
    tier.step = 2;
    // Current equal to completion makes the tier complete, which is what lets a claim button
    // appear at all.
    tier.current = tier.completion = 200;
    tier.reward = coin;

    Platform::Ui::Widget freeRoot("Free");
    SeasonPassTierItem free(freeRoot, views, SubscriptionKind::Free);
    // The false says the player has no pass. A free tier ignores it and still offers its button,
    // while the premium item below stays locked on the same value.
    free.Setup(tier, false);
    Run(0.6);
    ASSERT_TRUE(free.ClaimButton().ActiveSelf());
    ASSERT_TRUE(free.ClaimButton().Click());
    EXPECT_FALSE(free.ClaimButton().Click());  // busy
    ASSERT_EQ(claimer->calls.size(), 1u);
    EXPECT_EQ(claimer->calls[0].step, 2);
    EXPECT_FALSE(free.ClaimedIndicator().ActiveSelf());
    // A failed claim must undo the busy state: the button stays, the reward is not marked as
    // claimed, and the click that follows is accepted as a second claim.
    claimer->calls[0].done(ClaimOutcome::Failed);
    EXPECT_TRUE(free.ClaimButton().ActiveSelf());
    EXPECT_FALSE(free.ClaimedIndicator().ActiveSelf());
    EXPECT_TRUE(toast->TopToast().GetText() == "خطا در دریافت اطلاعات" || toast->BottomToast().GetText() == "خطا در دریافت اطلاعات");
    ASSERT_TRUE(free.ClaimButton().Click());
    claimer->calls[1].done(ClaimOutcome::Granted);
    Run(1.2);
    EXPECT_FALSE(free.ClaimButton().ActiveSelf());
    EXPECT_TRUE(free.ClaimedIndicator().ActiveSelf());

    // A completed premium tier without the pass: locked, no button; after the purchase the
    // lock goes and the button shows about 1 s later.
    Platform::Ui::Widget premiumRoot("Premium");
    SeasonPassTierItem premium(premiumRoot, views, SubscriptionKind::Premium);
    auto chest = std::make_shared<ChestSeasonPassRewardDataImplementation>(std::vector<std::shared_ptr<RewardData>>{
        std::make_shared<RewardData>(RewardData{CurrencyImplementation{1, "coin", 5}})});
    tier.reward = chest;
    premium.Setup(tier, false);
    Run(0.6);
    EXPECT_FALSE(premium.ClaimButton().ActiveSelf());
    // The lock is shown and hidden through its scale, 1 for locked and 0 for gone, so the check
    // reads the scale and not the active flag.
    EXPECT_FLOAT_EQ(premium.LockedIndicator()->Rect().localScale.x, 1.0f);
    // The chest reward takes its sprite key from the tier's kind, so on a premium item it resolves
    // through "premiumchest" to "pc".
    EXPECT_EQ(premium.ItemsContainer().Find<Platform::Ui::Image>("chest/Icon")->spriteId, "pc");
    premium.OnPurchasePremium();
    Run(0.6);
    EXPECT_FALSE(premium.ClaimButton().ActiveSelf());
    Run(0.6);
    EXPECT_TRUE(premium.ClaimButton().ActiveSelf());
    EXPECT_FLOAT_EQ(premium.LockedIndicator()->Rect().localScale.x, 0.0f);
}

TEST_F(SeasonPassScreens, TheUpdaterRelaysAProgressOnceAndScreensThatLeftHearNothing) {
    auto notifier = std::make_shared<SeasonPassProgressNotifierServiceImplementation>();
    Foundation::ServiceLocator::Register(notifier);
    // Collects the amounts that are relayed as indicator events and ignores the other events the
    // manager sends.
    struct Counter : Foundation::EventListener {
        void OnEvent(const Foundation::GameEvent& e, const void*) override {
            if (const auto* u = e.As<UpdateSeasonPassIndicatorEvent>()) relayed.push_back(u->NewProgressAmount);
        }
        std::vector<int> relayed;
    } counter;
    // The manager is given a plain pointer to a local object, so the listener has to be
    // unregistered before the test ends.
    events->Register(&counter);
    {
        // Lives only in this inner scope, so that its destructor runs while the notifier and event
        // manager are still in use.
        SeasonPassCurrencyMetaUpdater updater;
        notifier->NotifySucceedProgress({20, 1});
        events->Propagate(Features::Core::Startup::MainMenuLoaded_GameStartupEvent{});
        // The second load of the main menu must relay nothing, because the gain of 20 was used up
        // by the first. The zero progress after it gives no event either, so a single 20 is left.
        events->Propagate(Features::Core::Startup::MainMenuLoaded_GameStartupEvent{});
        notifier->NotifySucceedProgress({0, 0});
        events->Propagate(Features::Core::Startup::MainMenuLoaded_GameStartupEvent{});
        EXPECT_EQ(counter.relayed, std::vector<int>{20});
        EXPECT_EQ(notifier->ListenerCount(), 1u);
    }
    // Gone: it left the notifier, and a notification reaches nothing freed.
    EXPECT_EQ(notifier->ListenerCount(), 0u);
    notifier->NotifySucceedProgress({30, 0});
    events->Propagate(Features::Core::Startup::MainMenuLoaded_GameStartupEvent{});
    EXPECT_EQ(counter.relayed, std::vector<int>{20});
    events->UnRegister(&counter);
}

}  // namespace
}  // namespace SeasonPassTest
