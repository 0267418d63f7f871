/*
 * Finds a last-move card by its value and loads the card list from JSON, replacing the current
 * list only once the whole asset has been read.
 */
#include "match/rules/LastMoveConfig.h"

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Foundation::Json;

// The pointer refers into lastMoveStruct, so changing that vector or a successful Read can leave
// it dangling. Callers must check for null.
const LastMoveStruct* LastMoveConfig::GetLastMoveDetail(int move) const {
    for (const auto& s : lastMoveStruct)
        if (s.lastMove == move) return &s;
    Platform::Debug::LogError("[LastMoveConfig]: no card configured for last move " + std::to_string(move));
    return nullptr;
}

bool LastMoveConfig::Read(const Json& j, AssetReader& reader) {
    LastMoveConfig read;
    if (!reader.Optional(j, "", "backSprite", read.backSprite)) return false;
    const Json* list = reader.RequireArray(j, "", "lastMoveStruct");
    if (list == nullptr) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = AssetReader::Index("lastMoveStruct", i);
        const Json& e = (*list)[i];
        LastMoveStruct s;
        // lastMove is the key of the lookup and so is required, while the text and pictures are
        // optional. One bad entry rejects the whole asset.
        if (!reader.Require(e, path, "lastMove", s.lastMove) ||
            !reader.Optional(e, path, "description", s.description) ||
            !reader.Optional(e, path, "sprite", s.sprite) || !reader.Optional(e, path, "icon", s.icon))
            return false;
        read.lastMoveStruct.push_back(std::move(s));
    }
    *this = std::move(read);
    return true;
}

}  // namespace BoardGame::Logic
