// Extra speech time: the recharge button and its purchase popup over a wallet, and purchases
// through the in-game item service against the local main server on 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "match/screen/InGameItemConsumer.h"
#include "match/screen/RechargeSpeechTimeOptionsPresenter.h"
#include "meta/economy/Wallet.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"
#include "tests/server/UiKitFixture.h"

using namespace BoardGame::Kovra::Screen;
namespace Fields = Foundation::DataFields;

namespace {

MatchItemCurrency Coin() { return {1, "coin", "1"}; }
// Wallet amounts are stored under "gem" while this currency is called "Gem", and the tests below
// still read one balance through both spellings, so matching by name must ignore case.
MatchItemCurrency Gem() { return {2, "Gem", "2"}; }
MatchItemCurrency Coupon() { return {3, "Speak10_ExtraTime_Coupon", "3"}; }

// Coin and gem costs at indexes 1 .. limit (coin 100 x index, gem 2 x index).
MatchItemDto SpeakItem(int limit, bool withCoupon = false) {
    // Positional fields: the id, the name, the amount of 10, no costs yet and no coupon. The
    // amount is the number the button's label shows later.
    MatchItemDto item{7, "Speak10_ExtraTime", 10, {}, std::nullopt, "", 0};
    for (int i = 1; i <= limit; ++i) {
        // With a limit of 3 the coin prices are 100, 200 and 300 and the gem prices 2, 4 and 6, at
        // indexes 1, 2 and 3. Ids stay distinct because each step takes an even and an odd one: 2
        // and 3, then 4 and 5, then 6 and 7.
        item.Costs.push_back({i * 2, Coin(), 100 * i, i});
        item.Costs.push_back({i * 2 + 1, Gem(), 2 * i, i});
    }
    if (withCoupon) item.ConsumableMatchItemToken = Coupon();
    return item;
}

// Holds one recharge button whose purchase callback records the currency name instead of buying,
// so the popup tests can count requests without a consumer. The data manager and the wallet are
// shared with the code under test through services, which is why a test changes them first and
// calls Button afterwards.
class ExtraSpeechTime : public TestSupport::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        wallet = Economy::InstallWalletServices();
        // 1000 coins and 10 gems cover the dearest step of a three-step item, 300 coins or 6 gems,
        // so a price button is disabled for lack of money only where a test lowers a balance.
        wallet->Set("coin", 1000);
        wallet->Set("gem", 10);
        data->SetValueForFieldOfType<Fields::ShouldShowCoinPurchaseOption>(true);
    }
    template <class F>
    void Set(int64_t v) {
        data->SetValueForFieldOfType<F>(v);
    }
    // Copies the purchased count out of the data manager at the moment of the call, so a later
    // change of the field needs another Button call. The limit is passed apart from the item and
    // may differ from the number of price steps the item has.
    void Button(const MatchItemDto& item, int limit) {
        ExtraTimeUIData d;
        d.PurchasedExtraTimeCount = static_cast<int>(data->GetFieldOfType<Fields::PurchasedExtraTimeCount>().value);
        d.RechargeSpeechTimeTotalLimitAmount = limit;
        d.ExtraSpeakMatchItemDto = item;
        d.ExtraSpeakTimeAmount = item.Amount;
        button.Setup(d, {}, 6, [this](const MatchItemCurrency& c) { requested.push_back(c.name); });
    }

    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<Economy::Wallet> wallet;
    RechargeSpeechTimeOptionsPresenter button;
    std::vector<std::string> requested;
};

TEST_F(ExtraSpeechTime, TheConsumerFindsTheItemItsLimitAndItsPrices) {
    InGameItemConsumer consumer;
    EXPECT_EQ(consumer.GetExtraSpeechPurchaseLimit(), 0);  // not loaded
    EXPECT_EQ(consumer.GetExtraSpeechTimeAmount(), 0);
    // Both names contain "speak" in different letter case, so list order is what decides between
    // them; the amounts 10 and 99 tell which one was taken.
    auto first = SpeakItem(3);
    auto second = SpeakItem(1);
    second.Name = "EXTRA_SPEAK";
    second.Amount = 99;
    consumer.UseMockedItems({{1, "shield", 5, {}, std::nullopt, "", 0}, first, second});
    EXPECT_EQ(consumer.GetExtraSpeachMatchItem()->Amount, 10);  // the first whose name has "speak"
    // SpeakItem(3) carries six cost entries, two currencies at three indexes, and the limit is the
    // 3 steps, not the 6 entries.
    EXPECT_EQ(consumer.GetExtraSpeechPurchaseLimit(), 3);
    Set<Fields::PurchasedExtraTimeCount>(1);
    // One purchase is already counted, so the next price is the one at index 2: 100 x 2 = 200
    // coins.
    EXPECT_EQ(consumer.GetCurrentExtraTimeCostAmount(1), 200);
    EXPECT_EQ(consumer.GetCurrentExtraTimeCostAmount(9), 1);  // no cost in that currency
}

TEST_F(ExtraSpeechTime, ButtonAndPopupByLimitCountCouponAndCoinOption) {
    struct Case {
        const char* name;
        int limit, purchased;
        bool coupon, coinOption;
        bool buttonShown, popupOpens, lastChance;
        std::vector<std::string> buttons;  // lower-cased currencies with a purchase button
        // One fewer than the limit: 3 steps need 2 dividers, 2 need 1, and a single step needs
        // none. The fill below is the share still left, so with 2 of 3 bought it is (3 - 2) / 3.
        size_t dividers;
        float fill;
    };
    const Case cases[] = {
        {"first of three", 3, 0, false, true, true, true, false, {"coin", "gem"}, 2, 1.f},
        {"third of three: last chance", 3, 2, false, true, true, true, true, {"coin", "gem"}, 2, 1.f / 3},
        {"all three bought", 3, 3, false, true, false, false, false, {}, 0, 0},
        {"a limit of one: full bar, no divider", 1, 0, false, true, true, true, true, {"coin", "gem"}, 0, 1.f},
        {"coupon only", 2, 0, true, true, true, true, false, {"speak10_extratime_coupon"}, 1, 1.f},
        {"coin option off", 2, 0, false, false, true, true, false, {"gem"}, 1, 1.f},
        {"a limit of none", 0, 0, false, true, false, false, false, {}, 0, 0},
    };
    // The rows share one button, wallet and data manager, so each pass writes every value it
    // depends on; a value left out would carry over from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set<Fields::PurchasedExtraTimeCount>(c.purchased);
        data->SetValueForFieldOfType<Fields::ShouldShowCoinPurchaseOption>(c.coinOption);
        Set<Fields::MaxMatchCountNotToShowCoinPurchaseOption>(c.coinOption ? 0 : 5);
        // The item offers the coupon in each row, so the balance alone decides. Holding coupons
        // replaces both the coin and the gem button, and writing 0 otherwise clears what the
        // coupon row left.
        wallet->Set("Speak10_ExtraTime_Coupon", c.coupon ? 2 : 0);
        // The price table keeps three steps while the limit varies from 0 to 3, which shows that
        // the bar, the dividers and the last-chance mark follow the limit.
        Button(SpeakItem(3, true), c.limit);
        button.TurnOnRechargeSpeechTimeButton();
        EXPECT_EQ(button.content().ActiveSelf(), c.buttonShown);
        EXPECT_EQ(button.timeAmount().GetText(), "10 ثانیه");
        // Made visible again by hand, because the rows with nothing left to buy have just hidden
        // it and the check after the press would then prove nothing.
        button.content().SetActive(true);
        button.OnRechargeSpeechTimeVoiceChatButtonPressed();
        auto* popup = button.OpenPopup();
        ASSERT_EQ(popup != nullptr, c.popupOpens);
        if (!popup) {
            EXPECT_FALSE(button.content().ActiveSelf());  // the press only hides it
            continue;
        }
        std::vector<std::string> shown;
        for (const auto& [name, b] : popup->PurchaseButtons()) shown.push_back(name);
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(popup->LastChance().ActiveSelf(), c.lastChance);
        EXPECT_EQ(popup->Dividers().ChildCount(), c.dividers);
        EXPECT_FLOAT_EQ(popup->Bar().FillAmount(), c.fill);
        if (c.coupon) {
            // The listed names are lower-cased, yet the lookup takes the currency's own spelling.
            auto* coupon = popup->PurchaseButton("Speak10_ExtraTime_Coupon");
            EXPECT_EQ(coupon->Find<Platform::Ui::Text>("currencyAmountText")->GetText(), "1");
            EXPECT_TRUE(coupon->interactable);
        }
        // The popup must be gone before the next row, or OpenPopup could find this one; two frames
        // let the close finish.
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

TEST_F(ExtraSpeechTime, TooFewCoinsDisableThatButtonAndTwoPressesSendOnePurchase) {
    // 50 coins are below the first coin price of 100, while the first gem price of 2 is within the
    // 10 gems from SetUp.
    wallet->Set("coin", 50);
    Button(SpeakItem(2), 2);
    button.OnRechargeSpeechTimeVoiceChatButtonPressed();
    auto* popup = button.OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->PurchaseButton("coin")->interactable);
    EXPECT_TRUE(popup->PurchaseButton("gem")->interactable);
    // The first press is the one that counts. The coin press meets a button that was already
    // disabled, and the second gem press comes while the first purchase is still waiting for its
    // outcome.
    popup->PurchaseButton("gem")->onClick.Invoke();
    popup->PurchaseButton("coin")->onClick.Invoke();
    popup->PurchaseButton("gem")->onClick.Invoke();
    EXPECT_EQ(requested, std::vector<std::string>{"Gem"});
    // Enabling checks the balances again instead of switching everything on, so the coin button
    // stays off with 50 coins.
    popup->EnablePurchaseButtons();  // a failed purchase
    EXPECT_TRUE(popup->PurchaseButton("gem")->interactable);
    EXPECT_FALSE(popup->PurchaseButton("coin")->interactable);
}

TEST_F(ExtraSpeechTime, OfflinePurchasesWithdrawTheLocalPriceAndStopAtTheLimit) {
    InGameItemConsumer consumer;
    consumer.UseMockedItems({SpeakItem(2)});
    int recharges = 0;
    std::string failure;
    // With mocked items both callbacks have run by the time the call returns, so the checks below
    // need no ticking of the loop.
    auto buy = [&](const MatchItemCurrency& c) {
        RequestPurchaseRechargeSpeechTime(consumer, c, [&](const MatchItemCurrency&) { ++recharges; },
                                          [&](const std::string& text) { failure = text; });
    };
    buy(Coin());
    EXPECT_EQ(wallet->Get("coin"), 900);  // index 1's price, read before the count moved on
    // The step count is shared by the currencies: this is the second purchase, so it costs 2 x 2 =
    // 4 gems and leaves 6 of 10.
    buy(Gem());
    EXPECT_EQ(wallet->Get("gem"), 6);
    // Two purchases have used up the limit of 2, so the refusal comes from the count and not from
    // the 900 coins left.
    buy(Coin());
    EXPECT_EQ(recharges, 2);
    EXPECT_EQ(failure, "limit reached");
    EXPECT_EQ(consumer.PurchasedExtraTimeCount(), 2);
}

// ---- against the local main server ----

class ExtraSpeechTimeOnServer : public ExtraSpeechTime {
protected:
    void SetUp() override {
        ExtraSpeechTime::SetUp();
        Servers::MainServer::MainServerOptions o;
        // Register and SetBalances below work through the server's control routes, so the server
        // is started with them.
        o.testControls = true;
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        auto connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(server->BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        // The access token authorises the client's requests. The id and the uuid name the same
        // player on the control routes: balances are set by id, match players are listed by uuid.
        auto tokens = server->IssueTokens();
        UnityServerConnection::StoreAccessToken(tokens.access);
        playerId = tokens.id;
        playerUuid = tokens.uuid;
        ASSERT_TRUE(Register(matchId));
        // Reads matchId at each purchase rather than once, so a test can clear or replace the id
        // without touching the consumer.
        consumer.matchUuidProvider = [this] { return matchId; };
        bool loaded = false;
        // No failure callback is given: a failed load leaves the flag false and shows up as the
        // wait running out.
        consumer.RequestGetMatchItemsDatas([&] { loaded = true; }, nullptr);
        ASSERT_TRUE(TickUntil([&] { return loaded; }));
    }
    void TearDown() override {
        server->Stop();
        ExtraSpeechTime::TearDown();
    }
    // Replies reach their callbacks through the main loop, so waiting means ticking it. The sleep
    // gives the socket threads time to work, and the steady clock keeps the 20 second bound
    // independent of changes to the system time.
    bool TickUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Platform::Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, because the last tick before the deadline may have met the condition.
        return done();
    }
    // Purchases are taken only from a player of a registered match; the previous one ends first.
    bool Register(const std::string& match) {
        httplib::Client client("127.0.0.1", server->Port());
        // Empty on the first call, made from SetUp, when there is no earlier match to end.
        if (!registered.empty()) {
            auto end = client.Post(Servers::MainServer::ControlPath("match/" + registered + "/result"),
                                   nlohmann::json{{"winner_side", 0}, {"players", nlohmann::json::array()}}.dump(),
                                   "application/json");
            if (!end || end->status != 200) return false;
        }
        auto body = nlohmann::json{{"match_id", match}, {"match_type_id", 1}, {"players", {playerUuid}}}.dump();
        auto res = client.Post(Servers::MainServer::ControlPath("match"), body, "application/json");
        registered = match;
        return res && res->status == 200;
    }
    // Sets the player's balances on the server through its control route.
    bool SetBalances(int64_t coins, int64_t gems) {
        // A blocking call that bypasses the consumer, so the local wallet keeps its old numbers
        // and a test can make the two sides disagree.
        httplib::Client client("127.0.0.1", server->Port());
        auto body = nlohmann::json{{"coins", coins}, {"gems", gems}}.dump();
        auto res = client.Post(Servers::MainServer::ControlPath("player/" + std::to_string(playerId)), body,
                               "application/json");
        return res && res->status == 200;
    }
    // One purchase through the manager's flow; the failure text, or "" on success.
    std::string Buy(const MatchItemCurrency& c) {
        bool done = false;
        std::string failure;
        RequestPurchaseRechargeSpeechTime(consumer, c, [&](const MatchItemCurrency&) { done = true; },
                                          [&](const std::string& text) {
                                              // An empty text would read as success to the caller,
                                              // so it is replaced before it is returned.
                                              failure = text.empty() ? "failed" : text;
                                              done = true;
                                          });
        // A fatal assertion needs a function returning void, so this one records the failure and
        // goes on to the return.
        EXPECT_TRUE(TickUntil([&] { return done; }));
        return failure;
    }

    std::unique_ptr<Servers::MainServer::MainServer> server;
    InGameItemConsumer consumer;
    std::string matchId = "match-1";
    std::string registered;
    std::string playerUuid;
    int64_t playerId = 0;
};

TEST_F(ExtraSpeechTimeOnServer, PurchasesTakeTheWalletFromTheReplyAndFailuresChangeNothing) {
    ASSERT_EQ(consumer.GetExtraSpeechPurchaseLimit(), 3);
    ASSERT_TRUE(SetBalances(150, 0));
    wallet->Set("coin", 5000);  // the local view is stale; the reply corrects it
    // The server takes 100 from its own 150 and the reply brings 50. Subtracting locally would
    // have given 4900.
    EXPECT_EQ(Buy(Coin()), "");
    EXPECT_EQ(wallet->Get("coin"), 50);
    EXPECT_EQ(consumer.PurchasedExtraTimeCount(), 1);

    const std::string refused = Buy(Coin());  // 200 coins at index 2
    EXPECT_NE(refused.find("Not enough coin"), std::string::npos) << refused;
    EXPECT_EQ(wallet->Get("coin"), 50);
    EXPECT_EQ(consumer.PurchasedExtraTimeCount(), 1);

    // Enough coins for the two steps left, so the refusal after them comes from the limit and not
    // from the balance.
    ASSERT_TRUE(SetBalances(5000, 0));
    EXPECT_EQ(Buy(Coin()), "");
    EXPECT_EQ(Buy(Coin()), "");
    EXPECT_EQ(consumer.PurchasedExtraTimeCount(), 3);
    EXPECT_NE(Buy(Coin()).find("No more"), std::string::npos);
    EXPECT_EQ(consumer.PurchasedExtraTimeCount(), 3);
}

TEST_F(ExtraSpeechTimeOnServer, WithoutAMatchIdNothingIsSentAndADoublePressSendsOnce) {
    matchId.clear();
    EXPECT_EQ(Buy(Coin()), "no match id");
    // An empty id would leave two slashes in a row in the route; a count of 0 there shows the
    // purchase stopped before any request.
    EXPECT_EQ(server->RequestCount("/v1/api/match//purchase/item/"), 0);

    matchId = "match-2";
    ASSERT_TRUE(Register(matchId));
    ASSERT_TRUE(SetBalances(5000, 0));
    // The price index is derived from this local count, so the new match starts at the first step.
    Set<Fields::PurchasedExtraTimeCount>(0);
    int recharges = 0;
    // The positional values are the count, the limit, the item and its amount. Here the callback
    // makes a real purchase, unlike the recording one in Button.
    button.Setup({0, 3, *consumer.GetExtraSpeachMatchItem(), 10}, {}, 6, [&](const MatchItemCurrency& c) {
        RequestPurchaseRechargeSpeechTime(consumer, c, [&](const MatchItemCurrency&) { ++recharges; });
    });
    button.OnRechargeSpeechTimeVoiceChatButtonPressed();
    auto* popup = button.OpenPopup();
    ASSERT_NE(popup, nullptr);
    // Both presses happen before any tick, so the second comes while the first purchase is still
    // unanswered.
    popup->PurchaseButton("coin")->onClick.Invoke();
    popup->PurchaseButton("gem")->onClick.Invoke();
    ASSERT_TRUE(TickUntil([&] { return recharges == 1; }));
    // Half a second of loop time, in which a second purchase would have its chance to report.
    for (int i = 0; i < 30; ++i) Platform::Loop::Main().Tick(1.0 / 60.0);
    EXPECT_EQ(recharges, 1);
    EXPECT_EQ(server->RequestCount("/v1/api/match/match-2/purchase/item/"), 1);
}

}  // namespace
