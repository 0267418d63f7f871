#pragma once
// The fixed Persian texts of the screen ports: ability prompts, role names (as written, the
// professional with its zero-width non-joiner) and the Persian digits. The role-name lookup
// and the digit conversion read them.
#include <string>
#include <string_view>

#include "match/rules/RoleList.h"

namespace BoardGame::Kovra::Port {

struct PortsStaticTexts {
    static constexpr const char* YouCanUseYourAbility = "از قدرتت میتونی استفاده کنی";
    static constexpr const char* YouCannotUseYourAbility = "الان نمیتونی از قدرتت استفاده کنی";
    static constexpr const char* WaitingForMayorsDecision = "در انتظار دستور شهردار...";
    static constexpr const char* ChoosingLastMoveCard = "انتخاب کارت حرکت آخر";
    static constexpr const char* EnactPolicy = "تصویب شدن قانون";
    static constexpr const char* Role_Mayor = "شهردار";
    static constexpr const char* Role_NormalKovra = "Kovraی ساده";
    static constexpr const char* Role_DieHard = "جان سخت";
    static constexpr const char* Role_Godfather = "پدرخوانده";
    static constexpr const char* Role_NormalCitizen = "شهروند ساده";
    static constexpr const char* Role_Doctor = "دکتر";
    static constexpr const char* Role_DrLecter = "دکتر لکتر";
    static constexpr const char* Role_Detective = "کارآگاه";
    static constexpr const char* Role_Professional = "حرفه\u200cای";
    static constexpr const char* Role_Psychiatrist = "روانپزشک";
    static constexpr const char* Role_Liberal = "لیبرال";
    static constexpr const char* Role_Zulmek = "Zulmek";
    static constexpr const char* Role_Fascist = "فاشیست";
    static constexpr const char* Role_Radical = "رادیکال";
    static constexpr const char* Frsi0 = "۰";
    static constexpr const char* Frsi1 = "۱";
    static constexpr const char* Frsi2 = "۲";
    static constexpr const char* Frsi3 = "۳";
    static constexpr const char* Frsi4 = "۴";
    static constexpr const char* Frsi5 = "۵";
    static constexpr const char* Frsi6 = "۶";
    static constexpr const char* Frsi7 = "۷";
    static constexpr const char* Frsi8 = "۸";
    static constexpr const char* Frsi9 = "۹";
    static constexpr const char* const Digits[10] = {Frsi0, Frsi1, Frsi2, Frsi3, Frsi4,
                                                     Frsi5, Frsi6, Frsi7, Frsi8, Frsi9};

    // The role's Persian name; roles without one (10-13) give the empty text.
    static std::string TranslateRoleToPersian(Logic::RoleList role);
    // Every ASCII digit replaced by its Persian digit.
    static std::string ConvertToPersianNumber(std::string_view text);
};

}  // namespace BoardGame::Kovra::Port
