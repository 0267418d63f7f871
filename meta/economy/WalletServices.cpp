#include "meta/economy/WalletServices.h"

#include <algorithm>
#include <cctype>

#include "foundation/ApplicationSeams.h"

namespace Features::Economy {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<CurrencyImplementation> WalletInitializerService::RetrieveCurrencyWithReadAccess(const std::string& name) const {
    for (const auto& c : currencies_)
        if (SameName(c.name, name)) return c;
    return std::nullopt;
}

bool WalletInitializerService::DoIHaveEnoughCurrency(const std::string& name, int64_t amount) const {
    auto c = RetrieveCurrencyWithReadAccess(name);
    return c && c->amount >= amount;
}

std::optional<AssetModel> AssetModelContainer::GetSingleActiveAssetModel(AssetKind kind, int64_t id) const {
    for (const auto& m : catalogue_)
        if (m.kind == kind && m.id == id && m.active) return m;
    return std::nullopt;
}

void AssetModelContainer::AppendValueToInventoryAssets(const std::vector<std::optional<AssetModel>>& models) {
    for (const auto& m : models)
        if (m && std::find(owned_.begin(), owned_.end(), *m) == owned_.end()) owned_.push_back(*m);
}

std::vector<AssetModel> AssetModelContainer::Owned(AssetKind kind) const {
    std::vector<AssetModel> out;
    for (const auto& m : owned_)
        if (m.kind == kind) out.push_back(m);
    return out;
}

void InventoryContainer::AppendDefaultAvatarsToInventory() {
    auto assets = Foundation::ServiceLocator::TryFind<AssetModelContainer>();
    if (!assets) return;
    std::vector<std::optional<AssetModel>> defaults;
    for (const auto& m : assets->Catalogue())
        if (m.kind == AssetKind::Avatar && m.isDefault) defaults.push_back(m);
    assets->AppendValueToInventoryAssets(defaults);
}

std::vector<AssetModel> InventoryContainer::GetAssetInvntory(AssetKind kind) const {
    auto assets = Foundation::ServiceLocator::TryFind<AssetModelContainer>();
    return assets ? assets->Owned(kind) : std::vector<AssetModel>{};
}

void InstallMinimalWalletServices() {
    auto& factories = Foundation::InventoryServiceFactories::Current();
    if (!factories.createAssetModelContainer)
        factories.createAssetModelContainer = [] { return std::make_shared<AssetModelContainer>(); };
    if (!factories.createInventoryContainer)
        factories.createInventoryContainer = [] { return std::make_shared<InventoryContainer>(); };
    if (!Foundation::ServiceLocator::TryFind<WalletInitializerService>())
        Foundation::ServiceLocator::Register(std::make_shared<WalletInitializerService>());
}

}  // namespace Features::Economy
