/*
 * Looks up a role's fixed Persian name and swaps ASCII digits for Persian ones, reading the
 * header's constants and keeping no state.
 */
#include "match/ports/PortsStaticTexts.h"

namespace BoardGame::Kovra::Port {

std::string PortsStaticTexts::TranslateRoleToPersian(Logic::RoleList role)
{
    using R = Logic::RoleList;
    switch (role) {
        case R::Mayor: return Role_Mayor;
        case R::NormalKovra: return Role_NormalKovra;
        case R::DieHard: return Role_DieHard;
        case R::Godfather: return Role_Godfather;
        case R::NormalCitizen: return Role_NormalCitizen;
        case R::Doctor: return Role_Doctor;
        case R::DrLecter: return Role_DrLecter;
        case R::Detective: return Role_Detective;
        case R::Professional: return Role_Professional;
        case R::Psychiatrist: return Role_Psychiatrist;
        case R::Liberal: return Role_Liberal;
        case R::Fascist: return Role_Fascist;
        case R::Zulmek: return Role_Zulmek;
        case R::Radical: return Role_Radical;
        default: return {};
    }
}

std::string PortsStaticTexts::ConvertToPersianNumber(std::string_view text)
{
    std::string out;
    // A Persian digit takes two bytes in UTF-8, so doubling covers text made only of digits: "12"
    // grows from 2 bytes to 4.
    out.reserve(text.size() * 2);
    for (char c : text) {
        // '7' - '0' is 7, the index of Frsi7. Bytes of multi-byte UTF-8 characters fall outside
        // the range and are copied unchanged.
        if (c >= '0' && c <= '9') out += Digits[c - '0'];
        else out += c;
    }
    return out;
}

}  // namespace BoardGame::Kovra::Port
