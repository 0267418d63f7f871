/*
 * Fills a map of sticker assets from JSON text and looks them up by unique id. Load can run more
 * than once, since it adds to what is already there.
 */
#include "match/screen/InventoryStickerContainer.h"

#include "foundation/JsonNode.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Screen {

bool InventoryStickerContainer::Load(std::string_view json)
{
    Foundation::JsonNode root = Foundation::JsonNode::ParseJsonString(json);
    if (!root.IsArray()) {
        Platform::Debug::LogError("InventoryStickerContainer: the sticker list is not a JSON array");
        return false;
    }
    for (const auto& item : root) {
        Foundation::StickerAsset a;
        a.uniqueID = item.GetString("uniqueID");
        // The id is the map key, so an entry without one could never be looked up. A repeated id
        // replaces the earlier asset.
        if (a.uniqueID.empty()) continue;
        a.sprite = item.GetString("sprite");
        a.skeletonData = item.GetString("skeletonData");
        a.animationName = item.GetString("animationName");
        a.spriteSheet = item.GetString("spriteSheet");
        Add(std::move(a));
    }
    return true;
}

std::optional<Foundation::StickerAsset> InventoryStickerContainer::GetSticker(const std::string& id) const
{
    auto it = stickers_.find(id);
    if (it == stickers_.end()) return std::nullopt;
    // Returns a copy, which stays valid when the map changes later.
    return it->second;
}

}  // namespace BoardGame::Kovra::Screen
