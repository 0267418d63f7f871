#pragma once
// The chat bubble over a seat: opens (scaled to endX by endY) with the message, and closes
// again after a pause once it has opened horizontally. Values are the screen's settings.
#include <memory>
#include <string>

#include "platform/ui/Ease.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace EssentialServices::Network::Chat {

class PlayerChatBubbleOption {
public:
    PlayerChatBubbleOption(Platform::Ui::Widget& bubble, Platform::Ui::Text& text) : bubble_(bubble), Text(text) {}
    ~PlayerChatBubbleOption();
    PlayerChatBubbleOption(const PlayerChatBubbleOption&) = delete;
    PlayerChatBubbleOption& operator=(const PlayerChatBubbleOption&) = delete;

    double closeingTime = 0.2, delay = 2.0, openingTime = 0.2;
    float endX = 1, endY = 1;
    Platform::Ui::Ease inEase = Platform::Ui::Ease::OutBack, outEase = Platform::Ui::Ease::InBack;

    void Setup(const std::string& message);
    void SetText(const std::string& message) { Text.SetText(message); }

private:
    void Open();
    void Close();
    void KillAll();

    Platform::Ui::Widget& bubble_;
    Platform::Ui::Text& Text;
    std::shared_ptr<Platform::Ui::Tween> openX_, openY_, closeX_, closeY_;
};

}  // namespace EssentialServices::Network::Chat
