/*
 * Maps an ability number to its enumerator's name, or else to its decimal digits: 8 gives
 * "Inquiry", 5 gives "5".
 */
#include "match/commands/legacy/LegacyCommandRecords.h"

namespace BoardGame::Command::Kovra {

std::string AbilityTypeName(int type)
{
    switch (static_cast<AbilityType>(type)) {
        case AbilityType::Heal: return "Heal";
        case AbilityType::Inquiry: return "Inquiry";
        case AbilityType::Neutral: return "Neutral";
    }
    return std::to_string(type);
}

}  // namespace BoardGame::Command::Kovra
