/*
 * Animates a bubble widget's local scale through four tweens, one for each axis of opening and
 * closing. Setup sets the text and opens; completion of the horizontal opening tween starts the
 * close, so no caller ends the cycle. With the default settings one message takes 0.2 + 2.0 + 0.2
 * = 2.4 s.
 */
#include "net/chat/PlayerChatBubbleOption.h"

#include "platform/ui/TweenRunner.h"

namespace EssentialServices::Network::Chat {

using Platform::Ui::TweenRunner;

// The tween callbacks capture the widget's scale by reference and this object, so they must not
// outlive it.
PlayerChatBubbleOption::~PlayerChatBubbleOption() { KillAll(); }

void PlayerChatBubbleOption::KillAll()
{
    for (auto* t : {&openX_, &openY_, &closeX_, &closeY_})
        if (*t) (*t)->Kill();
}

void PlayerChatBubbleOption::Setup(const std::string& message)
{
    SetText(message);
    Open();
}

void PlayerChatBubbleOption::Open()
{
    KillAll();  // a new message restarts the bubble
    auto& scale = bubble_.Rect().localScale;
    openY_ = TweenRunner::Main().To<float>([&scale] { return scale.y; }, [&scale](float v) { scale.y = v; }, endY, openingTime);
    openY_->SetEase(inEase);
    openX_ = TweenRunner::Main().To<float>([&scale] { return scale.x; }, [&scale](float v) { scale.x = v; }, endX, openingTime);
    openX_->SetEase(inEase).OnComplete([this] { Close(); });
}

// The delay holds the bubble open, and KillAll during it cancels the close.
void PlayerChatBubbleOption::Close()
{
    auto& scale = bubble_.Rect().localScale;
    closeX_ = TweenRunner::Main().To<float>([&scale] { return scale.x; }, [&scale](float v) { scale.x = v; }, 0.0f, closeingTime);
    closeX_->SetEase(outEase).SetDelay(delay);
    closeY_ = TweenRunner::Main().To<float>([&scale] { return scale.y; }, [&scale](float v) { scale.y = v; }, 0.0f, closeingTime);
    closeY_->SetEase(outEase).SetDelay(delay);
}

}  // namespace EssentialServices::Network::Chat
