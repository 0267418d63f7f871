/*
 * Puts the one-time ability question and the mayor's decision on screen as timed waits. Both end
 * in a callback: the question with a bool that falls back to false, the decision with the int the
 * player selection yields. The two mayor entry points differ in where the length of the wait comes
 * from and share Mayor for the rest.
 */
#include "match/screen/ports/UIAbilityUsePort.h"

#include <memory>

#include "match/ports/PortsStaticTexts.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/MainGamePresenterManagerPopups.h"

namespace BoardGame::Kovra::Port {

namespace T = Featurs::Timer;
using Logic::NightActionState;

void UIAbilityUsePort::WaitForAbilityUseConfirm(float spentTime, BoolAction onComplete)
{
    presenterManager.StartTimer(
        spentTime, presenterManager.GetTimersConfig().DefaultStartTimer(), std::any(false), T::TimerType::HUD,
        [onComplete](const std::any& answer) {
            // The pointer form of any_cast gives null instead of throwing when the answer holds no
            // bool, and that counts as no.
            const bool* use = std::any_cast<bool>(&answer);
            if (onComplete) onComplete(use && *use);
        },
        Guarded([this] {
            if (popups_) popups_->OpenNightDialoguePopup(NightActionState::AbilityUse);
        }),
        -1, true);
}

void UIAbilityUsePort::WaitForMayorAbility(float spentTime, const std::vector<int>& playerList, bool canAction,
                                           bool amIMayor, IntAction onComplete)
{
    const float wait = presenterManager.GetTimersConfig().WaitForMayor();
    // Everyone but the mayor waits 3 s longer: with a mayor's wait of 20 s the others run to 23 s,
    // which leaves time for the answer to arrive.
    Mayor(spentTime, amIMayor ? wait : wait + 3.0f, playerList, canAction, amIMayor, std::move(onComplete));
}

void UIAbilityUsePort::WaitForTimedMayorAbility(float spentTime, const std::vector<int>& playerList, bool canAction,
                                                bool amIMayor, IntAction onComplete, float commandTimer)
{
    Mayor(spentTime, commandTimer, playerList, canAction, amIMayor, std::move(onComplete));
}

void UIAbilityUsePort::Mayor(float spentTime, float time, const std::vector<int>& playerList, bool canAction,
                             bool amIMayor, IntAction onComplete)
{
    StartPlayerSelection(
        playerList, T::TimerType::HUD, false, false, -1, true,
        [this, canAction, amIMayor] {
            RunAfterDelay(
                [this, canAction, amIMayor] {
                    // The decision popup opens in one of the three cases, when the viewer is the
                    // mayor and may act. The others get a line of text while the same selection
                    // timer runs.
                    if (!amIMayor) {
                        ShowModeratorText(PortsStaticTexts::WaitingForMayorsDecision);
                    } else if (!canAction) {
                        ShowModeratorText(PortsStaticTexts::YouCannotUseYourAbility);
                    } else {
                        ShowModeratorText(PortsStaticTexts::YouCanUseYourAbility);
                        if (popups_) popups_->OpenNightDialoguePopup(NightActionState::MayorDecision);
                    }
                },
                -1);
        },
        spentTime, time,
        [this, onComplete](int choice) {
            PlaySound(SoundType::StoryTellerConfirm);
            RunAfterDelay([onComplete, choice] { if (onComplete) onComplete(choice); }, -1);
        });
}

}  // namespace BoardGame::Kovra::Port
