// The leaderboard's readers, the manager's fetches and cache against scripted main-server
// replies, and the row views.
#include <gtest/gtest.h>

#include <chrono>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/engagement/leaderboard/LeaderboardManager.h"
#include "meta/engagement/leaderboard/LeaderboardPage.h"
#include "meta/engagement/leaderboard/LeaderboardRows.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "tests/server/MainServerFixture.h"
#include "ui/LoadingOverlay.h"

namespace {

using namespace Features::LayerThree::Leaderboard;
namespace Fields = Foundation::DataFields;
using Foundation::JsonNode;

JsonNode Parse(const std::string& text) { return JsonNode::ParseJsonString(text); }

// playerRank goes in as JSON text between quotes, so a test can send "-" or "four" as easily as a
// number. rows and rewards go in raw and must already be JSON arrays. The player's score is fixed
// at "12".
std::string Board(const std::string& playerRank, const std::string& rows, const std::string& rewards = "[]") {
    return R"({"top_players":)" + rows + R"(,"leaderboard_rewards":)" + rewards + R"(,"player_rank":")" + playerRank +
           R"(","player_score":"12"})";
}

// Builds the top_players array from pairs of id and rank, deriving the rest: {1, 2} becomes id 1,
// rank 2, score 98 and the name "p1". The frame is a JSON number and the avatar a string inside an
// object, so the readers meet both shapes.
std::string Rows(std::initializer_list<std::pair<int, int>> idAndRank) {
    std::string out = "[";
    for (const auto& [id, rank] : idAndRank) {
        // The opening bracket is already in the string, so a size above 1 means a row has been
        // written and a comma is due.
        if (out.size() > 1) out += ",";
        out += R"({"id":)" + std::to_string(id) + R"(,"rank":)" + std::to_string(rank) + R"(,"score":)" + std::to_string(100 - rank) +
               R"(,"profile_name":"p)" + std::to_string(id) + R"(","avatar":{"current":"4"},"frame":2})";
    }
    return out + "]";
}

// One reply text goes through the reader of the current period and that of history, since they
// treat player_rank differently. The current period counts from 0 on the wire, so "4" reads as 5
// and "0" as 1, while history keeps the number as sent. Text that is not a number gives -1 in
// both, without the added one.
TEST(LeaderboardReaders, OwnRankByReplyKind) {
    struct Case {
        const char* rank;
        int current, history;
    };
    for (const Case& c : {Case{"4", 5, 4}, Case{"-", -1, -1}, Case{"0", 1, 0}, Case{"four", -1, -1}, Case{"", -1, -1}}) {
        const auto reply = Parse(Board(c.rank, "[]"));
        EXPECT_EQ(GetSpecificLeaderBoardDataResponseData(reply).GetLeaderBoardData().thisPlayerLeaderboardSingleRowData.rank, c.current)
            << c.rank;
        EXPECT_EQ(GetSpecificLeaderBoardDataHistoryResponseData(reply).GetLeaderBoardDataHistory().thisPlayerLeaderboardSingleRowData.rank,
                  c.history)
            << c.rank;
    }
    // The total board has its own reader: it keeps "7" as 7, with nothing added, and gives -1 for
    // "+10000" as well as for "-".
    for (auto [rank, expected] : {std::pair{"+10000", -1}, std::pair{"7", 7}, std::pair{"-", -1}})
        EXPECT_EQ(TotalLeaderboardRetrieverResponse(Parse(Board(rank, "[]"))).GetLeaderBoardData().thisPlayerLeaderboardSingleRowData.rank,
                  expected);
    // The current period's own score is read; a text that is not a number is 0.
    EXPECT_EQ(GetSpecificLeaderBoardDataResponseData(Parse(Board("1", "[]"))).response.thisPlayerLeaderboardSingleRowData.cupAmount, 12);
    // A root of the wrong kind is an error rather than an empty board. This reader needs an object
    // and the types reader below needs an array, so each is handed the other's shape.
    EXPECT_THROW(GetSpecificLeaderBoardDataResponseData(Parse("[]")), std::runtime_error);
    EXPECT_THROW(GetLeaderboardTypesResponseData(Parse("{}")), std::runtime_error);
}

TEST(LeaderboardReaders, RewardsSpreadOverTheirRanksAndReachOnlyListedRows) {
    // The first reward covers a span of ranks and mixes spellings, "Coin" with a capital and "gem"
    // without. The second runs from 2 to 1, an empty span, and holds the only avatar.
    const std::string rewards =
        R"([{"from_rank":4,"to_rank":11,"package":{"items":[{"currency":{"name":"Coin"},"amount":500},{"currency":{"name":"gem"},"amount":20},{"currency":{"name":"ticket"},"amount":9}]}},
            {"from_rank":2,"to_rank":1,"package":{"items":[{"currency":{"name":"avatar"},"amount":1}]}}])";
    const auto list = ReadLeaderboardRewards(Parse(Board("-", "[]", rewards)));
    // Both ends of a span count: 4 to 11 gives 11 - 4 + 1 = 8 entries, and the reversed span adds
    // none.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list.front().rank, 4);
    EXPECT_EQ(list.back().rank, 11);
    EXPECT_EQ(list[3].coinRewardAmount, 500);
    EXPECT_EQ(list[3].gemRewardAmount, 20);
    // An amount the package does not name stays -1 in this list. A board row that gets no reward
    // reads 0 instead, as checked further down.
    EXPECT_EQ(list[3].avatarRewardAmount, -1);

    // Ten rows, the last ranked 11: beyond the row count, so no reward; the own rank 5 (wire 4) has one.
    const auto reply = Parse(Board("4", Rows({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 11}}), rewards));
    const auto r = GetSpecificLeaderBoardDataResponseData(reply).GetLeaderBoardData();
    ASSERT_EQ(r.leaderboardRowDatas.size(), 10u);
    // Index 3 holds rank 4, the first rank of the span, and index 8 below holds rank 9, which is
    // inside both the span and the ten rows.
    EXPECT_EQ(r.leaderboardRowDatas[3].coinRewardAmount, 500);
    EXPECT_EQ(r.leaderboardRowDatas[8].gemRewardAmount, 20);
    EXPECT_EQ(r.leaderboardRowDatas[9].coinRewardAmount, 0);
    // Rank 3 lies just before the span and gets nothing.
    EXPECT_EQ(r.leaderboardRowDatas[2].coinRewardAmount, 0);
    EXPECT_EQ(r.thisPlayerLeaderboardSingleRowData.coinRewardAmount, 500);
    // The reply gives the player's rank and score but no id, so the own row carries -1 until
    // something else supplies one.
    EXPECT_EQ(r.thisPlayerLeaderboardSingleRowData.userId, -1);
    EXPECT_EQ(r.leaderboardRowDatas[0].cosmeticProfileData.frameId, "2");
    EXPECT_EQ(r.leaderboardRowDatas[0].cosmeticProfileData.avatarId, "4");
}

TEST(LeaderboardReaders, TypesNamesPeriodsAndTheBanner) {
    // The ids differ at the two levels on purpose: the outer one becomes typeId, the nested one
    // leaderboardInstanceId. The second entry leaves out the duration, sorting key and player
    // count and must still be read.
    const auto types = GetLeaderboardTypesResponseData(Parse(R"([
        {"id":7,"start_datetime":1000,"leaderboard_type":{"id":70,"name":"Weekly Leaderboard","sorting_key":"cup","top_players_count":30,"duration":604800}},
        {"id":8,"start_datetime":0,"leaderboard_type":{"id":80,"name":"Seasonal Leaderboard"}},
        {"id":9,"start_datetime":1735689600,"leaderboard_type":{"id":90,"name":"Total Leaderboard","duration":3153600000}}])"))
                           .GetLeaderboardTypes();
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].name, LeaderboardTypeName::Weekly);
    // A century from 2025 passes the clock's reach: the board ends at its last moment, far ahead.
    EXPECT_EQ(types[2].resetDate, Foundation::Utility::GetDateTime(Foundation::Utility::MaxUnixSeconds()));
    EXPECT_EQ(types[0].typeId, 7);
    EXPECT_EQ(types[0].leaderboardInstanceId, 70);
    EXPECT_EQ(types[0].size, 30);
    // The reset moment is the start plus the duration, here 1000 + 604800 = 605800 seconds, while
    // resetTimeSpan is the duration alone.
    EXPECT_EQ(types[0].resetDate, Foundation::DateTime{} + std::chrono::seconds(1000 + 604800));
    EXPECT_EQ(types[0].resetTimeSpan, std::chrono::seconds(604800));
    EXPECT_EQ(types[0].GetName(), "هفتگی");
    // A name the reader does not know becomes None and the entry stays in the list, with a general
    // title instead of a period's name.
    EXPECT_EQ(types[1].name, LeaderboardTypeName::None);
    EXPECT_EQ(types[1].GetName(), "رده بندی");

    const auto banner = GetSpecificLeaderBoardDataResponseData(Parse(
        R"({"leaderboard":{"banner":{"is_active":true,"banner_url":"https://x/b","config":{"title":"T","info":"I"}}},"player_rank":"-"})"));
    ASSERT_TRUE(banner.response.leaderBoardBannerData);
    EXPECT_TRUE(banner.response.leaderBoardBannerData->bannerIsActive);
    EXPECT_EQ(banner.response.leaderBoardBannerData->bannerPopupTitleText, "T");
    EXPECT_EQ(banner.response.leaderBoardBannerData->bannerPopupDescText, "I");
    // A reply without a leaderboard object still yields a banner record, switched off. The pointer
    // is followed here without a check, so the reader must always create it.
    EXPECT_FALSE(GetSpecificLeaderBoardDataResponseData(Parse(R"({"player_rank":"-"})")).response.leaderBoardBannerData->bannerIsActive);

    const auto fresh = LeaderboardResponse::Fresh();
    EXPECT_EQ(fresh.thisPlayerLeaderboardSingleRowData.profileName, "0");
    EXPECT_EQ(fresh.leaderBoardBannerData->bannerPopupTitleText, "جوایز نقدی");
    const std::string description = LeaderboardStaticTexts::BannerDescription;
    // The trailing space, and the double space looked for on the next line, belong to the expected
    // text. Tidying the string would fail this test.
    EXPECT_EQ(description.back(), ' ');
    EXPECT_NE(description.find("باشی  مراسم"), std::string::npos);
    // The cache's own JSON gives the records back.
    auto back = LeaderboardResponse::FromJson(GetSpecificLeaderBoardDataResponseData(Parse(Board("4", Rows({{1, 1}})))).response.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->leaderboardRowDatas[0].profileName, "p1");
    // The wire rank "4" was raised to 5 when the reply was read. Coming back from the cache's JSON
    // it is still 5, so FromJson must not add one again.
    EXPECT_EQ(back->thisPlayerLeaderboardSingleRowData.rank, 5);
}

// Runs a manager against scripted replies under a simulated clock, so cache ages can be passed
// without waiting. The player is known by a stored id and name, which the row and page tests
// compare with board rows.
class LeaderboardManagerTest : public TestSupport::MainServerTest {
protected:
    void SetUp() override {
        TestSupport::MainServerTest::SetUp();
        capture = std::make_unique<Platform::LogCapture>();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        overlay = std::make_shared<LoadingOverlay>();
        Foundation::ServiceLocator::Register(overlay);
        // This is 43200 seconds, or twelve hours, after the start_datetime 1767225600 used by the
        // type lists below, so a board lasting 86400 seconds is halfway through its period.
        Platform::UtcClock::UseSimulated(Platform::UtcClock::TimePoint(std::chrono::seconds(1767268800)));
        // The id is stored as text while rows carry an int, so finding the player's own row
        // involves a conversion between the two.
        data->SetValueForFieldOfType<Fields::ID>(std::string("42"));
        data->SetValueForFieldOfType<Fields::ProfileName>(std::string("ali"));
    }
    void TearDown() override {
        // The clock is set through static calls and outlives the fixture, so without this the
        // simulated time would carry over into later tests.
        Platform::UtcClock::UseSystem();
        capture.reset();
        TestSupport::MainServerTest::TearDown();
    }
    // Fills in just the name and typeId; the other fields keep their defaults. typeId is the
    // number that appears in the request path, so it must match the path given to Script.
    static LeaderboardType Type(LeaderboardTypeName name, int id) {
        LeaderboardType t;
        t.name = name;
        t.typeId = id;
        return t;
    }
    // One fetch to its outcome: the rows' ids it completed with, or {-99} on failure.
    std::vector<int> Fetch(const LeaderboardType& type, bool history = false) {
        std::vector<int> ids;
        bool done = false;
        // Both callbacks write to locals of Fetch by reference, so Fetch has to stay on the stack,
        // ticking, until one of them has run.
        auto complete = [&](const LeaderboardType&, const LeaderboardResponse& r) {
            for (const auto& row : r.leaderboardRowDatas) ids.push_back(row.userId);
            done = true;
        };
        auto fail = [&] {
            // Assigning rather than appending keeps the failure mark from mixing with row ids.
            ids = {-99};
            done = true;
        };
        if (history) manager.GetLeaderboardRowDataHistoryFromServer(type, complete, fail);
        else manager.GetLeaderboardRowDataFromServer(type, complete, fail);
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // vector, so a timeout is reported with EXPECT and the ids gathered so far are returned.
        EXPECT_TRUE(TickUntil([&] { return done; }));
        return ids;
    }
    // delayMs holds a reply back, which lets a test choose the order in which two answers arrive.
    void Script(const std::string& path, const std::string& body, int delayMs = 0) { server.SetReply(path, {200, body, delayMs, -1}); }
    void Later(std::chrono::seconds s) { Platform::UtcClock::UseSimulated(Platform::UtcClock::Now() + s); }

    std::unique_ptr<Platform::LogCapture> capture;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LoadingOverlay> overlay;
    // Constructed with the fixture, so its constructor runs before SetUp registers the data
    // manager and the overlay; it cannot rely on those two there.
    LeaderboardManager manager;
};

TEST_F(LeaderboardManagerTest, ASecondVisitWithinTheHourSendsNothingAndAnEmptyBoardIsAskedAgain) {
    Script("/api/leaderboard/7/", Board("-", Rows({{1, 1}, {2, 2}})));
    EXPECT_EQ(Fetch(Type(LeaderboardTypeName::Daily, 7)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Fetch(Type(LeaderboardTypeName::Daily, 7)), (std::vector<int>{1, 2}));
    // Two fetches gave the same rows but one request, so the second was answered from the cache.
    EXPECT_EQ(server.RequestCount("/api/leaderboard/7/"), 1);
    EXPECT_EQ(manager.GetleaderboardShownRowData().leaderboardRowDatas.size(), 2u);
    // One minute past the hour, so the cached rows are too old and the next fetch goes to the
    // server.
    Later(std::chrono::minutes(61));
    Fetch(Type(LeaderboardTypeName::Daily, 7));
    EXPECT_EQ(server.RequestCount("/api/leaderboard/7/"), 2);
    // Holders are counted, so zero here means that the fetches answered by the server and the one
    // answered from the cache all left the overlay released.
    EXPECT_EQ(overlay->HolderCount(), 0u);

    Script("/api/leaderboard/8/history/", Board("-", "[]"));
    EXPECT_TRUE(Fetch(Type(LeaderboardTypeName::Weekly, 8), true).empty());
    EXPECT_TRUE(Fetch(Type(LeaderboardTypeName::Weekly, 8), true).empty());
    // An empty board is a success but is not kept: two fetches make two requests. History has its
    // own path, so its requests are counted apart from the current period's.
    EXPECT_EQ(server.RequestCount("/api/leaderboard/8/history/"), 2);
}

TEST_F(LeaderboardManagerTest, TwoEventsSwappingPositionsNeverShowEachOthersRows) {
    // The two boards have different user ids, so the rows alone tell which one answered. Cached
    // rows must be found by typeId: found by name, LiveOps1 would still return user 11 after it
    // moves to board 102.
    Script("/api/leaderboard/101/", Board("-", Rows({{11, 1}})));
    Script("/api/leaderboard/102/", Board("-", Rows({{22, 1}})));
    EXPECT_EQ(Fetch(Type(LeaderboardTypeName::LiveOps1, 101)), std::vector<int>{11});
    EXPECT_EQ(Fetch(Type(LeaderboardTypeName::LiveOps2, 102)), std::vector<int>{22});
    // The next day the second event comes first.
    EXPECT_EQ(Fetch(Type(LeaderboardTypeName::LiveOps1, 102)), std::vector<int>{22});
    EXPECT_EQ(Fetch(Type(LeaderboardTypeName::LiveOps2, 101)), std::vector<int>{11});
}

TEST_F(LeaderboardManagerTest, OverlappingFetchesEachEndWithTheirOwnRows) {
    // The first request is answered 300 ms late, so the second reply arrives while the first is
    // still open. Each completion must carry its own type and rows, not whatever was asked for
    // last.
    Script("/api/leaderboard/1/", Board("-", Rows({{1, 1}})), 300);
    Script("/api/leaderboard/2/", Board("-", Rows({{2, 1}, {3, 2}})));
    std::map<int, std::vector<int>> byType;
    for (int id : {1, 2})
        manager.GetLeaderboardRowDataFromServer(
            Type(id == 1 ? LeaderboardTypeName::Daily : LeaderboardTypeName::Weekly, id),
            [&](const LeaderboardType& t, const LeaderboardResponse& r) {
                // An entry in byType comes into being with its first row, so the wait for two
                // entries below works because both scripted boards have rows.
                for (const auto& row : r.leaderboardRowDatas) byType[t.typeId].push_back(row.userId);
            },
            [] {});
    ASSERT_TRUE(TickUntil([&] { return byType.size() == 2; }));
    EXPECT_EQ(byType[1], std::vector<int>{1});
    EXPECT_EQ(byType[2], (std::vector<int>{2, 3}));
}

TEST_F(LeaderboardManagerTest, AMalformedReplyFailsOnceWithItsOverlayHidden) {
    // This is valid JSON of the wrong shape. Parsing succeeds and the reader is what rejects it,
    // and the manager has to turn that into the fail callback.
    Script("/api/leaderboard/5/", "[1,2]");
    int fails = 0, completes = 0;
    manager.GetLeaderboardRowDataFromServer(Type(LeaderboardTypeName::Daily, 5), [&](auto&, auto&) { ++completes; }, [&] { ++fails; });
    ASSERT_TRUE(TickUntil([&] { return fails > 0; }));
    // Keeps the loop running after the first failure, so that a second failure or a late
    // completion would show up in the counts.
    Settle();
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(overlay->HolderCount(), 0u);
    EXPECT_TRUE(capture->Contains("the leaderboard reply is not an object"));
}

TEST_F(LeaderboardManagerTest, TypesAtStartupReplaceTheCacheAndAScreenVisitUsesIt) {
    Script("/api/leaderboard/",
           R"([{"id":1,"start_datetime":1767225600,"leaderboard_type":{"id":11,"name":"Daily Leaderboard","duration":86400}}])");
    bool done = false;
    // With these flags, false then true, the list is requested from the server and the startup
    // message is logged. The screen visit below passes true then false and may use the cache.
    manager.GetLeaderboardTypesFromServer([&] { done = true; }, [] {}, false, true);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    ASSERT_EQ(manager.GetleaderboardTypesList().size(), 1u);
    EXPECT_TRUE(capture->Contains("its startup, send new request to get leaderboard"));
    done = false;
    manager.GetLeaderboardTypesFromServer([&] { done = true; }, [] {}, true, false);
    // No tick lies between the call and this check, so the callback must run inside the call
    // itself.
    EXPECT_TRUE(done);  // from the cache, at once
    EXPECT_EQ(server.RequestCount("/api/leaderboard/"), 1);
    EXPECT_EQ(manager.GetleaderboardTypesList()[0].name, LeaderboardTypeName::Daily);
    // The board has twelve hours left before its reset, so it is the age of the cached list, 31
    // minutes, that causes the new request.
    Later(std::chrono::minutes(31));
    done = false;
    manager.GetLeaderboardTypesFromServer([&] { done = true; }, [] {}, true, false);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    EXPECT_EQ(server.RequestCount("/api/leaderboard/"), 2);
}

// ---- rows ----

TEST_F(LeaderboardManagerTest, RowRankRewardsAndHighlight) {
    auto& root = Platform::Ui::UiRoot::Create("Rows");
    struct Case {
        int rank;
        bool medal;
        std::string text;
    };
    // Rank 2 is shown by a medal and sprites numbered after the rank. Rank 15 is text with a
    // leading dot, and -1, no rank, is a dash.
    for (const Case& c : {Case{2, true, ""}, Case{15, false, ".15"}, Case{-1, false, "-"}}) {
        auto& row = root.Add<LeaderboardSingleRowController>("Row" + std::to_string(c.rank));
        LeaderboardRowData data(7, 10, {}, "p7", c.rank);
        row.Setup(data);
        EXPECT_EQ(row.MedalIcon()->ActiveSelf(), c.medal) << c.rank;
        if (c.medal) {
            EXPECT_EQ(row.MedalIcon()->spriteId, "medal_2");
            EXPECT_EQ(row.RewardIcon()->spriteId, "reward_icon_2");
        } else {
            EXPECT_EQ(row.RankText().GetText(), c.text);
        }
    }
    auto& rewarded = root.Add<LeaderboardSingleRowController>("Rewarded");
    LeaderboardRowData r(42, 10, {}, "ali", 4);
    // The amounts are coins, gems and avatars, in that order. Zero coins make no item, so the two
    // items are the gems followed by the avatar.
    r.SetRewardAmount(0, 50, 1);
    rewarded.Setup(r);
    const auto items = rewarded.RewardItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->RewardIcon().spriteId, "gem_icon");
    EXPECT_EQ(items[0]->RewardAmount().GetText(), "50");
    EXPECT_EQ(items[1]->RewardIcon().spriteId, "avatar_icon");
    // The stored id is 42: this is the player's row.
    EXPECT_EQ(rewarded.Background()->spriteId, LeaderboardSingleRowController::ThisPlayerBackground);
    // Row2 was set up with id 7, which is not the stored id, so it must not get the player's
    // background.
    EXPECT_NE(root.Find<LeaderboardSingleRowController>("Row2")->Background()->spriteId, LeaderboardSingleRowController::ThisPlayerBackground);
    Platform::Ui::UiRoot::Destroy("Rows");
}

TEST_F(LeaderboardManagerTest, TheRewardBubbleOpensOnceAndClosesByItself) {
    auto& row = Platform::Ui::UiRoot::Create<LeaderboardSingleRowController>("Row");
    LeaderboardRowData data(9, 10, {}, "p9", 4);
    data.SetRewardAmount(100, 0, 0);
    row.Setup(data);
    auto& bubble = row.RewardBubble();
    EXPECT_TRUE(bubble.ActiveSelf());
    row.Find<Platform::Ui::Button>("RewardIcon")->Click();
    // Checked before any frame runs: the click itself must block further selection and bring up
    // the closing button, ahead of the animation.
    EXPECT_FALSE(bubble.CanSelect());
    EXPECT_TRUE(bubble.BackgroundCloseButton().ActiveSelf());
    // Steps 0.6 seconds in frames of a sixtieth, long enough for the container to grow to its full
    // scale of 1.
    Platform::Loop::Main().Advance(0.6, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(bubble.RewardContainer().Rect().localScale.x, 1);
    // Covers the time the bubble stays open and then its shrinking. No second click is made, so
    // the closing comes from the bubble's own timing.
    Platform::Loop::Main().Advance(2.1 + 0.6, 1.0 / 60.0);
    EXPECT_TRUE(bubble.CanSelect());
    EXPECT_FLOAT_EQ(bubble.RewardContainer().Rect().localScale.x, 0);
    EXPECT_FALSE(bubble.BackgroundCloseButton().ActiveSelf());
    // Without rewards the bubble hides itself.
    row.Setup(LeaderboardRowData(9, 10, {}, "p9", 40));
    EXPECT_FALSE(bubble.ActiveSelf());
    Platform::Ui::UiRoot::Destroy("Row");
}

TEST_F(LeaderboardManagerTest, TwoTapsASecondApartFetchOneProfile) {
    auto accounts = std::make_shared<Features::Core::Authentication::UserAccountManager>();
    Foundation::ServiceLocator::Register(accounts);
    auto& row = Platform::Ui::UiRoot::Create<LeaderboardSingleRowController>("Row");
    row.Setup(LeaderboardRowData(9, 10, {}, "p9", 4));
    row.RowButton().Click();
    // The tap limit follows the simulated clock. One second after the accepted tap the next is
    // refused and logged; three more seconds bring the gap to four, and the third tap is accepted.
    Later(std::chrono::seconds(1));
    row.RowButton().Click();
    EXPECT_EQ(row.Taps().ProfileFetches(), 1);
    EXPECT_TRUE(capture->Contains("not allowed to click again => "));
    Later(std::chrono::seconds(3));
    row.RowButton().Click();
    EXPECT_EQ(row.Taps().ProfileFetches(), 2);
    // Gives work started by the taps time to finish while the row still exists, since the next
    // line destroys it.
    Settle(30);
    Platform::Ui::UiRoot::Destroy("Row");
}

// ---- page ----

namespace PageTest {

using namespace Features::LayerThree::Leaderboard;

// Sends the names through the page's sort and returns them in their new order. typeId is the input
// position, so two types with the same name remain distinct entries.
std::vector<LeaderboardTypeName> Order(std::vector<LeaderboardTypeName> names) {
    std::vector<LeaderboardType> types;
    for (size_t i = 0; i < names.size(); ++i) {
        LeaderboardType t;
        t.name = names[i];
        t.typeId = int(i);
        types.push_back(t);
    }
    std::vector<LeaderboardTypeName> out;
    for (const auto& t : SortLeaderboardTypesList(types)) out.push_back(t.name);
    return out;
}

TEST(LeaderboardTabs, PageOrderKeepsEveryTab) {
    using N = LeaderboardTypeName;
    // Two different input orders must give the same tabs, from the longest period to the shortest,
    // so the result does not depend on how the server lists them.
    EXPECT_EQ(Order({N::Daily, N::Weekly, N::Monthly, N::Alltime}), (std::vector<N>{N::Alltime, N::Monthly, N::Weekly, N::Daily}));
    EXPECT_EQ(Order({N::Alltime, N::Weekly, N::Monthly, N::Daily}), (std::vector<N>{N::Alltime, N::Monthly, N::Weekly, N::Daily}));
    // Without Daily, and with an unknown kind and two of a name: nothing is lost.
    EXPECT_EQ(Order({N::Monthly, N::None, N::Weekly}), (std::vector<N>{N::None, N::Monthly, N::Weekly}));
    // Checks the size alone: both Weekly entries must survive, and their place beside LiveOps1 is
    // left open.
    EXPECT_EQ(Order({N::Weekly, N::LiveOps1, N::Weekly}).size(), 3u);
}

}  // namespace PageTest

TEST_F(LeaderboardManagerTest, EliteSlotsListAndThePinnedRowFoundById) {
    auto& root = Platform::Ui::UiRoot::Create("Page");
    auto& view = root.Add<LeaderboardContentPerTypeController>("View");
    // Makes n rows whose id and rank are both i, with 100 - i cups, so a rank read from a slot
    // also tells which row was put there.
    auto rows = [](int n) {
        std::vector<LeaderboardRowData> r;
        for (int i = 1; i <= n; ++i) r.emplace_back(i, 100 - i, CosmeticProfileData{}, "p" + std::to_string(i), i);
        return r;
    };
    struct Case {
        int rows, elite, listed;
    };
    // The top three go to the elite slots and the rest to the list: ten rows give 3 and 7, three
    // give 3 and 0. Two rows fill two slots and are listed as well. The same view is refilled each
    // time, so a fill must replace the listed rows, not add to them.
    for (const Case& c : {Case{2, 2, 2}, Case{3, 3, 0}, Case{10, 3, 7}}) {
        LeaderboardResponse reply;
        reply.leaderboardRowDatas = rows(c.rows);
        view.Fill(reply);
        int elite = 0;
        // A slot counts if it is active and holds the rank for its position, so a hidden slot with
        // an old row is not counted.
        for (int i = 0; i < 3; ++i) elite += view.Elite(i).ActiveSelf() && view.Elite(i).Row().rank == i + 1 ? 1 : 0;
        EXPECT_EQ(elite, c.elite) << c.rows;
        EXPECT_EQ(int(view.ListedRows().size()), c.listed) << c.rows;
    }
    // The player (id 42, "ali") listed after a namesake: the pinned row is his by id.
    LeaderboardResponse reply;
    reply.leaderboardRowDatas = rows(10);
    reply.leaderboardRowDatas[4] = LeaderboardRowData(7, 60, {}, "ali", 5);
    reply.leaderboardRowDatas[8] = LeaderboardRowData(42, 20, {}, "ali", 9);
    view.Fill(reply);
    // The flag is true for the current period and false for history, and it decides what is
    // returned when the player is not among the rows.
    const auto own = FindOwnRow(reply, true);
    EXPECT_EQ(own.userId, 42);
    EXPECT_EQ(own.rank, 9);
    // The entity is cast below without a check at run time, so the test stops here if no row was
    // pinned.
    ASSERT_NE(view.EntityInLeaderBoard(), nullptr);
    EXPECT_EQ(static_cast<LeaderboardSingleRowController*>(view.EntityInLeaderBoard())->UserId(), 42);
    // Absent from the current period: the stored id with no rank and no cups.
    reply.leaderboardRowDatas = rows(4);
    const auto absent = FindOwnRow(reply, true);
    EXPECT_EQ(absent.userId, 42);
    EXPECT_EQ(absent.rank, -1);
    EXPECT_EQ(absent.cupAmount, 0);
    view.SetThisPlayerLeaderboardSingleRow(absent);
    EXPECT_EQ(view.ThisPlayer().RankText().GetText(), "-");
    // Absent from history: the reply's own row.
    reply.thisPlayerLeaderboardSingleRowData = LeaderboardRowData(-1, 33, {}, "ali", 12);
    // The reply's own row is returned as it is, with its 33 cups, although its userId is -1 and
    // does not match the stored id.
    EXPECT_EQ(FindOwnRow(reply, false).cupAmount, 33);
    Platform::Ui::UiRoot::Destroy("Page");
}

TEST_F(LeaderboardManagerTest, TheViewCountsDownAndTheAllTimeBoardShowsItsTitle) {
    using namespace std::chrono;
    auto& root = Platform::Ui::UiRoot::Create("Page");
    auto& view = root.Add<LeaderboardContentPerTypeController>("View");
    LeaderboardType weekly;
    weekly.name = LeaderboardTypeName::Weekly;
    // Setup sets the remaining time, and the fill on the next line starts the countdown.
    view.Setup(hours(3 * 24 + 4) + minutes(5) + seconds(6), weekly, nullptr);
    view.SetThisPlayerLeaderboardSingleRow(LeaderboardRowData(42, 0, {}, "ali", -1));
    Platform::Loop::Main().Advance(1.0, 1.0 / 60.0);
    // Numbers are padded to two digits. Two steps have been taken by now, one at the fill and one
    // after a second, so 6 seconds became 4 and the minutes have not changed.
    EXPECT_EQ(view.DayText().GetText(), "03");
    EXPECT_EQ(view.HourText().GetText(), "04");
    EXPECT_EQ(view.MinutesText().GetText(), "05");
    // A second fill replaces the countdown (its first step at once): still one second per second.
    view.SetThisPlayerLeaderboardSingleRow(LeaderboardRowData(42, 0, {}, "ali", -1));
    Platform::Loop::Main().Advance(2.0, 1.0 / 60.0);
    // The 5 is made of one step at the first fill, one during the first second, one at the second
    // fill and two in the last two seconds. Had the first countdown gone on beside the second, 7
    // would be gone.
    EXPECT_EQ(duration_cast<seconds>(view.Timer()).count(), (3 * 24 + 4) * 3600 + 5 * 60 + 6 - 5);

    // The type is still named Weekly, so it is the sixty days remaining that switch the view to
    // its all-time look. The title then takes the place of the hours and both history controls are
    // hidden.
    view.Setup(hours(60 * 24), weekly, nullptr);
    view.SetThisPlayerLeaderboardSingleRow(LeaderboardRowData(42, 0, {}, "ali", -1));
    Platform::Loop::Main().Advance(1.0, 1.0 / 60.0);
    EXPECT_EQ(view.HourText().GetText(), "رده بندی کلی بازیکنان");
    EXPECT_FALSE(view.ThisHistory().ActiveSelf());
    EXPECT_FALSE(view.LastHistory().ActiveSelf());
    Platform::Ui::UiRoot::Destroy("Page");
}

TEST_F(LeaderboardManagerTest, ThePageOpensOnDailyAndIgnoresARepliesForALeftTab) {
    // The page is given no manager, so one is registered as a service for it. This is a separate
    // object from the fixture's own manager.
    Foundation::ServiceLocator::Register(std::make_shared<LeaderboardManager>());
    Script("/api/leaderboard/",
           R"([{"id":1,"start_datetime":1767225600,"leaderboard_type":{"id":11,"name":"Daily Leaderboard","duration":86400}},
               {"id":2,"start_datetime":1767225600,"leaderboard_type":{"id":12,"name":"Weekly Leaderboard","duration":604800}}])");
    Script("/api/leaderboard/1/", Board("-", Rows({{1, 1}})), 300);
    Script("/api/leaderboard/2/", Board("-", Rows({{2, 1}, {3, 2}})));
    LeaderboardPanelController page;
    page.PrepareState(nullptr);
    ASSERT_TRUE(TickUntil([&] { return page.Tabs().size() == 2; }));
    // The server listed Daily first, but the tabs are sorted with the longer period in front.
    // Daily is therefore the last tab and is still the one selected on opening.
    EXPECT_EQ(page.Tabs()[0]->Title().GetText(), "هفتگی");
    EXPECT_EQ(page.Tabs()[1]->Title().GetText(), "روزانه");
    EXPECT_TRUE(page.Tabs()[1]->IsSelected());
    // Weekly is chosen before Daily's slow reply arrives: Daily's reply fills nothing.
    page.Tabs()[0]->Click();
    auto* weekly = page.ViewOf(page.Tabs()[0]->Type());
    auto* daily = page.ViewOf(page.Tabs()[1]->Type());
    ASSERT_TRUE(TickUntil([&] { return weekly->Elite(0).Row().userId == 2; }));
    // The request count alone may be reached while Daily's answer is still being held back.
    // Waiting for the overlay to have no holders as well means that the fetch has ended.
    ASSERT_TRUE(TickUntil([&] { return server.RequestCount("/api/leaderboard/1/") == 1 && overlay->HolderCount() == 0; }));
    Settle();
    // Daily's view was never shown user 1, so the late reply was dropped rather than written into
    // a hidden view.
    EXPECT_NE(daily->Elite(0).Row().userId, 1);
    EXPECT_TRUE(weekly->ActiveSelf());
    EXPECT_FALSE(daily->ActiveSelf());
    EXPECT_EQ(weekly->ThisHistoryText().GetText(), "این هفته");
}

}  // namespace
