/*
 * Picks sprite and animation names by role, type, colour or side, and reads four text assets from
 * JSON. The Read methods share one pattern: a fresh object holding the defaults is filled first
 * and moved over the current one only at the end, so a failed read leaves the old values in place.
 * Three of them get their fields from macro lists, with PARDAVEL_READ_TEXT applied to each entry.
 */
#include "match/rules/InGameStaticConfigs.h"

#include "match/rules/ModeratorTextConfig.h"
#include "match/rules/PopupDynamicTextsConfig.h"

namespace BoardGame::Logic {

using Foundation::Json;

// The field name doubles as the JSON key: heal becomes a read of key "heal" into read.heal, so
// renaming a field also renames its key in the asset. The macro expects j, reader and read in the
// enclosing method and makes that method return false at the first failure.
#define PARDAVEL_READ_TEXT(field, value) \
    if (!reader.Optional(j, "", #field, read.field)) return false;

const std::string& InGameStaticConfigs::GetKovraHat(RoleList role) const {
    if (role == RoleList::DrLecter) return drLecterHat;
    if (role == RoleList::Zulmek) return zulmekFrame;
    return fascistFrame;
}

const std::string& InGameStaticConfigs::GetPublicRole(bool isKovra) const {
    return isKovra ? publicRoleKovra : publicRoleCity;
}

// Returned by value, because None and unlisted values give a new empty string, to which a
// reference would dangle.
std::string InGameStaticConfigs::GetSelectorSprite(SelectorType type) const {
    switch (type) {
        case SelectorType::Heal: return heal;
        case SelectorType::ShotTarget: return shotTarget;
        case SelectorType::Inquiry: return inquirySelector;
        case SelectorType::Silence: return silence;
        case SelectorType::LastMove: return applyLastMove;
        case SelectorType::Default: return defaultSelector;
        default: return {};
    }
}

const std::string& InGameStaticConfigs::GetPlayerGlow(PlayerGlowType type) const {
    switch (type) {
        case PlayerGlowType::Green: return greenPlayerGlow;
        case PlayerGlowType::Yellow: return yellowPlayerGlow;
        // Orange has no glow field of its own and borrows the cloche effect.
        case PlayerGlowType::Orange: return clocheFinishEffect;
        default: return whitePlayerGlow;
    }
}

std::string InGameStaticConfigs::GetButton(ButtonColor type) const {
    switch (type) {
        case ButtonColor::Green: return green;
        case ButtonColor::Red: return red;
        case ButtonColor::Yellow: return yellow;
        default: return {};
    }
}

std::pair<std::string, std::string> InGameStaticConfigs::GetFinalResult(bool isWin) const {
    return isWin ? std::make_pair(winFrame, winText) : std::make_pair(loseFrame, loseText);
}

std::string InGameStaticConfigs::GetBloodSpine(SeatSide side) const {
    switch (side) {
        case SeatSide::Left: return bloodLeftSpine;
        case SeatSide::Right: return bloodRightSpine;
        case SeatSide::Up: return bloodUpSpine;
        case SeatSide::Down: return bloodDownSpine;
        default: return {};
    }
}

bool InGameStaticConfigs::Read(const Json& j, AssetReader& reader) {
    InGameStaticConfigs read;
    PARDAVEL_IN_GAME_STATIC_FIELDS(PARDAVEL_READ_TEXT)
    *this = std::move(read);
    return true;
}

bool ModeratorTextConfig::Read(const Json& j, AssetReader& reader) {
    ModeratorTextConfig read;
    PARDAVEL_MODERATOR_TEXT_FIELDS(PARDAVEL_READ_TEXT)
    *this = std::move(read);
    return true;
}

bool PopupDynamicTextsConfig::Read(const Json& j, AssetReader& reader) {
    PopupDynamicTextsConfig read;
    PARDAVEL_POPUP_DYNAMIC_TEXT_FIELDS(PARDAVEL_READ_TEXT)
    *this = std::move(read);
    return true;
}

// With a single field there is no macro list; the key is spelled out here and must match the asset
// letter for letter.
bool ToastTextConfig::Read(const Json& j, AssetReader& reader) {
    ToastTextConfig read;
    if (!reader.Optional(j, "", "YouAreNotAllowToReserveTurn", read.YouAreNotAllowToReserveTurn)) return false;
    *this = std::move(read);
    return true;
}

#undef PARDAVEL_READ_TEXT

}  // namespace BoardGame::Logic
