// The start-up road on the simulated clock through the real bootstrap: intro, configuration,
// profile or sign-in, splash and its tasks, the main page.
#include <gtest/gtest.h>

#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopTiles.h"
#include "meta/economy/SpecialOffers.h"
#include "meta/matchmaking/Cohort_Service.h"
#include "net/KovraMetaGameplayPort.h"
#include "tests/app/StartupFixture.h"
#include "ui/MessagePopupTitleAndContentContainer.h"

namespace AppTest {
namespace {

using Features::Core::Startup::GameStartupSequentialTaskExecutor;
using Features::Core::Startup::MessagePopupFromServer;
using Features::Core::Startup::MessagePopupFromServerPlace;
namespace S = Features::Core::Startup;

TEST_F(StartupTest, StoredSignInReachesTheMainPageThroughProfileSplashAndSixteenTasks) {
    StoreSignIn();
    int outcomes = 0;
    // The observer is static but refers to a local of this test, so it is taken off again before
    // any expectation that follows the run.
    GameStartupSequentialTaskExecutor::OutcomeObserver() = [&](const std::string&, const std::string&) { ++outcomes; };
    Register();
    Boot();
    EXPECT_TRUE(RunUntil([] { return Scene() == "Meta"; }));
    GameStartupSequentialTaskExecutor::OutcomeObserver() = nullptr;
    EXPECT_EQ(outcomes, 16);
    EXPECT_EQ(server.hits["/api/player/5/"], 1);
    EXPECT_EQ(server.hits["/api/common/cohort"], 1);
    EXPECT_EQ(server.hits["/v1/api/shop/package/starter_pack/"], 0);  // no join date: no starter-pack window
    // Both values come from the single cohort reply: its name, and the random_match entry of its
    // json_config.
    EXPECT_EQ(Data()->GetFieldOfType<Fields::CohortName>().value, "A");
    EXPECT_EQ(Data()->GetFieldOfType<Fields::RandomMatchTypeName>().value, "simple_6players");
    EXPECT_TRUE(capture->Contains("[STARTUP]: Get Prof Req Succeeded"));
    // The port made by class name, and the layers built in order.
    EXPECT_NE(Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>(), nullptr);
    std::vector<std::string> layers;
    // rfind(l, 0) == 0 asks whether the line starts with the tag. Tags are collected in log order,
    // so the comparison below fails on a wrong order, a missing layer and a layer logged twice
    // alike.
    for (const auto& line : capture->Lines())
        for (const char* l : {"[CoreManager]", "[GlobalManager]", "[LayerOneManager]", "[LayerTwoManager]", "[LayerThreeManager]"})
            if (line.text.rfind(l, 0) == 0) layers.push_back(l);
    EXPECT_EQ(layers, (std::vector<std::string>{"[CoreManager]", "[GlobalManager]", "[LayerOneManager]", "[LayerTwoManager]",
                                                "[LayerThreeManager]"}));
    EXPECT_TRUE(capture->Contains("[ServiceInstallers]: Installed service: [GameStartupFlowHandler]"));
    EXPECT_TRUE(capture->Contains("[ServiceInstallers]: Installed service: [Cohort_Service]"));
    // The splash's device settings and the microphone request.
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    EXPECT_EQ(bridge.TargetFrameRate(), 60);
    EXPECT_TRUE(bridge.NeverSleep());
    EXPECT_EQ(Platform::Vendor::VendorCallLog::Shared().CallsOf("Android", "RequestUserPermission").size(), 1u);
    EXPECT_TRUE(Data()->GetFieldOfType<Fields::FirstAppOpen>().value);
}

// The profile name stands for the stored data in general: it must be gone at the sign-up scene if
// the flag is 0, and still be there if it is 1.
TEST_F(StartupTest, WithoutStoredSignInTheDataIsWipedUnlessTheCodeWasVerified) {
    for (bool verified : {false, true}) {
        SCOPED_TRACE(verified);
        // The fixture's SetUp has already run once, so each round ends that state before starting
        // afresh. The folder is the same in both rounds, which is why both fields are written
        // anew.
        TearDown();
        SetUp();
        {
            // The scope ends this DataManager before the application makes its own.
            Foundation::DataManager d;
            d.SetValueForFieldOfType<Fields::ProfileName>("kept?");
            d.SetValueForFieldOfType<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>(verified ? 1 : 0);
        }
        Register();
        Boot();
        EXPECT_TRUE(RunUntil([] { return Scene() == "SignupSigninFlow"; }));
        EXPECT_EQ(Data()->GetFieldOfType<Fields::ProfileName>().value, verified ? "kept?" : "");
        // Hit counts survive the reset, so in the second round this covers both boots.
        EXPECT_EQ(server.hits["/api/player/5/"], 0);
    }
}

TEST_F(StartupTest, AFailedProfileFetchSignsInOnceSilentlyThenGoesToTheSplash) {
    StoreSignIn();
    // The sign-in route keeps its good default, so the profile fetch fails while the silent
    // sign-in after it succeeds.
    server.routes["/api/player/5/"] = {500, R"({"code":"server_error"})"};
    Register();
    Boot();
    // Either scene will do: what matters is that the flow got past sign-in, even if the splash has
    // already given way to the main page.
    EXPECT_TRUE(RunUntil([] { return Scene() == "Splash" || Scene() == "Meta"; }));
    EXPECT_EQ(server.hits["/api/player/signin/mobile/"], 1);
    EXPECT_TRUE(capture->Contains("[STARTUP]: Get Prof Req Failed Auth Again. Calling AuthenticateAgain()"));
}

TEST_F(StartupTest, SetUpAnnouncedLateLetsTheFlowGoOn) {
    StoreSignIn();
    Register();
    Boot(false);
    // Lowered after the boot and before OnGameOpened, so the handler finds the set-up unfinished
    // when it starts and has to wait.
    Foundation::FlagsHolder::IsGameSetupAndReady = false;
    Handler()->OnGameOpened();
    ASSERT_TRUE(RunUntil([] { return Handler()->IsWaitingForSetup(); }));
    // Two more seconds show that the handler really waits: with a stored sign-in it would
    // otherwise have asked for the profile by now.
    Frames(2);
    EXPECT_EQ(server.hits["/api/player/5/"], 0);
    // The event alone must resume the flow; OnGameOpened is not called again.
    manager->SendEventOfAboutSetupCompletion();
    EXPECT_TRUE(RunUntil([] { return Scene() == "Meta"; }));
}

TEST_F(StartupTest, TheShopsDataIsFetchedBeforeTheMainPageAndTheStarterPackOnlyInItsWindow) {
    namespace Shop = Features::LayerThree::Shop;
    // %d takes the server id of the market this build is for, so that the package belongs to the
    // shop under test and isn't dropped as another market's.
    const char* coin = R"({"id":11,"price":50000,"sku":"coin_pack_3","market":[%d],"priority":"9","image":{"id":"coin_3"},
        "items":[{"currency":{"id":1,"name":"coin","image":{"id":"c"}},"amount":1000,"display_amount":800}]})";
    // The filled text is well under 512 characters. snprintf would cut a longer one, which would
    // leave broken JSON in both routes, so enlarge the buffer if the template grows.
    char package[512];
    std::snprintf(package, sizeof package, coin, Shop::ShopManager::MarketServerId());
    // The same package goes into both replies, but their shapes differ: an object with "shop" and
    // "rotation" here, a bare array for the in-game list.
    server.routes["/api/shop/package/shop/"] = {200, std::string(R"({"shop":[)") + package + R"(],"rotation":{}})"};
    server.routes["/api/shop/package/shop/in-game/"] = {200, std::string("[") + package + "]"};
    // Joined an hour ago: the seven-day starter pack runs.
    server.routes["/api/player/5/"] = {
        200, R"({"id":5,"mobile_number":"09120000005","cohort":{"name":"A"},"session_number":3,"date_joined":"2025-12-31T23:00:00Z"})"};
    StoreSignIn();
    Register();
    Boot();
    ASSERT_TRUE(RunUntil([] { return Scene() == "Meta"; }));
    // One hit for each path also shows that the starter pack is asked for here, while the first
    // test, whose profile has no date_joined, expects 0.
    for (const char* path : {"/api/shop/package/shop/", "/api/shop/configuration/", "/api/shop/package/shop/in-game/",
                             "/v1/api/shop/package/occasional/", "/v1/api/shop/package/starter_pack/"})
        EXPECT_EQ(server.hits[path], 1) << path;
    auto shop = Foundation::ServiceLocator::TryFind<Shop::ShopManager>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->GetShopPackagesList().size(), 1u);
    // The reply says "coin_3"; the package puts "shopitem_" in front of it.
    EXPECT_EQ(shop->GetShopPackagesList()[0].imageId(), "shopitem_coin_3");
    EXPECT_EQ(shop->StarterPackDuration(), "7 00:00:00");
    auto inMatch = Foundation::ServiceLocator::TryFind<Shop::GamePlayCurrencyShopHandler>();
    ASSERT_NE(inMatch, nullptr);
    EXPECT_EQ(inMatch->Packages().size(), 1u);
    // The starter pack's 404 counts as done: the main page was reached above.
}

TEST_F(StartupTest, ConfigurationFailureOffersARetryThatGoesOnOnceTheServerIsBack) {
    StoreSignIn();
    server.routes["/api/common/configuration/"] = {500, R"({"code":"server_error"})"};
    Register();
    Boot();
    ASSERT_TRUE(RunUntil([] { return Popup<S::Popup_CommonConfigFailed>() != nullptr; }));
    auto* popup = Popup<S::Popup_CommonConfigFailed>();
    // Compared with the constant and not with a literal, so rewording the button doesn't break the
    // test.
    EXPECT_EQ(popup->ConfirmText().GetText(), MessagePopupTitleAndContentContainer::confirmButtonTitle_CommonConfigGetFailed);
    EXPECT_FALSE(popup->backButtonWorks);
    EXPECT_TRUE(Handler()->IsErrorPopupBeingShown());
    // The route must be repaired before the click, because Answer reads it when the retry's
    // request arrives.
    server.routes["/api/common/configuration/"] = {200, kConfigReply};
    popup->ConfirmButton().Click();
    EXPECT_TRUE(RunUntil([] { return Scene() == "Meta"; }));
    // Two by the start-up flow, one by the ad policy.
    EXPECT_EQ(server.hits["/api/common/configuration/"], 3);
}

// The configuration fails four times here, at the boot and after each of three retries, yet a
// single maintenance notice may be open at the end.
TEST_F(StartupTest, MaintenanceKeepsOneNoticeAcrossRetries) {
    server.routes["/api/common/configuration/"] = {503, R"({"code":"maintenance_mode","detail":"updating"})"};
    Register();
    Boot();
    for (int retry = 0; retry < 3; ++retry) {
        ASSERT_TRUE(RunUntil([] { return Popup<S::Popup_CommonConfigFailed>() != nullptr; }));
        Popup<S::Popup_CommonConfigFailed>()->ConfirmButton().Click();
        // Gives the clicked popup time to close, so the next wait finds the popup of the new
        // failure and not the old one.
        Frames(1);
    }
    ASSERT_TRUE(RunUntil([] { return Popup<S::Popup_CommonConfigFailed>() != nullptr; }));
    int notices = 0;
    // GetPopup would return one page and hide duplicates, so the open pages are counted by type;
    // each match adds 1.
    for (auto* page : Popups()->OpenPages()) notices += dynamic_cast<S::Popup_ServerUpdating*>(page) != nullptr;
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(Popup<S::Popup_ServerUpdating>()->canForceClose);
}

TEST_F(StartupTest, TwoFailingTasksOpenOnePopupAndARetryIgnoresTheOldPassesLateAnswers) {
    StoreSignIn();
    bool failing = true;
    std::vector<std::function<void()>> heldOffers;
    Register();
    // Set after Register, so these replace the application's tasks of the same names. They refer
    // to `failing`, so clearing it later makes the same two tasks succeed in the second pass.
    for (const char* name : {"GetShopData", "GetLeaderboardTypes"})
        GameStartupSequentialTaskExecutor::SetTask(name, [&failing](auto ok, auto fail) { failing ? fail() : ok(); });
    // Keeps the success callback instead of calling it, which leaves this task open: entry 0
    // belongs to the first pass, entry 1 to the second.
    GameStartupSequentialTaskExecutor::SetTask("GetSpecialOfferData", [&heldOffers](auto ok, auto) { heldOffers.push_back(ok); });
    // A task that answers twice counts once.
    GameStartupSequentialTaskExecutor::SetTask("GetInboxSummeryData", [](auto ok, auto) {
        ok();
        ok();
    });
    Boot();
    ASSERT_TRUE(RunUntil([] { return Popup<S::Popup_DataError>() != nullptr; }));
    // Two tasks failed in this pass, but the player must get one error popup.
    int errorPopups = 0;
    for (auto* page : Popups()->OpenPages()) errorPopups += dynamic_cast<S::Popup_DataError*>(page) != nullptr;
    EXPECT_EQ(errorPopups, 1);
    EXPECT_TRUE(capture->Contains("second outcome of GetInboxSummeryData"));
    ASSERT_EQ(heldOffers.size(), 1u);
    failing = false;
    Popup<S::Popup_DataError>()->ConfirmButton().Click();
    // A second stored callback proves that the retry started a new pass and ran this task again.
    ASSERT_TRUE(RunUntil([&] { return heldOffers.size() == 2; }));
    // The first pass's late answer would make 16 of the second pass: it must not count.
    heldOffers[0]();
    Frames(2);
    EXPECT_EQ(Scene(), "Splash");
    // Sixteen tasks less the held one make 15, although the inbox task again answers twice.
    // Counting its second answer or the late one would give 16 and leave the splash.
    EXPECT_EQ(Handler()->DataCollector().CompletedInPass(), 15);
    EXPECT_TRUE(capture->Contains("late completed of GetSpecialOfferData from an earlier pass; ignored"));
    // The second pass's own callback supplies the sixteenth completion, which shows that the late
    // one did no harm.
    heldOffers[1]();
    EXPECT_TRUE(RunUntil([] { return Scene() == "Meta"; }));
}

// Runs four popup lists through one booted handler. The closing callback must come once, after the
// last confirmation, except for a halting popup, which ends in a quit instead.
TEST_F(StartupTest, ServerPopupsOfAPlace) {
    Register();
    Boot(false);
    auto* handler = Handler();
    auto popup = [](MessagePopupFromServerPlace place, const char* title, bool halt = false) {
        MessagePopupFromServer p;
        p.place = place;
        p.title = title;
        p.message = std::string(title) + " text";
        p.shouldHaltGame = halt;
        return p;
    };
    using P = MessagePopupFromServerPlace;
    struct Case {
        const char* name;
        std::vector<MessagePopupFromServer> popups;
        int toConfirm;  // popups confirmed one by one before the closing step
        bool quits;
    } cases[] = {
        {"empty list", {}, 0, false},
        {"none for the place", {popup(P::MainMenu, "m")}, 0, false},
        {"two start-up popups", {popup(P::Startup, "a"), popup(P::MainMenu, "m"), popup(P::Startup, "b")}, 2, false},
        {"a halting popup", {popup(P::Startup, "h", true)}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The quit flag, the handler and its list are shared by the rows, so what one row leaves
        // behind must be overwritten before the next.
        quit = false;
        handler->popupsFromServerToShow = c.popups;
        int closed = 0;
        handler->ShowServerMessagePopups(P::Startup, [&closed] { ++closed; });
        std::vector<std::string> titles;
        for (int i = 0; i < c.toConfirm; ++i) {
            ASSERT_TRUE(RunUntil([] { return Popup<S::Popup_ServerMessage>() != nullptr; }));
            // Checked before every confirmation: with two popups, confirming the first must not
            // run the closing callback.
            EXPECT_EQ(closed, 0);
            auto* open = Popup<S::Popup_ServerMessage>();
            // Read before the click, since the popup may be gone afterwards.
            titles.push_back(open->shownTitle);
            open->ConfirmButton().Click();
            Frames(1);
        }
        // Rows that show no popup skip the loop, so this gives their closing callback time to
        // arrive.
        Frames(1);
        // Halting takes the place of closing: that row expects 0 callbacks and the quit flag set,
        // the others 1 callback and no quit.
        EXPECT_EQ(closed, c.quits ? 0 : 1);
        EXPECT_EQ(quit, c.quits);
        if (c.toConfirm == 2) {
            EXPECT_EQ(titles, (std::vector<std::string>{"a", "b"}));
        }
    }
}

}  // namespace
}  // namespace AppTest
