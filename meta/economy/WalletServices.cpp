/*
 * Connects sign-in to the wallet and keeps the cosmetic assets. Currency calls convert between
 * sign-in's plain structs and the entities in the wallet feature's container, so amounts live only
 * there. The asset container holds a catalogue and a list of owned models, and the inventory
 * service works on it through the locator, so it has no state of its own. The install function
 * sets up the factories and the wallet service before the economy features.
 */
#include "meta/economy/WalletServices.h"

#include <algorithm>
#include <cctype>

#include "foundation/ApplicationSeams.h"
#include "meta/economy/EconomyInstallers.h"
#include "meta/economy/WalletFeature.h"

namespace Features::Economy {

void WalletInitializerService::InitializeCurrencies(std::vector<CurrencyImplementation> currencies) {
    using Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers::ClampAmount;
    // Two types share the name CurrencyImplementation: sign-in's struct with 64-bit numbers and
    // the wallet's own entity. ClampAmount narrows the id and the amount on the way from one to
    // the other.
    Features::PlayerAssets::Wallet::WalletPorts::CurrencyList list;
    for (const auto& c : currencies)
        list.push_back(std::make_shared<Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main::CurrencyImplementation>(
            ClampAmount(c.id, "currency id"), c.name, ClampAmount(c.amount, c.name)));
    Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed()->Container().InitializeCurrencies(std::move(list));
}

// Returns copies, so later wallet changes do not show in them. Like the other currency calls here,
// it installs the wallet feature if there is none.
std::vector<CurrencyImplementation> WalletInitializerService::Currencies() const {
    std::vector<CurrencyImplementation> out;
    for (const auto& c : Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed()->Container().RetrieveAllCurrencies())
        out.push_back({c->GetID(), c->GetName(), c->GetAmount()});
    return out;
}

std::optional<CurrencyImplementation> WalletInitializerService::RetrieveCurrencyWithReadAccess(const std::string& name) const {
    auto c = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed()->Container().FindCurrency(name);
    if (!c) return std::nullopt;
    return CurrencyImplementation{c->GetID(), c->GetName(), c->GetAmount()};
}

bool WalletInitializerService::DoIHaveEnoughCurrency(const std::string& name, int64_t amount) const {
    auto c = RetrieveCurrencyWithReadAccess(name);
    // An unknown currency is never enough, even for an amount of 0; holding exactly the amount is.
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
    // Can be repeated without harm, since models already owned are skipped.
    assets->AppendValueToInventoryAssets(defaults);
}

std::vector<AssetModel> InventoryContainer::GetAssetInvntory(AssetKind kind) const {
    auto assets = Foundation::ServiceLocator::TryFind<AssetModelContainer>();
    // An empty list can mean either that nothing of this kind is owned or that no asset container
    // is registered.
    return assets ? assets->Owned(kind) : std::vector<AssetModel>{};
}

void InstallMinimalWalletServices() {
    auto& factories = Foundation::InventoryServiceFactories::Current();
    // Only empty slots are filled, so a factory set earlier stays in use.
    if (!factories.createAssetModelContainer)
        factories.createAssetModelContainer = [] { return std::make_shared<AssetModelContainer>(); };
    if (!factories.createInventoryContainer)
        factories.createInventoryContainer = [] { return std::make_shared<InventoryContainer>(); };
    if (!Foundation::ServiceLocator::TryFind<WalletInitializerService>())
        Foundation::ServiceLocator::Register(std::make_shared<WalletInitializerService>());
    ::Economy::InstallEconomyFeatures();
}

}  // namespace Features::Economy
