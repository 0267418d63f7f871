// Small start-up services on the injectable clock: the cohort, the first-login checker, the
// rate prompt, the server-side analytics records, the push token and the reminders, and the
// starter pack's window.
#include <gtest/gtest.h>

#include <map>

#include "meta/matchmaking/Cohort_Service.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/PlatformServices.h"
#include "meta/startup/RateAppHandler.h"
#include "platform/core/Random.h"
#include "platform/vendor/PushMessaging.h"
#include "server/UnityServerConnection.h"
#include "tests/meta/StartupFixture.h"

namespace MetaTest {
namespace {

using namespace std::chrono;

// Replaces the connection's transport with a table of canned replies, so the services run their
// real request code without a network. A path missing from the table answers 404.
class ServicesTest : public StartupServicesTest {
protected:
    void SetUp() override {
        // Must come first, because it resets the loop and the stores that the connection set up
        // below relies on.
        StartupServicesTest::SetUp();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetTransport([this](Platform::HttpRequest r, Platform::HttpCallback done) {
            auto path = r.url.substr(r.url.find('/', r.url.find("://") + 3));
            ++hits[path];
            Platform::HttpResponse response;
            auto it = replies.find(path);
            response.status = it == replies.end() ? 404 : it->second.first;
            response.body = it == replies.end() ? R"({"code":"not_found"})" : it->second.second;
            if (response.status >= 400) response.error = Platform::HttpError::Status;
            // Delivered through the loop and not from inside the call, as a real reply would be.
            // Both values are captured by copy because the locals are gone by then, and a test
            // must call Settle before it looks at results.
            Platform::Loop::Main().Post([done, response] { done(response); });
        });
        Foundation::ServiceLocator::Register(connection);
    }
    void SetNow(int64_t unixSeconds) {
        Platform::UtcClock::UseSimulated(Platform::UtcClock::TimePoint(seconds(unixSeconds)));
    }
    // Advances the loop by 0.2 seconds in steps of 0.02, without real waiting, so replies posted
    // by the transport and their follow-ups get to run.
    void Settle() { Platform::Loop::Main().Advance(0.2, 0.02); }
    std::shared_ptr<UnityServerConnection> connection;
    std::map<std::string, std::pair<int, std::string>> replies;
    std::map<std::string, int> hits;
};

TEST_F(ServicesTest, CohortReplies) {
    using Features::Matchmaking::Cohort::Cohort_Service;
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* stored;  // RandomMatchTypeName before
        bool ok;
        const char* typeName;
        const char* cohort;
    } cases[] = {
        {"named type", 200, R"({"name":"B","json_config":[{"name":"other","config":{"random_match_type_name":"x"}},
            {"name":"random_match","config":{"random_match_type_name":"simple_6players"}}]})", "", true, "simple_6players", "B"},
        {"no random_match entry keeps the stored name", 200, R"({"name":"C","json_config":[]})", "radical_8players", true,
         "radical_8players", "C"},
        {"no random_match entry and nothing stored", 200, R"({"name":"C"})", "", true, "simple_8players", "C"},
        {"server error", 500, R"({"code":"x"})", "kept", false, "kept", ""},
        {"not an object", 200, R"([1,2])", "kept", false, "kept", ""},
    };
    // The first case lists another entry before random_match, which shows that the entry is found
    // by its name and not by its position.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetValueForFieldOfType<Fields::RandomMatchTypeName>(c.stored);
        // Cleared for each case, so a cohort stored by the previous one cannot pass for a result
        // of this one.
        data->SetValueForFieldOfType<Fields::CohortName>("");
        replies["/api/common/cohort"] = {c.status, c.body};
        bool ok = false, failed = false;
        // The service is a temporary that is gone before the reply arrives in Settle, so the
        // request must not depend on it. The two flags live until the end of the round.
        Cohort_Service().FetchCohort([&] { ok = true; }, [&] { failed = true; });
        Settle();
        EXPECT_EQ(ok, c.ok);
        // Together with the check above, this means that exactly one of the two callbacks ran.
        EXPECT_EQ(failed, !c.ok);
        EXPECT_EQ(data->GetFieldOfType<Fields::RandomMatchTypeName>().value, c.typeName);
        EXPECT_EQ(data->GetFieldOfType<Fields::CohortName>().value, c.cohort);
    }
}

TEST_F(ServicesTest, FirstLoginChecks) {
    using Features::Meta::FirstLogin::FirstDayLoginCheckerService;
    // First whether this still counts as the first launch, then whether this is the first login of
    // the day.
    auto flags = [&] {
        return std::pair(data->GetFieldOfType<Fields::IsFirstTimeToLaunchApp>().value,
                         data->GetFieldOfType<Fields::IsFirstLoginInCurrentDay>().value);
    };
    SetNow(1767225600);  // 2026-01-01 00:00 UTC
    // The constructor does the check, so each new object below stands for another start of the
    // app.
    FirstDayLoginCheckerService first;
    EXPECT_EQ(flags(), std::pair(true, true));
    EXPECT_EQ(data->GetFieldOfType<Fields::FirstLoginDate>().value, "2026-01-01");
    // 23:00 on the same day: the launch flag stays true because the date is still that of the
    // first login, while the day's first login has been used up.
    SetNow(1767225600 + 23 * 3600);
    FirstDayLoginCheckerService again;
    EXPECT_EQ(flags(), std::pair(true, false));
    // 01:00 on January 2. Only two hours have passed since the last check, but the date has
    // changed, and the date is what counts.
    SetNow(1767225600 + 25 * 3600);
    FirstDayLoginCheckerService nextDay;
    EXPECT_EQ(flags(), std::pair(false, true));
    EXPECT_EQ(data->GetFieldOfType<Fields::FirstLoginInCurrentDate>().value, "2026-01-02");
    // There is no month 13. An unreadable date does not count as a new day, and it is replaced
    // with today's date so that the next check works again.
    data->SetValueForFieldOfType<Fields::FirstLoginInCurrentDate>("2026-13-40");
    FirstDayLoginCheckerService unparsable;
    EXPECT_FALSE(flags().second);
    EXPECT_EQ(data->GetFieldOfType<Fields::FirstLoginInCurrentDate>().value, "2026-01-02");
    // The server-corrected day: the server says it is already the 3rd.
    Foundation::Utility::SetServerTime(1767225600 + 49 * 3600);
    // 49 hours is 01:00 on January 3, while the simulated clock still shows January 2, so the
    // server's time takes precedence.
    EXPECT_EQ(FirstDayLoginCheckerService::Today(), "2026-01-03");
    // The correction is global and would shift the day in later tests.
    Foundation::Utility::ResetServerTime();
}

TEST_F(ServicesTest, RatePromptAfterAWin) {
    using namespace Features::LayerThree::FlurryDataCollector;
    auto rate = std::make_shared<RateAppHandler>();
    Foundation::ServiceLocator::Register(rate);
    EXPECT_FALSE(rate->MustShowRatePopup());
    rate->TagToShowRatePopup();
    EXPECT_TRUE(rate->MustShowRatePopup());
    // Later: asked again in this process; a restart forgets the win.
    auto* popup = popups->OpenPopup<Popup_RateApp>();
    popup->VoteLaterButton().Click();
    EXPECT_TRUE(rate->MustShowRatePopup());
    // A new handler stands for a restart: the win is kept in memory, so it is gone here.
    EXPECT_FALSE(RateAppHandler().MustShowRatePopup());
    Settle();
    popup = popups->OpenPopup<Popup_RateApp>();
    popup->VoteNowButton().Click();
    ASSERT_EQ(Calls("Android", "StartIntent").size(), 1u);  // the build's market: Cafe Bazaar's rating page
    EXPECT_EQ(Calls("Android", "StartIntent")[0].args["package"], "com.farsitel.bazaar");
    EXPECT_FALSE(rate->MustShowRatePopup());
    // The default of -1 tells a missing key from a stored value, so 1 proves that the answer was
    // saved and will outlast the process.
    EXPECT_EQ(Platform::Preferences().GetInt(RateAppHandler::prefsKey, -1), 1);
}

TEST_F(ServicesTest, ServerSideRecordsEveryFifthSession) {
    using namespace Features::LayerThree::FlurryDataCollector;
    replies["/api/player/flurry/"] = {200, R"([{"currency":"coin","amount":"-50","resourceZone":"match","createdAt":"1",
        "sessionNumber":"10","totalAmount":"950"},{"currency":"Gem","amount":"5","resourceZone":"shop","createdAt":"2",
        "sessionNumber":"10","totalAmount":"5"}])"};
    // 10 and 0 divide by 5 and fetch; 11 does not. Session 0 counts as a multiple too.
    for (int session : {10, 11, 0}) {
        SCOPED_TRACE(session);
        Platform::Vendor::VendorCallLog::Shared().Clear();
        data->SetValueForFieldOfType<Fields::SessionNumber>(session);
        // The counter runs on through the rounds, so each round compares the difference.
        const int before = hits["/api/player/flurry/"];
        ServerSideFlurryDataCollector::CollectData();
        Settle();
        const bool fetches = session % 5 == 0;
        EXPECT_EQ(hits["/api/player/flurry/"] - before, fetches ? 1 : 0);
        auto logged = Calls("Flurry", "LogEvent");
        ASSERT_EQ(logged.size(), fetches ? 2u : 0u);
        if (!fetches) continue;
        EXPECT_EQ(logged[0].args["id"], "sink_source");
        // The event carries three of the record's fields as compact JSON text; the time, session
        // number and total are left out.
        EXPECT_EQ(logged[0].args["parameters"]["resourceStats"], R"({"currency":"coin","amount":"-50","resourceZone":"match"})");
        // The total goes into a separate parameter, here read from the second record, the Gem one.
        EXPECT_EQ(logged[1].args["parameters"]["inventory"], R"({"currencyTotalAmount":"5"})");
    }
    // An empty list, a record with a number for its currency and an object in place of the list.
    // The session number is still 0 from the loop above, so each body is really fetched.
    for (const char* body : {"[]", R"([{"currency":1}])", "{}"}) {
        Platform::Vendor::VendorCallLog::Shared().Clear();
        replies["/api/player/flurry/"] = {200, body};
        ServerSideFlurryDataCollector::CollectData();
        Settle();
        EXPECT_TRUE(Calls("Flurry").empty()) << body;
    }
}

TEST_F(ServicesTest, ThePushTokenReachesTheServerAndNeverTheLog) {
    replies["/api/fcm/"] = {200, "{}"};
    auto& push = Platform::Vendor::PushMessaging::Shared();
    push.Reset();
    push.token = "secret-push-token-123";
    Features::Core::Notifications::FirebaseNotificationController controller;
    controller.Start();
    Settle();
    EXPECT_EQ(hits["/api/fcm/"], 1);
    EXPECT_TRUE(capture->Contains("Token sent successfully"));
    for (const auto& line : capture->Lines()) EXPECT_EQ(line.text.find("secret-push-token-123"), std::string::npos) << line.text;
    // A second controller with failing dependencies logs the error during Start itself, so no
    // Settle is needed before the check.
    push.dependencyStatus = "UnavailableMissing";
    Features::Core::Notifications::FirebaseNotificationController().Start();
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
    // The messaging object is shared by the process, so the token and the failing status must not
    // remain for other tests.
    push.Reset();
}

TEST_F(ServicesTest, RemindersFallInTheMorningAndAfternoonWindowsForEverySeed) {
    using Features::Core::Notifications::OfflineNotificationHandlerDailyReward;
    auto& scheduler = Platform::Vendor::LocalNotificationScheduler::Shared();
    // The seed picks both the random draw and the hour of the day, so a thousand seeds go through
    // all 24 starting hours many times.
    for (uint64_t seed = 1; seed <= 1000; ++seed) {
        // Some time during the day: the windows are counted from tomorrow's midnight.
        SetNow(1767225600 + int64_t(seed % 24) * 3600 + 1800);
        Platform::Random::Shared().Seed(seed);
        // Clears the previous round's reminders, or the count of two would fail from the second
        // seed on.
        scheduler.Reset();
        OfflineNotificationHandlerDailyReward handler;
        handler.HandleNotification();
        ASSERT_EQ(scheduler.Scheduled().size(), 2u);
        // The clock stands at half past the hour. Seed 5 means 05:30, which leaves 24 - 5 - 0.5 =
        // 18.5 hours.
        const double toMidnight = 24 - double(seed % 24) - 0.5;
        // Turns the delay into tomorrow's time of day: at 05:30, a delay of 28 hours gives 9.5, or
        // 09:30. The morning reminder is scheduled first, so it has index 0.
        const double morning = scheduler.Scheduled()[0].delayHours - toMidnight;
        const double afternoon = scheduler.Scheduled()[1].delayHours - toMidnight;
        // Whole hours of delay, so the time of day lands within half an hour of the window.
        ASSERT_GE(morning, 9 - 1) << seed;
        ASSERT_LE(morning, 14) << seed;
        ASSERT_GE(afternoon, 18 - 1) << seed;
        ASSERT_LE(afternoon, 22) << seed;
    }
    scheduler.Reset();
}

TEST(StarterPackWindowTest, DurationsAndTheJoinedDate) {
    using Features::Core::Startup::StarterPackWindow;
    // 3 days are 259200 seconds and 12 hours are 43200, together 302400. A space or a dot may
    // separate the days, and the days may be missing.
    EXPECT_EQ(StarterPackWindow::DurationSeconds("3 12:00:00"), 3 * 86400 + 12 * 3600);
    EXPECT_EQ(StarterPackWindow::DurationSeconds("3.12:00:00"), 3 * 86400 + 12 * 3600);
    EXPECT_EQ(StarterPackWindow::DurationSeconds("00:30:00"), 1800);
    // Text that is not a valid duration, such as an hour of 25, four fields or a negative day,
    // falls back to seven days, 604800 seconds.
    for (const char* bad : {"", "x", "3 25:00:00", "1:2:3:4", "-1 00:00:00"})
        EXPECT_EQ(StarterPackWindow::DurationSeconds(bad), 7 * 86400) << bad;
    const int64_t joined = 1767225600;  // 2026-01-01T00:00:00Z
    // 03:30 at an offset of +03:30 is midnight UTC, the same moment as joined. The one-day window
    // includes second 86399 and ends at 86400.
    EXPECT_TRUE(StarterPackWindow::IsRunning("1 00:00:00", "2026-01-01T03:30:00+03:30", joined + 86399));
    EXPECT_FALSE(StarterPackWindow::IsRunning("1 00:00:00", "2026-01-01T03:30:00+03:30", joined + 86400));
    // An unreadable joined date means no window at all, unlike an unreadable duration, which gets
    // the default length.
    EXPECT_FALSE(StarterPackWindow::IsRunning("1 00:00:00", "not a date", joined));
}

}  // namespace
}  // namespace MetaTest
