// The free rewards against the local main server: the rewarded-video tiles (each outcome of a tap
// with its popup, events and count, the countdown and its siblings), the lucky wheel's entry
// button, and the social links popup with its claim when the game's focus comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "meta/economy/AdManager.h"
#include "meta/economy/SocialMediaLinks.h"
#include "meta/engagement/EngagementInstallers.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "platform/core/ApplicationFocus.h"
#include "platform/vendor/AndroidBridge.h"
#include "platform/vendor/VendorCallLog.h"
#include "meta/economy/WalletFeature.h"
#include "meta/engagement/luckywheel/LuckyWheelButtonController.h"
#include "meta/startup/AdvertisementHandler.h"
#include "tests/meta/EngagementFixture.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerOne::Advertisement;
using Texts = MessagePopupTitleAndContentContainer;

// An ad network whose next show answers as the test says; a watched video takes `watchSeconds`
// of the server's clock.
class FakeNetwork : public IAdNetworkService {
public:
    // Lives in the fixture while the network holds a pointer to it, so a test can change the next
    // answer after the handler has been built. The defaults describe the good case: a video is
    // ready and is watched to its end.
    struct Script {
        bool ready = true;
        enum { Complete, NotComplete, NotAvailable } outcome = Complete;
        // Runs during the show. An empty function means the show takes no time on the server's
        // clock.
        std::function<void()> whileWatching;
        int shows = 0;
    };
    explicit FakeNetwork(Script* s) : s_(s) {}
    void Initialize() override {}
    void PrepareAd(AdType) override {}
    // The ad type is ignored, so one flag decides for every kind of ad.
    bool IsAdAvailable(AdType) const override { return s_->ready; }
    // Calls exactly one of the three callbacks, and does so before returning. whileWatching runs
    // first, so the server's clock has already moved when the complete callback leads to a claim.
    // The show is counted before either, whatever its outcome.
    void ShowAdIfAvailable(AdType, AdCallback complete, AdCallback notComplete, AdCallback notAvailable) override {
        ++s_->shows;
        if (s_->whileWatching) s_->whileWatching();
        if (s_->outcome == Script::Complete) complete();
        else if (s_->outcome == Script::NotComplete) notComplete();
        else notAvailable();
    }

private:
    // Not owned: it points at the fixture's script, which has to outlive the network.
    Script* s_;
};

// Starts each test with zero balances, the wallet data fetched and the reward packages loaded, so
// the tests can compare absolute amounts instead of differences.
class VideoTiles : public EngagementTest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The factory builds a separate network for each service type it is asked for, but they
        // share one script. script.shows therefore counts shows across all of them.
        auto handler = std::make_shared<AdvertisementHandler>([this](AdServiceType) { return std::make_unique<FakeNetwork>(&script); });
        handler->Setup(AdServiceConfig::FromStored("", {}, {}));
        Foundation::ServiceLocator::Register(handler);
        ads = std::make_shared<AdManager>();
        Foundation::ServiceLocator::Register(ads);
        // Both balances are set on the server before the wallet data is requested below, so a
        // later reading of 1 gem or 20 coins is exactly what the test earned.
        Control("player/" + std::to_string(me.id), {{"balances", {{"coin", 0}, {"Gem", 0}}}});
        Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed();
        bool done = false;
        // The result of TryFind is used directly, so the getter service has to be registered by
        // this point.
        Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>()->SendInventoryDataGetterRequest([&] { done = true; },
                                                                                                                          nullptr);
        ASSERT_TRUE(TickUntil([&] { return done; }));
        done = false;
        // Packages are loaded before any tile is set up, because a tile takes its package from the
        // manager: with no coin package loaded, a coin tile keeps package id 0.
        ads->GetVideoRewardPackageInfo([&] { done = true; }, nullptr);
        ASSERT_TRUE(TickUntil([&] { return done; }));
        // SetClockOffset receives the running total, not the step: the first watched video sets 6,
        // the second 12. The same hook runs for a video that is broken off, as the fake calls it
        // before looking at the outcome.
        script.whileWatching = [this] { server->SetClockOffset(offset += 6); };
    }
    // Uses the Shop placement because taps are answered there; the wheel placement ignores them.
    template <class Tile>
    Tile& MakeTile(const char* name) {
        auto& tile = Platform::Ui::UiRoot::Create<Tile>(name);
        tile.Setup(AdPlacement::Shop, 0);
        return tile;
    }
    // Returns -1 for a currency the container doesn't know, so a missing currency can't pass for
    // an empty balance of 0.
    int Amount(const char* name) {
        auto c = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed()->Container().FindCurrency(name);
        return c ? c->GetAmount() : -1;
    }
    // Taps and waits for the outcome's popup (the message popup shows no title); returns its
    // text and closes it.
    std::string Tap(AdPresenter& tile) {
        tile.TileButton().Click();
        // The returned words match none of the expected texts, so a tap without a popup fails in
        // the caller's comparison, next to the name of its case.
        if (!TickUntil([&] { return Open<Popup_Message>() != nullptr; })) return "no popup";
        auto* popup = Open<Popup_Message>();
        EXPECT_TRUE(popup->CloseButton().ActiveSelf()) << "only its close button";
        // Copied before the popup is closed, so the text doesn't depend on the popup still
        // existing.
        const std::string out = popup->ContentText().GetText();
        // Without this the next tap would find the old popup at once and report the previous
        // outcome's text.
        popups->ClosePopup(popup);
        Settle();
        return out;
    }

    // Shared by every fake network made in SetUp. Changes last until something overwrites them,
    // which the table of outcomes relies on.
    FakeNetwork::Script script;
    std::shared_ptr<AdManager> ads;
    // Total seconds added to the server's clock so far; it grows with each show that runs the
    // hook.
    int64_t offset = 0;
};

TEST_F(VideoTiles, EveryOutcomeOfATapWithItsPopupEventsAndCount) {
    auto& coin = MakeTile<CoinAdPresenter>("CoinVideoAd");
    auto& gem = MakeTile<GemAdPresenter>("GemVideoAd");
    // The link is set on the gem tile alone: the coin tile mirrors it, and all the taps below go
    // to the gem tile.
    gem.siblingPresenters = {&coin};
    // The tile's state comes from the server, so the count and texts can be read only after the
    // watch text has appeared.
    ASSERT_TRUE(TickUntil([&] { return gem.nextAvailableAdText->GetText() == AdPresenter::WatchText; }));
    // No video watched yet: ready at once, five left today.
    EXPECT_EQ(gem.PackageId(), 402);
    EXPECT_EQ(gem.shopVideoPackageAmount->GetText(), "X ۱");
    EXPECT_EQ(coin.shopVideoPackageAmount->GetText(), "X ۳۰");
    EXPECT_EQ(gem.adsCountTextComponent->GetText(), "x ۵");
    // The mirrored count uses Latin digits, while the gem tile's own count above uses Persian
    // ones.
    EXPECT_EQ(coin.nextAvailableAdText->GetText(), "x 5") << "the sibling mirrors the count";
    EXPECT_TRUE(gem.adsCountBadge->ActiveSelf());
    EXPECT_EQ(gem.dynamicImagesInDisableAndEnableModes[0].adImageComponent->spriteId, "Images/VideoAd");

    // The numbers are totals after the row, not changes made by it. The fifth row grants the gem,
    // giving 1 gem and 4 videos left, and the sixth repeats 1 and 4 because its tap is turned
    // down.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* text;
        int gems, adsCount, completeEvents, incompleteEvents;
    };
    // The order of rows matters, since arrange changes just what differs from the row before. The
    // second row has to set ready again after the first cleared it, and the fifth needs the
    // Complete outcome left by the third, plus a hook that moves the clock. The scripted 500 must
    // be used up by the fourth row's tap, because the fifth needs the server's real answer.
    const Case cases[] = {
        {"no video ready", [&] { script.ready = false; }, Texts::message_AdNotAvailable, 0, 5, 0, 0},
        {"not watched to the end", [&] { script.ready = true, script.outcome = FakeNetwork::Script::NotComplete; },
         Texts::message_AdNotSeenCompletely, 0, 5, 0, 1},
        // The video ended too soon for the server: the claim is refused.
        {"reward not claimed", [&] { script.outcome = FakeNetwork::Script::Complete, script.whileWatching = nullptr; },
         Texts::message_AdRewardNotClaimed, 0, 5, 0, 1},
        {"the server cannot be asked", [&] { server->SetReply("/api/reward/package/can_watch_video/", {500, R"({"code":"server_error"})", 0, 1}); },
         Texts::message_AdNotAvailable, 0, 5, 0, 1},
        {"watched and claimed", [&] { script.whileWatching = [this] { server->SetClockOffset(offset += 6); }; }, 
         Texts::message_AdRewarded, 1, 4, 1, 1},
        {"not allowed yet", [] {}, Texts::message_AdRecentlyWatched, 1, 4, 1, 1},
    };
    for (const auto& c : cases) {
        c.arrange();
        EXPECT_EQ(Tap(gem), c.text) << c.what;
        EXPECT_EQ(Amount("Gem"), c.gems) << c.what;
        // The stored field and the tile's own count are checked separately, so the two can't drift
        // apart unnoticed.
        EXPECT_EQ(data->GetFieldOfType<Foundation::DataFields::AdsCount>().value, c.adsCount) << c.what;
        EXPECT_EQ(gem.AdsCount(), c.adsCount) << c.what;
        // Catches an outcome path that forgets to release its loading overlay; a shown overlay
        // with no holders left is accepted.
        EXPECT_FALSE(overlay->IsShown() && overlay->HolderCount() > 0) << c.what;
    }
    // Six requests, five readies (one tap found no video), one complete, one incomplete; all by the gem's place.
    EXPECT_EQ(recorder.Count("GameShopGemAdEvent"), 13);
    // The coin tile mirrors texts but raises no event of its own for taps on its sibling.
    EXPECT_EQ(recorder.Count("GameShopCoinAdEvent"), 0);
    EXPECT_EQ(recorder.Count("ResourceChangedEvent"), 1) << "one source event for the one gem granted";
    // After the claim and after the refusal the countdown runs on the cool-down.
    EXPECT_TRUE(gem.MustShowAdTimer());
    Settle(3);
    // The text is hours, minutes and seconds, so this prefix means that less than ten minutes are
    // left.
    EXPECT_TRUE(gem.nextAvailableAdText->GetText().starts_with("00:0")) << gem.nextAvailableAdText->GetText();
    EXPECT_EQ(coin.nextAvailableAdText->GetText(), gem.nextAvailableAdText->GetText());
    EXPECT_FALSE(gem.adsCountBadge->ActiveSelf());
    EXPECT_EQ(gem.dynamicImagesInDisableAndEnableModes[0].adImageComponent->spriteId, "Images/VideoAd-disabled");
    const std::string before = gem.nextAvailableAdText->GetText();
    // Two seconds in steps of 0.1 are sure to cross a whole second of the countdown, wherever
    // within a second it stood before.
    Platform::Loop::Main().Advance(2.0, 0.1);
    EXPECT_NE(gem.nextAvailableAdText->GetText(), before) << "a second passes on the game's clock";
    gem.Stop();
    EXPECT_FALSE(gem.IsCountdownRunning());
    // Videos ran in the second, third and fifth rows. The first had none ready, and the fourth and
    // sixth were stopped before the show by the server's failure or its refusal.
    EXPECT_EQ(script.shows, 3);
    // One claim was refused because the clock had not moved, and one was granted. The video that
    // was broken off sent no claim.
    EXPECT_EQ(server->RequestCount("/api/reward/package/402/claim_watch_video/"), 2);
}

TEST_F(VideoTiles, ATileOfTheWheelPlacementIgnoresATapAndAListWithoutCoinLeavesTheCoinTile) {
    auto& gem = Platform::Ui::UiRoot::Create<GemAdPresenter>("GemVideoAd");
    gem.Setup(AdPlacement::LuckyWeel, 0);
    // The tile is brought to its watch state first. A tap would otherwise do nothing simply
    // because the tile was not ready, and the placement would not be tested.
    ASSERT_TRUE(TickUntil([&] { return gem.nextAvailableAdText->GetText() == AdPresenter::WatchText; }));
    gem.TileButton().Click();
    Settle();
    EXPECT_EQ(script.shows, 0);
    EXPECT_EQ(Open<Popup_Message>(), nullptr);
    EXPECT_EQ(recorder.Count("GameShopGemAdEvent"), 0);

    // The gem entry is found although its currency is written in capitals. The second entry pays
    // in coin, yet it has type 1 and no image, and the manager takes no coin package from it.
    server->SetReply("/api/reward/package/list_with_item/",
                     {200, R"([{"id":9,"type":4,"name":"g","image":{"id":"i"},"items":[{"amount":2,"currency":{"name":"GEM"}}]},
                               {"id":8,"type":1,"name":"c","items":[{"amount":5,"currency":{"name":"coin"}}]}])", 0, 1});
    bool done = false;
    ads->GetVideoRewardPackageInfo([&] { done = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    EXPECT_FALSE(ads->CoinAdPackage().has_value());
    ASSERT_TRUE(ads->GemAdPackage().has_value());
    EXPECT_EQ(ads->GemAdPackage()->Item().amount(), 2);
    auto& coin = Platform::Ui::UiRoot::Create<CoinAdPresenter>("CoinVideoAd");
    // A marker text: if Setup wrote even an empty amount for the missing package, the comparison
    // below would fail.
    coin.shopVideoPackageAmount->SetText("as the editor left it");
    coin.Setup(AdPlacement::Shop, 0);
    Settle();
    EXPECT_EQ(coin.shopVideoPackageAmount->GetText(), "as the editor left it");
    EXPECT_EQ(coin.PackageId(), 0);
}

TEST(VideoTileTexts, ACountdownBeyondADayShowsTotalHours) {
    // Hours are not wrapped into days, so 26 hours stay 26 and don't become 02. A negative rest,
    // as when the moment has already passed, is held at zero.
    EXPECT_EQ(AdPresenter::TimeText(std::chrono::hours(26)), "26:00:00");
    EXPECT_EQ(AdPresenter::TimeText(std::chrono::seconds(-5)), "00:00:00");
}

TEST_F(VideoTiles, TheWheelsButtonCountsDownToTheNextSpin) {
    auto wheel = std::make_shared<Features::LayerTwo::LuckyWheel::LuckyWheelManager>();
    Foundation::ServiceLocator::Register(wheel);
    // Counts the replies of three requests sent one after the other. Each is waited for before the
    // next is sent, so the button finds the rewards, the claimed reward and the next spin time all
    // loaded.
    int steps = 0;
    wheel->GetRewardsFromServer([&] { ++steps; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return steps == 1; }));
    wheel->GetSingleClaimedRewardFromServer([&] { ++steps; });
    ASSERT_TRUE(TickUntil([&] { return steps == 2; }));
    wheel->GetNextAvailableSpinTimeFromServer([&] { ++steps; });
    ASSERT_TRUE(TickUntil([&] { return steps == 3; }));
    auto& button = Platform::Ui::UiRoot::Create<Features::LayerTwo::LuckyWheel::LuckyWheelButtonController>("LuckyWheelButton");
    button.SetupLuckyWheel();
    Platform::Loop::Main().Tick(0.01);
    // Both texts are right: the full 24 hours if no second has passed since the server answered,
    // otherwise 23:59 and some seconds.
    EXPECT_TRUE(button.Message().starts_with("23:59:") || button.Message() == "24:00:00") << button.Message();
    EXPECT_EQ(button.MessageText().GetText(), button.Message());
    const std::string first = button.Message();
    Platform::Loop::Main().Advance(1.5, 0.1);
    EXPECT_FALSE(button.IsClickable());
    EXPECT_NE(button.Message(), first);
    // Refreshing the timer while time is left must not make the button clickable.
    button.UpdateTimer();
    Platform::Loop::Main().Tick(0.01);
    EXPECT_FALSE(button.IsClickable());
}

TEST(LuckyWheelButton, WithTheSpinDueItOffersIt) {
    // This test has no fixture, so it empties the shared loop and the service locator itself. A
    // wheel service left behind by another test would turn the due spin into a countdown.
    Platform::Loop::Main().Reset();
    Foundation::ServiceLocator::Clear();
    Features::LayerTwo::LuckyWheel::LuckyWheelButtonController button;
    int pressed = 0;
    button.onPressed = [&] { ++pressed; };
    // No wheel service: due at once.
    button.SetupLuckyWheel();
    Platform::Loop::Main().Tick(0.01);
    EXPECT_TRUE(button.IsClickable());
    EXPECT_EQ(button.Message(), "چرخاندن");
    button.EntryButton().Click();
    EXPECT_EQ(pressed, 1);
    // Clears the flag by hand to stand for the countdown; the press handler stays set, so the
    // unchanged count shows that the press was held back by the flag.
    button.SetIsClickable(false);
    button.EntryButton().Click();
    EXPECT_EQ(pressed, 1) << "a press while counting down does nothing";
    button.SetIsClickable(true);
    button.SetMessage("x");
    EXPECT_EQ(button.MessageText().GetText(), "x");
    // Done while the button, a local object, still exists, so the shared loop is reset before the
    // button is destroyed.
    Platform::Loop::Main().Reset();
}

namespace Links = Features::Economy::SocialLinks;

// Builds on the video fixture because the popup also holds a gem video tile, which needs the ad
// services and the packages.
class SocialLinksPopup : public VideoTiles {
protected:
    void SetUp() override {
        VideoTiles::SetUp();
        // The bridge and the call log are shared by the whole process, so links opened by an
        // earlier test would otherwise be counted here.
        Platform::Vendor::AndroidBridge::Shared().Reset();
        Platform::Vendor::VendorCallLog::Shared().Clear();
    }
    // Opens the popup through the menu and waits until row 2 exists, which means the list of links
    // has arrived. Returns null if no popup opened, so callers assert on it before use.
    Links::Popup_SocialMediaLinks* OpenLinks() {
        Engagement::EngagementMenuScreens menu;
        menu.OpenSocialMediaLinks();
        auto* popup = Open<Links::Popup_SocialMediaLinks>();
        if (popup) EXPECT_TRUE(TickUntil([&] { return popup->Row(2) != nullptr; }));
        return popup;
    }
    size_t Opened() { return Platform::Vendor::VendorCallLog::Shared().CallsOf("Android", "OpenURL").size(); }
};

TEST_F(SocialLinksPopup, ALinkIsClaimedOnceWhenThePlayerComesBack) {
    // Link 2 was claimed on another device.
    ASSERT_EQ(Call("GET", "/api/media_link/2/reward", me, {}, "k1").first, 200);
    auto* popup = OpenLinks();
    ASSERT_NE(popup, nullptr);
    auto* telegram = popup->Row(1);
    auto* instagram = popup->Row(2);
    ASSERT_NE(telegram, nullptr);
    EXPECT_EQ(recorder.Count("FreeRewardPopupOpened"), 2);
    EXPECT_EQ(popup->ButtonCount(), 5);
    EXPECT_TRUE(popup->ScrollShadow().ActiveSelf());
    EXPECT_TRUE(instagram->done->ActiveSelf());
    EXPECT_FALSE(instagram->IsClickable());
    // The claimed flag is filled from the server's list; this client has not claimed the link
    // itself.
    EXPECT_TRUE(data->GetFieldOfType<Foundation::DataFields::ClaimedInstagramSubReward>().value);
    EXPECT_FALSE(telegram->done->ActiveSelf());
    EXPECT_EQ(telegram->linkText->GetText(), "کانال تلگرام");
    EXPECT_EQ(telegram->icon->spriteId, "Images/telegram");
    EXPECT_EQ(telegram->rewardIcon->spriteId, "Images/Reward-coin");
    EXPECT_EQ(telegram->amount->GetText(), "20");
    EXPECT_EQ(instagram->rewardIcon->spriteId, "Images/Reward-gem");
    ASSERT_TRUE(TickUntil([&] { return popup->GemVideoAd().nextAvailableAdText->GetText() == AdPresenter::WatchText; }));
    EXPECT_EQ(popup->LuckyWheel().Message(), "چرخاندن");

    // The player leaves for the link and stays away: nothing is claimed.
    telegram->button->Click();
    Platform::Loop::Main().Advance(0.1, 0.05);
    EXPECT_EQ(Opened(), 0u) << "the link opens after 0.2 s";
    // Brings the total to 0.25 s, just past the delay, while 0.1 s above was still short of it.
    Platform::Loop::Main().Advance(0.15, 0.05);
    ASSERT_EQ(Opened(), 1u);
    EXPECT_EQ(Platform::Vendor::VendorCallLog::Shared().CallsOf("Android", "OpenURL")[0].args["url"], "tg://resolve?domain=pardavel");
    Platform::ApplicationFocus::RaiseFocus(false);
    Platform::Loop::Main().Advance(5, 0.1);
    // This press does nothing at all: no second link opens, no claim is sent, and the click event
    // is still counted once further down.
    telegram->button->Click();  // pressed again while away
    Platform::Loop::Main().Advance(1, 0.1);
    EXPECT_EQ(server->RequestCount("/api/media_link/1/reward"), 0);
    EXPECT_EQ(Opened(), 1u);
    // Back in the game: one claim, shown and marked.
    Platform::ApplicationFocus::RaiseFocus(true);
    ASSERT_TRUE(TickUntil([&] { return telegram->IsClaimed(); }));
    EXPECT_EQ(server->RequestCount("/api/media_link/1/reward"), 1);
    // A claim has to carry a key, by which the server can tell a repeated request from a new one.
    EXPECT_FALSE(server->LastHeaders("/api/media_link/1/reward")["idempotency-key"].empty());
    EXPECT_TRUE(telegram->done->ActiveSelf());
    EXPECT_FALSE(telegram->IsClickable());
    EXPECT_TRUE(data->GetFieldOfType<Foundation::DataFields::ClaimedTelegramSubReward>().value);
    EXPECT_EQ(recorder.Count("FreeRewardTelegramClicked"), 1);
    EXPECT_EQ(recorder.Count("FreeRewardTelegramClaimSuccess"), 1);
    EXPECT_NE(Open<Engagement::Popup_RewardResult>(), nullptr);
    // Waited for on its own, since the wallet can follow later than the row's mark. The balance
    // began at 0, so 20 is the link's reward paid exactly once.
    ASSERT_TRUE(TickUntil([&] { return Amount("coin") == 20; }));
    // A claimed row raises its click event and asks nothing.
    telegram->button->Click();
    Platform::Loop::Main().Advance(3, 0.1);
    EXPECT_EQ(recorder.Count("FreeRewardTelegramClicked"), 2);
    EXPECT_EQ(server->RequestCount("/api/media_link/1/reward"), 1);
}

TEST_F(SocialLinksPopup, AFailedClaimSaysSoAndTheRowStaysClickable) {
    auto* popup = OpenLinks();
    ASSERT_NE(popup, nullptr);
    auto* telegram = popup->Row(1);
    server->SetReply("/api/media_link/1/reward", {500, R"({"code":"server_error"})", 0, 1});
    // No change of focus is raised in this test, yet the claim goes out: leaving the game is not a
    // condition for it. The scripted 500 answers it.
    telegram->button->Click();
    ASSERT_TRUE(TickUntil([&] { return Open<Popup_Message>() != nullptr; }));
    EXPECT_EQ(Open<Popup_Message>()->ContentText().GetText(), Links::SocialLinkView::ClaimFailedText);
    // The row must stay open for another try, so neither the done mark nor the clickable state may
    // change on a failure.
    EXPECT_TRUE(telegram->IsClickable());
    EXPECT_FALSE(telegram->done->ActiveSelf());
    EXPECT_EQ(recorder.Count("FreeRewardTelegramClaimSuccess"), 0);
    EXPECT_EQ(Open<Engagement::Popup_RewardResult>(), nullptr);
    EXPECT_FALSE(overlay->HolderCount() > 0);
}

TEST(SocialLinkRows, UnknownKindsAreLeftOutAndANegativeAmountLeavesTheText) {
    namespace R = Features::Economy::Rewards;
    // Entries 1 and 5 survive. Entry 2 has an unknown name, entry 3 an unknown currency and entry
    // 4 no reward at all. Names and currencies are matched without regard to case, and kept names
    // come out in lower case.
    const std::vector<R::MediaLink> reply = {{1, "Telegram", "tg://a", {{"COIN", 5}}, false},
                                             {2, "youtube", "https://y", {{"coin", 5}}, false},
                                             {3, "instagram", "https://i", {{"ticket", 5}}, false},
                                             {4, "instagram", "https://i", {}, false},
                                             {5, "INSTAGRAM", "https://i", {{"Gem", -1}}, true}};
    const auto links = Links::ReadLinks(reply);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].name, "telegram");
    EXPECT_EQ(links[0].type, Links::RewardType::Coin);
    // Dropped entries leave no gap, so the fifth entry is at index 1; the id tells the rows apart,
    // not the position.
    EXPECT_EQ(links[1].id, 5);
    EXPECT_EQ(links[1].type, Links::RewardType::Gem);
    EXPECT_TRUE(links[1].alreadyClaimed);
    Platform::Loop::Main().Reset();
    Foundation::ServiceLocator::Clear();
    Links::SocialLinkView row("SocialLink_5");
    row.amount->SetText("as the editor left it");
    // The amount is -1 here, and the marker text set above must survive it.
    row.Setup(5, links[1].name, links[1].type, links[1].amount, links[1].alreadyClaimed, links[1].url);
    EXPECT_EQ(row.amount->GetText(), "as the editor left it");
    EXPECT_TRUE(row.done->ActiveSelf());
    EXPECT_FALSE(row.IsClickable());
    row.SetRewardIcon("COIN");
    EXPECT_EQ(row.rewardIcon->spriteId, "Images/Reward-coin");
}

TEST(LinkSettings, TheShippedDefaultsAFileOfOurOwnAndAnUnreadableOne) {
    namespace R = Features::Economy::Rewards;
    const auto shipped = R::LinkSettings::Load();
    EXPECT_EQ(shipped.allowedSchemes, std::vector<std::string>{"tg"});
    EXPECT_EQ(shipped.videoTutorialLink, "") << "no video row link until one is set";
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("pv-link-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before Load reads it. The number 7 is not a string and is skipped, while its
    // neighbours are kept.
    std::ofstream(dir / "set.json") << R"({"allowed_schemes": ["tg", "market", 7], "video_tutorial_link": "https://video.example/t"})";
    std::ofstream(dir / "bad.json") << "{not json";
    const auto set = R::LinkSettings::Load((dir / "set.json").string());
    EXPECT_EQ(set.allowedSchemes, (std::vector<std::string>{"tg", "market"}));
    EXPECT_EQ(set.videoTutorialLink, "https://video.example/t");
    // A file that can't be parsed and one that doesn't exist give the same result as loading with
    // no path: the default scheme and an empty link.
    for (const char* name : {"bad.json", "missing.json"}) {
        const auto fallback = R::LinkSettings::Load((dir / name).string());
        EXPECT_EQ(fallback.allowedSchemes, std::vector<std::string>{"tg"}) << name;
        EXPECT_TRUE(fallback.videoTutorialLink.empty()) << name;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
