#pragma once
// A label. The text is stored exactly as given (UTF-8): right-to-left Persian is neither
// reshaped nor reordered here, so what a test reads is what the game code wrote.
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Widget {
public:
    explicit Text(std::string name, std::string text = {}) : Widget(std::move(name)), text_(std::move(text)) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    float fontSize = 36;
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool rightToLeft = false;

private:
    std::string text_;
};

}  // namespace Platform::Ui
