#pragma once
// Where a timer of a given type shows: the HUD, the acting player's seat, or both (the HUD
// only for the local player's own timer).
#include "match/ports/TimerDto.h"

namespace BoardGame::Kovra::Presenters::Ports {

struct TimerTypePresenter {
    TimerTypePresenter(Featurs::Timer::TimerType timerType, bool isMyTimer)
    {
        using T = Featurs::Timer::TimerType;
        switch (timerType) {
            case T::Both: showInHud = isMyTimer; showOnSeat = true; break;
            case T::OnPlayer: showInHud = false; showOnSeat = true; break;
            default: showInHud = true; showOnSeat = false; break;
        }
    }
    bool showInHud = false;
    bool showOnSeat = false;
};

}  // namespace BoardGame::Kovra::Presenters::Ports
