/*
 * Passes the policy-card prompts on to the RolePrompts of the given model and sends player
 * messages through its agent router. No state is kept here: the role's prompts are looked up from
 * the model on each call, so a caller needs only the model and the values to show. Send is the one
 * method that doesn't go through the role.
 */
#include "match/commands/policy/PolicyPrompts.h"

#include "match/commands/messages/RolePrompts.h"
#include "match/engine/AgentCommandRouter.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Command::RolePrompts;
using Platform::Debug;

// The prompts themselves are the role's (the messages area); these forward to them, so that
// the policy-card commands name one place for each prompt.

void PolicyPrompts::Send(GameModel& model, MessageOpcodes kind, const std::string& payloadJson, bool gameFlow)
{
    // Without a router the message is dropped, not queued. Send returns nothing, so the warning is
    // the only sign of it, and a caller must not take the return as proof of sending.
    if (!model.agentCommandRouter) {
        // The kind is logged as a number, because to_string takes no scoped enum and the cast
        // works for either sort.
        Debug::LogWarning("[PolicyPrompts] no router; message of kind " + std::to_string(static_cast<int>(kind)) +
                          " not sent");
        return;
    }
    model.agentCommandRouter->SendPlayerMessage(kind, payloadJson, gameFlow);
}

void PolicyPrompts::WaitForChancellorCandidate(GameModel& model, BoardGame::Kovra::Port::DateTime sendTime,
                                               int specialPresidentId, bool canSelect,
                                               const std::vector<int>& available, int presidentId)
{
    RolePrompts::Of(model).WaitForChancellorCandidate(sendTime, specialPresidentId, canSelect, available, presidentId);
}

void PolicyPrompts::WaitForChangeChancellorCandidate(GameModel& model,
                                                     const BoardGame::Kovra::Port::WaitForChangeChancellorCandidateUiData& ui)
{
    RolePrompts::Of(model).WaitForChangeChancellorCandidate(ui);
}

void PolicyPrompts::WaitForPresidentDiscard(GameModel& model, BoardGame::Kovra::Port::DateTime sendTime, bool canSelect,
                                            const PolicySelection& selection)
{
    RolePrompts::Of(model).WaitForPresidentDiscard(sendTime, canSelect, selection);
}

void PolicyPrompts::PresentPolicyCards(GameModel& model, const PolicySelection& selection,
                                       BoardGame::Kovra::Port::DateTime sendTime, bool canSelect)
{
    // The selection comes first here, while WaitForPresidentDiscard takes it last. The closing
    // null fills an argument of the role's prompt that this signature does not offer.
    RolePrompts::Of(model).PresentPolicyCards(selection, sendTime, canSelect, nullptr);
}

void PolicyPrompts::WaitForVeto(GameModel& model, bool amIAuthorized, BoardGame::Kovra::Port::DateTime sendTime)
{
    // As with PresentPolicyCards, the role's last argument stays null, so a caller that needs it
    // must go to RolePrompts directly.
    RolePrompts::Of(model).WaitForVeto(amIAuthorized, sendTime, nullptr);
}

void PolicyPrompts::WaitForSpecialElectionSelect(GameModel& model, const BoardGame::Kovra::Port::WaitForSpecialElectionUiData& ui)
{
    RolePrompts::Of(model).WaitForSpecialElectionSelect(ui);
}

void PolicyPrompts::WaitForInspectSelect(GameModel& model, const BoardGame::Kovra::Port::WaitForSelectPlayerForInspectUiData& ui)
{
    RolePrompts::Of(model).WaitForInspectSelect(ui);
}

void PolicyPrompts::WaitForExecuteSelect(GameModel& model, const BoardGame::Kovra::Port::ExecutePlayerData& ui)
{
    RolePrompts::Of(model).WaitForExecuteSelect(ui);
}

void PolicyPrompts::WaitForPresidentDeclaresPlayerPartyType(
    GameModel& model, const BoardGame::Kovra::Port::WaitForPresidentDeclaresPlayerPartyTypeUiData& ui)
{
    RolePrompts::Of(model).WaitForPresidentDeclaresPlayerPartyType(ui);
}

void PolicyPrompts::WaitForElectChancellor(GameModel& model, int presidentId, int candidateId,
                                           BoardGame::Kovra::Port::DateTime sendTime, bool canVote, bool isSpecialElection,
                                           std::function<void()> finish)
{
    // The callback is moved on, since this function has no further use for it. Of the prompts
    // here, this one alone takes a callback from its caller.
    RolePrompts::Of(model).WaitForElectChancellor(presidentId, candidateId, sendTime, canVote, isSpecialElection,
                                                  std::move(finish));
}

void PolicyPrompts::ShowActivateVoice(GameModel& model, const BoardGame::Kovra::Port::ActivateVoiceUiData& ui)
{
    RolePrompts::Of(model).ShowActivateVoice(ui);
}

}  // namespace BoardGame::Logic
