// The entry's cooldown, cost and refresh services against the local main server, and the
// analytics the entry derives from the player's stamps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/MatchmakingEntryAnalyticsEvents.h"
#include "meta/matchmaking/MatchmakingEntryServices.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/UtcClock.h"
#include "tests/server/MainServerFixture.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerThree::MatchJoinFlow;
namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Foundation::Json;

// Unix seconds. SetUp pins the simulated clock to this value, so a stamp written as Now plus or
// minus an offset can be compared exactly, with no tolerance for the time the test itself takes.
constexpr int64_t Now = 1800000000;
constexpr int64_t Day = 86400;

// Keeps three views of one event stream: the type name of each event, the custom ids of those that
// are ICustomDesignAnalytics, and copies of the refresh events. The lists grow at different rates,
// so an index into one says nothing about another; the tests read the newest entry with back().
class Recorder : public Foundation::EventListener {
public:
    // Copies what it keeps, because the events are passed by reference and may be temporaries, as
    // in Propagate(Micro::MatchmakingSuccessful()) below.
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        names.emplace_back(e.TypeName());
        if (auto c = dynamic_cast<const Micro::ICustomDesignAnalytics*>(&e)) ids.push_back(c->CustomId());
        if (auto r = e.As<Micro::OnMatchmakingCoolDownRefreshed>()) refreshed.push_back(*r);
    }
    int Count(std::string_view n) const { return int(std::count(names.begin(), names.end(), std::string(n))); }
    std::vector<std::string> names, ids;
    std::vector<Micro::OnMatchmakingCoolDownRefreshed> refreshed;
};

// Joins the inherited server and event bus with a data manager, a popup manager and the recorder.
// The tests script a reply, call a service through Cooldown or Refresh, then read the stored
// fields, the top popup and the recorded events.
class EntryTest : public TestSupport::MainServerTest {
protected:
    // The base SetUp has to run first, since `events` and `server`, used further down, come from
    // it.
    void SetUp() override {
        TestSupport::MainServerTest::SetUp();
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(Now));
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // A static raw pointer to an object this fixture owns. TearDown sets it back to null, or
        // it would point at a destroyed manager when the next test begins.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        InstallMatchmakingEntryServices();
        events->Register(&rec);
        auto tokens = server.IssueTokens();
        UnityServerConnection::StoreAccessToken(tokens.access);
        // The id belongs to the tokens just stored and becomes part of the path that the cooldown
        // test scripts, so the two must come from the same IssueTokens call.
        playerId = tokens.id;
    }
    // The recorder is a member of the fixture and is registered by address, so it leaves the event
    // bus before the fixture goes away. The clock is shared by the whole process and goes back to
    // system time for whatever runs next.
    void TearDown() override {
        events->UnRegister(&rec);
        popups.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        TestSupport::MainServerTest::TearDown();
        Platform::UtcClock::UseSystem();
    }
    // Sets the reply for one path. The tests here pass as `times` the number of requests they are
    // about to make, such as 2 for two Cooldown calls, so that a later Script call on the same
    // path starts a new step.
    void Script(const std::string& path, int status, const Json& body, int times = -1) {
        Servers::MainServer::MainServer::ScriptedReply r;
        r.status = status;
        r.body = body.dump();
        r.times = times;
        server.SetReply(path, r);
    }
    // Turns the service's callback into a plain return value: the callback fills `got` while
    // TickUntil runs the loop. If no answer comes, the expectation fails and a default record is
    // returned, so the caller does not read an empty optional.
    MatchmakingCooldownData Cooldown(int type) {
        std::optional<MatchmakingCooldownData> got;
        Foundation::ServiceLocator::Find<MatchmakingCooldownDataService>()->GetCoolDownData(int(playerId), type,
                                                                                             [&](MatchmakingCooldownData d) { got = d; });
        EXPECT_TRUE(TickUntil([&] { return got.has_value(); }));
        return got.value_or(MatchmakingCooldownData{});
    }
    // Waits in the same way as Cooldown. A missing answer also returns false, like a refused
    // refresh, but the failed expectation inside tells the two apart in the test output.
    bool Refresh(int type) {
        std::optional<bool> done;
        Foundation::ServiceLocator::Find<MatchmakingCooldownRefreshService>()->RequestForRefreshCooldown(type, [&](bool ok) { done = ok; });
        EXPECT_TRUE(TickUntil([&] { return done.has_value(); }));
        return done.value_or(false);
    }
    // dynamic_cast gives null both for a null pointer and for a popup of another type, so either
    // case reads as an empty title instead of crashing.
    std::string Top() const {
        auto* m = dynamic_cast<Popup_Message*>(popups->Top());
        return m ? m->TitleText().GetText() : "";
    }

    std::shared_ptr<Foundation::DataManager> data;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    Recorder rec;
    int64_t playerId = 0;
};

TEST_F(EntryTest, CooldownRecordOfTheAskedTypeOrTheDefault) {
    const std::string path = "/api/player/" + std::to_string(playerId) + "/";
    // The reply holds a record for match type 2 alone. Asking for type 1 therefore takes the
    // default path, with join time 0 and cost 100, and asking for type 2 finds the record.
    Script(path, 200, Json{{"matches_remaining_time", {{{"match_type", {{"id", 2}, {"has_refreshable_fee", true}}}, {"next_join_time", Now + 600}}}}}, 2);
    auto other = Cooldown(1);
    EXPECT_EQ(other.AvailableJoinTimeTimeStamp, 0);
    EXPECT_EQ(other.MatchTypeData.RefreshCost->Amount, 100);
    // A default answer must not be written to the shared stamp, which still has its initial "0"
    // here. The matching record then stores Now + 600 as text, "1800000600".
    EXPECT_EQ(data->GetFieldOfType<Fields::NextFreeMatchAvailableTimeStamp>().value, "0");
    auto own = Cooldown(2);
    EXPECT_EQ(own.AvailableJoinTimeTimeStamp, Now + 600);
    EXPECT_EQ(data->GetFieldOfType<Fields::NextFreeMatchAvailableTimeStamp>().value, std::to_string(Now + 600));
    // A failing request: the default, the stamp untouched.
    Script(path, 500, Json{{"code", "server_error"}}, 1);
    auto failed = Cooldown(2);
    EXPECT_EQ(failed.AvailableJoinTimeTimeStamp, 0);
    EXPECT_EQ(data->GetFieldOfType<Fields::NextFreeMatchAvailableTimeStamp>().value, std::to_string(Now + 600));
}

TEST_F(EntryTest, RefreshOutcomes) {
    const std::string path = "/api/match/type/1/can_join/refresh_time/";
    // This refusal means that the wait is already over: it is reported as a finished cooldown, yet
    // the refreshed flag must stay false because nothing was refreshed.
    Script(path, 409, Json{{"code", "dont_need_refresh"}, {"detail", "x"}}, 1);
    EXPECT_FALSE(Refresh(1));
    EXPECT_EQ(Top(), "پیام سیستم");
    EXPECT_EQ(rec.Count(Micro::OnMatchmakingCoolDownFinished::FullName), 1);
    EXPECT_FALSE(data->GetFieldOfType<Fields::IsRefreshedCoolDown>().value);
    Script(path, 400, Json{{"code", "not_refreshable"}, {"detail", "x"}}, 1);
    EXPECT_FALSE(Refresh(1));
    // The popups of the earlier refusals are not closed in between, so this also expects the
    // newest message to be the one on top. The title is a fixed text for the error code, not the
    // reply's detail "x".
    EXPECT_EQ(Top(), "خطا در بازیابی زمان");
    Script(path, 402, Json{{"code", "not_enough_credits"}, {"detail", "x"}}, 1);
    EXPECT_FALSE(Refresh(1));
    EXPECT_EQ(Top(), "کمبود سکه");
    // Two hours left: "less than three hours"; five: "more".
    for (auto [left, more] : {std::pair<int64_t, bool>{2 * 3600, false}, {5 * 3600, true}}) {
        // The scripted success is an empty object, so the remaining time can't come from the
        // reply; it is counted from this stamp. Two hours are 7200 s, under the limit of 10800 s,
        // and five hours are 18000 s, over it.
        data->SetValueForFieldOfType<Fields::NextFreeMatchAvailableTimeStamp>(std::to_string(Now + left));
        Script(path, 200, Json::object(), 1);
        EXPECT_TRUE(Refresh(1));
        // Stops the test here when no refresh event came, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(rec.refreshed.empty());
        EXPECT_EQ(rec.refreshed.back().moreThanThreeHours, more) << left;
    }
    EXPECT_TRUE(data->GetFieldOfType<Fields::IsRefreshedCoolDown>().value);
    // Two successes in the loop give 2; the three refusals before it were not counted. The event
    // must carry the same number as the stored field.
    EXPECT_EQ(data->GetFieldOfType<Fields::RefreshedCoolDownCountInPastDay>().value, 2);
    EXPECT_EQ(rec.refreshed.back().refreshCount, 2);
    EXPECT_EQ(rec.refreshed.back().CustomId(), "RefreshedMoreThanThreeHoursRemainingTime");
}

// The key belongs to the request object. A second request for the same match type 1 must get
// another key, so the key can't be derived from the type alone.
TEST_F(EntryTest, OnePressSendsOneKeyEvenWhenResent) {
    auto request = std::make_shared<MatchMakingCoolDownRefresherRequest>(1);
    const std::string key = request->IdempotencyKey();
    EXPECT_FALSE(key.empty());
    EXPECT_NE(MatchMakingCoolDownRefresherRequest(1).IdempotencyKey(), key);
}

// Adds nothing to the fixture; it gives the analytics tests a suite name of their own.
class AnalyticsTest : public EntryTest {};

TEST_F(AnalyticsTest, CooldownEventsAndTheReturnDays) {
    MatchmakingEntryAnalyticsEvents analytics;
    MatchmakingCooldownData d;
    // Ended 31 days ago: nothing.
    d.AvailableJoinTime = std::chrono::system_clock::from_time_t(Now - 31 * Day);
    // Set explicitly, so that the later change to true can only come from the call under test.
    data->SetValueForFieldOfType<Fields::IsCoolDownEndedByTime>(false);
    analytics.SendMatchmakingCoolDownEvents(d);
    EXPECT_EQ(rec.Count(Micro::CooldownEndedByTime::FullName), 0);
    EXPECT_FALSE(data->GetFieldOfType<Fields::IsCoolDownEndedByTime>().value);
    // Still running.
    d.AvailableJoinTime = std::chrono::system_clock::from_time_t(Now + 60);
    // The same record is reused with its join time moved to 60 s ahead. A cooldown that has not
    // ended must leave the flag false.
    analytics.SendMatchmakingCoolDownEvents(d);
    EXPECT_FALSE(data->GetFieldOfType<Fields::IsCoolDownEndedByTime>().value);
    // Ran out by itself a day ago.
    d.AvailableJoinTime = std::chrono::system_clock::from_time_t(Now - Day);
    analytics.SendMatchmakingCoolDownEvents(d);
    EXPECT_EQ(rec.Count(Micro::CooldownEndedByTime::FullName), 1);
    EXPECT_TRUE(data->GetFieldOfType<Fields::IsCoolDownEndedByTime>().value);
    // Last played 2.9 days ago: "2".
    data->SetValueForFieldOfType<Fields::LastPlayedMatchTimeStamp>(std::to_string(Now - int64_t(2.9 * Day)));
    // 2.9 days are about 250560 s, and divided by 86400 that holds 2 whole days. The fraction is
    // dropped, not rounded up to 3.
    analytics.OnMatchmaking();
    ASSERT_EQ(rec.Count(Micro::ReturnAndPlayFreeGame::FullName), 1);
    EXPECT_EQ(rec.ids.back(), "2");
    // Reporting the return also moves the stamp to the present, so the next return is counted from
    // this match.
    EXPECT_EQ(data->GetFieldOfType<Fields::LastPlayedMatchTimeStamp>().value, std::to_string(Now));
    // Refreshed: the cooldown analytics are silent.
    data->SetValueForFieldOfType<Fields::IsRefreshedCoolDown>(true);
    // The record is the one that produced an event above, so the unchanged count of 1 can only be
    // due to the refreshed flag.
    analytics.SendMatchmakingCoolDownEvents(d);
    EXPECT_EQ(rec.Count(Micro::CooldownEndedByTime::FullName), 1);
}

TEST_F(AnalyticsTest, EconomyCountOnAFoundMatch) {
    MatchmakingEntryAnalyticsEvents analytics;
    // `count` is the number expected in the economy event. Without a refresh it follows the days
    // since the last match; after a refresh it follows refreshCount.
    struct Case {
        bool refreshed;
        int refreshCount;
        int64_t lastPlayedAgo;
        int count;
    };
    // In the rows without a refresh, 0, 1 and 2 days give 0, 1 and 2, while 5 days give 3. The
    // refreshed rows keep the last match at Now, so the days can't be what produces their count.
    const Case cases[] = {{false, 0, 0, 0}, {false, 0, Day, 1}, {false, 0, 2 * Day, 2}, {false, 0, 5 * Day, 3},
                          {true, 1, 0, 1},  {true, 2, 0, 2},    {true, 3, 0, 3}};
    for (const auto& c : cases) {
        data->SetValueForFieldOfType<Fields::IsRefreshedCoolDown>(c.refreshed);
        data->SetValueForFieldOfType<Fields::RefreshedCoolDownCountInPastDay>(c.refreshCount);
        // The window began a minute ago, well inside a day, so the stored refresh count is used as
        // it is and not reset.
        data->SetValueForFieldOfType<Fields::FirstRefreshedCoolDownTimeStampInPastDay>(std::to_string(Now - 60));
        data->SetValueForFieldOfType<Fields::LastPlayedMatchTimeStamp>(std::to_string(Now - c.lastPlayedAgo));
        const size_t before = rec.names.size();
        events->Propagate(Micro::MatchmakingSuccessful());
        // The propagated event itself is one entry, and at least one more must follow. Without
        // this check, ids.back() could still be the id of the case before.
        ASSERT_GE(rec.names.size(), before + 2);
        EXPECT_EQ(rec.ids.back(), Micro::NewEconomyEvent(c.refreshed, c.count).CustomId()) << c.refreshed << " " << c.lastPlayedAgo;
    }
    // A window older than a day starts again.
    data->SetValueForFieldOfType<Fields::IsRefreshedCoolDown>(true);
    // With a window two days old the 5 is thrown away: the stored count becomes 0 and the window
    // starts at Now. The event nevertheless reports 1 for the refreshed match, not 0.
    data->SetValueForFieldOfType<Fields::RefreshedCoolDownCountInPastDay>(5);
    data->SetValueForFieldOfType<Fields::FirstRefreshedCoolDownTimeStampInPastDay>(std::to_string(Now - 2 * Day));
    events->Propagate(Micro::MatchmakingSuccessful());
    EXPECT_EQ(data->GetFieldOfType<Fields::RefreshedCoolDownCountInPastDay>().value, 0);
    EXPECT_EQ(data->GetFieldOfType<Fields::FirstRefreshedCoolDownTimeStampInPastDay>().value, std::to_string(Now));
    EXPECT_EQ(rec.ids.back(), Micro::NewEconomyEvent(true, 1).CustomId());
}

}  // namespace
