/*
 * Keeps the text valid by passing each change through Filter, whether it comes from code through
 * Set or from simulated typing through Type. Changing the limit or the content type filters the
 * present text again. Text is handled in whole UTF-8 sequences, so a limit never cuts a character
 * in half. Listeners run last, after the new text is stored.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

namespace Platform::Ui {

namespace {

// Length of the UTF-8 sequence that starts at s[i], never past the end; a stray or
// malformed byte is a sequence of one.
size_t SequenceLength(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE2 shifted right by 4 is 0xE, so 3 bytes. The
    // result is at least 1, which keeps the callers' loops moving.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) return 1;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

bool IsDigit(std::string_view ch) { return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9'; }
bool IsAsciiLetter(std::string_view ch) {
    return ch.size() == 1 && ((ch[0] >= 'a' && ch[0] <= 'z') || (ch[0] >= 'A' && ch[0] <= 'Z'));
}

}  // namespace

size_t InputField::CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
    return count;
}

// Only the added text is checked; current is taken as already valid.
std::string InputField::Filter(std::string_view current, std::string_view added) const {
    std::string out(current);
    size_t count = CharacterCount(out);
    for (size_t i = 0; i < added.size();) {
        size_t len = SequenceLength(added, i);
        std::string_view ch = added.substr(i, len);
        i += len;
        // Limit 0 means no limit. Rejected characters use up none of it: with limit 3 and Pin,
        // "1a234" gives "123".
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
        bool ok = true;
        switch (contentType_) {
            case ContentType::Standard:
            case ContentType::Password:
                break;
            case ContentType::Pin:
                ok = IsDigit(ch);
                break;
            case ContentType::IntegerNumber:
                // The sign is tested against the text built so far, so "-1-2" becomes "-12", and
                // "a-5" becomes "-5" because the letter was dropped first.
                ok = IsDigit(ch) || (ch == "-" && out.empty());
                break;
            case ContentType::DecimalNumber:
                ok = IsDigit(ch) || (ch == "-" && out.empty()) ||
                     (ch == "." && out.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = IsDigit(ch) || IsAsciiLetter(ch);
                break;
        }
        if (!ok) continue;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string next = Filter({}, text);
    // Compared after filtering, so input that filters to the same text raises no event.
    if (next == text_) return;
    text_ = std::move(next);
    // A copy: a listener may change or destroy the field.
    if (notify) onValueChanged.Invoke(std::string(text_));
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // A shorter limit cuts the present text and notifies: "12345" with limit 3 becomes "123".
    Set(std::string(text_), true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Set(std::string(text_), true);
}

std::string InputField::DisplayText() const {
    if (contentType_ != ContentType::Password && contentType_ != ContentType::Pin) return text_;
    // One star per character, not per byte, so a two-byte letter shows as one.
    return std::string(CharacterCount(text_), '*');
}

bool InputField::Type(std::string_view typed) {
    if (!CanReceiveClick()) return false;
    std::string next = Filter(text_, typed);
    if (next != text_) {
        text_ = std::move(next);
        // The listener may destroy the field, so no member is used after this call.
        onValueChanged.Invoke(std::string(text_));
    }
    // True means the input reached the field, even if every character was rejected.
    return true;
}

bool InputField::EndEdit() {
    if (!CanReceiveClick()) return false;
    // A copy: a listener may change or destroy the field.
    std::string text = text_;
    onEndEdit.Invoke(text);
    return true;
}

}  // namespace Platform::Ui
