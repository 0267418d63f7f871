#pragma once
// A text box. The character limit counts characters (code points), not bytes, so a Persian
// text is never cut in the middle of a letter. The content type filters what may be typed
// and what SetText keeps.
#include <string>
#include <string_view>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Platform::Ui {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Pin, Password };

class InputField : public Selectable {
public:
    explicit InputField(std::string name) : Selectable(std::move(name)) {}

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Filters by content type, cuts at the character limit, reports a change.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    // 0 means no limit. Lowering the limit cuts the current text.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);

    // What the box shows: one "*" per character for passwords and pins, else the text.
    std::string DisplayText() const;

    // Simulated typing at the end of the text, when the pointer can reach the field.
    // Characters the content type refuses and those past the limit are dropped.
    bool Type(std::string_view typed);
    // Simulated end of editing (focus lost or return pressed).
    bool EndEdit();

    // Characters (code points) in a UTF-8 text; a stray byte counts as one.
    static size_t CharacterCount(std::string_view text);

private:
    void Set(std::string_view text, bool notify);
    std::string Filter(std::string_view current, std::string_view added) const;
    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
};

}  // namespace Platform::Ui
