#pragma once
// The main server's seed: one JSON file per feature in a folder, merged in file-name order.
// Each top-level key is a section that one file owns; the accounts section is read here, the
// others are kept for the features that read them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Servers::MainServer {

struct SeedCurrency {
    int64_t id = 0;
    std::string name;
    int64_t startingAmount = 0;
};

struct AccountsSeed {
    std::vector<SeedCurrency> currencies;  // the starting wallet, in the seed's order
    std::vector<int64_t> defaultAvatars;
    std::vector<int64_t> defaultFrames;
    std::vector<int64_t> defaultPlaques;
    int64_t nameChangeCost = 1000;
    int codeValidSeconds = 120;
    int codeResendSeconds = 120;
    int codeWrongTries = 5;
    int codesPerHour = 5;
    int existenceChecksPerHour = 20;
};

struct Seed {
    AccountsSeed accounts;
    std::map<std::string, nlohmann::json> sections;
    std::map<std::string, std::string> media;  // media/*.png by file name
};

// The seed of `folder`, or an error naming the file and the key.
struct SeedResult {
    std::optional<Seed> seed;
    std::string error;
};
SeedResult LoadSeed(const std::string& folder);

// The economy section is well formed (empty text), or what is wrong with it (MainServerEconomy.cpp).
std::string CheckEconomySeed(const nlohmann::json& economy);
// The shop section likewise (MainServerShop.cpp): a sku names one content and one price.
std::string CheckShopSeed(const nlohmann::json& shop);
// The offers section likewise (MainServerOffers.cpp).
std::string CheckOffersSeed(const nlohmann::json& offers);

// The folder shipped beside the sources.
std::string DefaultSeedFolder();

}  // namespace Servers::MainServer
