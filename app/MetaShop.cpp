/*
 * Sets up the store backend and the shop, prints the packages and the wallet, and then makes the
 * purchases asked for, one by SKU in a market and one by id with in-game currency. Store payments
 * go by HTTP to the control routes of the main server, through handlers placed in the shared
 * market backend. Answers come through callbacks, so requests are followed by a Wait that runs the
 * main loop. Unfinished purchases are resumed before the package list is read, and the wallet is
 * refreshed after a purchase before it is printed again.
 */
#include "app/MetaShop.h"

#include <chrono>
#include <functional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopPurchase.h"
#include "meta/economy/ShopTiles.h"
#include "meta/economy/WalletFeature.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/DeepLinkManager.h"
#include "platform/core/Loop.h"
#include "platform/core/SystemInfo.h"
#include "platform/io/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/vendor/StoreBilling.h"
#include "platform/vendor/VendorCallLog.h"
#include "server/UnityServerConnection.h"

namespace App {

namespace {

// The local main server's control interface (a server started with --test-controls).
constexpr const char* kControlRoutes = "/test";

namespace Shop = Features::LayerThree::Shop;
namespace Fields = Foundation::DataFields;
using Features::PlayerAssets::Wallet::WalletFeatureInitializer;

// Returns done's value after the loop stops, so false means that the time ran out first.
bool Wait(const std::function<bool()>& done, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

// Prints what the wallet container holds now without asking the server, so RefreshWallet comes
// first where fresh amounts matter. The wallet feature must be installed.
void PrintWallet(std::ostream& out) {
    auto wallet = WalletFeatureInitializer::Installed();
    out << "wallet:";
    for (const auto& c : wallet->Container().RetrieveAllCurrencies()) out << " " << c->GetName() << " " << c->GetAmount();
    out << "\n";
}

// False covers a missing service, a reported failure and no answer within 30 seconds. done is set
// by both callbacks but ok only by success.
bool RefreshWallet() {
    auto refresh = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
    if (!refresh) return false;
    bool done = false, ok = false;
    refresh->SendInventoryDataGetterRequest([&] { ok = done = true; }, [&] { done = true; });
    return Wait([&] { return done; }) && ok;
}

// Sorts a package by the first listed word found in its kind name, so the order of the words
// decides when several occur. Avatar, frame and nameplate share the cosmetics section; a name with
// none of the words gives other.
std::string Section(const Shop::ShopPackage& p) {
    const std::string kind = p.KindName();
    for (const char* s : {"coin", "gem", "sticker", "avatar", "frame", "nameplate"})
        if (kind.find(s) != std::string::npos) return std::string(s) == "avatar" || std::string(s) == "frame" || std::string(s) == "nameplate"
                                                          ? "cosmetics"
                                                          : s;
    return "other";
}

// A name not matched here, bazaar included, selects the Bazaar market.
int MarketCode(const std::string& market) {
    if (market == "myket") return Shop::MyketMarket;
    if (market == "hillapay") return Shop::HillapayMarket;
    if (market == "zarinpal") return Shop::ZarinPalMarket;
    return Shop::BazaarMarket;
}

}  // namespace

// The market stand-in of the server's control interface: where the store stand-ins are paid.
void PayAtTheServersMarket(const std::string& mainServer, std::shared_ptr<Platform::HttpClient> http) {
    // Captures the address and the client by value because the handlers stay in the shared backend
    // after this function returns. A transport error, a status other than 200 and a body that is
    // not a JSON object all reach done as nullopt.
    auto post = [mainServer, http](const std::string& path, const nlohmann::json& body,
                                   std::function<void(std::optional<nlohmann::json>)> done) {
        Platform::HttpRequest request;
        request.method = Platform::HttpMethod::Post;
        request.url = mainServer + path;
        request.body = body.dump();
        request.contentType = "application/json";
        http->Send(std::move(request), [done](const Platform::HttpResponse& r) {
            if (r.error != Platform::HttpError::None || r.status != 200) return done(std::nullopt);
            auto j = nlohmann::json::parse(r.body, nullptr, false);
            done(j.is_object() ? std::optional<nlohmann::json>(j) : std::nullopt);
        });
    };
    auto& backend = Platform::Vendor::SharedMarketBackend();
    backend.pay = [post](const std::string& market, const std::string& sku, int64_t amount, const std::string& orderId,
                         Platform::Vendor::MarketBackend::TokenCallback done) {
        post(std::string(kControlRoutes) + "/market/" + market + "/purchase",
             {{"sku", sku}, {"package_name", Platform::SystemInfo::ApplicationIdentifier()}, {"amount", amount}, {"order_id", orderId}},
             [done](std::optional<nlohmann::json> j) {
                 if (!j || !j->contains("token") || !(*j)["token"].is_string()) return done(std::nullopt);
                 done((*j)["token"].get<std::string>());
             });
    };
    backend.consume = [post](const std::string& market, const std::string& token, std::function<void(bool)> done) {
        // No field is checked: a 200 reply holding a JSON object counts as consumed.
        post(std::string(kControlRoutes) + "/market/" + market + "/consume", {{"token", token}}, [done](std::optional<nlohmann::json> j) { done(j.has_value()); });
    };
}

// Runs the listing and the purchases in order. A package list that does not load, an unknown SKU
// or an unopened payment page ends the run at once with 1; a purchase that fails is counted and
// the run goes on.
int RunShopRoad(const std::string& mainServer, const ShopRoadOptions& o, std::ostream& out, std::ostream& err) {
    int failures = 0;
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    auto meta = Foundation::ServiceLocator::TryFind<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>();
    if (!Foundation::ServiceLocator::TryFind<Shop::ShopManager>()) Shop::ShopManager_ServiceInstaller().Install();
    auto shop = Foundation::ServiceLocator::Find<Shop::ShopManager>();
    auto http = std::make_shared<Platform::HttpClient>();
    PayAtTheServersMarket(mainServer, http);
    if (!o.buySku.empty() && meta) {
        // The build's market, and the server's word on the gateway for the two gateway builds.
        const int code = MarketCode(o.market);
        // Set before the packages are requested, so the chosen market is in place when the
        // purchase begins. A run without a SKU to buy leaves the configuration alone.
        meta->GetMetaDataConfig()->marketType = static_cast<Features::Core::ApplicationMetaData::MarketType>(code);
        meta->GetMetaDataConfig()->marketVerificationCodeName = o.market;
        if (data && code >= Shop::HillapayMarket) data->SetValueForFieldOfType<Fields::GooglePlayMarketType>(code);
        ::ZarinPalPurchaseHandler::PaymentRelayHost() = mainServer;
    }
    RefreshWallet();
    // The journal's unfinished purchases first, as after every sign-in.
    bool resumed = false;
    Shop::PurchaseCoordinator::Installed()->Resume([&] { resumed = true; });
    Wait([&] { return resumed; }, 60);

    bool done = false, ok = false;
    shop->GetShopPackagesRequest([&] { ok = done = true; }, [&] { done = true; }, false);
    if (!Wait([&] { return done; }) || !ok) {
        err << "pardavel: the shop's packages were not loaded\n";
        return 1;
    }
    std::string section;
    for (const auto& p : shop->GetShopPackagesList()) {
        // A heading is printed when the section differs from the previous package's: coin, coin,
        // gem gives two headings, but coin, gem, coin gives three.
        if (Section(p) != section) out << "section " << (section = Section(p)) << "\n";
        // A listed package must have at least one item, since front needs a list that is not
        // empty.
        const auto& item = p.items().front();
        const bool cosmetic = section == "cosmetics" || section == "sticker";
        out << "  " << p.id() << " " << (p.sku().empty() ? "-" : p.sku()) << ": " << item.itemName() << " " << int64_t(item.amount());
        if (p.IsPackageDiscounted()) out << " (was " << int64_t(item.displayAmount()) << ")";
        if (cosmetic) out << " for " << p.price() << (item.unitName() == int(Shop::CurrencyName::Coin) ? " coin" : " gem");
        else out << " for " << Shop::FormatN0(p.price()) << " ت";
        if (!p.badgeName().empty()) out << " [" << p.badgeName() << "]";
        out << "\n";
    }
    PrintWallet(out);

    if (!o.buySku.empty()) {
        const Shop::ShopPackage* package = nullptr;
        // The first package with the SKU wins. The pointer leads into the shop's list, so the list
        // must not be reloaded before the purchase request has used it.
        for (const auto& p : shop->GetShopPackagesList())
            if (!package && p.sku() == o.buySku) package = &p;
        if (!package) {
            err << "pardavel: no package sells " << o.buySku << "\n";
            return 1;
        }
        out << "purchase: " << o.buySku << " in " << o.market << ", " << Shop::FormatN0(package->price()) << " ت\n";
        bool finished = false, succeeded = false;
        shop->PreparePurchaseFlowHandler();
        shop->RequestToPurchaseAShopPackage(*package, [&](const std::string&) { finished = succeeded = true; }, [&] { finished = true; });
        if (o.market == "zarinpal") {
            // Read straight after the request with no wait, so the page must have been opened
            // during that call.
            auto opened = Platform::Vendor::VendorCallLog::Shared().CallsOf("Android", "OpenURL");
            const std::string nonce = data ? data->GetFieldOfType<Fields::ZarinPalSecretKey>().value : "";
            if (opened.empty() || nonce.empty()) {
                err << "pardavel: the payment page was not opened\n";
                return 1;
            }
            out << "pay at: " << opened.back().args["url"].get<std::string>() << "\n" << std::flush;
            // The app hears of the page's button by its return link; here the payment's state stands in.
            std::string state = "pending";
            // Polls with a pause of about two seconds. A request that fails leaves the state at
            // pending and is tried again; the loop also ends when the purchase finishes by itself.
            while (state == "pending" && !finished) {
                bool answered = false;
                auto request = std::make_shared<Features::Economy::Rewards::EconomyRequest>(
                    HTTPRequestType::GET, "/api/player/zarinpal/payment/?key=" + Platform::Net::UrlEncode(nonce));
                request->SendRequest([&](const Foundation::JsonNode& reply) { state = reply.GetString("state"), answered = true; },
                                     [&](const std::string&) { answered = true; });
                Wait([&] { return answered; });
                if (state == "pending") Wait([] { return false; }, 2);
            }
            out << "gateway: " << state << "\n";
            // Only paid sends the success event; another state sends the failed one. The casts
            // give both branches one type, and the temporaries live until the call returns.
            Foundation::EventManager::PropagateIfRegistered(
                state == "paid" ? static_cast<const Foundation::GameEvent&>(Shop::ZarinPalPurchaseSuccessEvent{})
                                : static_cast<const Foundation::GameEvent&>(Shop::ZarinPalPurchaseFailedEvent{}));
        }
        Wait([&] { return finished; }, 120);
        for (const auto& call : Platform::Vendor::VendorCallLog::Shared().Calls())
            if (call.vendor == "bazaar" || call.vendor == "myket" || call.vendor == "HillaPay") out << "store: " << call.vendor << " " << call.call << " " << call.args.dump() << "\n";
        out << "purchase " << o.buySku << ": " << (!finished ? "not answered" : succeeded ? "succeeded" : "failed") << "\n";
        if (!succeeded) ++failures;
        RefreshWallet();
        PrintWallet(out);
    }
    if (o.buyWithCurrency > 0) {
        // -1 means no answer yet, so ids from 0 up count as success, and a value still negative
        // after the wait is a failure or a timeout.
        int completed = -1;
        bool failed = false;
        shop->PurchaseWithoutCash(std::make_shared<Shop::ShopPackagePurchaseWithoutCashRequest>(), [&](int id) { completed = id; },
                                  [&] { failed = true; }, o.buyWithCurrency, false);
        Wait([&] { return completed >= 0 || failed; });
        out << "purchase with currency " << o.buyWithCurrency << ": " << (completed >= 0 ? "succeeded" : "failed") << "\n";
        if (completed < 0) ++failures;
        RefreshWallet();
        PrintWallet(out);
    }
    // Replacing the backend releases both handlers with their copies of the client and the
    // address.
    Platform::Vendor::SharedMarketBackend() = {};
    return failures == 0 ? 0 : 1;
}

}  // namespace App
