// Reward packages, rewarded videos, social links and the wallet refresh, against the local main
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include "foundation/ServiceLocator.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/economy/ClaimPackagePopup.h"
#include "meta/economy/Rewards.h"
#include "meta/startup/MainMenuPopups.h"
#include "meta/economy/WalletFeature.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "platform/vendor/AndroidBridge.h"
#include "platform/vendor/VendorCallLog.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"
#include "tests/foundation/TempFolder.h"
#include "ui/Popup_Message.h"

namespace {

namespace Rewards = Features::Economy::Rewards;
using Features::PlayerAssets::Wallet::WalletFeatureInitializer;

// Each test gets its own fixture object, and with it a new server, player, token and wallet, so no
// balance or claim carries over. The loop, the locator and the default stores are process-wide,
// which is why SetUp and TearDown both reset the last two.
class RewardsOnServer : public ::testing::Test {
protected:
    // The server must be started before its address is read, and the token is stored only after
    // the default stores have been reset onto this test's folder. If the start fails, the
    // assertion ends SetUp, gtest skips the test body and still runs TearDown; server is already
    // set by then, so Stop has an object to act on.
    void SetUp() override {
        Foundation::ServiceLocator::Clear();
        Platform::SetDataFolder(folder.Path());
        Platform::ResetDefaultStores();
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(server->BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        auto tokens = server->IssueTokens();
        UnityServerConnection::StoreAccessToken(tokens.access);
        playerId = tokens.id;
        wallet = WalletFeatureInitializer::Installed();
    }
    void TearDown() override {
        Foundation::ServiceLocator::Clear();
        server->Stop();
        Platform::ResetDefaultStores();
    }
    // Moves the main loop by hand until done holds or 20 seconds of real time have passed. Each
    // pass counts as 1/60 s for the loop but sleeps only 1 ms, so loop time can run ahead of the
    // clock on the wall. The condition is evaluated again after the loop, so it must have no side
    // effects and must stay true once met.
    bool TickUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Platform::Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Blocks the test's thread, and the main loop does not tick meanwhile. With no reply the
    // result is a null value, and with a body that is not JSON a discarded one; neither throws
    // here.
    nlohmann::json Control(const std::string& path, const nlohmann::json& body) {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Post(Servers::MainServer::ControlPath(path), body.dump(), "application/json");
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    // -1 means the wallet has no such currency, which keeps that apart from a balance of 0. Tests
    // ask for both "Gem" and "gem", so they rely on the lookup ignoring case.
    int Amount(const std::string& name) {
        auto c = wallet->Container().FindCurrency(name);
        return c ? c->GetAmount() : -1;
    }
    // Waits for the refresh to call back. A failed assertion leaves only this helper; the calling
    // test goes on to its next line.
    void LoadWallet() {
        bool done = false;
        Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>()->SendInventoryDataGetterRequest(
            [&] { done = true; }, nullptr);
        ASSERT_TRUE(TickUntil([&] { return done; }));
    }
    // Declared first and so destroyed last: the wallet, the connection and the server are gone
    // before the folder is.
    FoundationTest::TempFolder folder;
    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::shared_ptr<UnityServerConnection> connection;
    std::shared_ptr<WalletFeatureInitializer> wallet;
    int64_t playerId = 0;
};

TEST_F(RewardsOnServer, TheStartUpLoadFillsTheWalletAndTheInventory) {
    Control("player/" + std::to_string(playerId), {{"balances", {{"coin", 20}, {"Gem", 3}, {"Bomb_Coupon", 2}}}, {"assets", {1001}}});
    LoadWallet();
    std::vector<std::string> names;
    for (const auto& c : wallet->Container().RetrieveAllCurrencies()) names.push_back(c->GetName() + " " + std::to_string(c->GetAmount()));
    // The order belongs to the wallet and not to the request, whose JSON object sorts its keys.
    // Speak10_ExtraTime_Coupon was given no balance and is still listed, with 0.
    EXPECT_EQ(names, (std::vector<std::string>{"coin 20", "Gem 3", "Speak10_ExtraTime_Coupon 0", "Bomb_Coupon 2"}));
    ASSERT_NE(wallet->Inventory().FindAsset(1001), nullptr);
    EXPECT_EQ(wallet->Inventory().FindAsset(1001)->GetName(), "avatar_fox");
    // Asks during one in flight make one more request, and everyone hears back.
    const int before = server->RequestCount("/api/player/wallet/");
    int answered = 0;
    auto refresh = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
    for (int i = 0; i < 3; ++i) refresh->SendInventoryDataGetterRequest([&] { ++answered; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return answered == 3; }));
    // The first ask goes out at once and the two made meanwhile share one follow-up, so three asks
    // cost 1 + 1 = 2 requests. The count is a difference because LoadWallet has already fetched
    // the wallet once.
    EXPECT_EQ(server->RequestCount("/api/player/wallet/") - before, 2);
}

TEST_F(RewardsOnServer, ThreePackagesWithAFailureOnTheSecond) {
    Control("player/" + std::to_string(playerId), {{"balances", {{"coin", 0}, {"Gem", 0}}}});
    // Package 4 is the one that cannot be claimed: the popup test below grants only 1 to 3 and
    // finds all three unclaimed.
    for (int package : {1, 2, 3, 4}) Control("reward", {{"player", playerId}, {"package", package}});
    Rewards::PackageClaimer claimer;
    bool loaded = false;
    claimer.GetRewardPackages([&] { loaded = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return loaded; }));
    auto packages = claimer.GetAllUnclaimedPackages();
    ASSERT_EQ(packages.size(), 3u);  // the one not claimable is left out
    ASSERT_EQ(packages[2].items.size(), 1u);  // coin 50; the coupon is not shown
    std::vector<std::string> outcomes;
    for (size_t i = 0; i < packages.size(); ++i) {
        // The prepared 500 meets only the second claim. The third goes to the same path and gets
        // the server's own answer again.
        if (i == 1) server->SetReply("/api/player/claim/reward/", {500, R"({"code":"server_error"})", 0, 1});
        bool done = false;
        // Both callbacks set done, so a failed claim ends the wait just as a successful one does
        // and is recorded as an outcome instead of stopping the test.
        claimer.ClaimPackageOfId(
            packages[i].packageId, [&](const Rewards::ClaimRewardResponseData& d) { outcomes.push_back("coin +" + std::to_string(d.deltaCoinAmount)), done = true; },
            [&](const std::string&) { outcomes.push_back("failed"), done = true; });
        ASSERT_TRUE(TickUntil([&] { return done; }));
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"coin +100", "failed", "coin +50"}));
    // The wallet holds the server's totals.
    EXPECT_EQ(Amount("coin"), 150);
    // The gems were in the second package, whose claim failed, so nothing was added. The coins are
    // 100 + 50 from the first and third.
    EXPECT_EQ(Amount("Gem"), 0);
    // The third package pays its coupons although its item list does not show them, so the shown
    // items are not the full reward.
    EXPECT_EQ(Amount("bomb_coupon"), 2);
    // The next list shows the truth.
    loaded = false;
    claimer.GetRewardPackages([&] { loaded = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return loaded; }));
    // Two of the three were claimed. The failed one is still unclaimed on the server and comes
    // back with the new list.
    EXPECT_EQ(claimer.GetAllUnclaimedPackages().size(), 1u);
}

TEST_F(RewardsOnServer, AVideoWatchedToTheEndThenTheCoolDown) {
    Control("player/" + std::to_string(playerId), {{"balances", {{"Gem", 0}}}});
    Rewards::VideoRewards videos;
    std::vector<Rewards::VideoPackage> tiles;
    videos.Packages([&](const std::vector<Rewards::VideoPackage>& p) { tiles = p; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return !tiles.empty(); }));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1].currency, "Gem");
    std::optional<Rewards::VideoState> state;
    videos.CanWatch([&](const Rewards::VideoState& s) { state = s; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return state.has_value(); }));
    EXPECT_TRUE(state->available);
    EXPECT_EQ(videos.AdsCount(), 5);
    // Claimed too early: refused, and no video is used up.
    std::string failure;
    // An empty error text is replaced by "failed", because the wait below takes a non-empty string
    // as the sign that the callback has run.
    videos.Claim(tiles[1].id, nullptr, [&](const std::string& t) { failure = t.empty() ? "failed" : t; });
    ASSERT_TRUE(TickUntil([&] { return !failure.empty(); }));
    EXPECT_EQ(videos.AdsCount(), 5);
    // Moves the server's clock instead of sleeping. The same tile is then claimed again, and this
    // time the claim is accepted.
    server->SetClockOffset(6);
    bool claimed = false;
    videos.Claim(tiles[1].id, [&](const Foundation::JsonNode&) { claimed = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return claimed; }));
    EXPECT_EQ(Amount("gem"), 1);
    EXPECT_EQ(videos.AdsCount(), 4);
    // Without the reset the old answer would still be there and the wait would end at once,
    // checking the state from before the claim.
    state.reset();
    videos.CanWatch([&](const Rewards::VideoState& s) { state = s; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return state.has_value(); }));
    // Four videos are left at this point, so it is the cool-down that blocks the next one and not
    // the count.
    EXPECT_FALSE(state->available);
    EXPECT_GT(state->nextTime, 0);
}

TEST_F(RewardsOnServer, ALinkIsClaimedWhenTheFocusReturnsAndOnlyKnownSchemesOpen) {
    // The bridge and the call log are shared by the whole process, so calls logged by earlier
    // tests would upset the count of opened links.
    Platform::Vendor::AndroidBridge::Shared().Reset();
    Platform::Vendor::VendorCallLog::Shared().Clear();
    Control("player/" + std::to_string(playerId), {{"balances", {{"coin", 0}}}});
    Rewards::MediaLinks links;
    bool loaded = false;
    links.Load([&] { loaded = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return loaded; }));
    ASSERT_EQ(links.Links().size(), 2u);
    int claimed = 0;
    links.onClaimed = [&](int, const Foundation::JsonNode&) { ++claimed; };
    // The 1 is no index into Links(): it is the first entry, Links()[0], that ends up claimed, and
    // the reward path carries the same 1.
    ASSERT_TRUE(links.OnRowClicked(1));  // tg://
    auto opened = Platform::Vendor::VendorCallLog::Shared().CallsOf("Android", "OpenURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args["url"], "tg://resolve?domain=pardavel");
    // There is no event to wait for when nothing should happen, so a fixed number of ticks passes
    // before the check. Opening the link alone must not claim it.
    for (int i = 0; i < 20; ++i) Platform::Loop::Main().Tick(1.0 / 60.0);
    EXPECT_EQ(claimed, 0);
    links.OnFocus(false);
    // Only a return after a loss of focus claims. The next call has no loss before it and must add
    // nothing.
    links.OnFocus(true);
    links.OnFocus(true);  // once
    ASSERT_TRUE(TickUntil([&] { return claimed == 1; }));
    EXPECT_TRUE(links.Links()[0].claimed);
    // More ticks give a second claim, had one been started, the chance to show up in the request
    // count.
    for (int i = 0; i < 20; ++i) Platform::Loop::Main().Tick(1.0 / 60.0);
    EXPECT_EQ(server->RequestCount("/api/media_link/1/reward"), 1);
    LoadWallet();
    EXPECT_EQ(Amount("coin"), 20);

    struct Case {
        const char* url;
        bool opened;
    };
    // Only https and tg open; plain http is refused along with the rest. The log is cleared for
    // each case, so the count is 1 or 0 for that URL alone, and a refused one must both return
    // false and leave no OpenURL call.
    for (const Case& c : {Case{"https://instagram.com/p", true}, Case{"tg://resolve?domain=p", true},
                          Case{"http://plain.example", false}, Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                          Case{"intent://x#Intent;end", false}}) {
        Platform::Vendor::VendorCallLog::Shared().Clear();
        EXPECT_EQ(Rewards::LinkOpener::Open(c.url), c.opened) << c.url;
        EXPECT_EQ(Platform::Vendor::VendorCallLog::Shared().CallsOf("Android", "OpenURL").size(), c.opened ? 1u : 0u);
    }
}

}  // namespace

namespace {

// Drives the claim popup through the main menu's slots: the first claim succeeds, the second fails
// and is passed over, and the third closes the popup.
TEST_F(RewardsOnServer, TheClaimPopupWalksThreePackagesPassingTheFailedOneOver) {
    Control("player/" + std::to_string(playerId), {{"balances", {{"coin", 0}, {"Gem", 0}}}});
    for (int package : {1, 2, 3}) Control("reward", {{"player", playerId}, {"package", package}});
    auto popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
    // The global holds a plain pointer to an object this test owns, so it has to be set back to
    // null before popups goes out of scope.
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    Rewards::FillMainMenuRewardSlot();
    auto& seams = Features::Core::Startup::MainMenuSeams::Current();
    bool loaded = false;
    seams.getRewardPackages([&] { loaded = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return loaded; }));
    ASSERT_EQ(seams.unclaimedPackageCount(), 3);
    seams.openClaimPopup();
    auto* popup = dynamic_cast<Rewards::Popup_ClaimPackage*>(popups->Top());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CounterText().GetText(), "1/3");
    EXPECT_EQ(popup->ItemsHolder().Find<Platform::Ui::Text>("SingleRewardItem0/AmountText")->GetText(), "100");
    EXPECT_FALSE(popup->backButtonWorks);
    popup->ClaimButton().Click();
    popup->ClaimButton().Click();  // a second press before the answer claims nothing more
    // CurrentPackageNumber counts from 0 and the counter text from 1, so package number 1 reads
    // "2/3".
    ASSERT_TRUE(TickUntil([&] { return popup->CurrentPackageNumber() == 1; }));
    EXPECT_EQ(popup->CounterText().GetText(), "2/3");
    EXPECT_EQ(popup->ItemsHolder().Find<Platform::Ui::Text>("SingleRewardItem0/RewardTypeIcon")->GetText(), "gem");
    server->SetReply("/api/player/claim/reward/", {500, R"({"code":"server_error"})", 0, 1});
    popup->ClaimButton().Click();
    // The failure opens a message above the claim popup, which stays open underneath and moves on
    // only after the message is confirmed.
    ASSERT_TRUE(TickUntil([&] { return dynamic_cast<Popup_Message*>(popups->Top()) != nullptr; }));
    auto* message = dynamic_cast<Popup_Message*>(popups->Top());
    EXPECT_EQ(message->ContentText().GetText(), Rewards::Popup_ClaimPackage::FailureText);
    message->ConfirmButton().Click();
    ASSERT_TRUE(TickUntil([&] { return popup->CurrentPackageNumber() == 2; }));
    EXPECT_EQ(popup->CounterText().GetText(), "3/3");
    popup->ClaimButton().Click();
    ASSERT_TRUE(TickUntil([&] { return popups->Top() == nullptr; }));
    // The failed claim counts as a request too, so 3 shows that the double press on the first
    // package sent just one.
    EXPECT_EQ(server->RequestCount("/api/player/claim/reward/"), 3);
    EXPECT_EQ(Amount("coin"), 150);
    EXPECT_EQ(Amount("gem"), 0);
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
    // seams is a reference, so this empties the shared slots themselves and later tests do not
    // call into this one's setup.
    seams = {};
}

}  // namespace
