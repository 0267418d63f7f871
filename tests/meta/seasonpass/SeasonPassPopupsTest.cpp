// The season pass popups: the price and items of the subscription popup, its close on a
// purchase and its leaving the listeners, the intro with and without its confirm button.
#include <gtest/gtest.h>

#include "foundation/Utility.h"
#include "meta/seasonpass/SeasonPassPopups.h"
#include "platform/core/Loop.h"
#include "tests/meta/seasonpass/SeasonPassFixture.h"

namespace SeasonPassTest {
namespace {

// Only the subscription notifier is registered here, not the whole feature, so its listener count
// speaks for the popup alone.
class SeasonPassPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop and the locator are shared by the whole process; both are emptied first so that
        // nothing from an earlier test ticks or is found here.
        Platform::Loop::Main().Reset();
        Foundation::ServiceLocator::Clear();
        notifier = std::make_shared<SeasonPassSucceedSubscriptionNotifierServiceImplementation>();
        Foundation::ServiceLocator::Register(notifier);
    }
    void TearDown() override {
        Platform::Loop::Main().Reset();
        Foundation::ServiceLocator::Clear();
    }
    void Run(double seconds) {
        // Time moves in whole ticks of 0.05 s: Run(0.1) makes two.
        for (double t = 0; t < seconds; t += 0.05) Platform::Loop::Main().Tick(0.05);
    }
    std::shared_ptr<SeasonPassSucceedSubscriptionNotifierServiceImplementation> notifier;
    PrefabRepository prefabs{{"currency", "chest", "avatar"}};
    SpriteRepository sprites{"d", {{"coin", "coin"}}};
    Platform::Ui::Widget screen{"Screen"};
};

TEST_F(SeasonPassPopupsTest, TheSubscriptionPopupShowsPriceAndItemsAndClosesOnAPurchase) {
    SeasonPassSubscriptionPageDto::PriceMap prices;
    ShopPackage premium;
    premium.price = 120000;
    prices[SubscriptionKind::Premium] = premium;
    SeasonPassSubscriptionData data;
    // With a finish an hour ago the countdown has to stand at 00 and not go below zero.
    data.finish = Foundation::Utility::GetDateTimeUtc() - std::chrono::hours(1);
    data.rewardsAfterSubscription = {
        std::make_shared<SingleSeasonPassRewardDataImplementation>(std::make_shared<RewardData>(RewardData{CurrencyImplementation{0, "coin", 120}})),
        std::make_shared<SingleSeasonPassRewardDataImplementation>(
            std::make_shared<RewardData>(RewardData{AssetImplementation{31, "a", "31", AssetType::Avatar}}))};
    auto popup = std::make_unique<Popup_SeasonPassSubscription>(screen, RewardViews{&prefabs, &sprites});
    popup->Setup(data, SeasonPassSubscriptionPageDto("title", "special", prices));
    Run(0.1);
    EXPECT_EQ(popup->Price().GetText(), "120000 ت");
    EXPECT_EQ(popup->Container().ChildCount(), 2u);
    EXPECT_TRUE(popup->SpecialItemContainer().ChildCount() == 0);  // no special reward
    EXPECT_EQ(popup->Root().Find<Platform::Ui::Text>("Days")->GetText(), "00");
    EXPECT_EQ(notifier->ListenerCount(), 1u);
    // The listener leaves during this call, with no tick in between; that the widget goes inactive
    // is checked only after the loop has run.
    notifier->NotifySucceedSubscription(SubscriptionKind::Premium, "S1", data);
    EXPECT_EQ(notifier->ListenerCount(), 0u);  // left on close
    Run(0.2);
    EXPECT_FALSE(popup->Root().ActiveSelf());
    popup.reset();
    // Nothing is asserted after this: a popup that had stayed registered would be called after its
    // destruction.
    notifier->NotifySucceedSubscription(SubscriptionKind::Premium, "S1", data);
}

TEST_F(SeasonPassPopupsTest, TheIntroLeadsToTheMainPageOnlyWithItsConfirmButton) {
    struct Setuper : SeasonPassMainDataSetuperService {
        void Setup() override { ++calls; }
        int calls = 0;
    };
    auto setuper = std::make_shared<Setuper>();
    // Registered before the click, since the popup is given no setuper and has to find it through
    // the locator.
    Foundation::ServiceLocator::Register(setuper);
    // The hour above 48 keeps two whole days left although some time passes before Setup reads the
    // clock; exactly 48 hours would already have dropped below two days.
    const SeasonPassIntroPageDto page("t", "p", "فصل جدید", Foundation::Utility::GetDateTimeUtc() + std::chrono::hours(49));
    Popup_SeasonPassIntroduction intro(screen);
    intro.Setup(page, true);
    EXPECT_EQ(intro.Root().Find<Platform::Ui::Text>("Days")->GetText(), "02");
    EXPECT_EQ(intro.Root().Find<Platform::Ui::Text>("Motto")->GetText(), "فصل جدید");
    ASSERT_TRUE(intro.ConfirmButton().Click());
    Run(0.2);
    EXPECT_EQ(setuper->calls, 1);
    Popup_SeasonPassIntroduction notice(screen);
    notice.Setup(page, false);
    // Click reports false without a confirm button to press, and closing the notice by hand leaves
    // the count at the 1 from the first popup.
    EXPECT_FALSE(notice.ConfirmButton().Click());
    notice.Close();
    Run(0.2);
    EXPECT_EQ(setuper->calls, 1);
}

}  // namespace
}  // namespace SeasonPassTest
