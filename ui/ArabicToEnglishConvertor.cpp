/*
 * Converts digits between ASCII and the Persian and Arabic-Indic forms by working directly on
 * UTF-8 bytes, copying everything else unchanged.
 */
#include "ui/ArabicToEnglishConvertor.h"

// Both digit blocks are two-byte UTF-8 sequences: D9 A0..A9 (Arabic-Indic), DB B0..B9 (Persian).
std::string ArabicToEnglishConvertor::toEnglishNumber(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no partner and is copied as it is.
        if (i + 1 < text.size()) {
            unsigned char n = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xD9 && n >= 0xA0 && n <= 0xA9) || (c == 0xDB && n >= 0xB0 && n <= 0xB9)) {
                // The low four bits are the digit in both blocks: D9 A5 gives 5, DB B7 gives 7.
                out.push_back(static_cast<char>('0' + (n & 0x0F)));
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string ArabicToEnglishConvertor::NumEn2Fa(std::string_view text) {
    std::string out;
    // Worst case: text made only of digits doubles in size.
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            out.push_back(static_cast<char>(0xDB));
            out.push_back(static_cast<char>(0xB0 + (c - '0')));
        } else {
            out.push_back(c);
        }
    }
    return out;
}
