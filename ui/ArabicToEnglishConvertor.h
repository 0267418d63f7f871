#pragma once
#include <string>
#include <string_view>

class ArabicToEnglishConvertor {
public:
    // Persian (U+06F0..9) and Arabic-Indic (U+0660..9) digits become ASCII; the rest stays.
    static std::string toEnglishNumber(std::string_view text);
    // ASCII digits become Persian digits.
    static std::string NumEn2Fa(std::string_view text);
};
