/*
 * Runs the client's shop services against a real main server in the same process, reached over
 * HTTP. SetUp starts the server on a database in a folder of the test's own, routes the stores'
 * payments to the server's control paths and ends with Boot, which builds the client's services. A
 * test can call Boot again to act as a restart: server, player and folder stay, the services are
 * new. Start and Buy send a purchase through the shop's flow, and the events it raises collect in
 * log. Answers are awaited by ticking the main loop, and TearDown undoes the process-wide
 * settings.
 */
#pragma once
// The shop against the local main server with its control interface (the markets' stand-in) on
// 127.0.0.1: a data folder and database file that survive a "restart" of the client, the event
// manager, data manager, wallet and the store stand-ins paying through the server's market.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include "foundation/BasicEventManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopPurchase.h"
#include "meta/economy/WalletFeature.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "platform/vendor/StoreBilling.h"
#include "platform/vendor/VendorCallLog.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"

namespace ShopTest {

namespace Shop = Features::LayerThree::Shop;
namespace Fields = Foundation::DataFields;
using Platform::Vendor::BillingPlugin;
using Platform::Vendor::HillaPaySdk;
using Platform::Vendor::StoreOutcome;
using Platform::Vendor::StoreScript;

// Keeps the type name of each event received, in order of arrival. Names add up for the whole
// test, restarts included, unless the test clears them.
class EventLog : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override { names.emplace_back(e.TypeName()); }
    // Compares whole names, so callers must pass the full dotted name. An event that never came
    // gives 0.
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& x : names) n += x == name;
        return n;
    }
    std::vector<std::string> names;
};

class ShopOnServer : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that work left on the shared loop by an earlier test cannot run in this
        // one.
        Platform::Loop::Main().Reset();
        // The process id and the test name keep parallel runs and neighbouring tests apart. A
        // folder left under the same name is deleted before use.
        folder = std::filesystem::temp_directory_path() /
                 ("pv-shop-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.db = (folder / "main.db").string();
        o.readTimeoutSeconds = o.keepAliveTimeoutSeconds = 1;
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        tokens = server->IssueTokens();
        // Starting from zero lets tests compare totals directly: after a pack of 500 coins the
        // balance is exactly 500.
        Control("player/" + std::to_string(tokens.id), {{"balances", {{"coin", 0}, {"Gem", 0}}}});
        for (auto* plugin : {&BillingPlugin::Bazaar(), &BillingPlugin::Myket()}) plugin->Reset();
        HillaPaySdk::Shared().Reset();
        Platform::Vendor::Reachability::SetReachable(true);
        Platform::Vendor::VendorCallLog::Shared().Clear();
        auto& backend = Platform::Vendor::SharedMarketBackend();
        // The backend is shared by the process and these callbacks capture this fixture, so
        // TearDown has to empty it before the fixture is destroyed.
        backend.pay = [this](const std::string& market, const std::string& sku, int64_t amount, const std::string& orderId,
                             Platform::Vendor::MarketBackend::TokenCallback done) {
            // A preset token is handed out once, since the exchange empties it, and the next
            // payment goes to the server again. This path records no purchase at the market and
            // leaves lastToken as it was.
            if (!presetToken.empty()) return done(std::exchange(presetToken, ""));
            auto reply = Control("market/" + market + "/purchase",
                                 {{"sku", sku}, {"package_name", "com.pardavel.game"}, {"amount", amount}, {"order_id", orderId},
                                  {"player", tokens.uuid}});
            // A reply without a token, or no reply at all, ends the payment with no value instead
            // of a token.
            if (!reply.contains("token")) return done(std::nullopt);
            lastToken = reply["token"].get<std::string>();
            done(lastToken);
        };
        backend.consume = [this](const std::string& market, const std::string& token, std::function<void(bool)> done) {
            done(Control("market/" + market + "/consume", {{"token", token}}).value("state", "") == "consumed");
        };
        // Runs last because it needs the server's address and the tokens issued above.
        Boot();
    }
    void TearDown() override {
        Foundation::FlagsHolder::IsMainMenuLoaded = false;
        Platform::Vendor::SharedMarketBackend() = {};
        Foundation::ServiceLocator::Clear();
        for (auto* plugin : {&BillingPlugin::Bazaar(), &BillingPlugin::Myket()}) plugin->Reset();
        HillaPaySdk::Shared().Reset();
        // The server is stopped before the folder is removed, because its database lies in there.
        server->Stop();
        Platform::Loop::Main().Reset();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(folder);
    }
    // The client's process, started anew on the same data folder.
    void Boot() {
        // The locator is emptied before the new services are registered. The data folder is not
        // cleared, so preferences written before a restart are there to be read after it.
        Foundation::ServiceLocator::Clear();
        Platform::SetDataFolder(folder / "client");
        Platform::ResetDefaultStores();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(server->BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        UnityServerConnection::StoreAccessToken(tokens.access);
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        // Each Boot makes a new event manager, so the log has to be registered with it again.
        events->Register(&log);
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        data->SetValueForFieldOfType<Fields::UUID>(tokens.uuid);
        data->SetValueForFieldOfType<Fields::ID>(std::to_string(tokens.id));
        data->SetValueForFieldOfType<Fields::GooglePlayMarketType>(googlePlayMarketType);
        wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed();
        ::ZarinPalPurchaseHandler::PaymentRelayHost() = server->BaseUrl();
    }
    // Checks the condition before each tick, so one that already holds costs no tick. Each pass is
    // 1/30 s for the loop and about 1 ms of real time; the limit is in real seconds.
    bool TickUntil(const std::function<bool()>& done, double seconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Platform::Loop::Main().Tick(1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Lets late work surface, such as a second callback or a duplicate event. The default is 30
    // frames of 1/30 s, one second of loop time.
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            Platform::Loop::Main().Tick(1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    nlohmann::json Control(const std::string& path, const nlohmann::json& body) {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Post(Servers::MainServer::ControlPath(path), body.dump(), "application/json");
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    nlohmann::json ControlGet(const std::string& path) {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Get(Servers::MainServer::ControlPath(path));
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    // A player's call with his own token and key.
    httplib::Result Call(const std::string& verb, const std::string& path, const nlohmann::json& body = nullptr,
                         const std::string& key = "", const std::string& access = "") {
        httplib::Client client("127.0.0.1", server->Port());
        // An empty access argument means the test's own player. Without a key no Idempotency-Key
        // header is sent, and repeating a key makes the second call a retry of the first.
        httplib::Headers h = {{"Authorization", "Bearer " + (access.empty() ? tokens.access : access)}};
        if (!key.empty()) h.emplace("Idempotency-Key", key);
        if (verb == "GET") return client.Get(path, h);
        return client.Post(path, h, body.is_null() ? "" : body.dump(), "application/json");
    }
    // Reads the server's figure and not the client's wallet. -1 means no answer, and 0 also covers
    // a currency found in neither list. The name must match exactly, so "gem" does not find "Gem".
    int64_t Balance(const std::string& currency) {
        auto res = Call("GET", "/api/player/wallet/");
        if (!res) return -1;
        auto j = nlohmann::json::parse(res->body, nullptr, false);
        for (const auto& list : {j.value("wallet", nlohmann::json::array()), j.value("tokens", nlohmann::json::array())})
            for (const auto& e : list)
                if (e["currency"]["name"] == currency) return e["amount"].get<int64_t>();
        return 0;
    }
    // A reply without the clean field counts as false, so the check cannot pass by omission.
    bool AuditClean() { return ControlGet("audit").value("clean", false); }
    std::string MarketState(const std::string& market, const std::string& token) {
        for (const auto& p : ControlGet("market/" + market + "/purchases"))
            if (p["token"] == token) return p["state"];
        return "";
    }

    // Counts rather than flags, so a callback that runs twice shows as a total of 2.
    struct Outcome {
        int success = 0, fail = 0;
        std::string sku;
        int Total() const { return success + fail; }
    };
    // Starts a purchase of one package through a flow of its own; the outcome fills as it comes.
    std::shared_ptr<Outcome> Start(int market, const std::string& sku, int price, int id) {
        auto outcome = std::make_shared<Outcome>();
        // The flow is a local and is gone when Start returns, often before the purchase ends. The
        // callbacks therefore share ownership of the outcome and refer to nothing in this
        // function.
        Shop::ShopPurchaseFlowHandler flow({sku}, {price}, market, {id});
        flow.Purchase(std::make_shared<Shop::PaymentVerification::DefaultPurchaseVerifierRequest>(), sku, price,
                      [outcome](const std::string& s) { ++outcome->success, outcome->sku = s; }, [outcome] { ++outcome->fail; }, id);
        return outcome;
    }
    // Waits up to 60 seconds for the first result, then settles so that a second one would still
    // be counted. It returns a copy, which later callbacks do not change.
    Outcome Buy(int market, const std::string& sku = "coin_pack_3", int price = 50000, int id = 11) {
        auto outcome = Start(market, sku, price, id);
        EXPECT_TRUE(TickUntil([&] { return outcome->Total() > 0; }, 60)) << sku;
        Settle();
        return *outcome;
    }

    std::filesystem::path folder;
    std::unique_ptr<Servers::MainServer::MainServer> server;
    Servers::MainServer::MainServer::TokenPair tokens;
    std::shared_ptr<UnityServerConnection> connection;
    std::shared_ptr<Foundation::BasicEventManager> events;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<Features::PlayerAssets::Wallet::WalletFeatureInitializer> wallet;
    EventLog log;
    // Boot writes this to the data manager, so a test that changes it has to call Boot again for
    // the value to arrive.
    int googlePlayMarketType = -1;
    std::string presetToken, lastToken;
};

}  // namespace ShopTest
