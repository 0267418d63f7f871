/*
 * Maps board actions to icon names through a plain list that callers may edit, since configs is
 * public.
 */
#include "match/screen/BoardActionSpriteRepository.h"

namespace BoardGame::Kovra::Screen {

using Logic::BoardActionType;

BoardActionSpriteRepository BoardActionSpriteRepository::Default() {
    BoardActionSpriteRepository r;
    r.configs = {{BoardActionType::NoAction, "NoAction"},
                 {BoardActionType::InspectAPlayer, "InspectAPlayer"},
                 {BoardActionType::SpecialElection, "SpecialElection"},
                 {BoardActionType::ExecuteAPlayer, "ExecuteAPlayer"},
                 {BoardActionType::VetoPolicy, "VetoPolicy"},
                 {BoardActionType::InspectTop3Cards, "InspectTop3Cards"}};
    return r;
}

std::optional<std::string> BoardActionSpriteRepository::GetSprite(BoardActionType type) const {
    // The first matching entry wins, so a duplicate added later in the list has no effect. An
    // action without an entry yields nullopt, which BoardPresenter logs.
    for (const auto& c : configs)
        if (c.actionType == type) return c.sprite;
    return std::nullopt;
}

}  // namespace BoardGame::Kovra::Screen
