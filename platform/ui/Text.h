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

// Whether a line longer than the rect breaks at spaces or runs on.
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Widget {
public:
    explicit Text(std::string name, std::string text = {}) : Widget(std::move(name)), text_(std::move(text)) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    float fontSize = 36;
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool rightToLeft = false;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Text from other players or servers (names, chat, sticker ids): drawn without control
    // characters, as a run of its own, on one line cut at the rect's width.
    bool peerText = false;

private:
    std::string text_;
};

}  // namespace Platform::Ui
