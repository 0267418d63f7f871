/*
 * Finds avatars, frames, name plaques and stickers by id in lists that a configuration fills, and
 * picks sprites by region. A lookup that misses gives null or an empty string, so callers must be
 * ready for both. The regional part takes the device's time zone as the sign of the home market
 * and swaps a sprite only outside it.
 */
#include "foundation/AssetManager.h"

#include "platform/core/LocalTimeZone.h"

namespace Foundation {

StickerTypes StickerAsset::GetSuitableType() const {
    // Spine needs both the skeleton and an animation name. A sticker with a skeleton but no
    // animation falls back to its sprite, or to Default without one.
    if (!skeletonData.empty() && !animationName.empty()) return StickerTypes::Spine;
    if (!sprite.empty()) return StickerTypes::Sprite;
    return StickerTypes::Default;
}

std::shared_ptr<BaseAsset> PhotoAssetManager::GetAsset(const std::string& id) const {
    for (const auto& a : assets)
        if (a && a->uniqueID == id) return a;
    return nullptr;
}

std::shared_ptr<BaseAsset> PhotoAssetManager::GetDefaultAsset() const {
    // A default id that matches no asset is passed over, and the first asset is used; an empty
    // list gives null.
    if (!defaultAssetId.empty())
        if (auto a = GetAsset(defaultAssetId)) return a;
    return assets.empty() ? nullptr : assets.front();
}

std::string PhotoAssetManager::GetPhotoOfID(const std::string& id) const {
    auto a = GetAsset(id);
    return a ? a->sprite : "";
}

std::string StickerAssetManager::GetStickerAssetSheetOfID(const std::string& id) const {
    auto s = GetSingleAssetOfType<StickerAsset>(id);
    return s ? s->spriteSheet : "";
}

void AssetManagerConfig::Configure(AssetManager& manager) {
    // Clearing first makes a second Configure replace the lists rather than add to them. Each
    // entry is copied under its own type, so a sticker keeps its sticker fields behind the base
    // pointer.
    auto fill = [](PhotoAssetManager& target, const auto& list, const std::string& defaultId) {
        target.assets.clear();
        for (const auto& a : list)
            target.assets.push_back(std::make_shared<std::decay_t<decltype(a)>>(a));
        target.defaultAssetId = defaultId;
    };
    fill(manager.avatarAssetManager, avatars, defaultAvatarId);
    fill(manager.userFrameAssetManager, frames, defaultFrameId);
    fill(manager.namePlaqueAssetManager, namePlaques, defaultNamePlaqueId);
    fill(manager.stickerAssetManager, stickers, "");
}

std::string AssetManager::GetAssetOfIDGenerally(const std::string& id) const {
    // The order decides when two managers share an id: avatars win over frames, then name plaques,
    // then stickers.
    for (const PhotoAssetManager* m : {static_cast<const PhotoAssetManager*>(&avatarAssetManager),
                                       static_cast<const PhotoAssetManager*>(&userFrameAssetManager),
                                       static_cast<const PhotoAssetManager*>(&namePlaqueAssetManager),
                                       static_cast<const PhotoAssetManager*>(&stickerAssetManager)})
        if (auto a = m->GetAsset(id)) return a->sprite;
    return "";
}

bool TimeZoneAssetLocalizationProviderService::IsDomestic() const {
    if (domesticMarket) return true;
    const auto zone = Platform::LocalTimeZone::Current();
    // Either match is enough: with a home offset of 60 minutes, any zone now at UTC+1 counts as
    // home, whatever its id.
    return zone.id == homeTimeZoneId || zone.utcOffset == std::chrono::minutes(homeUtcOffsetMinutes);
}

std::string TimeZoneAssetLocalizationProviderService::FindLocalizationEquivalent(const std::string& asset) const {
    if (IsDomestic()) return asset;
    auto it = foreignEquivalents.find(asset);
    // A sprite with no foreign equivalent is returned unchanged, so the table needs only the ones
    // that differ.
    return it == foreignEquivalents.end() ? asset : it->second;
}

std::string ImageLocalizationUtil::GetLocalized(const std::string& sprite) {
    auto provider = ServiceLocator::TryFind<TimeZoneAssetLocalizationProviderService>();
    // Without the service, as early in start-up, the sprite passes through unchanged.
    return provider ? provider->FindLocalizationEquivalent(sprite) : sprite;
}

}  // namespace Foundation
