// The lucky wheel against the local main server: the countdown, the ad gate, the spin and its
// turn, one completion, the replies that turn nothing, and the server's interval.
#include <gtest/gtest.h>

#include "foundation/ApplicationSeams.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "meta/startup/AdvertisementHandler.h"
#include "tests/meta/EngagementFixture.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerTwo::LuckyWheel;
using namespace Features::LayerOne::Advertisement;

// Stands in for a video network. It holds plain pointers to the fixture's flag and counter, so a
// test can change availability after the handler is built, and the fixture must outlive it.
class FakeNetwork : public IAdNetworkService {
public:
    explicit FakeNetwork(bool* ready, int* shows) : ready_(ready), shows_(shows) {}
    void Initialize() override {}
    void PrepareAd(AdType) override {}
    bool IsAdAvailable(AdType) const override { return *ready_; }
    // Completes at once inside the call, so a shown video leads straight on to the spin; the other
    // two callbacks are not used.
    void ShowAdIfAvailable(AdType, AdCallback complete, AdCallback, AdCallback) override {
        ++*shows_;
        if (complete) complete();
    }

private:
    bool* ready_;
    int* shows_;
};

// Answers a refresh immediately with success and counts it, so a test can tell whether a spin
// asked for the new balance.
class CountingWallet : public Foundation::WalletDataGetterRequestService {
public:
    void SendInventoryDataGetterRequest(std::function<void()> onSuccess, std::function<void()>) override {
        ++calls;
        if (onSuccess) onSuccess();
    }
    int calls = 0;
};

class Wheel : public EngagementTest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The handler makes its networks through this factory, so the fake is used whatever
        // service type is asked for.
        auto ads = std::make_shared<AdvertisementHandler>([this](AdServiceType) { return std::make_unique<FakeNetwork>(&adReady, &adShows); });
        ads->Setup(AdServiceConfig::FromStored("", {}, {}));
        Foundation::ServiceLocator::Register(ads);
        wallet = std::make_shared<CountingWallet>();
        Foundation::ServiceLocator::Register<Foundation::WalletDataGetterRequestService>(wallet);
        manager = std::make_shared<LuckyWheelManager>();
        Foundation::ServiceLocator::Register(manager);
        bool done = false;
        // Either outcome sets done, so a failed load ends the wait and is then caught by the check
        // for eight rewards, one for each slice.
        manager->GetRewardsFromServer([&] { done = true; }, [&] { done = true; }, true);
        ASSERT_TRUE(TickUntil([&] { return done && server->RequestCount("/api/player/lucky_wheel/") == 1; }));
        Settle();
        ASSERT_EQ(manager->GetRewardsListId().size(), 8u);
    }
    Popup_LuckyWheelPresenter* OpenWheel() {
        auto* p = popups->OpenPopup<Popup_LuckyWheelPresenter>();
        p->Setup();
        return p;
    }
    // Counts the requests that reached the server, including those a test sends itself through
    // Call, so read it before such calls.
    int Spins() const { return server->RequestCount("/api/lucky_wheel/1/spin/"); }

    bool adReady = true;
    int adShows = 0;
    std::shared_ptr<CountingWallet> wallet;
    std::shared_ptr<LuckyWheelManager> manager;
};

TEST(WheelTexts, CountdownShowsTotalHoursAndTheTurnEndsOnTheSlice) {
    // Hours are not turned into days, so 26 hours stay 26. The next case splits 3725 seconds into
    // 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(Popup_LuckyWheelPresenter::CountdownText(std::chrono::hours(26)), "26:00:00");
    EXPECT_EQ(Popup_LuckyWheelPresenter::CountdownText(std::chrono::seconds(3725)), "01:02:05");
    // Slice 0 ends at 1822 degrees, which is five full turns and 22 more. Each slice adds 360 / 8
    // = 45, so slice 3 ends at 1822 + 135 = 1957.
    EXPECT_FLOAT_EQ(Popup_LuckyWheelPresenter::SpinAngle(3), 1957);
    EXPECT_FLOAT_EQ(Popup_LuckyWheelPresenter::SpinAngle(0), 1822);
}

TEST_F(Wheel, ADueSpinTurnsToThePrizeOnceAndTheServerRefusesASecond) {
    auto* wheel = OpenWheel();
    EXPECT_EQ(wheel->NextSpinText().GetText(), LuckyWheelStaticTexts::Spin) << "no spin yet: due at once";
    EXPECT_TRUE(wheel->CanSpinTheWheel());
    EXPECT_EQ(wheel->Slices_()[0]->rewardAmount->GetText(), "x 50");
    const auto before = Call("GET", "/api/player/wallet/", me).second;

    wheel->OnSpinMarkerClick();
    wheel->OnSpinMarkerClick();  // a second tap before the turn starts nothing
    ASSERT_TRUE(TickUntil([&] { return wheel->IsSpinning(); }));
    // Leaving is blocked during the turn, as the prize is handed over at its end.
    EXPECT_FALSE(wheel->backButtonWorks);
    // A third tap, this time during the turn. The counts below show one spin and one video for all
    // three.
    wheel->OnSpinMarkerClick();
    // Tells whether the wheel still exists without keeping it alive, so the raw pointer can be
    // checked before it is used again.
    const std::weak_ptr<void> alive = wheel->LifeToken();
    ASSERT_TRUE(TickUntil([&] { return recorder.Count("ResourceChangedEvent") > 0; }, 20));
    // A second completion of the turn (the closed wheel is not destroyed yet) does nothing more.
    ASSERT_FALSE(alive.expired());
    // Called by hand to act as a repeated completion; the counts of one for the reward and the
    // resource event show that it changed nothing.
    wheel->OnTurnCompleted();
    ASSERT_TRUE(TickUntil([&] { return popups->GetPopup<Popup_LuckyWheelPresenter>() == nullptr; }));
    EXPECT_EQ(Spins(), 1);
    EXPECT_EQ(adShows, 1);
    EXPECT_EQ(recorder.Count("GameLuckyWheelAdEvent"), 3) << "request, ready, complete";
    EXPECT_EQ(recorder.Count("OnReceiveLuckywheelReward"), 1);
    EXPECT_EQ(recorder.Count("ResourceChangedEvent"), 1);
    EXPECT_NE(popups->GetPopup<Engagement::Popup_RewardResult>(), nullptr);
    // The spin is a GET that grants a prize, so no cache may answer it, and its idempotency key
    // lets the server tell a repeat from a new spin.
    EXPECT_EQ(server->LastHeaders("/api/lucky_wheel/1/spin/")["cache-control"], "no-store");
    EXPECT_FALSE(server->LastHeaders("/api/lucky_wheel/1/spin/")["idempotency-key"].empty());

    const auto after = Call("GET", "/api/player/wallet/", me).second;
    EXPECT_NE(after, before);
    // A different key makes this a new spin rather than a repeat of the first, so the server has
    // to refuse it.
    auto [status, body] = Call("GET", "/api/lucky_wheel/1/spin/", me, {}, "another-key");
    EXPECT_EQ(status, 400);
    EXPECT_EQ(body["code"], "spin_not_available");
    EXPECT_EQ(Call("GET", "/api/player/wallet/", me).second, after) << "a refused spin grants nothing";
    EXPECT_EQ(Call("GET", "/api/lucky_wheel/7/spin/", me).first, 404);

    // The next spin is a day away: the countdown runs on total hours.
    auto* again = OpenWheel();
    EXPECT_FALSE(again->CanSpinTheWheel());
    // A day after the spin is 24:00:00 at the first moment and 23:59 with some seconds shortly
    // after, so both are accepted.
    EXPECT_TRUE(again->NextSpinText().GetText().starts_with("23:59:") || again->NextSpinText().GetText() == "24:00:00")
        << again->NextSpinText().GetText();
}

TEST_F(Wheel, RepliesThatNameNoSliceTurnNothing) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        // Whether the popup closes by itself: it does when a reward was named that the wheel
        // cannot show, and stays open when there was no reward.
        bool closes;
    } cases[] = {
        {"no reward", 200, R"({"next_spin_time": 1})", false},
        {"failed", 500, R"({"code":"server_error","detail":"x"})", false},
        {"unknown package", 200, R"({"reward": {"id": 999}, "next_spin_time": 4102444800})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->SetReply("/api/lucky_wheel/1/spin/", {c.status, c.body, 0, 1});
        // Both counters run on over the cases, so their values are taken before the tap and
        // compared as differences.
        const int spins = Spins(), refreshes = wallet->calls;
        auto* wheel = OpenWheel();
        wheel->OnSpinMarkerClick();
        // A popup that closes is gone: the wheel is read only while it is open.
        auto closed = [&] { return popups->GetPopup<Popup_LuckyWheelPresenter>() == nullptr; };
        ASSERT_TRUE(TickUntil([&] { return Spins() > spins && (closed() || !wheel->IsBusy()); }));
        Settle(30);
        EXPECT_EQ(closed(), c.closes);
        if (!closed()) {
            EXPECT_FALSE(wheel->IsSpinning());
            // An angle of zero shows that the wheel did not turn at all, not merely that it has
            // stopped.
            EXPECT_FLOAT_EQ(wheel->Wheel().Rect().localEulerAngles.z, 0);
        }
        EXPECT_EQ(overlay->HolderCount(), 0u);
        if (c.closes) {
            // The server named a reward even though no slice holds it, so the balance is refreshed
            // once and the player still sees what was granted.
            EXPECT_EQ(wallet->calls, refreshes + 1);
            EXPECT_TRUE(Logged("which no slice holds"));
        } else {
            EXPECT_TRUE(wheel->backButtonWorks) << "the popup can be left again";
            // Closed by hand so that the next case opens a wheel of its own.
            wheel->ClosePopup();
            Settle(30);
        }
    }
    EXPECT_EQ(recorder.Count("ResourceChangedEvent"), 0);
}

TEST_F(Wheel, NoReadyVideoShowsItsMessageAndNoSpin) {
    // The fake network reads this flag through its pointer, so changing it after SetUp still takes
    // effect.
    adReady = false;
    auto* wheel = OpenWheel();
    wheel->OnSpinMarkerClick();
    Settle();
    // The video comes before the spin, so without one no request reaches the server and the
    // player's spin is not used up.
    EXPECT_EQ(Spins(), 0);
    auto* message = popups->GetPopup<Popup_Message>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_AdNotAvailable);
    EXPECT_FALSE(wheel->IsBusy());
    // One ad event, against three for a completed video.
    EXPECT_EQ(recorder.Count("GameLuckyWheelAdEvent"), 1);
}

}  // namespace
