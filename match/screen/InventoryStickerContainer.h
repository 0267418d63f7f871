#pragma once
// Stand-in for the player's sticker inventory until the economy side provides it: sticker
// assets by unique id, read from a small JSON list
// [{"uniqueID", "sprite", "skeletonData", "animationName", "spriteSheet"}, ...].
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/AssetManager.h"
#include "foundation/ServiceLocator.h"

namespace BoardGame::Kovra::Screen {

class InventoryStickerContainer : public Foundation::IService {
public:
    // False (logged) for text that is not such a list; entries without an id are skipped.
    bool Load(std::string_view json);
    void Add(Foundation::StickerAsset asset) { stickers_[asset.uniqueID] = std::move(asset); }
    std::optional<Foundation::StickerAsset> GetSticker(const std::string& id) const;
    const std::map<std::string, Foundation::StickerAsset>& GetStickers() const { return stickers_; }

private:
    std::map<std::string, Foundation::StickerAsset> stickers_;
};

}  // namespace BoardGame::Kovra::Screen
