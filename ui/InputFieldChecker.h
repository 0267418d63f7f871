#pragma once
#include <optional>
#include <string>
#include <string_view>

// Every checker first turns Persian and Arabic digits into ASCII ones (std::regex's \d and
// the digit tests are ASCII only), so a number typed on a Persian keyboard passes.
class InputFieldChecker {
public:
    // Spaces are ignored. `isOTP` is unused.
    static bool IsPhoneNumberValid(std::string_view number, bool isOTP = false);
    // The number in its one stored form, "09" and nine digits, when it passes the phone check.
    static std::optional<std::string> CanonicalPhoneNumber(std::string_view number);
    // A profile name's characters, by code point (std::regex over UTF-8 bytes cannot say
    // "ا to ی"): "آ", U+0627..U+06CC, A-Z, a-z, 0-9, "_" and space. Length is not checked.
    static bool IsProfileNameCharactersValid(std::string_view name);
    static bool IsTarveskIdValid(std::string_view id);
    // 1 when longer than maxLength, -1 when shorter than minLength, else 0 (in characters).
    static int IsInputFieldLengthValid(std::string_view text, int maxLength, int minLength);
    // Logs "Valid" or "Invalid"; a malformed pattern logs an error and does not match.
    static bool IsInputFieldMatchedWithRegex(std::string_view text, const std::string& pattern);
    // True when the text parses as a 32-bit integer.
    static bool IsInputFieldOnlyNumber(std::string_view text);
};

class StringExtensionMethods {
public:
    static std::string InsertSpaceBeforeAndAfter(std::string_view text);
};
