/*
 * Answers each ability question inside the call itself, so the callback has run before the method
 * returns; times and player lists are ignored, and an empty callback is skipped.
 */
#include "match/ports/AIAbilityUsePort.h"

namespace BoardGame::Kovra::Port {

void AIAbilityUsePort::WaitForAbilityUseConfirm(float, BoolAction onComplete)
{
    if (onComplete) onComplete(true);
}

void AIAbilityUsePort::WaitForMayorAbility(float, const std::vector<int>&, bool, bool, IntAction onComplete)
{
    if (onComplete) onComplete(-1);
}

void AIAbilityUsePort::WaitForTimedMayorAbility(float, const std::vector<int>&, bool, bool, IntAction onComplete,
                                                float)
{
    if (onComplete) onComplete(-1);
}

}  // namespace BoardGame::Kovra::Port
