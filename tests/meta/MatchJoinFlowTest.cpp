// The random-match join flow against the local main server: match types with retries, the
// can-join codes and their popups, the announcement, the rejoin check, the room's players
// and the texts of the road.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/rules/GameScenarioRetriever.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "tests/server/MainServerFixture.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Announcement.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerThree::MatchJoinFlow;
namespace Fields = Foundation::DataFields;
using Foundation::Json;

// Records what the flow asks of the gameplay side.
class FakePort : public Foundation::AbstractMetaGameplayPort {
public:
    void TerminateGameplaySession(bool wipe) override { terminated.push_back(wipe); }
    void TerminateGameplayPhoton(bool) override {}
    void SetupANewGameplaySession(bool friendly) override { setups.push_back(friendly); }
    // Nothing is answered here. Both callbacks are kept, so a test decides when a match is found
    // by calling onFound itself, once or several times.
    void RequestToFindMatch(std::function<void(const std::string&)> found, std::function<void()> disable) override {
        onFound = std::move(found);
        onDisable = std::move(disable);
    }
    std::string GetMatchId() const override { return matchId; }
    // The answer comes inside the call, so whatever the flow does after a rejoin has already run
    // when its own RejoinPreviousMatch returns.
    void RejoinPreviousMatch(const std::string& id, std::function<void(bool)> done) override {
        rejoinedId = id;
        done(rejoinJoins);
    }
    bool MakeThePlayersPresentationDataReadyForGameplay(const std::vector<Foundation::RoomPlayerData>& players, bool rejoining) override {
        madeReady = players;
        madeReadyRejoining = rejoining;
        return true;
    }
    void OnMatchJoinFailureFromMiddleware() override { ++middlewareFailures; }

    std::vector<bool> terminated, setups;
    std::function<void(const std::string&)> onFound;
    std::function<void()> onDisable;
    // Carries the node suffix on purpose: the matchmaking test calls onFound with the bare "m-1"
    // and then expects this longer form in LastMatchID, which shows where the stored id comes
    // from.
    std::string matchId = "m-1.nakama-node-1";
    std::string rejoinedId;
    bool rejoinJoins = true;
    // Optional, so that "never called" can be told apart from "called with an empty player list".
    std::optional<std::vector<Foundation::RoomPlayerData>> madeReady;
    bool madeReadyRejoining = false;
    int middlewareFailures = 0;
};

// Stands between the flow and the game server's socket. The flow fills the three slots through
// Set, and a test then plays the server by calling a slot directly with the payload it wants.
class FakeCallbacks : public IMatchmakingCallbacks {
public:
    void Set(std::function<void(const std::string&)> data, std::function<void(const std::string&)> failed,
             std::function<void()> closed) override {
        matchData = std::move(data);
        startFailed = std::move(failed);
        socketClosed = std::move(closed);
    }
    // Empties the slots instead of only counting, so a test can check that the flow has let go of
    // its callbacks by testing a slot for emptiness.
    void Clear() override {
        matchData = nullptr;
        startFailed = nullptr;
        socketClosed = nullptr;
        ++clears;
    }
    std::function<void(const std::string&)> matchData, startFailed;
    std::function<void()> socketClosed;
    int clears = 0;
};

// Keeps what the tests need from each event as plain strings, in order of arrival, so nothing
// depends on the event object after OnEvent returns.
class EventLog : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        names.emplace_back(e.TypeName());
        if (auto shop = e.As<GoToShopEvent>()) shopSections.push_back(shop->targetSection);
        // Casting to the interface catches an event of whatever concrete type that implements it,
        // where TypeName would have to be matched type by type.
        if (auto custom = dynamic_cast<const Features::Global::MicroEvents::ICustomDesignAnalytics*>(&e))
            customIds.push_back(custom->CustomId());
    }
    // Compares whole names, so callers pass the qualified form, such as
    // "Features.Global.MicroEvents.PlayedFreeMatch". The cast to int lets the result be compared
    // with int literals without a signed/unsigned mismatch.
    int Count(std::string_view name) const { return int(std::count(names.begin(), names.end(), std::string(name))); }
    std::vector<std::string> names, shopSections, customIds;
};

// One match type as the server lists it. The amounts all differ, so a field filled from the wrong
// place shows up: 200 to enter, 40 coins and 3 stars for a win, 5 coins for a loss, 12 cups. The
// loser package has no star entry, which makes the lost-star amount a test of the default.
Json Type(int id, const std::string& name, Json configs = Json::array()) {
    return {{"id", id},
            {"name", name},
            {"min_player", 5},
            {"max_player", 5},
            {"max_cup", 12},
            {"entry_cost", {{"id", 1}, {"amount", 200}, {"currency", 1}}},
            {"winner_package", {{"items", {{{"name", "coin"}, {"amount", 40}}, {{"name", "star"}, {"amount", 3}}}}}},
            {"loser_package", {{"items", {{{"name", "coin"}, {"amount", 5}}}}}},
            {"json_config", configs}};
}

// Builds the whole client side of the join flow around the local server, with fakes only for the
// gameplay port and the matchmaking callbacks. The popups, the overlay, the match type service and
// the data fields are the real ones, so tests read results from them directly.
class MatchJoinFlowTest : public TestSupport::MainServerTest {
protected:
    void SetUp() override {
        // Has to come first: the server and the event bus used further down belong to the base
        // fixture.
        TestSupport::MainServerTest::SetUp();
        // A fixed clock makes the remaining block time predictable, since the blocked case counts
        // its end from this same 1800000000.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(1800000000));
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller::Install();
        scenario = BoardGame::Logic::ScenarioRetriever_Installer::Install();
        port = std::make_shared<FakePort>();
        Foundation::ServiceLocator::Register<Foundation::AbstractMetaGameplayPort>(port);
        overlay = std::make_shared<LoadingOverlay>();
        Foundation::ServiceLocator::Register(overlay);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // The global is a bare pointer and owns nothing; popups stays the owner, so TearDown must
        // clear the global once the manager is gone.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        // Installed after the data manager, match types, scenario, port, overlay and popup manager
        // are in place, so that it can look up any of them.
        flow = MatchJoinFlowHandlerService_ServiceInstaller::Install();
        fakeCallbacks = std::make_shared<FakeCallbacks>();
        // Swapped in before a test can start matchmaking, so that Set reaches the fake and not the
        // callbacks the installer may have given the flow.
        flow->callbacks = fakeCallbacks;
        events->Register(&log);
        UnityServerConnection::StoreAccessToken(server.IssueTokens().access);
        // Both names match type 1 in DefaultTypes. That is why the can-join paths scripted below
        // contain /type/1/ and why the desired and the normal match type come out with the same
        // id.
        data->SetValueForFieldOfType<Fields::DesiredMatchTypeName>(std::string("simple_8players"));
        data->SetValueForFieldOfType<Fields::RandomMatchTypeName>(std::string("simple_8players"));
    }
    // Goes roughly backwards through SetUp. The log leaves the event bus while both still exist,
    // the flow is dropped before the popup manager, and the simulated clock stays until the base
    // fixture has finished.
    void TearDown() override {
        events->UnRegister(&log);
        flow.reset();
        popups.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        TestSupport::MainServerTest::TearDown();
        Platform::UtcClock::UseSystem();
    }
    // Sets the reply the server gives for a path. With a positive times, replies to one path are
    // used up in the order they were scripted: two failures and then one success make the third
    // request succeed. The default of -1 does not run out, so a single call can feed all five
    // failing attempts.
    void Script(const std::string& path, int status, const Json& body, int times = -1) {
        Servers::MainServer::MainServer::ScriptedReply r;
        r.status = status;
        r.body = body.dump();
        r.times = times;
        server.SetReply(path, r);
    }
    // Simulated time runs 0.1 s a frame while the sockets work in real time.
    bool Run(const std::function<bool()>& done, double seconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Checked before the tick, so a condition that already holds costs no frame and
            // simulated time does not move.
            if (done()) return true;
            Platform::Loop::Main().Tick(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look, because the final tick may have met the condition just as time ran out.
        return done();
    }
    // Null both when no popup is open and when the top one is of another kind, so a null check
    // alone covers "no message shown".
    Popup_Message* TopMessage() const { return dynamic_cast<Popup_Message*>(popups->Top()); }
    void ScriptTypes(Json types) { Script("/api/match/type/", 200, types); }
    Json DefaultTypes() const {
        return Json::array({Type(1, "simple_8players"), Type(3, "simple_8players_Radical"), Type(4, "Friendly")});
    }

    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<BoardGame::Logic::GameScenarioRetrieverImplementation> scenario;
    std::shared_ptr<FakePort> port;
    std::shared_ptr<LoadingOverlay> overlay;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::shared_ptr<MatchJoinFlowHandlerService> flow;
    std::shared_ptr<FakeCallbacks> fakeCallbacks;
    EventLog log;
};

// The failure callback must come once, after the last attempt, and not once per failed request.
TEST_F(MatchJoinFlowTest, TypesFailingAreAskedFiveTimesThreeSecondsApartThenFailOnce) {
    Script("/api/match/type/", 500, Json{{"code", "server_error"}, {"detail", "x"}});
    int successes = 0, failures = 0;
    std::vector<double> sent;
    // Counts are taken from here on, so requests made before the call do not matter.
    const int before = server.RequestCount("/api/match/type/");
    flow->GetMatchTypes([&](int, const GetMatchTypesResponseData&) { ++successes; }, [&] { ++failures; });
    ASSERT_TRUE(Run([&] {
        // Runs once a frame and stamps each newly seen request with the loop's time. Two requests
        // seen in the same frame would get the same stamp and fail the gap check below.
        const int n = server.RequestCount("/api/match/type/") - before;
        while (int(sent.size()) < n) sent.push_back(Platform::Loop::Main().UnscaledTime());
        return failures > 0;
    }));
    // Keeps the loop going after the failure, long enough in simulated time for a sixth attempt to
    // show itself if there were one.
    Run([] { return false; }, 0.3);
    EXPECT_EQ(server.RequestCount("/api/match/type/") - before, 5);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    ASSERT_EQ(sent.size(), 5u);
    // A request may be noticed one frame late and the next one on time, so a true gap of 3.0 s can
    // read as 2.9. The allowance is that 0.1 s frame plus 0.01 for rounding.
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i] - sent[i - 1], 3.0 - 0.11) << i;
}

TEST_F(MatchJoinFlowTest, SuccessAtTheThirdAttemptStopsTheLoopAndFillsTheFields) {
    // Two failures, then a single success. The success is limited to one use, and the count of
    // three below shows that the loop did not go on asking.
    Script("/api/match/type/", 500, Json{{"code", "server_error"}}, 2);
    Script("/api/match/type/", 200, DefaultTypes(), 1);
    int successes = 0, failures = 0, desired = -2;
    flow->GetMatchTypes([&](int id, const GetMatchTypesResponseData&) { ++successes; desired = id; }, [&] { ++failures; });
    ASSERT_TRUE(Run([&] { return successes > 0; }));
    // Further frames, in which a retry still pending from the failed attempts would show up as a
    // fourth request or a second success.
    Run([] { return false; }, 0.5);
    EXPECT_EQ(server.RequestCount("/api/match/type/"), 3);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(desired, 1);
    EXPECT_EQ(data->GetFieldOfType<Fields::MatchTypeID>().value, 1);
    EXPECT_EQ(data->GetFieldOfType<Fields::ThisMatchWinCoinAmount>().value, 40);
    EXPECT_EQ(data->GetFieldOfType<Fields::ThisMatchLoseCoinAmount>().value, 5);
    EXPECT_EQ(data->GetFieldOfType<Fields::ThisMatchWinStarAmount>().value, 3);
    // The loser package lists only coins; a reward that is not listed counts as 0 and is not an
    // error.
    EXPECT_EQ(data->GetFieldOfType<Fields::ThisMatchLoseStarAmount>().value, 0);
    EXPECT_EQ(data->GetFieldOfType<Fields::ThisMatchWinCupAmount>().value, 12);
    EXPECT_EQ(data->GetFieldOfType<Fields::NormalMatchTypeID>().value, 1);
    EXPECT_EQ(data->GetFieldOfType<Fields::NormalMatchEntryCost>().value, 200);
}

// Each refusal code must end in one call to refused, none to allowed, a released loading overlay
// and the popup with that code's title.
TEST_F(MatchJoinFlowTest, CanJoinCodesShowTheirPopupAndRefuse) {
    struct Case {
        const char* code;
        int status;
        Json extra;
        std::string title;
    };
    const Case cases[] = {
        {"not_enough_credits", 402, Json::object(), "کمبود سکه"},
        {"server_not_available", 503, Json::object(), "عدم آمادگی سرورها"},
        {"maintenance_mode", 503, Json::object(), "بروز رسانی سرورها"},
        {"ALREADY_IN_GAME", 409, Json::object(), "در حال بازی"},
        {"you_are_blocked", 403, Json{{"block_info", {{"un_block_time", 1800000000 + 2 * 86400 + 3 * 3600 + 4 * 60 + 30}}}},
         "عدم اجازه ورود به بازی"},
    };
    ScriptTypes(DefaultTypes());
    for (const auto& c : cases) {
        // Without this, TopMessage could return the popup of the case before, and a code that
        // shows nothing would go unnoticed.
        popups->CloseAllPopups(0);
        Json body{{"code", c.code}, {"detail", "refused"}};
        // Puts the extra keys beside code and detail, so block_info sits at the top level of the
        // body.
        for (auto& [k, v] : c.extra.items()) body[k] = v;
        // Valid for one request, so each case uses up its own reply before the next one is
        // scripted on the same path.
        Script("/api/match/type/1/can_join/", c.status, body, 1);
        int allowed = 0, refused = 0;
        flow->CheckIfCanUserCanJoinAMatch([&] { ++allowed; }, [&] { ++refused; });
        ASSERT_TRUE(Run([&] { return refused + allowed > 0; })) << c.code;
        EXPECT_EQ(refused, 1) << c.code;
        EXPECT_EQ(allowed, 0) << c.code;
        // Whatever hold the check took on the overlay must be given back by the time the refusal
        // arrives.
        EXPECT_EQ(overlay->HolderCount(), 0u) << c.code;
        ASSERT_NE(TopMessage(), nullptr) << c.code;
        EXPECT_EQ(TopMessage()->TitleText().GetText(), c.title) << c.code;
        // Wrapped in std::string because comparing two char pointers would compare addresses and
        // not text.
        if (std::string(c.code) == "you_are_blocked") {
            EXPECT_EQ(data->GetFieldOfType<Fields::UnBlockTime>().value, 1800000000 + 2 * 86400 + 3 * 3600 + 4 * 60 + 30);
            // 183870 s are left: 2 days, 3 hours, 4 minutes and 30 seconds. The seconds are
            // dropped from the text, so the clock may move by up to 30 s before the minutes would
            // read 03.
            EXPECT_NE(TopMessage()->ContentText().GetText().find("02 روز 03 ساعت 04 دقیقه "), std::string::npos);
        }
        if (std::string(c.code) == "not_enough_credits") {
            EXPECT_EQ(data->GetFieldOfType<Fields::NotEnoughCreditPopupShowed>().value, 1);
            // Confirming the coin popup leads to the shop's coin section through an event. Only
            // this case clicks, hence exactly one entry in the log.
            TopMessage()->ConfirmButton().Click();
            ASSERT_EQ(log.shopSections.size(), 1u);
            EXPECT_EQ(log.shopSections[0], "Coin");
        }
    }
}

TEST_F(MatchJoinFlowTest, AllowedJoinCachesTheServersAndAnnouncesFirst) {
    Json info{{"name", "Simple_MATCH_TYPE_INFO"}, {"config", {{"has_info", true}, {"info_title", "t"}, {"info_text", "x"}}}};
    // Only the type list is scripted. The can-join request is answered by the local server itself,
    // which is where the port checked below comes from.
    ScriptTypes(Json::array({Type(1, "simple_8players", {info}), Type(4, "Friendly")}));
    int allowed = 0, refused = 0;
    flow->CheckIfCanUserCanJoinAMatch([&] { ++allowed; }, [&] { ++refused; });
    // A refusal also ends the wait, so a refused join does not use up the full time limit.
    ASSERT_TRUE(Run([&] { return popups->GetPopup<Popup_Announcement>() != nullptr || refused > 0; }));
    // The server has already said yes and the state shows it, but the caller hears nothing until
    // the player confirms the announcement.
    EXPECT_EQ(allowed, 0);
    EXPECT_EQ(flow->GetJoinFlowState(), MatchJoinFlowState::AllowedToMakeMatch);
    EXPECT_GT(data->GetFieldOfType<Fields::NakamaPort>().value, 0);
    popups->GetPopup<Popup_Announcement>()->ConfirmButton().Click();
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(refused, 0);
}

TEST_F(MatchJoinFlowTest, TransportFailureShowsTheConnectionPopup) {
    ScriptTypes(DefaultTypes());
    Script("/api/match/type/1/can_join/", 200, Json::object(), 1);
    // A success reply without "servers" is a refusal without a popup.
    int refused = 0;
    flow->CheckIfCanUserCanJoinAMatch([] {}, [&] { ++refused; });
    ASSERT_TRUE(Run([&] { return refused > 0; }));
    EXPECT_EQ(TopMessage(), nullptr);
    // A body that is not JSON (the transport's words) is the server never heard.
    Script("/api/match/type/1/can_join/", 502, Json("host is unreachable"), 1);
    // The counter is not reset, so the wait below looks for the second refusal.
    flow->CheckIfCanUserCanJoinAMatch([] {}, [&] { ++refused; });
    ASSERT_TRUE(Run([&] { return refused > 1; }));
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->ContentText().GetText(), "خطا در برقراری ارتباط با سرور.");
    EXPECT_EQ(overlay->HolderCount(), 0u);
}

TEST_F(MatchJoinFlowTest, RejoinCheck) {
    // No stored id: at once, nothing sent.
    int allowed = 0, refused = 0;
    // The refusal comes inside the call, so no frames are run before it is checked. Not even the
    // match types are requested.
    flow->CheckIfCanUserCanRejoinAMatch([&] { ++allowed; }, [&] { ++refused; });
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(overlay->HolderCount(), 0u);
    EXPECT_EQ(server.RequestCount("/api/match/type/"), 0);

    ScriptTypes(DefaultTypes());
    // Stored with its node suffix, while the request paths below use the bare "m-7": the suffix is
    // cut for the server only.
    data->SetValueForFieldOfType<Fields::LastMatchID>(std::string("m-7.nakama-node-1"));
    // A time-out keeps the match.
    Script("/api/match/m-7/re_join/", 504, Json("timeout"), 1);
    flow->CheckIfCanUserCanRejoinAMatch([&] { ++allowed; }, [&] { ++refused; });
    ASSERT_TRUE(Run([&] { return refused == 2; }));
    EXPECT_EQ(data->GetFieldOfType<Fields::LastMatchID>().value, "m-7.nakama-node-1");
    // A time-out is not retried; the player keeps the id and may try again.
    EXPECT_EQ(server.RequestCount("/api/match/m-7/re_join/"), 1);
    // Allowed: the servers are cached, the suffix stays for the port.
    Script("/api/match/m-7/re_join/", 200, Json{{"servers", Json::array()}}, 1);
    flow->CheckIfCanUserCanRejoinAMatch([&] { ++allowed; }, [&] { ++refused; });
    ASSERT_TRUE(Run([&] { return allowed == 1; }));
    // Hands the port the stored id as it is, with the suffix. The fake answers at once, so the id
    // can be checked on the next line.
    flow->RejoinPreviousMatch([] {}, [] {});
    EXPECT_EQ(port->rejoinedId, "m-7.nakama-node-1");
    // The server's refusal forgets it.
    Script("/api/match/m-7/re_join/", 404, Json{{"code", "match_not_found"}, {"detail", "no"}}, 1);
    flow->CheckIfCanUserCanRejoinAMatch([&] { ++allowed; }, [&] { ++refused; });
    ASSERT_TRUE(Run([&] { return refused == 3; }));
    // Kept for the end of the test, since with the id gone any further check would be refused
    // without a request.
    EXPECT_EQ(data->GetFieldOfType<Fields::LastMatchID>().value, "");
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(overlay->HolderCount(), 0u);
}

TEST_F(MatchJoinFlowTest, MatchmakingRoomDataAndTheFoundMatch) {
    bool found = false;
    std::vector<std::string> failures;
    flow->PrepareTheGameplayAndRequestToFindMatch([&] { found = true; }, [&](const std::string& s) { failures.push_back(s); }, [] {});
    // The state changes within the call itself, before any callback has fired.
    EXPECT_EQ(flow->GetJoinFlowState(), MatchJoinFlowState::WaitingForMatchmakerToFindMatch);
    ASSERT_EQ(port->setups.size(), 1u);
    ASSERT_TRUE(fakeCallbacks->matchData);
    // No room yet: "mw", and the state stays.
    port->onFound("m-1");
    // A match found without room data cannot be entered, so the page gets the code "mw" in place
    // of found.
    EXPECT_EQ(failures, std::vector<std::string>{"mw"});
    EXPECT_EQ(flow->GetJoinFlowState(), MatchJoinFlowState::WaitingForMiddlewareToGiveUserData);
    // A JSON string holding the room, with an escaped quote and Persian letters.
    const std::string room = Json{{"players", {{{"profile_name", "سا\"را \\ ی"}, {"id", 3}, {"uuid", "u3"}}}}}.dump();
    // Dumping a string that already holds JSON encodes it twice. The flow has to unwrap the outer
    // string first, and the quote and the backslash in the name must survive both layers.
    fakeCallbacks->matchData(Json(room).dump());
    ASSERT_TRUE(flow->RetrievedRoomData().has_value());
    EXPECT_EQ((*flow->RetrievedRoomData())[0].profileName, "سا\"را \\ ی");
    // Valid JSON but no room. It must drop the room read before, not leave the old players in
    // place for the next match.
    fakeCallbacks->matchData("[1]");
    EXPECT_FALSE(flow->RetrievedRoomData().has_value());
    fakeCallbacks->matchData(room);  // an object as it is
    port->onFound("m-1");
    EXPECT_TRUE(found);
    EXPECT_EQ(flow->GetJoinFlowState(), MatchJoinFlowState::ReadyToEnterTheMatch);
    ASSERT_TRUE(port->madeReady.has_value());
    EXPECT_FALSE(port->madeReadyRejoining);
    // Two, to match the two onFound calls above, the first of which ended in "mw".
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.MatchmakingSuccessful"), 2);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.PlayedFreeMatch"), 2);
    // The game server's own failure reaches the page as it is.
    fakeCallbacks->startFailed("nakama");
    EXPECT_EQ(failures.back(), "nakama");
    bool toGameplay = false;
    // The scene change is a replaceable hook, so the test can see the request without loading a
    // scene. It has to be set before ChangeToGameplayScene runs.
    flow->changeSceneToGameplay = [&] { toGameplay = true; };
    flow->ChangeToGameplayScene();
    EXPECT_TRUE(toGameplay);
    // This is the port's GetMatchId, suffix included, and not the "m-1" given to onFound. The
    // rejoin check later starts from this field.
    EXPECT_EQ(data->GetFieldOfType<Fields::LastMatchID>().value, "m-1.nakama-node-1");
    // Leaving for gameplay clears the callbacks, so late socket messages no longer reach this
    // flow.
    EXPECT_FALSE(fakeCallbacks->matchData);
}

TEST(MatchJoinTexts, BlockTimes) {
    const int64_t now = 1800000000;
    struct Case {
        int64_t ahead;
        std::string text;
    };
    // Parts that are zero are left out, so 3600 s gives hours with no minutes after them. Numbers
    // are padded to two digits but not cut, as 10000 days shows. Less than a minute, or a time
    // already past, gives an empty text.
    const Case cases[] = {
        {2 * 86400 + 3 * 3600 + 4 * 60, "02 روز 03 ساعت 04 دقیقه "},
        {30, ""},
        {59, ""},
        {60, "01 دقیقه "},
        {3600, "01 ساعت "},
        {10000LL * 86400, "10000 روز "},
        {-500, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchJoinFlowHandlerService::RemainingBlockTimeText(now + c.ahead, now), c.text) << c.ahead;
}

TEST(MatchJoinTexts, SpentTimeAndSessionCounts) {
    // Each limit belongs to the range above it: 14 s is still under 15, while 15 starts the next
    // range. The same holds at 30, 60, 120 and 300.
    const std::pair<int64_t, const char*> ranges[] = {{0, "Under15Seconds"},          {14, "Under15Seconds"},
                                                     {15, "Between15And30Seconds"},   {20, "Between15And30Seconds"},
                                                     {30, "Between30And60Seconds"},   {60, "Between1And2Minutes"},
                                                     {119, "Between1And2Minutes"},    {120, "Between2And5Minutes"},
                                                     {300, "MoreThan5Minutes"}};
    for (const auto& [s, text] : ranges) EXPECT_EQ(MatchJoinFlowHandlerService::SpentTimeRange(s), text) << s;
    // The argument counts the earlier ones, so 0 reads as the first time. From 2 upwards the text
    // stays the same.
    EXPECT_EQ(MatchJoinFlowHandlerService::SessionCountText(0), "1TimeInSession");
    EXPECT_EQ(MatchJoinFlowHandlerService::SessionCountText(1), "2TimeInSession");
    EXPECT_EQ(MatchJoinFlowHandlerService::SessionCountText(2), "3OrMoreTimeInSession");
    EXPECT_EQ(MatchJoinFlowHandlerService::SessionCountText(7), "3OrMoreTimeInSession");
}

}  // namespace
