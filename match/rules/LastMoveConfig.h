#pragma once
// Screen asset: the last-move cards with their texts and pictures.
#include <string>
#include <vector>

#include "match/rules/AssetReader.h"

namespace BoardGame::Logic {

struct LastMoveStruct {
    int lastMove = 0;  // a last-move card value
    std::string description;
    std::string sprite;
    std::string icon;
};

class LastMoveConfig {
public:
    std::vector<LastMoveStruct> lastMoveStruct;
    std::string backSprite;

    // The first entry of that card; a missing card is logged as an error and gives null.
    const LastMoveStruct* GetLastMoveDetail(int move) const;

    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
