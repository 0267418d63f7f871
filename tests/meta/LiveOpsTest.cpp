// Live-ops events: the readers, the main page's buttons, the event page by state against the
// local main server, the countdown on devices of two time zones, the winners' order, the
// tickets and multiplier popups, and the matchmaking hand-over.
#include <gtest/gtest.h>

#include <chrono>

#include "foundation/ApplicationSeams.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/engagement/leaderboard/LeaderboardManager.h"
#include "meta/engagement/liveops/LiveOpsScreens.h"
#include "meta/economy/WalletServices.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "net/StaticDataContainer.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/UtcClock.h"
#include "tests/server/MainServerFixture.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerThree::LiveOps;
namespace Fields = Foundation::DataFields;
using Foundation::JsonNode;
using Features::LayerThree::Leaderboard::LeaderboardRowData;
using Features::LayerThree::Leaderboard::LeaderboardTypeName;

JsonNode Parse(const std::string& text) { return JsonNode::ParseJsonString(text); }

// Builds a match type with an entry cost of 10 and a winner package of 50 coins and 3 stars. The
// parameters change the currency names while the items' own names stay "coin" and "star", so a
// test can tell which of the two a lookup goes by.
std::string MatchType(const std::string& coinName = "Coin", const std::string& starName = "star") {
    return R"({"id":50,"name":"LiveOps","max_player":8,"entry_cost":{"id":1,"amount":10,"currency":1},
              "winner_package":{"id":1,"items":[{"currency":{"id":1,"name":")" +
           coinName + R"("},"amount":50,"name":"coin"},{"currency":{"id":3,"name":")" + starName + R"("},"amount":3,"name":"star"}]}})";
}

// Builds one event of a server reply, with leaderboard id 100 + id. The extra text is pasted in
// just before the closing brace, so it must begin with a comma; it may also repeat a key that is
// already there, as the mistyped start does. Without withType the match type is left out.
std::string Event(int id, int state, const std::string& extra = "", bool withType = true) {
    return R"({"id":)" + std::to_string(id) + R"(,"name":"e)" + std::to_string(id) + R"(","state":)" + std::to_string(state) +
           R"(,"start_datetime":1000,"duration":600,"leaderboard_id":)" + std::to_string(100 + id) +
           R"(,"leaderboard_sorting_key":"star","config":{"sponsorData":{"description":"S","url":"https://s"},"tickets_page_footer_url":"https://f"},
              "coefficient":[{"id":1,"coefficient":2,"cost":2,"reward":3,"special_currency":4}])" +
           (withType ? R"(,"match_type":[)" + MatchType() + "]" : std::string()) + extra + "}";
}

// The extractor's result is dereferenced unchecked, which holds here because Event includes a
// match type by default.
LiveOpsElement Element(int id, int state) { return *LiveOpsResponseDataExtractors::ExtractLiveOpsElement(Parse(Event(id, state))); }

TEST(LiveOpsReaders, EventsStatesAndTheirParts) {
    // Codes 1 and 5 both read as Active, so a test that needs a running event may use either one.
    for (auto [code, state] : {std::pair{0, LiveOpsState::Upcoming}, std::pair{1, LiveOpsState::Active}, std::pair{5, LiveOpsState::Active},
                               std::pair{2, LiveOpsState::Finished}})
        EXPECT_EQ(LiveOpsResponseDataExtractors::GetLiveOpsStateData(code), state) << code;
    const auto e = Element(7, 5);
    EXPECT_EQ(e.LiveOpsState, LiveOpsState::Active);
    // The matchmaking seed is the event id times 100, so event 7 gives 700.
    EXPECT_EQ(e.GenerateMatchMakingSeed(), 700);
    EXPECT_EQ(e.LeaderboardData.Id, 107);
    EXPECT_EQ(e.LeaderboardData.SortingKey, "star");
    EXPECT_EQ(e.Config.SponsorData.Description, "S");
    EXPECT_EQ(e.Config.LinkUrl, "https://f");
    ASSERT_EQ(e.Coefficients.size(), 1u);
    EXPECT_EQ(e.Coefficients[0].SpecialCurrency, 4);
    EXPECT_EQ(e.MatchTypeData.EntryCost.Amount, 10);
    EXPECT_EQ(e.StartTime, 1000);

    // A mistyped start fails the reply; a missing match type leaves that event out.
    EXPECT_THROW(GetAllLiveOpsEventsResponse(Parse(R"({"results":[)" + Event(1, 1, R"(,"start_datetime":"soon")") + "]}")), LiveOpsReplyError);
    // The capture has to exist before the next reply is read, since the warning about event 1 is
    // logged during that parse.
    Platform::LogCapture capture;
    // Event 1 lacks its match type and is skipped with a warning, while event 2 after it is still
    // read. One incomplete event does not cost the player the others.
    const GetAllLiveOpsEventsResponse some(Parse(R"({"results":[)" + Event(1, 1, "", false) + "," + Event(2, 1) + "]}"));
    ASSERT_EQ(some.GetLiveOpsEvents().size(), 1u);
    EXPECT_EQ(some.GetLiveOpsEvents()[0].ID, 2);
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Warning, "event 1 has no match type"));
    // A reply without a results list counts as no events and does not throw, unlike the mistyped
    // start above.
    EXPECT_TRUE(GetAllLiveOpsEventsResponse(Parse(R"({"count":0})")).GetLiveOpsEvents().empty());
    EXPECT_TRUE(GetSpecificLiveOpsTicketsResponse(Parse("[]")).GetTickets().empty());
}

TEST(LiveOpsReaders, WinnersFromTheLastEntryWithDefaults) {
    // Only the last entry of the array is used, so the winner with id 1 and score 9 in the first
    // entry does not appear.
    const GetAllLiveOpsWinnersResponse w(Parse(R"([{"winners":[{"id":1,"score":9}]},
        {"winners":[{"id":4,"score":10,"profile_name":"a","avatar":{"current":"6"}},{"id":5,"score":30,"frame":3,"nameplate":"2"}]}])"));
    const auto& rows = w.GetLiveOpsWinners();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].userId, 4);
    // Ranks here follow the position in the reply, not the score: id 4 with 10 points gets rank 1
    // ahead of id 5 with 30. Ordering by score is the separate step tested further down.
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[0].cosmeticProfileData.avatarId, "6");
    // A missing frame or nameplate falls back to "1", but a missing avatar stays empty. Values may
    // come as a number, a string or an object with a current field; the frame sent as the number 3
    // becomes "3".
    EXPECT_EQ(rows[0].cosmeticProfileData.frameId, "1");
    EXPECT_EQ(rows[0].cosmeticProfileData.namePlaqueId, "1");
    EXPECT_EQ(rows[1].cosmeticProfileData.avatarId, "");
    EXPECT_EQ(rows[1].cosmeticProfileData.frameId, "3");
    // An empty last entry gives no winners; the reader does not fall back to the entry before it.
    EXPECT_TRUE(GetAllLiveOpsWinnersResponse(Parse(R"([{"winners":[{"id":1}]},{"winners":[]}])")).GetLiveOpsWinners().empty());
    EXPECT_TRUE(GetAllLiveOpsWinnersResponse(Parse("[]")).GetLiveOpsWinners().empty());

    std::vector<LeaderboardRowData> sorted;
    for (auto [id, score] : {std::pair{1, 10}, std::pair{2, 30}, std::pair{3, 30}, std::pair{4, 5}}) sorted.emplace_back(id, score, Features::LayerThree::Leaderboard::CosmeticProfileData{}, "", 0);
    // Sorts by score from high to low and then numbers the rows. Players 2 and 3 tie on 30, keep
    // their incoming order and get ranks 1 and 2 rather than sharing one; player 1 with 10 follows
    // as 3 and player 4 with 5 as 4. The ranks of 0 passed in are overwritten.
    Popup_LiveOpsMainPage::SortLiveOpsWinners(sorted);
    std::vector<std::pair<int, int>> idRank;
    for (const auto& r : sorted) idRank.emplace_back(r.userId, r.rank);
    EXPECT_EQ(idRank, (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {1, 3}, {4, 4}}));
}

TEST(LiveOpsTexts, FormattedTimeSpans) {
    using namespace std::chrono;
    // Seconds are dropped and units of zero are skipped: 26 hours, 3 minutes and 9 seconds becomes
    // 1 day, 2 hours and 3 minutes, and a plain 2 hours shows no minutes. It follows that a span
    // under a minute gives an empty text.
    EXPECT_EQ(GetFormattedTimeSpan(hours(26) + minutes(3) + seconds(9)), "1 روز 2 ساعت 3 دقیقه");
    EXPECT_EQ(GetFormattedTimeSpan(hours(2)), "2 ساعت");
    EXPECT_EQ(GetFormattedTimeSpan(seconds(45)), "");
    // The countdown form keeps its four fields, days, hours, minutes and seconds, each padded to
    // two digits even when zero.
    EXPECT_EQ(FormatCountdown(hours(1) + minutes(2) + seconds(2)), "00:01:02:02");
}

// Fixture with a signed-in player on the local server and the services that the event screens look
// up. It also captures the log, because some tests check warnings and errors that have no visible
// result.
class LiveOpsTest : public TestSupport::MainServerTest {
protected:
    void SetUp() override {
        TestSupport::MainServerTest::SetUp();
        capture = std::make_unique<Platform::LogCapture>();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        overlay = std::make_shared<LoadingOverlay>();
        Foundation::ServiceLocator::Register(overlay);
        Foundation::ServiceLocator::Register(std::make_shared<Features::LayerThree::Leaderboard::LeaderboardManager>());
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // The static instance is a plain pointer to the manager that this fixture owns, so it is
        // valid only as long as popups is.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        // The access token and the stored player id come from the same issue, so requests and
        // local data speak of one player.
        auto tokens = server.IssueTokens();
        UnityServerConnection::StoreAccessToken(tokens.access);
        data->SetValueForFieldOfType<Fields::ID>(std::to_string(tokens.id));
    }
    // The static pointer is cleared before its manager is destroyed, and the remaining widgets are
    // removed before the base class takes the server down. The clock is put back too, as one test
    // simulates it.
    void TearDown() override {
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        Platform::Ui::UiRoot::Clear();
        Platform::UtcClock::UseSystem();
        capture.reset();
        TestSupport::MainServerTest::TearDown();
    }
    // Turns the callback request into a plain call by ticking until it is answered. A failure also
    // ends the wait and gives an empty list, so callers should check the size before they index.
    std::vector<LiveOpsElement> Events() {
        std::vector<LiveOpsElement> list;
        bool done = false;
        FetchMainPageEvents(
            [&](std::vector<LiveOpsElement> l) {
                list = std::move(l);
                done = true;
            },
            [&] { done = true; });
        EXPECT_TRUE(TickUntil([&] { return done; }));
        return list;
    }
    // Opens an event through its button and waits for the page, which comes after a server
    // request. Returns null if it does not appear. A page left open from before would be found at
    // once and taken for the new one, so close it first.
    Popup_LiveOpsMainPage* Open(LiveOpsButtonController& button) {
        button.OpenLiveOpsEvent();
        TickUntil([&] { return popups->GetPopup<Popup_LiveOpsMainPage>() != nullptr; });
        return popups->GetPopup<Popup_LiveOpsMainPage>();
    }

    std::unique_ptr<Platform::LogCapture> capture;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LoadingOverlay> overlay;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
};

TEST_F(LiveOpsTest, FiveEventsGetTheFiveBoardNamesAndASixthIsLeftOut) {
    std::string results;
    for (int i = 1; i <= 6; ++i) results += (i > 1 ? "," : "") + Event(i, 1);
    // The canned reply replaces the seeded events, which are fewer than the six needed to pass the
    // limit.
    server.SetReply("/api/event/", {200, R"({"results":[)" + results + "]}", 0, -1});
    const auto events = Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "Limit is 5!"));
    auto& column = Platform::Ui::UiRoot::Create("Column");
    for (size_t i = 0; i < events.size(); ++i) {
        auto& b = column.Add<LiveOpsButtonController>("B" + std::to_string(i));
        ASSERT_TRUE(b.Setup(events[i], nullptr, int(i)));
        // The button's index picks the board name: indexes 0 to 4 map to the enum values 5 to 9.
        // That is why no more than five events can be shown.
        EXPECT_EQ(b.Controller().GetLeaderboardTypeName(), LeaderboardTypeName(5 + int(i)));
        EXPECT_EQ(b.Label().GetText(), events[i].Name);
    }
    LiveOpsController sixth;
    // Index 5 has no board name left, so Setup refuses it with false rather than reusing a name.
    EXPECT_FALSE(sixth.Setup(Element(6, 1), nullptr, 5));
}

TEST_F(LiveOpsTest, TheSeededEventsPagesByState) {
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    auto& column = Platform::Ui::UiRoot::Create("Column");
    // Keyed by state, so three entries for three events prove that the seed has one event in each
    // state.
    std::map<LiveOpsState, LiveOpsButtonController*> byState;
    for (size_t i = 0; i < events.size(); ++i) {
        auto& b = column.Add<LiveOpsButtonController>("B" + std::to_string(i));
        b.Setup(events[i], nullptr, int(i));
        byState[events[i].LiveOpsState] = &b;
    }
    ASSERT_EQ(byState.size(), 3u);

    auto* upcoming = Open(*byState[LiveOpsState::Upcoming]);
    ASSERT_NE(upcoming, nullptr);
    EXPECT_TRUE(upcoming->UpcomingFooter().ActiveSelf());
    EXPECT_FALSE(upcoming->ActiveFooter().ActiveSelf());
    EXPECT_EQ(upcoming->EntryCostCount().GetText(), "20x");
    EXPECT_EQ(upcoming->TicketCount().GetText(), "0");
    // Opening the event also brought up its introduction popup over the page.
    EXPECT_NE(popups->GetPopup<Popup_LiveOpsIntroduction>(), nullptr);
    // Closing everything here keeps the next Open from finding this page instead of its own.
    popups->CloseAllPopups(0);

    auto* active = Open(*byState[LiveOpsState::Active]);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->ActiveFooter().ActiveSelf());
    // The rows come from a request of their own after the page is open, and the content view may
    // still be null until then, so both are checked on each pass.
    ASSERT_TRUE(TickUntil([&] { return active->LeaderboardGeneral().ContentView() && !active->LeaderboardGeneral().ContentView()->Rows().empty(); }));
    const auto rows = active->LeaderboardGeneral().ContentView()->Rows();
    EXPECT_EQ(rows.size(), 10u);  // the board's top ten of twelve
    EXPECT_GE(rows[0]->Row().cupAmount, rows[1]->Row().cupAmount);
    // The player has no score: the reply's own row is pinned, and no listed row is his.
    EXPECT_EQ(active->LeaderboardGeneral().ContentView()->EntityInLeaderBoard(), nullptr);
    // A user id of -1 marks the pinned row of a player who is not on the board.
    EXPECT_EQ(active->LeaderboardGeneral().ContentView()->ThisPlayerRow().Row().userId, -1);
    popups->CloseAllPopups(0);

    auto* finished = Open(*byState[LiveOpsState::Finished]);
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->FinishFooter().ActiveSelf());
    ASSERT_TRUE(TickUntil([&] { return finished->LeaderboardGeneral().ContentView() && !finished->LeaderboardGeneral().ContentView()->Rows().empty(); }));
    std::vector<std::pair<int, int>> scoreRank;
    // Score and rank are collected together, so the comparison covers both the order and the
    // numbering. The two winners with 30 points take ranks 1 and 2, and the next one takes 3.
    for (auto* r : finished->LeaderboardGeneral().ContentView()->Rows()) scoreRank.emplace_back(r->Row().cupAmount, r->Row().rank);
    EXPECT_EQ(scoreRank, (std::vector<std::pair<int, int>>{{30, 1}, {30, 2}, {12, 3}, {10, 4}, {8, 5}, {5, 6}}));
}

TEST_F(LiveOpsTest, TheUpcomingCountdownIsTheSameInEveryTimeZone) {
    using namespace std::chrono;
    const auto now = Platform::UtcClock::TimePoint(seconds(1767268800));
    // The offsets are 3 hours 30 minutes and zero. A countdown that mixed local time with UTC
    // would be right in the second pass and wrong by three and a half hours in the first.
    for (auto offset : {minutes(210), minutes(0)}) {
        Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Zone", "Z", offset));
        Platform::UtcClock::UseSimulated(now);
        auto e = Element(3, 0);
        // The start is 1 day, 2 hours, 3 minutes and 10 seconds ahead. The 10 spare seconds keep
        // the text at 3 minutes after the loop has run for one second.
        e.StartTime = 1767268800 + 86400 + 2 * 3600 + 3 * 60 + 10;
        auto* page = popups->OpenPopup<Popup_LiveOpsMainPage>();
        ASSERT_NE(page, nullptr);
        page->Setup("", 0, {}, nullptr, nullptr, nullptr, nullptr, nullptr, 10, LiveOpsState::Upcoming, "soon", e.StartInstant(), 3);
        Platform::Loop::Main().Advance(1.0, 1.0 / 60.0);
        EXPECT_EQ(page->UpcomingTimer().GetText(), "1 روز 2 ساعت 3 دقیقه") << offset.count();
        popups->CloseAllPopups(0);
        // Lets the closed page go before another popup of the same type is opened.
        Settle(2);
        // 45 seconds before the start: nothing shows, and the routine ends with the seconds.
        page = popups->OpenPopup<Popup_LiveOpsMainPage>();
        page->Setup("", 0, {}, nullptr, nullptr, nullptr, nullptr, nullptr, 10, LiveOpsState::Upcoming, "soon",
                    Foundation::Utility::GetDateTimeUtc() + seconds(45), 3);
        Platform::Loop::Main().Advance(1.0, 1.0 / 60.0);
        EXPECT_EQ(page->UpcomingTimer().GetText(), "");
        // With the second already run this makes 51, past the start at 45, so the remaining span
        // has reached zero or less.
        Platform::Loop::Main().Advance(50, 1.0 / 60.0);
        EXPECT_LE(page->UpcomingTimeSpan().count(), 0);
        popups->CloseAllPopups(0);
        Settle(2);
    }
}

TEST_F(LiveOpsTest, MultiplierOffersAndTheirItems) {
    Features::LayerThree::MatchJoinFlow::MatchTypeData type;
    // The currencies are named "coin" and "Star" here, while other tests use "Coin" and "star";
    // the offers must be found whatever the case.
    ASSERT_TRUE(type.FromJson(Foundation::Json::parse(MatchType("coin", "Star"))));
    auto* popup = popups->OpenPopup<Popup_LiveopsMultiplier>();
    popup->Setup({{1, 2, 2, 0, 3, 4, 0}, {2, 3, 4, 0, 5, 6, 0}, {3, 4, 6, 0, 7, 8, 0}}, type);
    ASSERT_EQ(popup->Offers().size(), 3u);
    // The first offer multiplies the entry cost of 10 by 2 for a price of 20, and the 3 stars by 4
    // for 12. Its 170 coins equal 50 times 3 plus the 20 paid.
    const auto* first = popup->Offers()[0];
    EXPECT_EQ(first->PriceAmountText().GetText(), "20");
    EXPECT_EQ(first->RewardCoinAmountText().GetText(), "170");
    EXPECT_EQ(first->RewardStarAmountText().GetText(), "12");
    EXPECT_EQ(first->MultiplierAmountText().GetText(), "x2");
    popup->Offers()[2]->Button().Click();
    // The selection is kept as the offer's id, not its index: the third offer has index 2 and id
    // 3. Selecting it leaves the other two unselected.
    EXPECT_EQ(popup->CurrentSelected(), 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(popup->Offers()[i]->IsSelected(), i == 2);
    popups->CloseAllPopups(0);

    Features::LayerThree::MatchJoinFlow::MatchTypeData noStar;
    // With "cup" in place of the star currency the star prize cannot be found, so the popup makes
    // no offers and logs an error instead of showing half a prize.
    ASSERT_TRUE(noStar.FromJson(Foundation::Json::parse(MatchType("Coin", "cup"))));
    auto* empty = popups->OpenPopup<Popup_LiveopsMultiplier>();
    empty->Setup({{1, 2, 2, 0, 3, 4, 0}}, noStar);
    EXPECT_TRUE(empty->Offers().empty());
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "Winner package items could not be found"));
}

TEST_F(LiveOpsTest, AnEmptyTicketListAndNoFooterLink) {
    auto* popup = popups->OpenPopup<Popup_LiveOpsTickets>();
    popup->Setup({}, "", "", "", nullptr);
    EXPECT_TRUE(popup->Tickets().empty());
    // Without a footer address the icon is hidden and the link cannot be opened, but the text
    // still falls back to a default.
    EXPECT_FALSE(popup->InstaIcon().ActiveSelf());
    EXPECT_FALSE(popup->CanOpenFooterURL());
    EXPECT_EQ(popup->LinkText().GetText(), "صفحه ما");
    popup->Footer().Click();  // opens nothing
    popups->CloseAllPopups(0);
    auto* some = popups->OpenPopup<Popup_LiveOpsTickets>();
    // Tickets keep the order they are given in, so the second entry shows T-2.
    some->Setup({{"T-1", 3, 1}, {"T-2", 1, 2}}, "Our page", "https://example.org", "", nullptr);
    ASSERT_EQ(some->Tickets().size(), 2u);
    EXPECT_EQ(some->Tickets()[1]->TicketText().GetText(), "T-2");
    EXPECT_EQ(some->LinkText().GetText(), "Our page");
    EXPECT_TRUE(some->InstaIcon().ActiveSelf());
}

TEST_F(LiveOpsTest, StartMatchmakingHandsTheEventsTypeAndSeedOver) {
    LiveOpsController controller;
    int started = 0;
    // The callback given to Setup is what StartMatchmaking calls to move on; the counter proves
    // that it ran once.
    ASSERT_TRUE(controller.Setup(Element(7, 1), [&] { ++started; }, 0));
    controller.StartMatchmaking();
    EXPECT_EQ(started, 1);
    // The hand-over goes through shared state: the type's name and id are stored as data fields
    // and the seed in a static container, where matchmaking can read them without knowing about
    // events.
    EXPECT_EQ(data->GetFieldOfType<Fields::DesiredMatchTypeName>().value, "LiveOps");
    EXPECT_EQ(data->GetFieldOfType<Fields::MatchTypeID>().value, 50);
    EXPECT_EQ(EssentialServices::Network::StaticDataContainer::NakamaMatchmakingSeed(), 700);
    EXPECT_TRUE(capture->Contains("setting matchType to 50"));

    controller.ShowIntroductionPopupOneOff();
    // Shown ids are stored as one text, each with a comma in front, so the first entry is ",7".
    EXPECT_EQ(data->GetFieldOfType<Fields::LiveOpsShownPopupIds>().value, ",7");
    EXPECT_NE(popups->GetPopup<Popup_LiveOpsIntroduction>(), nullptr);
    popups->CloseAllPopups(0);
    // The second call finds 7 in the stored text, so it opens nothing and does not append the id
    // again.
    controller.ShowIntroductionPopupOneOff();
    EXPECT_EQ(popups->GetPopup<Popup_LiveOpsIntroduction>(), nullptr);
    EXPECT_EQ(data->GetFieldOfType<Fields::LiveOpsShownPopupIds>().value, ",7");
}

TEST_F(LiveOpsTest, ATicketsFailureShowsTheErrorAndNoPage) {
    // Only the tickets request of event 7 is made to fail. The page needs that answer, so the
    // failure has to stop it from opening.
    server.SetReply("/api/event/7/tickets/", {500, R"({"code":"server_error","detail":"x"})", 0, -1});
    auto& b = Platform::Ui::UiRoot::Create<LiveOpsButtonController>("B");
    b.Setup(Element(7, 1), nullptr, 0);
    b.OpenLiveOpsEvent();
    ASSERT_TRUE(TickUntil([&] { return popups->GetPopup<Popup_Message>() != nullptr; }));
    EXPECT_EQ(popups->GetPopup<Popup_Message>()->TitleText().GetText(), "خطا در جمع اوری داده ها");
    EXPECT_EQ(popups->GetPopup<Popup_LiveOpsMainPage>(), nullptr);
    // The failure path must let go of the loading overlay as well; a holder left behind would keep
    // it over the screen.
    EXPECT_EQ(overlay->HolderCount(), 0u);
}

TEST_F(LiveOpsTest, TheRunningEventsMatchmakingReachesTheJoinCheckOfItsType) {
    auto join = std::make_shared<Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService>();
    Foundation::ServiceLocator::Register(join);
    // Stays default-constructed if no event is running, and the check of the type's name after the
    // loop catches that.
    LiveOpsElement running;
    for (const auto& e : Events())
        if (e.LiveOpsState == LiveOpsState::Active) running = e;
    ASSERT_EQ(running.MatchTypeData.Name, "LiveOps");
    LiveOpsController controller;
    int answered = 0;
    // Both answers raise the same counter, because the test asks whether the join check was
    // answered, not whether this player may join. The check is given no type, so it depends on
    // what StartMatchmaking has stored.
    ASSERT_TRUE(controller.Setup(running, [&] { join->CheckIfCanUserCanJoinAMatch([&] { ++answered; }, [&] { ++answered; }); }, 0));
    controller.StartMatchmaking();
    EXPECT_EQ(EssentialServices::Network::StaticDataContainer::NakamaMatchmakingSeed(), running.ID * 100);
    const std::string canJoin = "/api/match/type/" + std::to_string(running.MatchTypeData.Id) + "/can_join/";
    // The type's id is part of the path, so a single request there shows that the right type was
    // checked, and checked once.
    ASSERT_TRUE(TickUntil([&] { return server.RequestCount(canJoin) == 1 && answered > 0; }));
    EXPECT_EQ(data->GetFieldOfType<Fields::MatchTypeID>().value, running.MatchTypeData.Id);
    EXPECT_EQ(data->GetFieldOfType<Fields::DesiredMatchTypeName>().value, "LiveOps");
}

// A wallet refresh that answers at once, as told.
class AnsweringWallet : public Foundation::WalletDataGetterRequestService {
public:
    bool succeeds = true;
    // Answers inside the call, so the page's texts are final when its Setup returns and the test
    // need not tick. The flag picks which callback runs, and an empty one is skipped.
    void SendInventoryDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure) override {
        if (succeeds && onSuccess) onSuccess();
        if (!succeeds && onFailure) onFailure();
    }
};

TEST_F(LiveOpsTest, TheStarCountIsTheWalletsStarInAnyCase) {
    auto wallet = std::make_shared<Features::Economy::WalletInitializerService>();
    Foundation::ServiceLocator::Register(wallet);
    // The wallet's currency is called "Star" with a capital, and the page must still find its
    // amount of 7.
    wallet->InitializeCurrencies({{1, "coin", 5}, {3, "Star", 7}});
    // In place of the wallet feature's refresh, which would ask the server.
    Foundation::ServiceLocator::UnRegister<Foundation::WalletDataGetterRequestService>();
    auto refresh = std::make_shared<AnsweringWallet>();
    // Registered under the base type named in the template argument, since that is the type the
    // refresh is looked up by.
    Foundation::ServiceLocator::Register<Foundation::WalletDataGetterRequestService>(refresh);
    for (bool succeeds : {true, false}) {
        refresh->succeeds = succeeds;
        auto* page = popups->OpenPopup<Popup_LiveOpsMainPage>();
        page->Setup("", 2, {}, nullptr, nullptr, nullptr, nullptr, nullptr, 20, LiveOpsState::Upcoming, "", Foundation::Utility::GetDateTimeUtc(), 3);
        // After a failed refresh the page shows 0, although the local wallet still holds 7 stars.
        // The ticket count below comes from Setup's own argument and does not depend on the
        // refresh.
        EXPECT_EQ(page->StarCount().GetText(), succeeds ? "7" : "0");
        EXPECT_EQ(page->TicketCount().GetText(), "2");
        popups->CloseAllPopups(0);
        Settle(2);
    }
}

}  // namespace
