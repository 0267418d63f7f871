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
    std::shared_ptr<SeasonPassMainData> Season(int score, std::vector<SubscriptionKind> kinds, int finishHours = 24 * 10) {
        auto shape = MakeSeason({{0, true}, {100, true}, {200, true}}, score, kinds);
        const auto now = Foundation::Utility::GetDateTimeUtc();
        auto model = std::make_shared<SeasonPassModelImplementation>(1, "S1", kinds, shape->GetTiers(), score, now - std::chrono::hours(1),
                                                                     now + std::chrono::hours(finishHours), 2);
        feature->Container()->Initialize(model);
        return SeasonPassDataGeneratorImplementation().GenerateSeasonPassMainData(*model);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) Platform::Loop::Main().Tick(0.05);
    }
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
