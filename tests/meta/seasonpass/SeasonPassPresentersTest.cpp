// The season pass presenters over the running feature: intro and end notice once per season,
// the main page's decisions, the subscription page's price check, and the indicator's
// fly-in kept until the indicator exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/Utility.h"
#include "meta/seasonpass/SeasonPassData.h"
#include "meta/seasonpass/SeasonPassPresenters.h"
#include "meta/startup/GameStartupEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "tests/meta/seasonpass/SeasonPassFixture.h"

namespace SeasonPassTest {
namespace {

namespace Fields = Foundation::DataFields;
using Features::Core::Startup::MainMenuLoaded_GameStartupEvent;

// Runs the feature as built by its initializer, with the wallet, the inventory and the page
// openers replaced. The openers write a word per opened page into one list, so a test can check
// both which pages opened and in what order, across the presenters it uses.
class SeasonPassPresenters : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // The process id and the test name give each test its own folder, so tests running side by
        // side do not read each other's stored season records.
        dir_ = std::filesystem::temp_directory_path() / ("pv-seasonpass-presenters-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The folder is set and the stores are reset before the DataManager is built, so that it
        // starts from this empty folder and a season counts as never seen.
        Platform::SetDataFolder(dir_);
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        wallet = std::make_shared<RecordingWallet>();
        SeasonPassFeatureParts parts;
        parts.walletDepositor = wallet;
        parts.inventoryAssetAdder = wallet;
        parts.mainPagePresenter = std::make_shared<SeasonPassMainPagePresenter>(nullptr, Openers());
        feature = std::make_unique<SeasonPassFeatureInitializer>(parts);
        feature->OnInitialize();
    }
    void TearDown() override {
        // The feature goes first, while the locator and the data folder it was set up with still
        // exist.
        feature.reset();
        Platform::Loop::Main().Reset();
        Foundation::ServiceLocator::Clear();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dir_);
    }
    SeasonPassPageOpeners Openers() {
        SeasonPassPageOpeners o;
        // The intro and the end notice share this opener and differ in the confirm flag: true
        // records the intro with its description, which tells the seasons apart, and false records
        // a plain notice.
        o.intro = [this](const SeasonPassIntroPageDto& d, bool confirm) { opened.push_back(confirm ? "intro:" + d.GetDescription() : "notice"); };
        o.mainPage = [this](std::shared_ptr<SeasonPassMainData> d) {
            opened.push_back("main");
            mainData = std::move(d);
        };
        o.subscription = [this](const SeasonPassSubscriptionData&, const SeasonPassSubscriptionPageDto&) { opened.push_back("subscription"); };
        o.tutorial = [this](const SeasonPassTutorialPageDto&) { opened.push_back("tutorial"); };
        return o;
    }
    // A season finishing in `days`, with levels at 0 and 100, the given kinds and score.
    void StartSeason(int id, int days, int score, std::vector<SubscriptionKind> kinds, int reminderDaysBefore = 3) {
        // Only the tiers of this model are used. MakeSeason gives its seasons a fixed id and
        // length, while the tests here need to choose the id and the finish.
        auto model = MakeSeason({{0, true}, {100, true}}, score, kinds);
        const auto now = Foundation::Utility::GetDateTimeUtc();
        const DateTime finish = now + std::chrono::hours(24 * days);
        auto season = std::make_shared<SeasonPassModelImplementation>(id, "S" + std::to_string(id), kinds, model->GetTiers(), score,
                                                                      now - std::chrono::hours(24), finish, 1);
        feature->Container()->Initialize(season);
        SeasonPassSubscriptionPageDto::PriceMap prices;
        ShopPackage premium;
        premium.price = 120000;
        prices[SubscriptionKind::Premium] = premium;
        feature->UIData()->Initialize(
            SeasonPassMainPageDto("t", "h", finish - std::chrono::hours(24 * reminderDaysBefore), "buy"),
            SeasonPassSubscriptionPageDto("title", "special", prices), SeasonPassIntroPageDto("t", "p", "intro " + std::to_string(id), finish),
            SeasonPassTutorialPageDto("tt", "td"), SeasonPassEndNoticePageDto("t", "p", "end", finish), now, finish, "c", "S", "i", "m");
    }
    std::shared_ptr<SeasonPassMainData> OpenMainPage() {
        // Cleared first so that a null result means the page was not opened by this call;
        // otherwise the data of the previous opening would come back.
        mainData.reset();
        Foundation::ServiceLocator::Find<SeasonPassMainDataSetuperService>()->Setup();
        return mainData;
    }

    std::filesystem::path dir_;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<Foundation::BasicEventManager> events;
    std::shared_ptr<RecordingWallet> wallet;
    std::unique_ptr<SeasonPassFeatureInitializer> feature;
    std::vector<std::string> opened;
    std::shared_ptr<SeasonPassMainData> mainData;
};

TEST_F(SeasonPassPresenters, IntroEndNoticeAndTutorialOncePerSeasonAcrossTwoSeasons) {
    SeasonPassIntroPagePresenter intro(Openers());
    events->Propagate(MainMenuLoaded_GameStartupEvent{});  // no season yet: nothing
    EXPECT_TRUE(opened.empty());
    StartSeason(1, 10, 0, {SubscriptionKind::Free, SubscriptionKind::Premium});
    events->Propagate(MainMenuLoaded_GameStartupEvent{});
    events->Propagate(MainMenuLoaded_GameStartupEvent{});
    EXPECT_EQ(opened, std::vector<std::string>{"intro:intro 1"});

    // The first main page: the reminder is days ahead, so no notice; the tutorial once.
    opened.clear();
    auto page = OpenMainPage();
    ASSERT_TRUE(page);
    const auto& record = feature->UIData()->GetSeasonPassMainPageDto();
    PrepareMainPage(*page, record, Openers());
    // The argument is evaluated before the call, so main is recorded ahead of whatever
    // PrepareMainPage opens.
    PrepareMainPage(*OpenMainPage(), record, Openers());
    EXPECT_EQ(opened, (std::vector<std::string>{"main", "tutorial", "main"}));

    // The same season later, past its reminder: the notice opens once (premium held), before the tutorial would.
    opened.clear();
    StartSeason(1, 10, 0, {SubscriptionKind::Free, SubscriptionKind::Premium}, 20);
    PrepareMainPage(*OpenMainPage(), feature->UIData()->GetSeasonPassMainPageDto(), Openers());
    PrepareMainPage(*OpenMainPage(), feature->UIData()->GetSeasonPassMainPageDto(), Openers());
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "notice"), 1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "tutorial"), 0);

    // A new season: intro, and on its first page the subscription popup (no premium) then the tutorial.
    opened.clear();
    // The reminder of this season is 5 days past as well, but only Free is held, and the list
    // expected below has no notice.
    StartSeason(2, 5, 0, {SubscriptionKind::Free}, 10);
    events->Propagate(MainMenuLoaded_GameStartupEvent{});
    EXPECT_EQ(opened, std::vector<std::string>{"intro:intro 2"});
    opened.clear();
    auto subscribePresenter = std::make_shared<SeasonPassSubscribePagePresenter>(feature->UIData(), Openers());
    // The feature's subscription page port is the one it was built with; call the presenter the way the setuper would.
    auto second = OpenMainPage();
    SeasonPassDataGeneratorImplementation generator;
    auto state = PrepareMainPage(*second, feature->UIData()->GetSeasonPassMainPageDto(), Openers());
    // Called after PrepareMainPage, which is why subscription stands last in the expected list.
    subscribePresenter->Setup(*generator.GenerateSeasonPassSubscriptionData(SubscriptionKind::Premium, *feature->Container()->RetrieveSeasonPass()));
    EXPECT_EQ(opened, (std::vector<std::string>{"main", "tutorial", "subscription"}));
    EXPECT_FALSE(state.subscribed);
}

TEST_F(SeasonPassPresenters, TheMainPageReplaysFromTheLastSeenAmount) {
    StartSeason(1, 10, 60, {SubscriptionKind::Free});
    auto state = PrepareMainPage(*OpenMainPage(), feature->UIData()->GetSeasonPassMainPageDto(), Openers());
    EXPECT_EQ(state.lastSeen, 0);
    // Two levels with a free and a premium tier each make four tiers but two rows, one per step.
    ASSERT_EQ(state.rows.size(), 2u);
    ASSERT_EQ(state.plan.bar.size(), 1u);
    // A score of 60 stops short of the next threshold at 100, so the gain is one fill with no tier
    // crossed on the way.
    EXPECT_EQ(state.plan.bar[0].fill, 60);
    // The amount is stored by hand because the page that would play the plan is not built in this
    // test.
    SeasonPassSeasonRecord::StoreLastSeenAmount(state.plan.lastSeen);
    // Opened again without a match: nothing to replay.
    EXPECT_TRUE(PrepareMainPage(*OpenMainPage(), feature->UIData()->GetSeasonPassMainPageDto(), Openers()).plan.bar.empty());
}

TEST_F(SeasonPassPresenters, ASubscriptionWithoutAPriceOpensNothing) {
    StartSeason(1, 10, 0, {SubscriptionKind::Free});
    SeasonPassSubscribePagePresenter presenter(feature->UIData(), Openers());
    SeasonPassSubscriptionData free;
    free.kind = SubscriptionKind::Free;
    // The capture has to be in place before Setup for the message to be caught. The price map
    // holds only Premium, so there is no entry for Free.
    Platform::LogCapture capture;
    presenter.Setup(free);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(capture.Contains("No ShopPackage found for subscription type: FreeSubscription"));
}

TEST_F(SeasonPassPresenters, AFlyInBeforeTheIndicatorIsKeptAndIndicatorsThatLeftHearNothing) {
    StartSeason(1, 10, 100, {SubscriptionKind::Free});
    // Declared outside the block so that it outlives the presenter and can be searched at the end
    // for a left-over indicator.
    Platform::Ui::Widget menu("Menu");
    {
        SeasonPassCurrencyMetaPresenter presenter;
        events->Propagate(UpdateSeasonPassIndicatorEvent(49, 1), nullptr);
        auto* indicator = presenter.Setup(menu);
        ASSERT_NE(indicator, nullptr);
        // Score 100 reaches the levels at 0 and 100. Their two free tiers count; the premium tiers
        // beside them do not, as only Free is held.
        EXPECT_EQ(indicator->Root().Find<Platform::Ui::Text>("UnclaimedTiers/Count")->GetText(), "2");
        // 50 ticks of 0.05 s give the icons 2.5 s to fly.
        for (int i = 0; i < 50; ++i) Platform::Loop::Main().Tick(0.05);
        EXPECT_EQ(indicator->IconsFlown(), 9);
        // A claim recounts.
        Foundation::ServiceLocator::Find<SeasonPassRewardClaimNotifierService>()->NotifySucceedRewardClaim(SubscriptionKind::Free, "S1", 0);
        // The notification alone claims nothing in the model, so unclaimed tiers remain and the
        // badge stays visible.
        EXPECT_TRUE(indicator->Root().Find("UnclaimedTiers")->ActiveSelf());
    }
    // Presenter and indicator are gone: notifications and events reach nothing freed.
    Foundation::ServiceLocator::Find<SeasonPassRewardClaimNotifierService>()->NotifySucceedRewardClaim(SubscriptionKind::Free, "S1", 1);
    Foundation::ServiceLocator::Find<SeasonPassSucceedSubscriptionNotifierService>()->NotifySucceedSubscription(
        SubscriptionKind::Premium, "S1", SeasonPassSubscriptionData{});
    events->Propagate(UpdateSeasonPassIndicatorEvent(10, 0), nullptr);
    events->Propagate(IncreaseSeasonPassCurrencyAmount(10, 0), nullptr);
    for (int i = 0; i < 50; ++i) Platform::Loop::Main().Tick(0.05);
    EXPECT_EQ(menu.Find("SeasonPassIndicator"), nullptr);
}

}  // namespace
}  // namespace SeasonPassTest
