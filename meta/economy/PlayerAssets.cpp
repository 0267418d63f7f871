/*
 * Looks up and changes currency balances, keeps the asset list free of repeated IDs when assets
 * are added one by one, and turns a JSON wallet reply into plain data and then entities. A deposit
 * or withdrawal goes through checks, then a write on the shared currency object, then a
 * notification, so a listener reads the new balance from the object and gets the old one as an
 * argument. Parsing runs from the whole reply to its lists to single entries: a bad entry costs
 * that entry, while a wrong top-level shape costs the whole reply. Server numbers are read as
 * 64-bit and clamped before they become int.
 */
#include "meta/economy/PlayerAssets.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/core/Debug.h"

namespace {

// Works byte by byte on its own copy. The cast to unsigned char is needed because std::tolower has
// undefined behaviour for a negative char other than EOF.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main {
// A value outside the enumerators, for instance one cast from an int, gives an empty string rather
// than a null pointer.
const char* ToString(CurrencyName name) {
    switch (name) {
        case CurrencyName::Gem: return "Gem";
        case CurrencyName::Coin: return "Coin";
        case CurrencyName::Cash: return "Cash";
    }
    return "";
}
}  // namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main

namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::UseCases::Main {

// Linear search that skips null entries, so "gem" and "GEM" both find a currency named "Gem". The
// wanted name is lowered once, the stored names on each pass.
std::shared_ptr<Currency> InventoryWalletContainer::FindCurrency(const std::string& currencyName) const {
    const std::string wanted = Lower(currencyName);
    for (const auto& c : _currencies)
        if (c && Lower(c->GetName()) == wanted) return c;
    return nullptr;
}

// A miss gives nullptr without calling the not-found handler, unlike the write lookup below;
// callers that only look decide for themselves whether to report it.
std::shared_ptr<CurrencyReadAccess> InventoryWalletContainer::RetrieveCurrencyWithReadAccess(const std::string& currencyName) const {
    return FindCurrency(currencyName);
}

// Copies the pointers, not the currencies: the caller's list is separate, but its entries show
// later balance changes made through the wallet.
ReadList InventoryWalletContainer::RetrieveAllCurrencies() const {
    return ReadList(_currencies.begin(), _currencies.end());
}

std::shared_ptr<CurrencyWriteAccess> InventoryWalletContainer::RetrieveCurrencyWithWriteAccess(const std::string& currencyName) {
    auto found = FindCurrency(currencyName);
    // A miss is reported here as well as returned, so a caller that also reports it would notify
    // the handler twice.
    if (!found && _inventoryNotFoundExceptionHandlerOutputPort) _inventoryNotFoundExceptionHandlerOutputPort->HandleCurrencyNotFoundException();
    return found;
}

bool InventoryEnoughCurrencyChecker::DoIHaveEnoughCurrency(const std::string& currencyName, int amount) const {
    auto currency = _readableCurrencyRetrieverInputPort->RetrieveCurrencyWithReadAccess(currencyName);
    // An unknown currency is never enough, even for an amount of 0, whereas a known currency with
    // balance 0 does cover 0.
    return currency && currency->GetAmount() >= amount;
}

// Looks the currency up for reading first, because that lookup is silent and lets this method
// report a miss exactly once through its own handler.
bool InventoryDepositor::Deposit(const std::string& currencyName, int amount) {
    // Zero is let through: it leaves the balance alone but still notifies and returns true.
    if (amount < 0) {
        Platform::Debug::LogError("[Wallet]: refused a negative deposit of " + std::to_string(amount) + " " + currencyName);
        return false;
    }
    auto read = _readableCurrencyRetrieverInputPort->RetrieveCurrencyWithReadAccess(currencyName);
    if (!read) {
        if (_notFound) _notFound->HandleCurrencyNotFoundException();
        return false;
    }
    // Taken before the write, because read and write normally point at the same currency object
    // and read shows the new balance afterwards.
    const int oldAmount = read->GetAmount();
    auto write = _writableCurrencyRetrieverInputPort->RetrieveCurrencyWithWriteAccess(currencyName);
    if (!write) return false;
    // Comparing against the room left avoids adding first and overflowing int. With a balance of
    // 2147483600 the room is 47, so a deposit of 100 saturates and raises the balance by 47 to
    // 2147483647.
    const int room = std::numeric_limits<int>::max() - oldAmount;
    const bool saturated = amount > room;
    write->IncreaseAmount(saturated ? room : amount);
    if (saturated) {
        Platform::Debug::LogWarning("[Wallet]: a deposit of " + std::to_string(amount) + " " + currencyName +
                                    " passes the largest amount; kept at the largest");
        // Called once the capped balance is stored and before the change notification, so a
        // handler that reads the wallet sees the largest amount.
        if (_outOfStep) _outOfStep->HandleWalletOutOfStep(currencyName);
    }
    if (_currencyChangeNotifierOutputPort) _currencyChangeNotifierOutputPort->NotifyCurrencyChange(*read, oldAmount, amount);
    return true;
}

bool InventoryWithdrawer::Withdraw(const std::string& currencyName, int amount) {
    // Must come before the balance check, which a negative amount would pass: with balance 10, 10
    // >= -5 holds, and subtracting -5 would raise the balance to 15.
    if (amount < 0) {
        Platform::Debug::LogError("[Wallet]: refused a negative withdrawal of " + std::to_string(amount) + " " + currencyName);
        return false;
    }
    // An unknown currency fails this check too, so it is reported as not enough currency and not
    // as a missing one.
    if (!_inventoryCanInventoryEnoughCurrencyCheckerInputPort->DoIHaveEnoughCurrency(currencyName, amount)) {
        if (_notEnoughCurrencyExceptionHandlerOutputPort)
            _notEnoughCurrencyExceptionHandlerOutputPort->HandleNotEnoughCurrencyException(currencyName);
        return false;
    }
    auto read = _readableCurrencyRetrieverInputPort->RetrieveCurrencyWithReadAccess(currencyName);
    // Used without a null check: the checker has just said yes, which it does only for a currency
    // it found. This holds as long as checker and retriever look at the same wallet.
    const int oldAmount = read->GetAmount();
    auto write = _writableCurrencyRetrieverInputPort->RetrieveCurrencyWithWriteAccess(currencyName);
    if (!write) return false;
    // The checks above give 0 <= amount <= balance, so the result cannot drop below zero.
    write->DecreaseAmount(amount);
    if (_currencyChangeNotifierOutputPort) _currencyChangeNotifierOutputPort->NotifyCurrencyChange(*read, oldAmount, amount);
    return true;
}

}  // namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::UseCases::Main

namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Usecases::Main {

std::shared_ptr<Asset> InventoryContainer::FindAsset(int assetId) const {
    for (const auto& a : _assets)
        if (a && a->GetID() == assetId) return a;
    return nullptr;
}

// A null asset or one whose ID is already held is dropped silently. The check has to run before
// the move, which leaves the pointer empty.
void InventoryContainer::AddAssetToInventory(std::shared_ptr<Asset> asset) {
    if (CanAddThisAsset(asset)) _assets.push_back(std::move(asset));
}

}  // namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Usecases::Main

namespace Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers {

using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetImplementation;
using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetType;
using Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main::CurrencyImplementation;

// Compares in 64 bits before narrowing, so 3000000000 becomes 2147483647 instead of wrapping to a
// negative number. Negative values within int range pass unchanged.
int ClampAmount(int64_t amount, const std::string& what) {
    const int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (amount < lo || amount > hi) {
        Platform::Debug::LogWarning("[Wallet]: " + what + ": amount " + std::to_string(amount) + " out of range, clamped");
        return int(std::clamp(amount, lo, hi));
    }
    return int(amount);
}

namespace {

// A number member: absent gives the fallback; any other type is logged and gives none.
std::optional<int64_t> Number(const Foundation::JsonNode& node, const char* key, int64_t fallback, const std::string& where) {
    auto member = node[key];
    // An explicit JSON null counts as absent and takes the fallback without a warning.
    if (!member.IsValid() || member.IsNull()) return fallback;
    int64_t v = 0;
    if (member.IsNumber() && member.TryGetInt64(v)) return v;
    Platform::Debug::LogWarning("[Wallet]: " + where + "." + key + ": not an integer");
    return std::nullopt;
}

std::optional<WalletCurrencyDto> ReadWalletCurrency(const Foundation::JsonNode& entry, const std::string& where) {
    if (!entry.IsObject() || !entry["currency"].IsObject()) {
        Platform::Debug::LogWarning("[Wallet]: " + where + ": skipped an entry without a currency");
        return std::nullopt;
    }
    auto amount = Number(entry, "amount", 0, where);
    auto id = Number(entry["currency"], "id", 0, where + ".currency");
    // A missing amount or id has become 0 by now and is accepted; a wrong type, or a name that is
    // not a string, loses the entry. The name is required because the wallet finds currencies by
    // it.
    if (!amount || !id || !entry["currency"]["name"].IsString()) {
        Platform::Debug::LogWarning("[Wallet]: " + where + ": skipped an entry of the wrong shape");
        return std::nullopt;
    }
    WalletCurrencyDto dto;
    dto.Currency = ReadCurrencyDto(entry["currency"]);
    dto.Amount = ClampAmount(*amount, where + " " + dto.Currency.Name);
    return dto;
}

std::vector<WalletCurrencyDto> ReadWalletList(const Foundation::JsonNode& list, const std::string& where) {
    std::vector<WalletCurrencyDto> out;
    // Missing or null is a normal empty list and stays quiet; another non-list value is logged
    // below.
    if (!list.IsValid() || list.IsNull()) return out;
    if (!list.IsArray()) {
        Platform::Debug::LogWarning("[Wallet]: " + where + ": not a list");
        return out;
    }
    for (const auto& entry : list)
        if (auto dto = ReadWalletCurrency(entry, where)) out.push_back(*dto);
    return out;
}

std::vector<AssetTypeDto> ReadAssetList(const Foundation::JsonNode& list, const std::string& where) {
    std::vector<AssetTypeDto> out;
    if (!list.IsArray()) return out;
    for (const auto& entry : list) {
        // Asset entries keep their description under "currency", the same key as wallet entries.
        const auto asset = entry["currency"];
        auto id = asset.IsObject() ? Number(asset, "id", 0, where) : std::nullopt;
        if (!id) {
            Platform::Debug::LogWarning("[Wallet]: " + where + ": skipped an entry of the wrong shape");
            continue;
        }
        AssetTypeDto dto;
        // More lenient than the wallet lists: an amount or type of the wrong kind is logged and
        // becomes 0, and the entry is kept. Only an unusable id drops it.
        dto.amount = ClampAmount(Number(entry, "amount", 0, where).value_or(0), where);
        dto.Asset.ID = ClampAmount(*id, where);
        dto.Asset.TypeId = ClampAmount(Number(asset, "type", 0, where).value_or(0), where);
        dto.Asset.Name = asset["name"].Value();
        dto.Asset.ImageId = asset["image"]["id"].Value();
        out.push_back(dto);
    }
    return out;
}

}  // namespace

CurrencyDto ReadCurrencyDto(const Foundation::JsonNode& node) {
    CurrencyDto dto;
    int64_t v = 0;
    // Each field is assigned only when its read succeeds, so a failed read leaves the default 0
    // and the shared v never leaks from one field to the next.
    if (node["id"].TryGetInt64(v)) dto.ID = ClampAmount(v, "currency id");
    if (node["type"].TryGetInt64(v)) dto.Type = ClampAmount(v, "currency type");
    if (node["priority"].TryGetInt64(v)) dto.Priority = ClampAmount(v, "currency priority");
    dto.Name = node["name"].IsString() ? node["name"].Value() : std::string();
    return dto;
}

std::optional<InventoryDto> ReadInventoryDto(const Foundation::JsonNode& reply) {
    // Either part is enough; a reply with just "asset" yields an empty wallet list.
    if (!reply.IsObject() || (!reply.ContainsKey("wallet") && !reply.ContainsKey("asset"))) {
        Platform::Debug::LogError("[Wallet]: a wallet reply without \"wallet\" or \"asset\" was dropped");
        return std::nullopt;
    }
    InventoryDto dto;
    dto.Wallet = ReadWalletList(reply["wallet"], "wallet");
    const auto asset = reply["asset"];
    // A wrong-typed "asset" discards the whole reply, including the wallet list already read. A
    // missing or null one goes on, and the lookups below rely on JsonNode giving non-list nodes
    // for it.
    if (asset.IsValid() && !asset.IsNull() && !asset.IsObject()) {
        Platform::Debug::LogError("[Wallet]: a wallet reply whose \"asset\" is not an object was dropped");
        return std::nullopt;
    }
    dto.Asset.AvatarAssets = ReadAssetList(asset["avatar"], "asset.avatar");
    dto.Asset.StickerAssets = ReadAssetList(asset["sticker"], "asset.sticker");
    dto.Asset.FrameAssets = ReadAssetList(asset["frame"], "asset.frame");
    // Two spellings are in use: "nameplate"/"token" and "plaque"/"coupon".
    dto.Asset.NamePlateAssets = ReadAssetList(asset.ContainsKey("nameplate") ? asset["nameplate"] : asset["plaque"], "asset.nameplate");
    // The first spelling wins whenever its key is present, even if its value is null or empty.
    // Tokens have the wallet entry shape, hence the wallet reader, and warnings say "asset.token"
    // for either spelling.
    dto.Asset.InventoryTokens = ReadWalletList(asset.ContainsKey("token") ? asset["token"] : asset["coupon"], "asset.token");
    return dto;
}

// Keeps order and repeated names; of two entries with the same name, lookups will reach the first.
// Type and priority are not carried over.
Ports::CurrencyList CurrencyAdapter::Convert(const std::vector<WalletCurrencyDto>& dtos) {
    Ports::CurrencyList out;
    for (const auto& d : dtos) out.push_back(std::make_shared<CurrencyImplementation>(d.Currency.ID, d.Currency.Name, d.Amount));
    return out;
}

// Builds a standalone currency that belongs to no wallet, so deposits and withdrawals do not show
// in it.
std::shared_ptr<CurrencyReadAccess> CurrencyAdapter::Convert(const CurrencyDto& dto, int amount) {
    return std::make_shared<CurrencyImplementation>(dto.ID, dto.Name, amount);
}

// Relies on the enumerators being numbered 1 to 5 without gaps: 3 gives Frame, while 0, 9 or a
// negative id gives None.
AssetType AssetAdapter::ConvertAssetTypeIdToEnum(int id) { return id >= 1 && id <= 5 ? AssetType(id) : AssetType::None; }

// The entry amount is left out, and repeated IDs are kept because no check is made here.
InventoryPorts::AssetList AssetAdapter::Convert(const InventoryAssetDto& dto) {
    InventoryPorts::AssetList out;
    for (const auto& a : dto.AvatarAssets)
        out.push_back(std::make_shared<AssetImplementation>(a.Asset.ID, a.Asset.Name, a.Asset.ImageId,
                                                            ConvertAssetTypeIdToEnum(a.Asset.TypeId)));
    return out;
}

}  // namespace Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers
