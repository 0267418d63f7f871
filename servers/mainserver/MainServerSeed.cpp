/*
 * Merges the .json files of a folder into one Seed, refuses a top-level key that two files give,
 * and checks the sections the server needs before it starts using them. The accounts section is
 * required and becomes typed fields through ReadAccounts; economy, shop and offers may be absent
 * and are otherwise passed to their own checks. The small readers throw SeedError with the path of
 * the bad key, and LoadSeed turns that into a returned text with the file's name in front.
 * Sections are checked after all files are merged, and the images are read last.
 */
#include "servers/mainserver/MainServerSeed.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Servers::MainServer {

namespace {

// Thrown by the readers below and caught in LoadSeed. It does not derive from std::exception, so a
// handler for that type would miss it.
struct SeedError {
    std::string text;
};

// Returns a reference into the given object, which must outlive it. A key that is present with
// null counts as found and is left to the caller's type check.
const nlohmann::json& Member(const nlohmann::json& object, const std::string& key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw SeedError{where + "." + key + ": missing"};
    return *it;
}

// Even 5.0 is refused, as it is stored as a floating number. The default minimum rules out
// negative values; ids pass 1, so a 0 among them fails with "must be at least 1".
int64_t Integer(const nlohmann::json& value, const std::string& where, int64_t min = 0) {
    if (!value.is_number_integer()) throw SeedError{where + ": expected an integer"};
    const int64_t v = value.get<int64_t>();
    if (v < min) throw SeedError{where + ": must be at least " + std::to_string(min)};
    return v;
}

// An empty array is fine. A bad entry is named by its index, as in "accounts.default_avatars[2]".
std::vector<int64_t> Ids(const nlohmann::json& object, const std::string& key, const std::string& where) {
    const auto& list = Member(object, key, where);
    if (!list.is_array()) throw SeedError{where + "." + key + ": expected an array of ids"};
    std::vector<int64_t> ids;
    for (size_t i = 0; i < list.size(); ++i)
        ids.push_back(Integer(list[i], where + "." + key + "[" + std::to_string(i) + "]", 1));
    return ids;
}

// Stops at the first problem by throwing, so a returned AccountsSeed is complete.
AccountsSeed ReadAccounts(const nlohmann::json& section) {
    const std::string where = "accounts";
    if (!section.is_object()) throw SeedError{where + ": expected an object"};
    AccountsSeed a;
    const auto& currencies = Member(section, "currencies", where);
    const auto& wallet = Member(section, "starting_wallet", where);
    if (!currencies.is_array()) throw SeedError{where + ".currencies: expected an array"};
    if (!wallet.is_object()) throw SeedError{where + ".starting_wallet: expected an object"};
    for (size_t i = 0; i < currencies.size(); ++i) {
        const std::string at = where + ".currencies[" + std::to_string(i) + "]";
        const auto& c = currencies[i];
        if (!c.is_object()) throw SeedError{at + ": expected an object"};
        SeedCurrency currency;
        currency.id = Integer(Member(c, "id", at), at + ".id", 1);
        const auto& name = Member(c, "name", at);
        if (!name.is_string() || name.get<std::string>().empty()) throw SeedError{at + ".name: expected a text"};
        currency.name = name.get<std::string>();
        // The starting amount is still 0 here, and stays so for a currency the wallet does not
        // name.
        a.currencies.push_back(currency);
    }
    // Must come after the currency loop, since amounts are written into the entries built there.
    // Names are compared exactly: a wallet key "coin" does not match a currency "Coin" and is an
    // error.
    for (const auto& item : wallet.items()) {
        const std::string name = item.key();
        const auto& amount = item.value();
        auto it = std::find_if(a.currencies.begin(), a.currencies.end(), [&](const SeedCurrency& c) { return c.name == name; });
        if (it == a.currencies.end()) throw SeedError{where + ".starting_wallet." + name + ": not a currency"};
        it->startingAmount = Integer(amount, where + ".starting_wallet." + name);
    }
    a.defaultAvatars = Ids(section, "default_avatars", where);
    a.defaultFrames = Ids(section, "default_frames", where);
    a.defaultPlaques = Ids(section, "default_plaques", where);
    a.nameChangeCost = Integer(Member(section, "name_change_cost", where), where + ".name_change_cost");
    const auto& codes = Member(section, "codes", where);
    if (!codes.is_object()) throw SeedError{where + ".codes: expected an object"};
    // Limits must be at least 1 and are capped at 1 << 24 (16777216) before the cast, so a huge
    // seed value cannot overflow the int: 3000000000 becomes 16777216. The keys are required, so
    // the defaults in AccountsSeed do not stand in for a missing one.
    auto codeValue = [&](const char* key) {
        return int(std::min<int64_t>(Integer(Member(codes, key, where + ".codes"), where + ".codes." + key, 1), 1 << 24));
    };
    a.codeValidSeconds = codeValue("valid_seconds");
    a.codeResendSeconds = codeValue("resend_seconds");
    a.codeWrongTries = codeValue("wrong_tries");
    a.codesPerHour = codeValue("per_hour");
    a.existenceChecksPerHour = codeValue("existence_checks_per_hour");
    return a;
}

}  // namespace

std::string DefaultSeedFolder() {
#ifdef PARDAVEL_MAINSERVER_SEED_DIR
    // The build can fix the folder. Without the macro the relative path below depends on the
    // directory the server is started from.
    return PARDAVEL_MAINSERVER_SEED_DIR;
#else
    return "servers/mainserver/seed";
#endif
}

SeedResult LoadSeed(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {std::nullopt, folder + ": not a folder"};
    std::vector<fs::path> files;
    // Subfolders are not searched. Directory order is unspecified, so the sort below is what makes
    // the result, and which file is blamed for a doubled section, the same on each run.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    Seed seed;
    // Section name to the file that gave it, so that later errors can name the file even though
    // the sections are merged by then.
    std::map<std::string, std::string> owner;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto json = nlohmann::json::parse(text.str(), nullptr, false);
        // A file that cannot be read yields an empty text, which is no valid JSON and so ends here
        // as well.
        if (json.is_discarded()) return {std::nullopt, name + ": malformed JSON"};
        if (!json.is_object()) return {std::nullopt, name + ": expected an object of sections"};
        for (auto& [key, value] : json.items()) {
            if (owner.count(key)) return {std::nullopt, name + ": " + key + ": section already given by " + owner[key]};
            owner[key] = name;
            seed.sections[key] = value;
        }
    }
    auto accounts = seed.sections.find("accounts");
    if (accounts == seed.sections.end()) return {std::nullopt, folder + ": accounts: no file gives this section"};
    try {
        seed.accounts = ReadAccounts(accounts->second);
    } catch (const SeedError& e) {
        return {std::nullopt, owner["accounts"] + ": " + e.text};
    }
    auto economy = seed.sections.find("economy");
    if (economy != seed.sections.end()) {
        auto error = CheckEconomySeed(economy->second);
        if (!error.empty()) return {std::nullopt, owner["economy"] + ": " + error};
    }
    auto shop = seed.sections.find("shop");
    if (shop != seed.sections.end()) {
        auto error = CheckShopSeed(shop->second);
        if (!error.empty()) return {std::nullopt, owner["shop"] + ": " + error};
    }
    auto offers = seed.sections.find("offers");
    if (offers != seed.sections.end()) {
        auto error = CheckOffersSeed(offers->second);
        if (!error.empty()) return {std::nullopt, owner["offers"] + ": " + error};
    }
    // Pictures the seed's offers point at, served by /media/.
    for (const auto& entry : fs::directory_iterator(fs::path(folder) / "media", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png" || entry.file_size(ec) > (1 << 20)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        seed.media[entry.path().filename().string()] = bytes.str();
    }
    return {std::move(seed), {}};
}

}  // namespace Servers::MainServer
