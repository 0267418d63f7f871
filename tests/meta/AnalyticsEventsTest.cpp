// The analytics events' CustomId texts, which the analytics configurations already count.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/io/PreferenceStore.h"
#include "tests/foundation/TempFolder.h"

using namespace Features::Global::MicroEvents;
namespace Design = Features::Managers::__Game_Design_Events;

namespace {

// Gives the events a DataManager on a folder of its own. The design events and
// SimpleMatchMakingAttempt take the match type from it, so their ids depend on what a test has
// stored.
class AnalyticsEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is switched before the stores are reset and the DataManager is built, so that
        // stored fields start out in this test's folder.
        Platform::SetDataFolder(folder_.Path());
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        data_ = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data_);
    }
    void TearDown() override {
        // The locator gives up only its own reference; data_ keeps the DataManager alive until the
        // fixture is destroyed.
        Foundation::ServiceLocator::Clear();
        Platform::ResetDefaultStores();
    }
    // The match type is read when an id is asked for, so calling this after an event was built
    // still changes that event's id.
    void MatchType(const std::string& name) {
        data_->SetValueForFieldOfType<Foundation::DataFields::DesiredMatchTypeName>(name);
    }
    FoundationTest::TempFolder folder_;
    std::shared_ptr<Foundation::DataManager> data_;
};

}  // namespace

TEST_F(AnalyticsEvents, CustomIdTable) {
    MatchType("simple_8players_Radical");
    // The id is a function, so each event is built and asked only when its row runs, after the
    // match type has been stored.
    struct Case {
        std::function<std::string()> id;
        std::string expected;
    };
    // These texts are matched by outside counts, so spellings such as "NotNought" must stay as
    // they are. A day count without a text of its own keeps the colon with nothing after it: 0
    // gives "RefreshedMatch:" and 7 gives "NotRefreshedMatch:". The stored type has a capital R in
    // "Radical", which is not recognised, so the win event says Simple8.
    const std::vector<Case> cases = {
        {[] { return NewEconomyEvent(true, 0).CustomId(); }, "RefreshedMatch:"},
        {[] { return NewEconomyEvent(true, 2).CustomId(); }, "RefreshedMatch:RefreshedTwice"},
        {[] { return NewEconomyEvent(false, 3).CustomId(); }, "NotRefreshedMatch:ReturnAndPlayFreeAfterMoreThanThreeDay"},
        {[] { return NewEconomyEvent(false, 7).CustomId(); }, "NotRefreshedMatch:"},
        {[] { return WinningSideByExtraTime(false, "Liberal", 2).CustomId(); }, "NotNought:Liberal"},
        {[] { return WinningSideByExtraTime(true, "Fascist", 1).CustomId(); }, "Bought:Fascist"},
        // "radical" is looked for in lower case only.
        {[] { return Design::FascistWinEvent("Killed").CustomId(); }, "Simple8:FascistWin:Killed"},
        {[] { return ReturnAndPlayFreeGame(2).CustomId(); }, "2"},
        {[] { return DailyRewardEvent("streak", 3, "s1", "gold").CustomId(); }, "streak:Day_3:s1:gold"},
        {[] { return NetworkConnectionStatus("Nakama", "Session", "Ok").CustomId(); }, "Nakama:Session:Ok"},
        {[] { return MatchConnectionAction().CustomId(); }, ""},
        {[] { return FailedRecharge("city", 4, "late").CustomId(); }, "city:4:late"},
        {[] { return SuccessRecharge("city", 4, "coin").CustomId(); }, "city:4:coin"},
        {[] { return SendEmote("wave", "shop").CustomId(); }, "wave:shop"},
        {[] { return OnMatchmakingCoolDownRefreshed(2, true).CustomId(); }, "RefreshedMoreThanThreeHoursRemainingTime"},
        {[] { return SimpleMatchMakingAttempt("TryToMatchMake").CustomId(); }, "simple_8players_Radical:TryToMatchMake"},
        {[] { return SocialFriendlyMatch().CustomId(); }, ""},
        {[] { return ReportReason("cheat").CustomId(); }, "cheat"},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].id(), cases[i].expected) << i;

    // The number 3 is absent from this event's id and travels as its float value instead. An event
    // without a number answers false to HasValue(), as ReportReason does.
    EXPECT_TRUE(WinningSideByExtraTime(false, "x", 3).HasValue());
    EXPECT_EQ(WinningSideByExtraTime(false, "x", 3).Value(), 3.0f);
    EXPECT_EQ(OnMatchmakingCoolDownRefreshed(4, false).Value(), 4.0f);
    EXPECT_FALSE(ReportReason("x").HasValue());
}

TEST_F(AnalyticsEvents, DesignEventModesFromTheStoredMatchType) {
    struct Case {
        const char* stored;
        const char* mode;
    };
    // The radical name wins over the player count, and a name that matches no known mode, such as
    // "friendly", is passed through unchanged.
    for (const Case& c : {Case{"radical_8players", "Radical8"}, Case{"simple_6players", "Simple6"},
                          Case{"simple_8players", "Simple8"}, Case{"friendly", "friendly"}}) {
        MatchType(c.stored);
        EXPECT_EQ(Design::LiberalWinEvent("r").CustomId(), std::string(c.mode) + ":LiberalWin:r") << c.stored;
    }
    // Read again from storage at each use.
    MatchType("radical_8players");
    // Built under radical_8players but asked under simple_6players, the event says Simple6. The
    // mode belongs to the moment of asking, not to the moment of creation.
    Design::RadicalWinEvent event("v");
    MatchType("simple_6players");
    EXPECT_EQ(event.CustomId(), "Simple6:RadicalWin:v");
}

// Runs without a DataManager, since none of these checks needs stored data. The full names are the
// texts that configurations carry in triggeringGameEvent, so renaming an event would cut it off
// from its configurations.
TEST(AnalyticsEventNames, FullNamesAndFixedShapes) {
    EXPECT_EQ(EnterOTPFunnel().TypeName(), "Features.Global.MicroEvents.EnterOTPFunnel");
    EXPECT_EQ(Design::FascistWinEvent("x").TypeName(), "Features.Managers.__Game_Design_Events.FascistWinEvent");
    EXPECT_EQ(GameShopGemAdEvent(AdStatus::Ready).TypeName(), "Features.Global.MicroEvents.GameShopGemAdEvent");
    // Without arguments the shop ad stands for the coin ad in its first state, Request.
    GameShopAdEvent shop;
    EXPECT_EQ(shop.place, AdPlace::ShopCoinAd);
    EXPECT_EQ(shop.status, AdStatus::Request);
    GameLuckyWheelAdEvent wheel(AdStatus::Ready);
    // Changes the status alone; the place is fixed by the event's type.
    wheel.SetStatus(AdStatus::Complete);
    EXPECT_EQ(wheel.place, AdPlace::LuckyWheel);
    EXPECT_EQ(wheel.status, AdStatus::Complete);
    // The third argument is the Adjust token and the fourth the first-purchase flag.
    ShopPurchaseSuccessEvent purchase(9.5, "coin_1", "adj", true);
    EXPECT_EQ(purchase.AdjustEventID, "adj");
    EXPECT_TRUE(purchase.IsFirstPurchase);
}
