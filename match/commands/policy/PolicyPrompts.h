#pragma once
// The policy-card prompts of the local player's role: each opens a port operation and, when
// the player (or bot) answers, sends one player message to the host.
#include <functional>
#include <string>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/engine/PolicyStateModels.h"
#include "match/ports/PortUiData.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

class PolicyPrompts {
public:
    // A player message of a kind to the host; game-flow messages are the ones resent to a new
    // host. Nothing when the agent has no router.
    static void Send(GameModel& model, MessageOpcodes kind, const std::string& payloadJson, bool gameFlow = true);

    static void WaitForChancellorCandidate(GameModel& model, BoardGame::Kovra::Port::DateTime sendTime, int specialPresidentId,
                                           bool canSelect, const std::vector<int>& available, int presidentId);
    static void WaitForChangeChancellorCandidate(GameModel& model,
                                                 const BoardGame::Kovra::Port::WaitForChangeChancellorCandidateUiData& ui);
    static void WaitForPresidentDiscard(GameModel& model, BoardGame::Kovra::Port::DateTime sendTime, bool canSelect,
                                        const PolicySelection& selection);
    static void PresentPolicyCards(GameModel& model, const PolicySelection& selection, BoardGame::Kovra::Port::DateTime sendTime,
                                   bool canSelect);
    static void WaitForVeto(GameModel& model, bool amIAuthorized, BoardGame::Kovra::Port::DateTime sendTime);
    static void WaitForSpecialElectionSelect(GameModel& model, const BoardGame::Kovra::Port::WaitForSpecialElectionUiData& ui);
    static void WaitForInspectSelect(GameModel& model, const BoardGame::Kovra::Port::WaitForSelectPlayerForInspectUiData& ui);
    static void WaitForExecuteSelect(GameModel& model, const BoardGame::Kovra::Port::ExecutePlayerData& ui);
    static void WaitForPresidentDeclaresPlayerPartyType(
        GameModel& model, const BoardGame::Kovra::Port::WaitForPresidentDeclaresPlayerPartyTypeUiData& ui);
    static void WaitForElectChancellor(GameModel& model, int presidentId, int candidateId,
                                       BoardGame::Kovra::Port::DateTime sendTime, bool canVote, bool isSpecialElection,
                                       std::function<void()> finish);
    static void ShowActivateVoice(GameModel& model, const BoardGame::Kovra::Port::ActivateVoiceUiData& ui);
};

}  // namespace BoardGame::Logic
