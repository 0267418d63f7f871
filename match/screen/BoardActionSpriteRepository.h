#pragma once
// The icon of each board action, for the board slots. The art is a stand-in: each icon is
// named after its action.
#include <optional>
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Kovra::Screen {

struct BoardActionSpriteConfig {
    Logic::BoardActionType actionType = Logic::BoardActionType::NoAction;
    std::string sprite;
};

class BoardActionSpriteRepository {
public:
    // Every action with its stand-in icon.
    static BoardActionSpriteRepository Default();

    std::vector<BoardActionSpriteConfig> configs;
    // None for an action the repository lacks.
    std::optional<std::string> GetSprite(Logic::BoardActionType type) const;
};

}  // namespace BoardGame::Kovra::Screen
