#pragma once
// Cosmetic catalogues: avatars, user frames, name plaques and stickers, each asset named by a
// unique id and carrying its sprite (a sprite id the image widgets show). Unknown ids give the
// catalogue's default asset. Also the localization provider that swaps an asset for its
// foreign equivalent outside the home market.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "foundation/ServiceLocator.h"

namespace Foundation {

struct BaseAsset {
    BaseAsset() = default;
    BaseAsset(std::string id, std::string spriteId) : uniqueID(std::move(id)), sprite(std::move(spriteId)) {}
    virtual ~BaseAsset() = default;
    std::string uniqueID;
    std::string sprite;
};

struct AvatarAsset : BaseAsset {
    using BaseAsset::BaseAsset;
};
struct UserFrameAsset : BaseAsset {
    using BaseAsset::BaseAsset;
};
struct NamePlaqueAsset : BaseAsset {
    using BaseAsset::BaseAsset;
};

enum class StickerTypes { Default = 0, Spine = 1, Sprite = 2 };

struct StickerAsset : BaseAsset {
    using BaseAsset::BaseAsset;
    bool isActive = true;
    bool isOwned = false;
    // An animated sticker carries skeleton data and an animation name; a still one a sprite.
    std::string skeletonData;
    std::string animationName;
    std::string spriteSheet;
    StickerTypes GetSuitableType() const;
};

class PhotoAssetManager {
public:
    virtual ~PhotoAssetManager() = default;
    std::vector<std::shared_ptr<BaseAsset>> assets;
    // Id of the asset given for an unknown id; the first asset when empty.
    std::string defaultAssetId;

    // The sprite of an id; "" when unknown.
    std::string GetPhotoOfID(const std::string& id) const;
    std::shared_ptr<BaseAsset> GetAsset(const std::string& id) const;
    std::shared_ptr<BaseAsset> GetDefaultAsset() const;

    template <typename T>
    std::vector<std::shared_ptr<T>> GetAssetsOfType() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& a : assets)
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
        return out;
    }
    template <typename T>
    std::shared_ptr<T> GetSingleAssetOfType(const std::string& id) const {
        for (const auto& a : assets)
            if (a && a->uniqueID == id)
                if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
        return nullptr;
    }

protected:
    template <typename T>
    std::shared_ptr<T> GetOrDefault(const std::string& id) const {
        if (auto found = GetSingleAssetOfType<T>(id)) return found;
        return std::dynamic_pointer_cast<T>(GetDefaultAsset());
    }
};

class AvatarAssetManager : public PhotoAssetManager {
public:
    std::shared_ptr<AvatarAsset> GetOrDefaultAvatarAsset(const std::string& id) const {
        return GetOrDefault<AvatarAsset>(id);
    }
};

class UserFrameAssetManager : public PhotoAssetManager {
public:
    std::shared_ptr<UserFrameAsset> GetOrDefaultUserFrameAsset(const std::string& id) const {
        return GetOrDefault<UserFrameAsset>(id);
    }
};

class NamePlaqueAssetManager : public PhotoAssetManager {
public:
    // (The name says avatar; it returns the name plaque.)
    std::shared_ptr<NamePlaqueAsset> GetOrDefaultAvatarAsset(const std::string& id) const {
        return GetOrDefault<NamePlaqueAsset>(id);
    }
};

class StickerAssetManager : public PhotoAssetManager {
public:
    // The sprite sheet of a sticker; "" when unknown.
    std::string GetStickerAssetSheetOfID(const std::string& id) const;
};

class AssetManager;

// The catalogues' contents, as set in the editor.
class AssetManagerConfig : public ScriptableConfigurationFor<AssetManager> {
public:
    std::vector<AvatarAsset> avatars;
    std::vector<UserFrameAsset> frames;
    std::vector<NamePlaqueAsset> namePlaques;
    std::vector<StickerAsset> stickers;
    std::string defaultAvatarId, defaultFrameId, defaultNamePlaqueId;
    void Configure(AssetManager& manager) override;
};

class AssetManager : public IService {
public:
    AssetManager() = default;
    explicit AssetManager(AssetManagerConfig config) { config.Configure(*this); }

    AvatarAssetManager avatarAssetManager;
    UserFrameAssetManager userFrameAssetManager;
    NamePlaqueAssetManager namePlaqueAssetManager;
    StickerAssetManager stickerAssetManager;

    // The sprite of any asset id, searched in every catalogue; "" when none has it.
    std::string GetAssetOfIDGenerally(const std::string& id) const;
};

// Swaps an asset (a sprite id) for its foreign equivalent when the player is not judged
// domestic. Domestic: the home market, or the device's zone is the home time zone.
class TimeZoneAssetLocalizationProviderService : public IService {
public:
    std::map<std::string, std::string> foreignEquivalents;
    std::string homeTimeZoneId = "Asia/Tehran";
    int homeUtcOffsetMinutes = 210;
    // Set when the store or gateway of this build is a home market.
    bool domesticMarket = false;

    bool IsDomestic() const;
    std::string FindLocalizationEquivalent(const std::string& asset) const;
};
using LocalizationProviderService = TimeZoneAssetLocalizationProviderService;

class ImageLocalizationUtil {
public:
    // The localized variant of a sprite (itself when there is none or no provider).
    static std::string GetLocalized(const std::string& sprite);
};

}  // namespace Foundation
