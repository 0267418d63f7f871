#pragma once
// `pardavel meta shop`: after the sign-in, the shop's sections and tiles; then a store purchase
// (through the store stand-ins, paying at the server's market stand-in) or a purchase with coins
// or gems, each step as it happens and the wallet after it.
#include <iosfwd>
#include <memory>
#include <string>

namespace Platform {
class HttpClient;
}

namespace App {

struct ShopRoadOptions {
    std::string buySku;
    std::string market = "bazaar";  // bazaar, myket, hillapay, zarinpal
    int buyWithCurrency = 0;         // a package id; 0: none
};

// The store stand-ins pay at the server's market stand-in (its control interface).
void PayAtTheServersMarket(const std::string& mainServer, std::shared_ptr<Platform::HttpClient> http);

// 0 when every step was answered and every purchase succeeded, 1 otherwise.
int RunShopRoad(const std::string& mainServer, const ShopRoadOptions& options, std::ostream& out, std::ostream& err);

}  // namespace App
