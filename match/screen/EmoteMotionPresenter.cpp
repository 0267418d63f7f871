#include "match/screen/EmoteMotionPresenter.h"

#include "match/screen/PlayerInfoPresenterController.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

Platform::Ui::Vector2 EmoteMotionPresenter::GetPlayerPosition(int playerId) const {
    const auto* seat = seats_ ? seats_->GetSeatById(playerId) : nullptr;
    return seat ? seat->Rect().anchoredPosition : Platform::Ui::Vector2{0, 0};
}

bool EmoteMotionPresenter::SendEmote(int fromPlayerId, int toPlayerId, const std::string& emoteId) {
    if (!seats_ || !seats_->GetSeatById(fromPlayerId) || !seats_->GetSeatById(toPlayerId)) return false;
    auto& icon = Add<Platform::Ui::Image>("Emote_" + std::to_string(flights_++), icon_ + "_" + emoteId);
    icon.Rect().anchoredPosition = GetPlayerPosition(fromPlayerId);
    auto fly = Platform::Ui::TweenRunner::Main().Move(icon, GetPlayerPosition(toPlayerId), FlySeconds);
    fly->OnComplete([this, &icon] { DestroyChild(icon); });
    return true;
}

}  // namespace BoardGame::Kovra::Screen
