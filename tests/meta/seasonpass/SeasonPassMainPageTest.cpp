// The season pass main page over the running feature: rows, the replay, a premium purchase
// while the page is open, the countdown after the finish, and a page that is gone.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/Utility.h"
#include "meta/seasonpass/SeasonPassData.h"
#include "meta/seasonpass/SeasonPassMainPage.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/TweenRunner.h"
#include "tests/meta/seasonpass/SeasonPassFixture.h"

namespace SeasonPassTest {
namespace {

namespace Fields = Foundation::DataFields;

class SeasonPassMainPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        dir_ = std::filesystem::temp_directory_path() / ("pv-seasonpass-page-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::SetDataFolder(dir_);
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
        wallet = std::make_shared<RecordingWallet>();
        SeasonPassFeatureParts parts;
        parts.walletDepositor = wallet;
        parts.inventoryAssetAdder = wallet;
        feature = std::make_unique<SeasonPassFeatureInitializer>(parts);
        feature->OnInitialize();
    }
    void TearDown() override {
        feature.reset();
        Platform::Loop::Main().Reset();
        Foundation::ServiceLocator::Clear();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dir_);
    }
    std::shared_ptr<SeasonPassMainData> Season(int score, std::vector<SubscriptionKind> kinds, int finishHours = 24 * 10,
                                               std::vector<Level> levels = {{0, true}, {100, true}, {200, true}}) {
        auto shape = MakeSeason(levels, score, kinds);
        // One season start for the whole test: a page opened again must see the same season
        // finish (a finish a second later is a new season).
        auto model = std::make_shared<SeasonPassModelImplementation>(1, "S1", kinds, shape->GetTiers(), score, now_ - std::chrono::hours(1),
                                                                     now_ + std::chrono::hours(finishHours), int(levels.size()) - 1);
        feature->Container()->Initialize(model);
        return SeasonPassDataGeneratorImplementation().GenerateSeasonPassMainData(*model);
    }
    static std::vector<Level> Levels(int count) {
        std::vector<Level> levels;
        for (int i = 0; i < count; ++i) levels.push_back({100 * i, false});
        return levels;
    }
    std::unique_ptr<SeasonPassMainPagePresentation> Page() {
        return std::make_unique<SeasonPassMainPagePresentation>(screen, RewardViews{&prefabs, &sprites}, SeasonPassPageOpeners{});
    }
    int LastSeen() { return data->GetFieldOfType<Fields::LastSeenSeasonPassProgressAmount>().value; }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) Platform::Loop::Main().Tick(0.05);
    }
    const DateTime now_ = Foundation::Utility::GetDateTimeUtc();
    std::filesystem::path dir_;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<RecordingWallet> wallet;
    std::unique_ptr<SeasonPassFeatureInitializer> feature;
    PrefabRepository prefabs{{"currency", "chest"}};
    SpriteRepository sprites{"d", {{"coin", "coin"}}};
    Platform::Ui::Widget screen{"Screen"};
};

TEST_F(SeasonPassMainPageTest, ReplaysTheGainAndStoresWhereItEnded) {
    auto page = std::make_unique<SeasonPassMainPagePresentation>(screen, RewardViews{&prefabs, &sprites}, SeasonPassPageOpeners{});
    const SeasonPassMainPageDto record("t", "h", Foundation::Utility::GetDateTimeUtc() + std::chrono::hours(100), "خرید");
    page->Setup(Season(150, {SubscriptionKind::Free}), record);
    ASSERT_EQ(page->Rows().size(), 3u);
    EXPECT_TRUE(page->SubscribeButton().ActiveSelf());
    EXPECT_EQ(page->SubscribeButton().Find<Platform::Ui::Text>("Text")->GetText(), "خرید");
    Run(5);
    EXPECT_TRUE(page->ReplayDone());
    EXPECT_EQ(data->GetFieldOfType<Fields::LastSeenSeasonPassProgressAmount>().value, 150);
    EXPECT_EQ(page->MainBar().StepText().GetText(), "3");
    EXPECT_EQ(page->MainBar().Bar().Label()->GetText(), "50/200");  // (score - the tier start) of its threshold
    EXPECT_GE(page->MainBar().TierUps(), 1);
    EXPECT_TRUE(page->Rows()[1].free->ClaimButton().ActiveSelf());
    EXPECT_FALSE(page->Rows()[2].free->ClaimButton().ActiveSelf());
    EXPECT_FALSE(page->Rows()[1].premium->ClaimButton().ActiveSelf());
    // Opened again: nothing more to replay.
    page.reset();
    auto again = std::make_unique<SeasonPassMainPagePresentation>(screen, RewardViews{&prefabs, &sprites}, SeasonPassPageOpeners{});
    again->Setup(Season(150, {SubscriptionKind::Free}), record);
    EXPECT_EQ(again->MainBar().Bar().Label()->GetText(), "50/200");
    Run(2);
    EXPECT_EQ(again->MainBar().TierUps(), 0);
}

TEST_F(SeasonPassMainPageTest, APremiumPurchaseWhileOpenUnlocksTheItems) {
    auto page = std::make_unique<SeasonPassMainPagePresentation>(screen, RewardViews{&prefabs, &sprites}, SeasonPassPageOpeners{});
    page->Setup(Season(100, {SubscriptionKind::Free}), SeasonPassMainPageDto());
    Run(4);
    EXPECT_FALSE(page->Rows()[1].premium->ClaimButton().ActiveSelf());
    feature->Container()->RetrieveSeasonPass()->Subscribe(SubscriptionKind::Premium);
    Foundation::ServiceLocator::Find<SeasonPassSucceedSubscriptionNotifierService>()->NotifySucceedSubscription(
        SubscriptionKind::Premium, "S1", SeasonPassSubscriptionData{});
    EXPECT_FALSE(page->SubscribeButton().ActiveSelf());
    Run(0.5);
    EXPECT_FALSE(page->Rows()[1].premium->ClaimButton().ActiveSelf());
    Run(0.7);
    EXPECT_TRUE(page->Rows()[1].premium->ClaimButton().ActiveSelf());
    EXPECT_FALSE(page->Rows()[2].premium->ClaimButton().ActiveSelf());
}

TEST_F(SeasonPassMainPageTest, AGainAcrossTiersPopsTheBarOncePerTierAndStoresEachTierAsSeen) {
    // Levels at 0, 100, 200, 300; seen 0, score 250: two tiers crossed, then 50 into the third.
    auto page = Page();
    page->Setup(Season(250, {SubscriptionKind::Free}, 240, Levels(4)), SeasonPassMainPageDto());
    EXPECT_EQ(page->MainBar().StepText().GetText(), "2");
    Run(1.3);  // the first fill (1 s) is done and its tier popped
    EXPECT_EQ(page->MainBar().TierUps(), 1);
    EXPECT_EQ(LastSeen(), 100);
    // Closed now, opened again: it starts from the stored tier and replays only the rest.
    page.reset();
    page = Page();
    page->Setup(Season(250, {SubscriptionKind::Free}, 240, Levels(4)), SeasonPassMainPageDto());
    EXPECT_EQ(page->MainBar().StepText().GetText(), "3");
    EXPECT_EQ(page->MainBar().Bar().Label()->GetText(), "0/200");
    EXPECT_EQ(page->Rows()[1].bar->StepMarker().spriteId, SeasonPassProgressBarPresentation::CompletedTierSprite);
    EXPECT_NE(page->Rows()[2].bar->StepMarker().spriteId, SeasonPassProgressBarPresentation::CompletedTierSprite);
    Run(6);
    ASSERT_TRUE(page->ReplayDone());
    EXPECT_EQ(page->MainBar().TierUps(), 1);
    EXPECT_EQ(page->MainBar().StepText().GetText(), "4");
    EXPECT_EQ(page->MainBar().Bar().Label()->GetText(), "50/300");
    EXPECT_EQ(LastSeen(), 250);
    EXPECT_EQ(page->Rows()[2].bar->StepMarker().spriteId, SeasonPassProgressBarPresentation::CompletedTierSprite);
    EXPECT_NE(page->Rows()[3].bar->StepMarker().spriteId, SeasonPassProgressBarPresentation::CompletedTierSprite);
    EXPECT_EQ(page->Rows()[3].bar->Bar().Label()->GetText(), "50/300");
}

TEST_F(SeasonPassMainPageTest, TheLadderScrollsToCentreTheCurrentRow) {
    // Ten rows of 150 in a view 600 high: 900 to scroll. Score 450 is in row 5, whose centre
    // lies 675 above the content's bottom: centred at (675 - 300) / 900.
    const float row5 = 375.0f / 900.0f;
    auto first = Page();
    first->Setup(Season(450, {SubscriptionKind::Free}, 240, Levels(10)), SeasonPassMainPageDto());
    Run(12);
    ASSERT_TRUE(first->ReplayDone());
    EXPECT_NEAR(first->Scroll().NormalizedPosition().y, row5, 1e-4);  // the row replay ended on it
    first.reset();
    // Opened again with nothing to replay: the set-up scrolls there itself.
    auto page = Page();
    page->Setup(Season(450, {SubscriptionKind::Free}, 240, Levels(10)), SeasonPassMainPageDto());
    EXPECT_FLOAT_EQ(page->Scroll().NormalizedPosition().y, 1.0f);  // tweened, not jumped
    Run(1);
    EXPECT_NEAR(page->Scroll().NormalizedPosition().y, row5, 1e-4);
    // From there the first row asks for more than the top (clamped) and the last for the bottom.
    page->UpdateScrollRect(page->Rows()[0].root);
    Run(1);
    EXPECT_FLOAT_EQ(page->Scroll().NormalizedPosition().y, 1.0f);
    page->UpdateScrollRect(page->Rows()[9].root);
    Run(1);
    EXPECT_FLOAT_EQ(page->Scroll().NormalizedPosition().y, 0.0f);
    page->UpdateScrollRect(nullptr);  // nothing to scroll to: nothing happens
    Run(1);
    EXPECT_FLOAT_EQ(page->Scroll().NormalizedPosition().y, 0.0f);
    // Three rows fit in the view: the position stays.
    page.reset();
    auto small = Page();
    small->Setup(Season(150, {SubscriptionKind::Free}), SeasonPassMainPageDto());
    Run(6);
    EXPECT_FLOAT_EQ(small->Scroll().NormalizedPosition().y, 1.0f);
}

TEST_F(SeasonPassMainPageTest, APageClosedMidReplayLeavesNoTweenRunning) {
    auto page = std::make_unique<SeasonPassMainPagePresentation>(screen, RewardViews{&prefabs, &sprites}, SeasonPassPageOpeners{});
    page->Setup(Season(150, {SubscriptionKind::Free}), SeasonPassMainPageDto());
    Run(0.3);
    EXPECT_GT(Platform::Ui::TweenRunner::Main().ActiveCount(), 0u);
    page.reset();
    Run(0.1);
    // The bar's fill and its counting label both stop with their widgets.
    EXPECT_EQ(Platform::Ui::TweenRunner::Main().ActiveCount(), 0u);
    EXPECT_LT(data->GetFieldOfType<Fields::LastSeenSeasonPassProgressAmount>().value, 150);
}

TEST_F(SeasonPassMainPageTest, TheCountdownAfterTheFinishAndAPageThatIsGone) {
    auto page = std::make_unique<SeasonPassMainPagePresentation>(screen, RewardViews{&prefabs, &sprites}, SeasonPassPageOpeners{});
    page->Setup(Season(0, {SubscriptionKind::Free}, -1), SeasonPassMainPageDto());
    Run(0.2);
    EXPECT_TRUE(page->Countdown().over);
    EXPECT_EQ(page->Root().Find<Platform::Ui::Text>("Days")->GetText(), "00");
    EXPECT_EQ(page->Root().Find<Platform::Ui::Text>("Minutes")->GetText(), "00");
    auto notifier = Foundation::ServiceLocator::Find<SeasonPassSucceedSubscriptionNotifierService>();
    EXPECT_EQ(notifier->ListenerCount(), 2u);  // the analytics sender and the page
    page.reset();
    EXPECT_EQ(notifier->ListenerCount(), 1u);
    notifier->NotifySucceedSubscription(SubscriptionKind::Premium, "S1", SeasonPassSubscriptionData{});
    Run(1);
    EXPECT_EQ(screen.Find("Popup_SeasonPassMainPage"), nullptr);
}

}  // namespace
}  // namespace SeasonPassTest
