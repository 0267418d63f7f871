#pragma once
// A stand-in for the engagement feature's emotes: an icon that flies from one seat to another
// and vanishes.
#include <string>

#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

class PlayerInfoPresenterController;

class EmoteMotionPresenter : public Platform::Ui::Widget {
public:
    static constexpr double FlySeconds = 1;

    explicit EmoteMotionPresenter(std::string name = "EmoteMotionPresenter") : Widget(std::move(name)) {}

    void Setup(const PlayerInfoPresenterController* seatTable) { seats_ = seatTable; }
    // False (nothing flies) when either seat is missing.
    bool SendEmote(int fromPlayerId, int toPlayerId, const std::string& emoteId);
    // The seat's position, or the origin for no such seat.
    Platform::Ui::Vector2 GetPlayerPosition(int playerId) const;
    void ChangeEmoteIcon(std::string sprite) { icon_ = std::move(sprite); }
    const std::string& EmoteIcon() const { return icon_; }

private:
    const PlayerInfoPresenterController* seats_ = nullptr;
    std::string icon_ = "Emote";
    int flights_ = 0;
};

}  // namespace BoardGame::Kovra::Screen
