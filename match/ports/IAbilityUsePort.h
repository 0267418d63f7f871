#pragma once
// Asks the local player whether to use a one-time ability, runs the mayor's decision after the
// votes and shows the plain idle countdown of a role that cannot act at night.
#include <functional>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/ports/PortUiData.h"

namespace BoardGame::Kovra::Port {

class IAbilityUsePort {
public:
    virtual ~IAbilityUsePort() = default;

    // onComplete(true) = use the ability; false on time-out.
    /* 0 */ virtual void WaitForAbilityUseConfirm(float spentTime, BoolAction onComplete) = 0;
    /* 1 */ virtual void SetUnhandledHostChange(bool state) = 0;
    // onComplete(the mayor's choice: a player id or a special value of the mayor role; -1 none).
    /* 2 */ virtual void WaitForMayorAbility(float spentTime, const std::vector<int>& playerList, bool canAction,
                                             bool amIMayor, IntAction onComplete) = 0;
    /* 3 */ virtual void WaitForTimedMayorAbility(float spentTime, const std::vector<int>& playerList,
                                                  bool canAction, bool amIMayor, IntAction onComplete,
                                                  float commandTimer) = 0;
    /* 4 */ virtual void StartIdleTimer(float spentTime, float time) = 0;
};

}  // namespace BoardGame::Kovra::Port
