/*
 * Stateless checks on typed text, each giving its verdict without changing the input. The phone,
 * id, pattern and integer checks work on a copy with its digits turned into ASCII, while the
 * profile name and length checks read the UTF-8 bytes as given. Phone validity is defined by
 * CanonicalPhoneNumber, so a number passes exactly when it has a stored form.
 */
#include "ui/InputFieldChecker.h"

#include <cctype>
#include <climits>
#include <regex>

#include "platform/core/Debug.h"
#include "ui/ArabicToEnglishConvertor.h"

namespace {

size_t CodePointCount(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx; skipping them counts characters, so "آب" is 2
    // although it takes 4 bytes.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool IsBlank(std::string_view text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}

}  // namespace

bool InputFieldChecker::IsPhoneNumberValid(std::string_view number, bool /*isOTP*/) {
    return CanonicalPhoneNumber(number).has_value();
}

std::optional<std::string> InputFieldChecker::CanonicalPhoneNumber(std::string_view number) {
    std::string digits = ArabicToEnglishConvertor::toEnglishNumber(number);
    std::string compact;
    for (char c : digits)
        if (c != ' ') compact.push_back(c);
    // The whole text must match, with the country or trunk prefix optional and outside group 1.
    // "+98 900 000 0000" is compacted and becomes "09000000000"; separators other than the space
    // make it fail.
    static const std::regex pattern(R"(^(?:0|98|\+98|\+980|0098|098|00980)?(9[0-9]{9})$)");
    std::smatch m;
    if (!std::regex_match(compact, m, pattern)) return std::nullopt;
    return "0" + m[1].str();
}

bool InputFieldChecker::IsProfileNameCharactersValid(std::string_view name) {
    if (name.empty()) return false;
    size_t i = 0;
    while (i < name.size()) {
        // The lead byte gives the sequence length and the top bits of the code point, and each
        // continuation byte adds six more: DB 8C gives 0x1B << 6 | 0x0C = U+06CC.
        const auto c = static_cast<unsigned char>(name[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // rejected rather than read past the text.
        if (i + len > name.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(name[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += len;
        const bool ok = cp == U'\u0622' || (cp >= 0x0627 && cp <= 0x06CC) || (cp >= 'A' && cp <= 'Z') ||
                        (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == '_' || cp == ' ';
        if (!ok) return false;
    }
    return true;
}

bool InputFieldChecker::IsTarveskIdValid(std::string_view text) {
    const std::string normalised = ArabicToEnglishConvertor::toEnglishNumber(text);
    std::string_view id = normalised;
    // The prefix is case-sensitive and six letters or digits follow it, as in "TRV-A1B2C3".
    if (id.empty() || IsBlank(id) || id.size() != 10 || id.substr(0, 4) != "TRV-") return false;
    for (unsigned char c : id.substr(4))
        if (!std::isalnum(c)) return false;
    return true;
}

int InputFieldChecker::IsInputFieldLengthValid(std::string_view text, int maxLength, int minLength) {
    // Signed, so that the comparisons with the int limits also hold for a negative limit.
    auto len = static_cast<long long>(CodePointCount(text));
    if (len > maxLength) return 1;
    if (len < minLength) return -1;
    return 0;
}

bool InputFieldChecker::IsInputFieldMatchedWithRegex(std::string_view text, const std::string& pattern) {
    bool ok = false;
    try {
        // A match anywhere in the text is enough: "[0-9]" accepts "a1". A pattern for the whole
        // text needs its own ^ and $.
        ok = std::regex_search(ArabicToEnglishConvertor::toEnglishNumber(text), std::regex(pattern));
    } catch (const std::regex_error& e) {
        Platform::Debug::LogError(std::string("[InputFieldChecker]: bad pattern: ") + e.what());
        return false;
    }
    Platform::Debug::Log(ok ? "Valid" : "Invalid");
    return ok;
}

bool InputFieldChecker::IsInputFieldOnlyNumber(std::string_view input) {
    const std::string normalised = ArabicToEnglishConvertor::toEnglishNumber(input);
    std::string_view text = normalised;
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return false;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    // A sign with no digits after it is not a number.
    if (b == e) return false;
    long long value = 0;
    for (size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
        // One above INT_MAX is let through here because "-2147483648" is valid; the last line
        // rejects it without the minus. Stopping here also keeps long inputs from overflowing
        // value.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    return negative ? -value >= INT_MIN : value <= INT_MAX;
}

std::string StringExtensionMethods::InsertSpaceBeforeAndAfter(std::string_view text) {
    return " " + std::string(text) + " ";
}
