// The in-match item domain (tiers, coupons, paying, counting, notices) and its purchase notice
// outbox against the local main server.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "meta/economy/MatchItemFeature.h"
#include "meta/economy/MatchItems.h"
#include "meta/economy/WalletFeature.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"
#include "tests/foundation/TempFolder.h"

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

namespace {

using namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main;
using namespace Tarvesk::InMatchItem::Runtime::Domain::UseCases::Main;
using Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main::CurrencyImplementation;
using Features::PlayerAssets::Wallet::WalletFeatureInitializer;
namespace Runtime = Features::MatchItem::Controllers::Runtime;

// The index is the tier's place, counted from 1 in these tests. The id defaults to 1, the id the
// coin has in every wallet set up here.
CostPtr Cost(const std::string& currency, int amount, int index, int id = 1) {
    return std::make_shared<ConsumableMatchItemCostImplementation>(std::make_shared<CurrencyImplementation>(id, currency, amount), index);
}

// Stands in for the real notifier and keeps one line per notice: item, paying currency, its id and
// the match. A test can then tell which currency really paid, not just which one was asked for.
struct Notices : MatchItemConsumeNotifierOutputPort {
    void NotifyConsumingMatchItem(const ConsumableMatchItem& item, const CurrencyReadAccess& currency, const std::string& match) override {
        lines.push_back(item.GetName() + " " + currency.GetName() + " " + std::to_string(currency.GetID()) + " " + match);
    }
    std::vector<std::string> lines;
};

class MatchItemDomain : public ::testing::Test {
protected:
    // The locator is process-wide, so it is emptied before anything is registered; the wallet goes
    // in before Initialize runs. Tests replace these starting amounts when they need others.
    void SetUp() override {
        Foundation::ServiceLocator::Clear();
        wallet = std::make_shared<WalletFeatureInitializer>(true);
        Foundation::ServiceLocator::Register(wallet);
        wallet->Initialize();
        wallet->Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 1000),
                                                  std::make_shared<CurrencyImplementation>(2, "Gem", 10)});
    }
    void TearDown() override { Foundation::ServiceLocator::Clear(); }
    // A currency the wallet does not know gives -1, so a missing one cannot pass for one that is
    // spent down to 0.
    int Amount(const std::string& name) {
        auto c = wallet->Container().FindCurrency(name);
        return c ? c->GetAmount() : -1;
    }
    // A consumer over these items, as the feature wires it.
    MatchItemConsumer& Consumer(std::vector<ItemPtr> items) {
        // Wire has to run before this, because withdrawer and enough are null until then and their
        // raw pointers are handed over below. Each call refills the one container and builds a new
        // checker and consumer, so a reference returned by an earlier call is no longer valid.
        container.InitializeMatchItems(std::move(items));
        checker = std::make_unique<MatchItemConsumeFeasibilityChecker>(&container);
        auto& c = wallet->Container();
        // The match is read through a function at the time of use, so a test can change or clear
        // it after the consumer is built.
        consumer = std::make_unique<MatchItemConsumer>(&container, checker.get(), withdrawer.get(), &notices, &c, enough.get(),
                                                       [this] { return match; });
        return *consumer;
    }
    std::shared_ptr<WalletFeatureInitializer> wallet;
    std::shared_ptr<Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers::WalletWithdrawerService> withdrawer =
        nullptr;
    std::shared_ptr<Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers::WalletCurrencyAmountCheckerService> enough = nullptr;
    MatchItemContainer container;
    std::unique_ptr<MatchItemConsumeFeasibilityChecker> checker;
    // Declared after the container and the checker it points to, so it is destroyed before them.
    std::unique_ptr<MatchItemConsumer> consumer;
    Notices notices;
    std::string match = "m1";

    // Takes the wallet services from the locator, so it can only run after SetUp has registered
    // and initialized the wallet.
    void Wire() {
        withdrawer = Foundation::ServiceLocator::TryFind<Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers::WalletWithdrawerService>();
        enough = Foundation::ServiceLocator::TryFind<
            Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers::WalletCurrencyAmountCheckerService>();
    }
};

// Each case is one item and the coins its successive uses should take. The number after the cost
// list is the use limit, and 0 sets none.
TEST_F(MatchItemDomain, TiersLimitsAndCoupons) {
    Wire();
    struct Case {
        const char* what;
        ItemPtr item;
        std::vector<int> paid;  // coins taken by each use; -1: refused
    };
    // With a limit of 3 the uses climb the tiers, 10, 20, 30, and the fourth is refused. Without a
    // limit an emote goes straight to its last tier, so it costs 20 from the first use. Extra
    // speech time with a single tier sells once for 50 and is then refused, even though its limit
    // is 0.
    const std::vector<Case> cases = {
        {"limit 3 with three tiers",
         std::make_shared<EmoteImplementation>(1, "egg", 0, std::vector<CostPtr>{Cost("coin", 10, 1), Cost("coin", 20, 2), Cost("coin", 30, 3)}, 3, nullptr),
         {10, 20, 30, -1}},
        {"unlimited emote on its last tier",
         std::make_shared<EmoteImplementation>(1, "egg", 0, std::vector<CostPtr>{Cost("coin", 10, 1), Cost("coin", 20, 2)}, 0, nullptr),
         {20, 20, 20}},
        {"extra time without a second tier",
         std::make_shared<ExtraSpeechTimeImplementation>(1, "speak", 10, 0, std::vector<CostPtr>{Cost("coin", 50, 1)}, 0, nullptr),
         {50, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts again from 1000 coins, so a refusal can only come from the item's own
        // rules and not from an empty wallet.
        wallet->Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 1000)});
        auto& consume = Consumer({c.item});
        match = std::string("m-") + c.what;
        for (int price : c.paid) {
            const int before = Amount("coin");
            EXPECT_EQ(consume.Consume(c.item->GetName(), "coin"), price >= 0);
            // A refused use must leave the coins alone, so the expected difference for -1 is 0.
            EXPECT_EQ(before - Amount("coin"), price < 0 ? 0 : price);
        }
    }
    EXPECT_EQ(Runtime::ConsumableMatchItemAdapter::ConvertMatchItemType("emote"), MatchItemType::Emote);
    // A type name that is not recognized is not an error: it becomes extra speech time.
    EXPECT_EQ(Runtime::ConsumableMatchItemAdapter::ConvertMatchItemType("rocket"), MatchItemType::ExtraSpeechTime);
}

TEST_F(MatchItemDomain, ACouponPaysFirstAndTheNoticeNamesWhatPaid) {
    Wire();
    wallet->Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 100),
                                              std::make_shared<CurrencyImplementation>(12, "Bomb_Coupon", 1)});
    // The item spells its coupon "bomb_coupon" and the wallet "Bomb_Coupon"; they must still
    // match, just as "BOMB" has to find the item "bomb".
    auto bomb = std::make_shared<EmoteImplementation>(10, "bomb", 0, std::vector<CostPtr>{Cost("coin", 50, 1)}, 0,
                                                      std::make_shared<CurrencyImplementation>(12, "bomb_coupon", 1));
    auto& consume = Consumer({bomb});
    // Asked to pay in coins, it pays with the coupon held and says so.
    EXPECT_TRUE(consume.Consume("BOMB", "coin"));
    EXPECT_EQ(Amount("coin"), 100);
    // The single coupon is now spent, so the next use falls back to the requested coins and takes
    // 50.
    EXPECT_EQ(Amount("bomb_coupon"), 0);
    EXPECT_TRUE(consume.Consume("bomb", "coin"));
    EXPECT_EQ(Amount("coin"), 50);
    // The first notice has the wallet's spelling and id 12 although coins were asked for; the
    // second names the coins with id 1.
    EXPECT_EQ(notices.lines, (std::vector<std::string>{"bomb Bomb_Coupon 12 m1", "bomb coin 1 m1"}));
    // Where an item was bought is read from the currency name alone: a coupon suffix, a game
    // currency in whatever case, or somewhere else.
    EXPECT_EQ(Runtime::ExtractBoughtPlace("Bomb_Coupon"), "Coupon");
    EXPECT_EQ(Runtime::ExtractBoughtPlace("GEM"), "Bought_In_Game");
    EXPECT_EQ(Runtime::ExtractBoughtPlace("speak10"), "SomewhereElse");
}

TEST_F(MatchItemDomain, AnUnpaidUseIsNeitherCountedNorNotifiedAndNoUseOutsideAMatch) {
    Wire();
    wallet->Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 40)});
    // The first tier costs 50 and the wallet holds 40, so the payment fails. The failed try must
    // use up neither the limit of 3 nor the first tier; the later uses prove it by starting at 50.
    auto egg = std::make_shared<EmoteImplementation>(11, "egg", 0, std::vector<CostPtr>{Cost("coin", 50, 1), Cost("coin", 60, 2)}, 3, nullptr);
    auto& consume = Consumer({egg});
    EXPECT_FALSE(consume.Consume("egg", "coin"));
    EXPECT_EQ(egg->UsageCount(), 0);
    EXPECT_TRUE(notices.lines.empty());
    EXPECT_EQ(Amount("coin"), 40);
    // Outside a match nothing is paid.
    wallet->Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 1000)});
    // An empty match id means no match is running. The wallet has plenty of coins here, so only
    // the missing match can cause the refusal.
    match.clear();
    EXPECT_FALSE(consume.Consume("egg", "coin"));
    EXPECT_EQ(Amount("coin"), 1000);
    // Counts are per match.
    match = "m1";
    EXPECT_TRUE(consume.Consume("egg", "coin"));
    EXPECT_TRUE(consume.Consume("egg", "coin"));
    EXPECT_EQ(egg->UsageCount(), 2);
    match = "m2";
    EXPECT_TRUE(consume.Consume("egg", "coin"));
    // The new match starts the count over, so this use is the first again and costs the first
    // tier's 50, not the third.
    EXPECT_EQ(egg->UsageCount(), 1);
    // 50 and 60 in m1, then 50 in m2, leave 840.
    EXPECT_EQ(Amount("coin"), 1000 - 50 - 60 - 50);
}

TEST_F(MatchItemDomain, TheMockedItemsAndWallet) {
    Wire();
    auto items = Runtime::MockedMatchItems();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0]->GetName(), "speak10");
    EXPECT_EQ(items[9]->GetName(), "boxing");
    // The tenth item has id 8, so an item's place in the list does not give its id.
    EXPECT_EQ(items[9]->GetID(), 8);
    // speak10: three uses by its coupons, then the limit.
    wallet->Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 1000),
                                              std::make_shared<CurrencyImplementation>(11, "speak10", 3)});
    auto& consume = Consumer(items);
    // No currency is named here. Each use takes one of the three coupons and leaves the coins
    // alone.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(consume.Consume("speak10")) << i;
    // The fourth use is refused although 1000 coins are still there.
    EXPECT_FALSE(consume.Consume("speak10"));
    EXPECT_EQ(Amount("speak10"), 0);
    EXPECT_EQ(Amount("coin"), 1000);
}

// ---- the notice against the local main server ----

class MatchItemNotices : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::ServiceLocator::Clear();
        // The folder is set before the stores are reset, so that they open in the temporary folder
        // and an outbox left by another run is not picked up.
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
        httplib::Client client("127.0.0.1", server->Port());
        // The match lists this player by uuid; its id is the one the test later gives the feature
        // as the current match.
        auto body = nlohmann::json{{"match_id", "m-emote"}, {"match_type_id", 1}, {"players", {tokens.uuid}}}.dump();
        ASSERT_EQ(client.Post(Servers::MainServer::ControlPath("match"), body, "application/json")->status, 200);
        playerId = tokens.id;
    }
    void TearDown() override {
        // The registered services are let go before the server they talk to stops. The stores are
        // reset last, so the next test does not read this one's preferences.
        Foundation::ServiceLocator::Clear();
        server->Stop();
        Platform::ResetDefaultStores();
    }
    // Requests finish on the main loop, so waiting means ticking it. The limit is 20 seconds of
    // real time, and the short sleep leaves the server time to answer. The condition is checked
    // once more at the end, so a result that arrives with the last tick still counts.
    bool TickUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Platform::Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // No answer counts as a failed audit, not as a passed one.
    bool AuditClean() {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Get("/test/audit");
        return res && nlohmann::json::parse(res->body)["clean"] == true;
    }
    FoundationTest::TempFolder folder;
    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::shared_ptr<UnityServerConnection> connection;
    int64_t playerId = 0;
};

TEST_F(MatchItemNotices, AnEmoteBoughtInARegisteredMatchDrainsTheOutboxAndARestartSendsTheRestOnce) {
    auto wallet = WalletFeatureInitializer::Installed();
    // 5000 differs from the server's 1000 on purpose of the later check: a total worked out
    // locally would be 4950, so 950 can only come from the reply.
    wallet->Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 5000)});
    auto feature = std::make_shared<Runtime::MatchItemFeatureInitializer>([] { return std::string("m-emote"); });
    Foundation::ServiceLocator::Register(feature);
    feature->StartInitializingFeatures();
    bool loaded = false;
    // The items come from the server, so nothing can be bought until this request has called back.
    Foundation::ServiceLocator::TryFind<Runtime::MatchItemDataGetterRequestServiceImplementation>()->SendMatchItemDataGetterRequest(
        [&] { loaded = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return loaded; }));
    ASSERT_NE(feature->Container().FindConsumableMatchItem("egg"), nullptr);

    EXPECT_TRUE(feature->Consumer().Consume("egg", "coin"));
    // The notice is already pending right after the purchase, before the loop has ticked once; it
    // leaves the outbox only when the server has answered.
    EXPECT_EQ(feature->Handler()->Pending(), 1u);
    ASSERT_TRUE(TickUntil([&] { return feature->Handler()->Pending() == 0; }));
    EXPECT_EQ(server->RequestCount("/v1/api/match/m-emote/purchase/item/"), 1);
    // The reply's total: the seed's wallet of 1000 less 50.
    EXPECT_EQ(wallet->Container().FindCurrency("coin")->GetAmount(), 950);

    // A use whose notice never left (the process ended first): the next start sends it once.
    server->SetReply("/v1/api/match/m-emote/purchase/item/", {409, R"({"code":"refused","detail":"no"})", 0, 1});
    EXPECT_TRUE(feature->Consumer().Consume("egg", "coin"));
    // The count shows that the request has reached the server, not that the reply has been handled
    // here, hence the extra ticks before Pending is read.
    ASSERT_TRUE(TickUntil([&] { return server->RequestCount("/v1/api/match/m-emote/purchase/item/") == 2; }));
    for (int i = 0; i < 10; ++i) Platform::Loop::Main().Tick(1.0 / 60.0);
    EXPECT_EQ(feature->Handler()->Pending(), 0u);  // the server said no: nothing to resend

    // Written to the outbox but never sent: a new process finds it.
    auto box = nlohmann::json::object();
    // The outbox is a JSON object whose keys identify the purchases. Writing an entry by hand
    // gives the state a process leaves when it ends between saving and sending.
    box["key-1"] = {{"match", "m-emote"}, {"item", 11}, {"item_name", "egg"}, {"currency_id", 1}, {"currency", "coin"}};
    Platform::Preferences().SetString("MatchItemPurchaseOutbox", box.dump());
    // A second handler plays the part of the new process: it knows the purchase only from the
    // stored preferences.
    auto restarted = std::make_shared<Runtime::MatchItemConsumerRequestHandlerImplementation>();
    restarted->ResendOutbox();
    restarted->ResendOutbox();  // a second start before the answer: the key charges once
    ASSERT_TRUE(TickUntil([&] { return restarted->Pending() == 0; }));
    // Leaves room for a late second answer, so that a double charge would show up in the total
    // below.
    for (int i = 0; i < 10; ++i) Platform::Loop::Main().Tick(1.0 / 60.0);
    // Two purchases at 50 from the server's 1000 leave 900: the refused one cost nothing, and
    // charging key-1 twice would leave 850.
    EXPECT_EQ(wallet->Container().FindCurrency("coin")->GetAmount(), 900);
    EXPECT_TRUE(AuditClean());
}

}  // namespace
