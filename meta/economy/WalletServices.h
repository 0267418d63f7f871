#pragma once
// What sign-in uses of the wallet and the cosmetic inventory: the wallet's currencies as the
// profile reply gives them (kept by the wallet feature), the catalogue of cosmetic asset models
// and the player's owned ones (the meta inventory).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"

namespace Features::Economy {

struct CurrencyImplementation {
    int64_t id = 0;
    std::string name;
    int64_t amount = 0;
};

// The sign-in features' view of the one wallet (the wallet feature's container): sets and reads
// its currencies; names are compared without regard to case.
class WalletInitializerService : public Foundation::IService {
public:
    void InitializeCurrencies(std::vector<CurrencyImplementation> currencies);
    std::vector<CurrencyImplementation> Currencies() const;
    std::optional<CurrencyImplementation> RetrieveCurrencyWithReadAccess(const std::string& name) const;
    bool DoIHaveEnoughCurrency(const std::string& name, int64_t amount) const;
};

enum class AssetKind { Avatar, Sticker, Frame, Plaque };

struct AssetModel {
    AssetKind kind = AssetKind::Avatar;
    int64_t id = 0;  // also its image id
    bool active = true;
    bool isDefault = false;
    bool operator==(const AssetModel& o) const { return kind == o.kind && id == o.id; }
};

class AssetModelContainer : public Foundation::IService {
public:
    void AddAssetModel(AssetModel model) { catalogue_.push_back(model); }
    std::optional<AssetModel> GetSingleActiveAssetModel(AssetKind kind, int64_t id) const;
    // Appends owned models, skipping empty entries and models already there.
    void AppendValueToInventoryAssets(const std::vector<std::optional<AssetModel>>& models);
    std::vector<AssetModel> Owned(AssetKind kind) const;
    const std::vector<AssetModel>& Catalogue() const { return catalogue_; }

private:
    std::vector<AssetModel> catalogue_;
    std::vector<AssetModel> owned_;
};

class InventoryContainer : public Foundation::IService {
public:
    // Adds the catalogue's default avatars to the owned ones.
    void AppendDefaultAvatarsToInventory();
    std::vector<AssetModel> GetAssetInvntory(AssetKind kind) const;
};

// Registers these factories with the foundation's inventory seam and installs the wallet.
void InstallMinimalWalletServices();

}  // namespace Features::Economy
