#pragma once
// The shop's package and item records, and the one reader of the server's package lists.
// Every shop, offer and in-match package text is decoded here: a package without items, without
// a market list, of no known kind or with a negative price is skipped with a log, so a list
// never half-applies a bad element.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"

namespace Features::LayerThree::Shop {

// Wallet currency indices of a purchase without cash.
enum class CurrencyName { Gem = 0, Coin = 1, Cash = 2 };

class ShopItem {
public:
    ShopItem(float amount, float displayAmount, std::string itemImage, std::string itemName, int currencyID, int unitName)
        : amount_(amount), displayAmount_(displayAmount), itemImage_(std::move(itemImage)), itemName_(std::move(itemName)),
          currencyID_(currencyID), unitName_(unitName) {}
    float amount() const { return amount_; }
    float displayAmount() const { return displayAmount_; }
    const std::string& itemImage() const { return itemImage_; }
    const std::string& itemName() const { return itemName_; }
    int currencyID() const { return currencyID_; }
    int unitName() const { return unitName_; }
    bool operator==(const ShopItem&) const = default;

private:
    float amount_, displayAmount_;
    std::string itemImage_, itemName_;
    int currencyID_, unitName_;
};

class ShopPackage {
public:
    ShopPackage(int id, std::string priority, std::string badgeName, std::string badgeImageId, int price, std::string imageId,
                std::string sku, std::vector<ShopItem> items, std::string packageType, std::string adjustEventId,
                std::string packageName, int count = -1, int64_t offerStartTime = 0, int64_t offerEndTime = 0);
    int id() const { return id_; }
    const std::string& priority() const { return priority_; }
    const std::string& badgeName() const { return badgeName_; }
    const std::string& badgeImageId() const { return badgeImageId_; }
    int price() const { return price_; }
    const std::string& imageId() const { return imageId_; }
    const std::string& sku() const { return sku_; }
    const std::vector<ShopItem>& items() const { return items_; }
    const std::string& packageType() const { return packageType_; }
    const std::string& adjustEventId() const { return adjustEventId_; }
    const std::string& packageName() const { return packageName_; }
    int count() const { return count_; }
    int64_t offerStartTime() const { return offerStartTime_; }
    int64_t offerEndTime() const { return offerEndTime_; }

    bool IsPackageDiscounted() const;
    // The first item's name, lower-cased ("" without items).
    std::string KindName() const;
    bool operator==(const ShopPackage&) const = default;

    // The cache's form: the field names as keys.
    Foundation::Json ToJson() const;
    // Nothing for a record of the wrong shape.
    static std::optional<ShopPackage> FromJson(const Foundation::Json& j);

private:
    int id_;
    std::string priority_, badgeName_, badgeImageId_;
    int price_;
    std::string imageId_, sku_;
    std::vector<ShopItem> items_;
    std::string packageType_, adjustEventId_, packageName_;
    int count_;
    int64_t offerStartTime_, offerEndTime_;
};

std::string Lower(std::string s);

// A list written by ToJson read back; nothing when any element is unreadable.
std::optional<std::vector<ShopPackage>> ReadPackageList(const std::string& text);
std::string WritePackageList(const std::vector<ShopPackage>& list);

// The kinds a parser keeps and the item kinds whose image becomes the package's.
struct PackageRules {
    std::vector<std::string> kinds;       // "coin", "gem" (whole name) and the cosmetic words (contained)
    std::vector<std::string> imageKinds;  // contained in an item name
};

// The parser family: one array of packages (each element, or its child under `rawJsonHeader`).
class PackageListParser {
public:
    void ExtractPackagesData(const Foundation::Json& packages, int targetMarketTypeCode, const std::string& rawJsonHeader);
    const std::vector<ShopPackage>& GetShopItems() const { return shopPackages; }

    PackageRules rules;
    // Limited offers: each package's count (0 when absent), start_time and expired_at are read
    // and the reply's order is kept.
    bool offerWindow = false;
    std::vector<ShopPackage> shopPackages;
    int coinPackageCount = 0, gemPackageCount = 0, stickerPackageCount = 0, avatarPackageCount = 0;
};

// Priorities compare as integers when both parse, else as text; equal ones keep their order.
bool PriorityBefore(const std::string& a, const std::string& b);
void SortByPriority(std::vector<ShopPackage>& list);

// The full shop: "shop", then the rotation's avatar, sticker, frame and nameplate arrays
// ("selected" before "purchased", each package under "package").
struct GetShopPackagesShopResponse : PackageListParser {
    GetShopPackagesShopResponse(const Foundation::Json& reply, int targetMarketTypeCode);
};
// A bare array; coin, gem, sticker and avatar; integer priorities.
struct ShopPackagesListWithItemResponse : PackageListParser {
    ShopPackagesListWithItemResponse(const Foundation::Json& reply, int targetMarketTypeCode);
};
// The in-match currency shop: a bare array of coin and gem packages.
struct GamePlayShopPackagesResponse : PackageListParser {
    GamePlayShopPackagesResponse(const Foundation::Json& reply, int targetMarketTypeCode);
};

}  // namespace Features::LayerThree::Shop
