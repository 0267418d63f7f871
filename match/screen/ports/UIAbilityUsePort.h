#pragma once
// The local player's one-time ability question (the die-hard's yes or no), the mayor's
// decision after the votes and the idle countdown of a role that cannot act at night.
#include "match/ports/IAbilityUsePort.h"
#include "match/screen/ports/UIPortBase.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Port {

class UIAbilityUsePort : public UIPortBase, public IAbilityUsePort {
public:
    using UIPortBase::UIPortBase;

    void WaitForAbilityUseConfirm(float spentTime, BoolAction onComplete) override;
    void SetUnhandledHostChange(bool state) override
    {
        Platform::Debug::Log(std::string("SetUnhandledHostChange ") + (state ? "true" : "false"));
        hasUnHandledChangeHost = state;
    }
    void WaitForMayorAbility(float spentTime, const std::vector<int>& playerList, bool canAction, bool amIMayor,
                             IntAction onComplete) override;
    void WaitForTimedMayorAbility(float spentTime, const std::vector<int>& playerList, bool canAction, bool amIMayor,
                                  IntAction onComplete, float commandTimer) override;
    void StartIdleTimer(float spentTime, float time) override { UIPortBase::StartIdleTimer(spentTime, time); }

private:
    void Mayor(float spentTime, float time, const std::vector<int>& playerList, bool canAction, bool amIMayor,
               IntAction onComplete);
};

}  // namespace BoardGame::Kovra::Port
