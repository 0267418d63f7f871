// The daily reward and the gift code against the local main server on 127.0.0.1: the popup's
// claim, the same day again, the next day and a missed one (the server's clock moved), a failed
// claim, and the client's wallet against the server's after each step.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "meta/economy/WalletServices.h"
#include "meta/engagement/giftcode/Popup_GiftCode.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/seasonpass/dailyreward/DailyRewardFeatureInitializer.h"
#include "meta/seasonpass/dailyreward/DailyRewardPopup.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "platform/core/Debug.h"
#include "tests/server/MainServerFixture.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::DailyRewardFeature::Scripts;
using namespace Features::DailyRewardFeature::Scripts::Presentation;
namespace Fields = Foundation::DataFields;
using Foundation::ServiceLocator;

// Client services are built here by hand and registered in the locator, while the main server and
// the connection come from the base fixture. The tests act through the client and then compare its
// wallet with balances read directly from the server.
class DailyRewardOnServer : public TestSupport::MainServerTest {
protected:
    void SetUp() override {
        // Must run first: the lines below already use the server and the connection that the base
        // sets up.
        TestSupport::MainServerTest::SetUp();
        capture = std::make_unique<Platform::LogCapture>();
        data = std::make_shared<Foundation::DataManager>();
        ServiceLocator::Register(data);
        overlay = std::make_shared<LoadingOverlay>();
        ServiceLocator::Register(overlay);
        wallet = std::make_shared<Features::Economy::WalletInitializerService>();
        ServiceLocator::Register(wallet);
        Engagement::ServerWalletRefresher::InstallIfMissing();
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // The manager's instance is a raw pointer to what this fixture owns, so it has to be
        // cleared before the owner lets go in TearDown.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        const int64_t now = Foundation::Utility::GetCurrentUnixTime();
        // An offset in seconds from the real clock, not a date. At 10:00 UTC now % 86400 is 36000,
        // so base is 86400 - 36000 + 43200 = 93600, which is 26 hours ahead: noon tomorrow.
        // Starting at noon keeps a test that takes a few minutes from crossing midnight into
        // another reward day.
        base = 86400 - now % 86400 + 12 * 3600;  // noon of a coming UTC day
        SetDay(0);
        // Issued on the moved clock; after later moves the access token is refreshed.
        tokens = server.IssueTokens();
        UnityServerConnection::StoreAccessToken(tokens.access);
        refresher = std::make_shared<TestSupport::TestRefresher>();
        refresher->refreshToken = tokens.refresh;
        connection->SetTokenRefresher(refresher);
        ASSERT_TRUE(DailyRewardFeatureInitializer::Initialize());
    }
    void TearDown() override {
        connection->SetTokenRefresher(nullptr);
        // Cleared before the reset below, or the instance would point at a destroyed manager.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        // The shifted time is held outside this fixture and would otherwise carry over into later
        // tests.
        Foundation::Utility::ResetServerTime();
        capture.reset();
        TestSupport::MainServerTest::TearDown();
    }
    void SetDay(int day) {
        // The offset is counted from day 0 and not from the previous call, so SetDay(4) after
        // SetDay(1) means day 4, not day 5. The server takes an offset and the client an absolute
        // time. Both must move together, or the two sides would disagree about which day it is.
        server.SetClockOffset(base + int64_t(day) * 86400);
        Foundation::Utility::SetServerTime(Foundation::Utility::GetCurrentUnixTime() + base + int64_t(day) * 86400);
    }
    // The start-up fetch, as the splash's task runs it; true when its success step ran.
    bool Fetch() {
        bool ok = false, failed = false;
        ServiceLocator::Find<Frameworks::Runtime::Main::Service::DailyRewardDataGetterRequestService>()->SendDailyRewardDataGetterRequest(
            [&] {
                ok = true;
                // The tracks are installed before this step runs.
                installedFirst = Retriever()->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak) != nullptr;
            },
            [&] { failed = true; });
        // An EXPECT, because the fatal ASSERT macros can only be used in functions returning void.
        // On a timeout the failure is recorded and false is returned.
        EXPECT_TRUE(TickUntil([&] { return ok || failed; }));
        return ok;
    }
    std::shared_ptr<Controller::Runtime::Application::Service::DailyRewardRetrieverService> Retriever() {
        return ServiceLocator::Find<Controller::Runtime::Application::Service::DailyRewardRetrieverService>();
    }
    // Dereferences the track unchecked, so a successful Fetch must come first; without one the
    // retriever returns null.
    int CurrentLevel(TrackKind kind) { return Retriever()->RetrieveDailyRewardContainerWithReadAccess(kind)->GetCurrentLevel(); }
    // The meta scene's check; the popup when it opened.
    Popup_DailyReward* MetaSceneStarts() {
        DailyRewardFeatureControllerImplementation check;
        // The pointer is borrowed from the popup manager and must not be used once the popup has
        // been closed.
        return check.Start() ? popups->GetPopup<Popup_DailyReward>() : nullptr;
    }
    // Server balances, and the client's after a wallet refresh.
    std::pair<int64_t, int64_t> ServerBalances() {
        // Uses its own HTTP client and the current access token, so the numbers come from the
        // server and not from the client's wallet. With no reply the body is read as "{}" and both
        // balances stay -1.
        httplib::Client c("127.0.0.1", server.Port());
        auto res = c.Get("/api/player/wallet/", {{"Authorization", "Bearer " + Token()}});
        auto j = nlohmann::json::parse(res ? res->body : "{}", nullptr, false);
        int64_t coin = -1, gem = -1;
        for (const auto& e : j.value("wallet", nlohmann::json::array())) {
            // Names are compared exactly, so "Gem" needs its capital here, although the client's
            // wallet is asked for "gem" below.
            if (e["currency"]["name"] == "coin") coin = e["amount"];
            if (e["currency"]["name"] == "Gem") gem = e["amount"];
        }
        return {coin, gem};
    }
    std::pair<int64_t, int64_t> ClientBalances() {
        auto c = wallet->RetrieveCurrencyWithReadAccess("coin");
        auto g = wallet->RetrieveCurrencyWithReadAccess("gem");
        // -1 stands for a currency the wallet does not hold, the same mark that ServerBalances
        // uses.
        return {c ? c->amount : -1, g ? g->amount : -1};
    }
    static std::string Token() { return UnityServerConnection::ReadAccessToken(); }
    // Claims through the popup; the reward popup's rows (empty when none opened).
    std::vector<std::string> ClaimThroughThePopup(Popup_DailyReward& popup) {
        popup.ClaimButton().Click();
        std::vector<std::string> rows;
        bool shown = TickUntil([&] { return popups->GetPopup<Engagement::Popup_RewardResult>() != nullptr; }, 5);
        // An empty list makes the caller's comparison fail with a readable difference instead of a
        // null dereference below.
        if (!shown) return rows;
        auto* result = popups->GetPopup<Engagement::Popup_RewardResult>();
        // A row is named after whichever amount is active, coins first: an active gem amount with
        // the text "10" becomes "gem 10". A row with neither is a "picture".
        for (auto* r : result->Rows()) rows.push_back(r->coinAmount->ActiveSelf() ? "coin " + r->coinAmount->GetText()
                                                       : r->gemAmount->ActiveSelf() ? "gem " + r->gemAmount->GetText() : "picture");
        // Its wallet refresh lands before the check below.
        TickUntil([&] { return ClientBalances() == ServerBalances(); }, 5);
        // Closes the daily reward popup along with the result, so pointers to either are no longer
        // usable after this call.
        popups->CloseAllPopups(0);
        Settle();
        return rows;
    }

    std::unique_ptr<Platform::LogCapture> capture;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LoadingOverlay> overlay;
    std::shared_ptr<Features::Economy::WalletInitializerService> wallet;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::shared_ptr<TestSupport::TestRefresher> refresher;
    Servers::MainServer::MainServer::TokenPair tokens;
    // Seconds from the real clock to noon of day 0; set once in SetUp and the origin for SetDay.
    int64_t base = 0;
    // Written by Fetch in its success step; tells whether the streak track could already be
    // retrieved at that moment.
    bool installedFirst = false;
};

// Claims on day 0 (50 coins), day 1 (one failure, then 80) and day 4 (50 again after the gap),
// reusing one player throughout.
TEST_F(DailyRewardOnServer, ClaimsDayByDayWithTheSameDayAMissedDayAndAFailure) {
    // A player who never claimed: the popup is due.
    ASSERT_TRUE(Fetch());
    EXPECT_TRUE(installedFirst);
    EXPECT_EQ(data->GetFieldOfType<Fields::DailyRewardLastClaimTime>().value, "");
    EXPECT_EQ(CurrentLevel(TrackKind::Streak), 1);
    auto* popup = MetaSceneStarts();
    ASSERT_TRUE(popup);
    // Later amounts are checked as differences from this, so the test does not depend on what a
    // new player starts with.
    const auto start = ServerBalances();
    EXPECT_EQ(ClaimThroughThePopup(*popup), std::vector<std::string>{"coin 50"});
    EXPECT_EQ(ServerBalances(), std::make_pair(start.first + 50, start.second));
    EXPECT_EQ(ClientBalances(), ServerBalances());
    const auto headers = server.LastHeaders("/api/daily_reward/claim/");
    EXPECT_EQ(headers.at("cache-control"), "no-store");
    // at() throws when the header is missing, so this line checks both that the key was sent and
    // that it has content.
    EXPECT_FALSE(headers.at("idempotency-key").empty());

    // The meta scene again the same day (after a match, say): no popup, before or after a new fetch.
    EXPECT_FALSE(MetaSceneStarts());
    ASSERT_TRUE(Fetch());
    EXPECT_FALSE(MetaSceneStarts());

    // The claim replayed the same day is refused and grants nothing.
    bool refused = false;
    auto replay = std::make_shared<Frameworks::Runtime::Main::DailyRewardClaimRequest>();
    // The success callback does nothing, so a replay that was granted would leave the flag false
    // and fail the wait below.
    replay->SendRequest([](const auto&) {}, [&](const std::string&) { refused = true; });
    ASSERT_TRUE(TickUntil([&] { return refused; }));
    EXPECT_EQ(ServerBalances(), std::make_pair(start.first + 50, start.second));

    // The next day: level 2 is due.
    SetDay(1);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(CurrentLevel(TrackKind::Streak), 2);
    popup = MetaSceneStarts();
    ASSERT_TRUE(popup);
    // A claim that fails marks nothing and brings the controls back.
    server.SetReply("/api/daily_reward/claim/", {500, R"({"code":"server_error","detail":"down"})", 0, 1});
    popup->ClaimButton().Click();
    ASSERT_TRUE(TickUntil([&] { return popups->GetPopup<Popup_Message>() != nullptr; }));
    EXPECT_TRUE(popup->ClaimButton().ActiveSelf());
    EXPECT_FALSE(Retriever()->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak)->GetRewardPackageWithReadAccess(2)->IsClaimed());
    EXPECT_EQ(ServerBalances(), std::make_pair(start.first + 50, start.second));
    popups->GetPopup<Popup_Message>()->Close();
    // The failed claim left the popup open, so the same pointer is used again without another
    // check.
    EXPECT_EQ(ClaimThroughThePopup(*popup), std::vector<std::string>{"coin 80"});
    EXPECT_EQ(ClientBalances(), ServerBalances());

    // Two days missed: the streak is back at day 1 on both sides.
    SetDay(4);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(CurrentLevel(TrackKind::Streak), 1);
    // The milestone track counts claimed days whether or not they are consecutive: two are behind
    // the player, so the third is due, while the streak has dropped to 1.
    EXPECT_EQ(CurrentLevel(TrackKind::Milestone), 3);
    popup = MetaSceneStarts();
    ASSERT_TRUE(popup);
    EXPECT_EQ(ClaimThroughThePopup(*popup), std::vector<std::string>{"coin 50"});
    // 50 + 80 + 50 = 180 over the whole test.
    EXPECT_EQ(ServerBalances(), std::make_pair(start.first + 180, start.second));
    EXPECT_EQ(ClientBalances(), ServerBalances());
}

TEST_F(DailyRewardOnServer, OnTheMilestoneDayBothTracksPayAndThePopupShowsTheSums) {
    // Six days claimed straight on the server.
    for (int day = 0; day < 6; ++day) {
        SetDay(day);
        bool done = false;
        auto r = std::make_shared<Frameworks::Runtime::Main::DailyRewardClaimRequest>();
        // Both callbacks end the wait, so a refused claim does not stop the loop; it would show in
        // the levels checked after it.
        r->SendRequest([&](const auto&) { done = true; }, [&](const std::string&) { done = true; });
        ASSERT_TRUE(TickUntil([&] { return done; }));
    }
    SetDay(6);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(CurrentLevel(TrackKind::Milestone), 7);
    EXPECT_EQ(CurrentLevel(TrackKind::Streak), 7);
    auto* popup = MetaSceneStarts();
    ASSERT_TRUE(popup);
    const auto before = ServerBalances();
    // Milestone day 7: 300 coins; streak day 7: 500 coins and 10 gems.
    EXPECT_EQ(ClaimThroughThePopup(*popup), (std::vector<std::string>{"coin 800", "gem 10"}));
    EXPECT_EQ(ServerBalances(), std::make_pair(before.first + 800, before.second + 10));
    EXPECT_EQ(ClientBalances(), ServerBalances());
}

TEST_F(DailyRewardOnServer, AMalformedReplyFailsTheFetchOnceLogged) {
    // The step is a string where a number is required, so the reply is valid JSON with the wrong
    // type.
    server.SetReply("/api/daily_reward/", {200, R"([{"last_step":"three"}])", 0, 1});
    int failures = 0, successes = 0;
    ServiceLocator::Find<Frameworks::Runtime::Main::Service::DailyRewardDataGetterRequestService>()->SendDailyRewardDataGetterRequest(
        [&] { ++successes; }, [&] { ++failures; });
    ASSERT_TRUE(TickUntil([&] { return failures + successes > 0; }));
    // Gives a second callback time to arrive, so that the counts below really show a single call.
    Settle();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "last_step"));
    // A refused reply installs no track, not even a partly read one.
    EXPECT_EQ(Retriever()->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak), nullptr);
}

// ---- gift code ----

class GiftCodeOnServer : public DailyRewardOnServer {
protected:
    Engagement::GiftCode::Popup_GiftCode* Open() { return popups->OpenPopup<Engagement::GiftCode::Popup_GiftCode>()->Setup(); }
    // Submits and waits for the outcome: the error text, or "ok" when the success message opened.
    std::string Submit(Engagement::GiftCode::Popup_GiftCode& popup, const std::string& typed) {
        popup.InputGiftCode().SetText(typed);
        popup.OnSubmitButtonPressed();
        EXPECT_TRUE(TickUntil([&] { return !popup.IsPending(); }));
        // Any open message is taken as this submit's answer, so one left from an earlier submit
        // must be closed first. "?" marks a message with other content and matches none of the
        // expected results.
        if (auto* m = popups->GetPopup<Popup_Message>()) return m->ContentText().GetText() == Engagement::GiftCode::GiftCodePopupStaticTexts::SuccessContent ? "ok" : "?";
        return popup.ErrorText().GetText();
    }
};

TEST_F(GiftCodeOnServer, SpacesCodesAndTheInventory) {
    using T = Engagement::GiftCode::GiftCodePopupStaticTexts;
    auto* popup = Open();
    popup->InputGiftCode().SetText("   ");
    popup->OnSubmitButtonPressed();
    // A request sent by mistake would need time to reach the server before its count means
    // anything.
    Settle();
    EXPECT_EQ(server.RequestCount("/api/player/gift-code/"), 0);

    EXPECT_EQ(Submit(*popup, "NOROOZ 1406"), T::CodeIsInvalid);  // sent with its inner space
    // The loading overlay has to be released after a refused code too, or it would stay over the
    // screen.
    EXPECT_FALSE(overlay->HolderCount());
    EXPECT_EQ(Submit(*popup, "YALDA1404"), T::CodeIsInvalid);
    const auto before = ServerBalances();
    // Outer spaces do not spoil a code, unlike the inner one above.
    EXPECT_EQ(Submit(*popup, "  NOROOZ1406 "), "ok");
    EXPECT_EQ(ServerBalances().first, before.first + 250);
    EXPECT_EQ(ClientBalances(), ServerBalances());  // from the reply's "inventory"
    Settle(10);
    EXPECT_FALSE(popups->GetPopup<Engagement::GiftCode::Popup_GiftCode>());
    popups->CloseAllPopups(0);
    Settle();

    // The first popup closed itself after the success, so the old pointer is replaced by a new
    // popup.
    popup = Open();
    EXPECT_EQ(Submit(*popup, "NOROOZ1406"), T::CodeHasBeenUsedBefore);
    EXPECT_TRUE(popups->GetPopup<Engagement::GiftCode::Popup_GiftCode>());
    EXPECT_EQ(ServerBalances().first, before.first + 250);
}

TEST_F(GiftCodeOnServer, ASecondSubmitWhileOneIsPendingIsIgnored) {
    auto* popup = Open();
    popup->InputGiftCode().SetText("FIRST-ONLY");
    const auto before = ServerBalances();
    popup->OnSubmitButtonPressed();
    // No tick runs between the two presses, so the second finds the first still pending.
    popup->OnSubmitButtonPressed();
    ASSERT_TRUE(TickUntil([&] { return !popup->IsPending(); }));
    Settle();
    EXPECT_EQ(server.RequestCount("/api/player/gift-code/"), 1);
    // One grant is 20 gems; a second one would have made the difference 40.
    EXPECT_EQ(ServerBalances().second, before.second + 20);
    EXPECT_FALSE(server.LastHeaders("/api/player/gift-code/").at("idempotency-key").empty());
}

}  // namespace

namespace {

TEST_F(DailyRewardOnServer, TheStartupSlotFetchesTheTracks) {
    using Features::Core::Startup::GameStartupSequentialTaskExecutor;
    DailyRewardFeatureInitializer::RegisterStartupTask();
    ASSERT_TRUE(GameStartupSequentialTaskExecutor::HasTask("GetDailyRewardData"));
    EXPECT_EQ(GameStartupSequentialTaskExecutor::RuleOf("GetDailyRewardData"), Features::Core::Startup::TaskFailureRule::TreatAsCompletion);
    bool completed = false;
    GameStartupSequentialTaskExecutor executor;
    executor.ExecuteTasks([] {}, [&] { completed = true; });
    ASSERT_TRUE(TickUntil([&] { return completed; }));
    // Under this failure rule a failed fetch completes as well, so the completion alone proves
    // little. The request count and the level below show that the fetch ran and installed its
    // track.
    EXPECT_EQ(server.RequestCount("/api/daily_reward/"), 1);
    EXPECT_EQ(CurrentLevel(TrackKind::Streak), 1);
    // Tasks are registered statically and would still be there for the next test.
    GameStartupSequentialTaskExecutor::ClearTasks();
}

}  // namespace
