#pragma once
// The bot's ability-use port: it always uses its one-time ability and never uses the mayor's
// decision; both answers come at once.
#include "match/ports/AIPortBase.h"
#include "match/ports/IAbilityUsePort.h"

namespace BoardGame::Kovra::Port {

class AIAbilityUsePort : public AIPortBase, public IAbilityUsePort {
public:
    using AIPortBase::AIPortBase;

    // A bot always uses its one-time ability and never uses the mayor's decision.
    void WaitForAbilityUseConfirm(float spentTime, BoolAction onComplete) override;
    void SetUnhandledHostChange(bool state) override { hasUnHandledChangeHost = state; }
    void WaitForMayorAbility(float spentTime, const std::vector<int>& playerList, bool canAction, bool amIMayor,
                             IntAction onComplete) override;
    void WaitForTimedMayorAbility(float spentTime, const std::vector<int>& playerList, bool canAction, bool amIMayor,
                                  IntAction onComplete, float commandTimer) override;
    void StartIdleTimer(float, float) override {}

    bool HasUnhandledHostChange() const { return hasUnHandledChangeHost; }
};

}  // namespace BoardGame::Kovra::Port
