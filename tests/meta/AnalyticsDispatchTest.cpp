// Analytics dispatch, read from the vendor stand-ins' call log.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "meta/startup/AnalyticsEventManager.h"
#include "meta/startup/AnalyticsEvents.h"
#include "tests/meta/StartupFixture.h"

namespace MetaTest {
namespace {

using namespace Features::LayerThree::AnalyticsEventManager;
namespace Micro = Features::Global::MicroEvents;

// The kind key names the configuration type, and triggeringGameEvent holds the full name of the
// event it answers to.
ConfigPtr Make(const std::string& json) { return AnalyticsConfigurer::MakeConfig(Foundation::JsonNode::ParseJsonString(json)); }

// Throws when triggered: the next configuration must still run.
struct ThrowingConfig : BaseAnalyticsEventHandlerConfig {
    void Trigger(const Foundation::GameEvent&) override { throw std::runtime_error("boom"); }
    // The mapping test looks for "ThrowingConfig failed: boom" in the error log, a line made of
    // this text and the exception's message, so both must stay as that test expects them.
    std::string Kind() const override { return "ThrowingConfig"; }
};

// Adds to the startup fixture a manager built from hand-made configurations and a view of the
// vendor call log. That log is shared, so a count or an index such as Calls(...)[0] holds only
// from the last Clear().
class AnalyticsDispatch : public StartupServicesTest {
protected:
    std::unique_ptr<AnalyticsEventManager> Manager(std::vector<ConfigPtr> configs) {
        AnalyticsConfigurer c;
        c.configs = std::move(configs);
        auto m = std::make_unique<AnalyticsEventManager>(c);
        // Building the manager already makes the vendors' start calls, six of them in the
        // start-order test. Clearing after construction leaves the log to the events alone;
        // clearing before it would make CallCount() begin above zero.
        Platform::Vendor::VendorCallLog::Shared().Clear();
        return m;
    }
    void Propagate(const Foundation::GameEvent& e) { Foundation::EventManager::PropagateIfRegistered(e, this); }
    // Counts the calls of all vendors together, so zero here means that no vendor was reached.
    size_t CallCount() { return Platform::Vendor::VendorCallLog::Shared().Calls().size(); }
};

// Builds the manager directly instead of through Manager(), which would clear the very start calls
// that are checked here.
TEST_F(AnalyticsDispatch, StartOrderAndTheUserIdIsTheServerId) {
    // Both fields are stored before the manager is built, because the start calls are made during
    // its construction. With a phone number stored beside the server id, sending the wrong field
    // would fail the last check.
    data->SetValueForFieldOfType<Fields::ID>("42");
    data->SetValueForFieldOfType<Fields::MobileNumber>("09120000000");
    AnalyticsConfigurer c;
    // No configuration was added to c; the vendors are started all the same.
    AnalyticsEventManager m(c);
    std::vector<std::string> order;
    // Joining vendor and call into one text compares the order across vendors as well as within
    // each one. An extra or a missing start call fails the comparison too.
    for (const auto& call : Platform::Vendor::VendorCallLog::Shared().Calls()) order.push_back(call.vendor + "." + call.call);
    EXPECT_EQ(order, (std::vector<std::string>{"Adjust.Start", "GameAnalytics.Initialize", "GameAnalytics.SetCustomId",
                                               "Metrix.Initialize", "Flurry.Build", "AdTrace.Start"}));
    EXPECT_EQ(Calls("GameAnalytics", "SetCustomId")[0].args["id"], "42");
}

TEST_F(AnalyticsDispatch, MappingRunsConfigurationsInAssetOrderAndSurvivesAThrowingOne) {
    // This configuration, the Adjust one and the throwing one share one event name, so a single
    // MatchStart has to run through all of them.
    auto start = Make(R"({"kind":"MetrixNormalEventConfig","triggeringGameEvent":"Features.Global.MicroEvents.MatchStart","metrixEventID":"m1"})");
    auto second = Make(R"({"kind":"AdjustNormalEventConfig","triggeringGameEvent":"Features.Global.MicroEvents.MatchStart","adjustEventID":"a1"})");
    auto thrower = std::make_shared<ThrowingConfig>();
    thrower->triggeringGameEvent = "Features.Global.MicroEvents.MatchStart";
    // Index 0 is null, index 1 throws and index 3 has an unknown kind. None of them may stop or
    // reorder the rest: Metrix at index 2 still comes before Adjust at index 4.
    auto m = Manager({nullptr, thrower, start, Make(R"({"kind":"NoSuchKind"})"), second});
    // Checked before any event is sent: the null entry is reported while the manager is built, not
    // when an event arrives.
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "[AnalyticsEventManager]: Event config is null. Index: 0"));
    // An event with no configuration: no call at all.
    Propagate(Micro::MatchFinished{});
    EXPECT_EQ(CallCount(), 0u);
    Propagate(Micro::MatchStart{});
    auto calls = Platform::Vendor::VendorCallLog::Shared().Calls();
    // An ASSERT, because the next lines index into calls and must not run on a shorter list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].vendor, "Metrix");
    EXPECT_EQ(calls[1].vendor, "Adjust");
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "ThrowingConfig failed: boom"));
}

// Three shop configurations answer the same purchase. The list holds no AppMetrica configuration,
// yet a purchase is expected to leave an AppMetrica revenue report as well.
TEST_F(AnalyticsDispatch, ShopPurchaseConfigurations) {
    const char* e = "Features.Global.MicroEvents.ShopPurchaseSuccessEvent";
    // The raw string stops inside the open quote of the event name; e and then the closing quote
    // and brace are appended to complete the JSON.
    auto m = Manager({Make(std::string(R"({"kind":"AdjustShopEventConfig","triggeringGameEvent":")") + e + "\"}"),
                      Make(std::string(R"({"kind":"GameAnalyticsShopEventConfig","cartType":"shop","triggeringGameEvent":")") + e + "\"}"),
                      Make(std::string(R"({"kind":"MetrixShopEventConfig","metrixEventID":"rev","triggeringGameEvent":")") + e + "\"}")});
    // The arguments are the price, the product, the Adjust token and the first-purchase flag.
    Propagate(Micro::ShopPurchaseSuccessEvent(12345, "coins_1", "event_id", true));
    EXPECT_TRUE(Calls("Adjust").empty());  // the placeholder token sends nothing
    ASSERT_EQ(Calls("GameAnalytics", "NewBusinessEvent").size(), 1u);
    // The amount fits whole thousands of the price times 100: 12345 gives 12 * 100 = 1200, and the
    // remaining 345 is dropped.
    EXPECT_EQ(Calls("GameAnalytics", "NewBusinessEvent")[0].args["amount"], 1200);
    EXPECT_EQ(Calls("GameAnalytics", "NewBusinessEvent")[0].args["itemType"], "FirstPurchase");
    // The revenue report keeps the whole price: 12345 * 1000 = 12345000.
    EXPECT_EQ(Calls("AppMetrica", "ReportRevenue")[0].args["amount"], 12345000);

    // Without this, index 0 below would still be the call made for the first purchase.
    Platform::Vendor::VendorCallLog::Shared().Clear();
    Propagate(Micro::ShopPurchaseSuccessEvent(999, "coins_1", "tok", false));
    // 999 holds no whole thousand, so the amount is 0, but the business event is still sent.
    EXPECT_EQ(Calls("GameAnalytics", "NewBusinessEvent")[0].args["amount"], 0);
    // The token comes from the event; the Adjust configuration above names none.
    EXPECT_EQ(Calls("Adjust", "TrackEvent")[0].args["token"], "tok");

    // NaN, the infinities and 1e300 fit no integer type, and converting such a double to an
    // integer is undefined in C++. The price must be refused before any amount is computed, and
    // then no vendor hears of the purchase, unlike 999, which is sent with amount 0.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e300}) {
        Platform::Vendor::VendorCallLog::Shared().Clear();
        Propagate(Micro::ShopPurchaseSuccessEvent(bad, "coins_1", "tok", false));
        EXPECT_TRUE(Calls("GameAnalytics", "NewBusinessEvent").empty()) << bad;
        EXPECT_TRUE(Calls("AppMetrica").empty()) << bad;
        EXPECT_TRUE(Calls("Adjust").empty()) << bad;
        EXPECT_TRUE(Calls("Metrix").empty()) << bad;
    }
    // Looked up once for the whole loop, so it shows that a price was refused but not which of the
    // four.
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "the price is not a usable number"));
}

// Five flags, but seven entries: createdAt, sessionNumber and userStats have no flag named after
// them, and isMatchFinishIncluded has no entry of its own. The match duration is looked for inside
// progressionStats.
TEST_F(AnalyticsDispatch, AFlurryEventWithEveryFlagHasSevenEntries) {
    data->SetValueForFieldOfType<Fields::LastMatchID>("match-1");
    data->SetValueForFieldOfType<Fields::CohortName>("A");
    // The 300 ticks from 100 to 400 come out as a matchDuration of 5, so 60 ticks make one unit.
    data->SetValueForFieldOfType<Fields::StartMatchTick>(100);
    data->SetValueForFieldOfType<Fields::EndMatchTick>(400);
    // The second configuration leaves eventID out and serves as the empty-id case at the end of
    // the test.
    auto m = Manager({Make(R"({"kind":"FlurryEventConfig","eventID":"buy","isMatchIDIncluded":true,"isInventoryIncluded":true,
        "isPurchaseStatsIncluded":true,"isMatchmakingProgressionStatsIncluded":true,"isMatchFinishIncluded":true,
        "triggeringGameEvent":"Features.Global.MicroEvents.ShopPurchaseSuccessEvent"})"),
                      Make(R"({"kind":"FlurryEventConfig","triggeringGameEvent":"Features.Global.MicroEvents.MatchStart"})")});
    Propagate(Micro::ShopPurchaseSuccessEvent(5000, "gems_2", false));
    auto logged = Calls("Flurry", "LogEvent");
    ASSERT_EQ(logged.size(), 1u);
    // p refers into the local vector logged, not into the shared call log, so it stays valid while
    // more events are sent.
    const auto& p = logged[0].args["parameters"];
    EXPECT_EQ(p.size(), 7u);
    for (const char* k : {"createdAt", "sessionNumber", "matchID", "userStats", "inventory", "purchaseStats", "progressionStats"})
        EXPECT_TRUE(p.contains(k)) << k;
    EXPECT_EQ(p["matchID"], "match-1");
    // The grouped statistics are sent as JSON text inside one parameter, so they are searched as
    // strings. Numbers are quoted in that text, and a change of spacing in it would break these
    // lookups.
    EXPECT_NE(p["progressionStats"].get<std::string>().find("\"matchDuration\":\"5\""), std::string::npos);
    EXPECT_NE(p["userStats"].get<std::string>().find("\"cohort\":\"A\""), std::string::npos);
    EXPECT_NE(p["purchaseStats"].get<std::string>().find("\"price\":\"5000\""), std::string::npos);
    // An empty event id sends nothing.
    Propagate(Micro::MatchStart{});
    // The log was not cleared since the purchase, so a count still at 1 means that MatchStart
    // added nothing.
    EXPECT_EQ(Calls("Flurry", "LogEvent").size(), 1u);
    // The logged tag differs from the kind FlurryEventConfig; the text has to match what is
    // logged.
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "[FlurrySampleConfig]: Event ID is empty."));
}

TEST_F(AnalyticsDispatch, AdAndDesignEvents) {
    auto m = Manager({Make(R"({"kind":"GameAnalyticsAdEventConfig","triggeringGameEvent":"Features.Global.MicroEvents.GameShopCoinAdEvent"})"),
                      Make(R"({"kind":"AdjustAdEventConfig","completeEventID":"done","triggeringGameEvent":"Features.Global.MicroEvents.GameShopCoinAdEvent"})"),
                      Make(R"({"kind":"GameAnalyticsDesignConfig","eventName":"Err","triggeringGameEvent":"Features.Global.MicroEvents.OnGettingDataError"})")});
    // One event drives two configurations. Its Complete status gives the GameAnalytics action and
    // selects the Adjust token under completeEventID, while the placement comes from the event,
    // since neither JSON text names one.
    Propagate(Micro::GameShopCoinAdEvent(Micro::AdStatus::Complete));
    ASSERT_EQ(Calls("GameAnalytics", "NewAdEvent").size(), 1u);
    EXPECT_EQ(Calls("GameAnalytics", "NewAdEvent")[0].args["action"], "RewardReceived");
    EXPECT_EQ(Calls("GameAnalytics", "NewAdEvent")[0].args["placement"], "ShopCoinAd");
    EXPECT_EQ(Calls("Adjust", "TrackEvent")[0].args["token"], "done");
    Propagate(Micro::OnGettingDataError("DataCollection"));
    // The design id is the configured eventName, a colon and the text the event was built with:
    // "Err" and "DataCollection" give "Err:DataCollection".
    EXPECT_EQ(Calls("GameAnalytics", "NewDesignEvent")[0].args["id"], "Err:DataCollection");
}

TEST_F(AnalyticsDispatch, AVideoTilesStatusBecomesOneAdImpressionOnlyWhenCompleteOrShown) {
    // Two configurations that differ only in their event: the place in the sent parameters
    // therefore comes from the event's type.
    auto m = Manager({Make(R"({"kind":"FirebaseAdEventConfig","triggeringGameEvent":"Features.Global.MicroEvents.GameShopGemAdEvent"})"),
                      Make(R"({"kind":"FirebaseAdEventConfig","triggeringGameEvent":"Features.Global.MicroEvents.GameLuckyWheelAdEvent"})")});
    // text is the expected ad_status; an empty one marks a status for which nothing may be sent.
    struct Case {
        Micro::AdStatus status;
        const char* text;
    };
    for (const Case& c : {Case{Micro::AdStatus::Request, ""}, Case{Micro::AdStatus::Ready, ""}, Case{Micro::AdStatus::Complete, "complete"},
                          Case{Micro::AdStatus::Incomplete, "shown"}}) {
        Platform::Vendor::VendorCallLog::Shared().Clear();
        Propagate(Micro::GameShopGemAdEvent(c.status));
        Propagate(Micro::GameLuckyWheelAdEvent(c.status));
        const auto calls = Calls("Firebase", "LogEvent");
        // This line is logged for all four statuses, with nothing after "status : " for Request
        // and Ready. Whether a call really went out is read from calls alone.
        EXPECT_TRUE(capture->Contains(Platform::LogLevel::Log, std::string("Event has been Sent => status : ") + c.text + ", place : ShopGemAd"));
        if (*c.text == 0) {
            EXPECT_TRUE(calls.empty()) << c.text;
            continue;
        }
        // One call for each of the two events, in the order they were propagated: the gem shop at
        // index 0, the lucky wheel at index 1.
        ASSERT_EQ(calls.size(), 2u) << c.text;
        EXPECT_EQ(calls[0].args["name"], "ad_impression");
        EXPECT_EQ(calls[0].args["parameters"]["ad_status"], c.text);
        EXPECT_EQ(calls[0].args["parameters"]["ad_place"], "ShopGemAd");
        EXPECT_EQ(calls[1].args["parameters"]["ad_place"], "LuckyWheel");
    }
}

// Loads the real asset without the startup fixture. A family counts once however many
// configurations it has, so seven means that none of the listed families is absent.
TEST(AnalyticsConfigurerAsset, TheShippedAssetMapsOneConfigurationOfEachFamily) {
    auto c = AnalyticsConfigurer::Load();
    std::set<std::string> families;
    for (const auto& config : c.configs) {
        // Kind() is called on the entry next, so a null one has to end the test here.
        ASSERT_NE(config, nullptr);
        for (const char* f : {"Adjust", "AdTrace", "Metrix", "Flurry", "GameAnalytics", "Firebase", "AppMetrica"})
            if (config->Kind().rfind(f, 0) == 0) families.insert(f);
    }
    EXPECT_EQ(families.size(), 7u);
}

}  // namespace
}  // namespace MetaTest
