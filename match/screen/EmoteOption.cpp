/*
 * Shows one seat's emote option and passes the picked emote's name to the send action that arrived
 * in Setup. The option starts dimmed, and SetDim moves the image between gray and white as it is
 * switched off and on.
 */
#include "match/screen/EmoteOption.h"

#include "match/screen/PresenterUtility.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

PlayerEmoteContent::PlayerEmoteContent(std::string name)
    : BasePlayerOptionContent(std::move(name)), image(Add<Platform::Ui::Image>("image"))
{
}

void PlayerEmoteContent::Setup(const PlayerOptionDataHolder& data)
{
    _sendEmote = data.sendEmote;
    image.spriteId = data.PlayerOptionSpritesData.EmoteGiftIcon;
    _boardRelatedPosition = data.boardRelatedPosition;
    SetDim(true);
}

void PlayerEmoteContent::SetDim(bool dim)
{
    Platform::Ui::TweenRunner::Main().ColorTo(image, dim ? PresenterUtility::gray : Platform::Ui::Color::White(), DimSeconds);
}

void PlayerEmoteContent::OnSelectEmote(const std::string& name)
{
    // Before Setup has run, or when it brought no action, the pick is dropped.
    if (_sendEmote) _sendEmote(name);
}

}  // namespace BoardGame::Kovra::Screen
