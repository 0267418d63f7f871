#pragma once
// The prompts the local player's role runs when a host command asks it to choose: every
// role's night action and the day and policy-card choices. Each opens a port operation and,
// when the player answers, sends one player message to the host. The prompts work on the
// game model's ports and the local player's current role object (looked up again when the
// answer comes, so a role converted meanwhile answers as what it is now).
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/PolicyStateModels.h"
#include "match/ports/PortUiData.h"
#include "match/rules/LastMoveConfig.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {
class GameModel;
class PlayerRole;
}  // namespace BoardGame::Logic

namespace BoardGame::Command {

class RolePrompts {
public:
    using Action = std::function<void()>;
    using DateTime = std::chrono::system_clock::time_point;

    // The prompts of one game model, shared by every command of the model. The answers come
    // back long after a prompt opened, so the model keeps the object as long as it lives.
    static RolePrompts& Of(Logic::GameModel& model);
    static std::unique_ptr<RolePrompts> MakeFor(Logic::GameModel& model);
    RolePrompts(const RolePrompts&) = delete;
    RolePrompts& operator=(const RolePrompts&) = delete;

    // The screen's last-move card records; without them a card carries only its value.
    void SetLastMoveConfig(const Logic::LastMoveConfig* lastMoves) { lastMoves_ = lastMoves; }

    // ---- night ----
    // Opens the local role's night prompt. doneAction runs after the role has sent its answer;
    // roles without a night action (and a role that may not act) only show the idle countdown
    // and do not call it, so the night command must not wait for it.
    void ChooseNightAction(float spentTime, bool canAction, Action doneAction);

    // ---- day (night-and-day game) ----
    void WaitForVote(int toBeVoted, int nextToBeVoted, bool amIOut, float timeDiff, bool isReallyInitialVote,
                     const std::vector<int>& inDefencePlayers);
    void WaitForPlayerPick(const std::vector<int>& inDefencePlayers, bool canIVote, float spentTime);
    void ShowActivateVoice(const Kovra::Port::ActivateVoiceUiData& uiData);
    void WaitForHandshakeChoice(float spentTime, const std::vector<int>& availablePlayers, int voterId,
                                bool canSelect);
    void WaitForPlayerAndRoleSelect(bool canSelect, float spentTime);
    void WaitForRedCarpetSelect(float spentTime, bool canSelect);
    void WaitForGreenPathSelect(float spentTime, bool canSelect);
    void WaitForVertigoSelect(float spentTime, bool canSelect);
    void WaitForLastMoveSelect(float spentTime, bool canSelect, int exitPlayerId);
    void WaitForLastMoveSelectFrom(float spentTime, bool canSelect, int exitPlayerId,
                                   const std::vector<LastMove>& cards, float commandTime);
    // The mayor's decision: the mayor chooses and sends; everybody else only waits for it.
    void WaitForAbilityUse(float spentTime, bool canAction, Action finish);
    void WaitForTimedAbilityUse(float spentTime, float commandTimer, bool canAction, Action finish);

    // ---- policy-card game ----
    void WaitForChancellorCandidate(DateTime sendTime, int selectedPlayerForSpecialElectionPresidential,
                                    bool canSelect, const std::vector<int>& availablePlayers, int presidentId);
    // The cabinet vote: the vote goes to the host when the voting time is over; finish closes
    // the step.
    void WaitForElectChancellor(int presidentId, int candidateId, DateTime sendTime, bool canVote,
                                bool isSpecialElection, Action finish);
    void WaitForPresidentDiscard(DateTime sentTime, bool canSelect, const Logic::PolicySelection& selection);
    // doneAction runs right after the prompt opens.
    void PresentPolicyCards(const Logic::PolicySelection& selection, DateTime sendTime, bool canSelect,
                            Action doneAction);
    void WaitForVeto(bool amIAuthorized, DateTime sendTime, Action doneAction);
    void WaitForExecuteSelect(const Kovra::Port::ExecutePlayerData& data);
    void WaitForInspectSelect(const Kovra::Port::WaitForSelectPlayerForInspectUiData& uiData);
    void WaitForPresidentDeclaresPlayerPartyType(const Kovra::Port::WaitForPresidentDeclaresPlayerPartyTypeUiData& uiData);
    void WaitForSpecialElectionSelect(const Kovra::Port::WaitForSpecialElectionUiData& uiData);
    void WaitForChangeChancellorCandidate(const Kovra::Port::WaitForChangeChancellorCandidateUiData& uiData);
    void OnStartConversation(const Kovra::Port::StartConversationUiData&) {}

    // The president who acts now: the special-election president while one is pending.
    int GetActingPresidentId() const;
    int ResolveExecuteTarget(int answer) const { return answer == -1 ? GetActingPresidentId() : answer; }
    static bool IsNoSelection(int answer) { return answer == -1; }
    void SendChancellorPolicy(const Logic::PolicySelection& selection);

    // The rule set's acting-president query (special elections); the cabinet's president
    // without it.
    static void BindActingPresident(Logic::GameModel& model, std::function<int()> query);

private:
    explicit RolePrompts(Logic::GameModel& model) : model_(model) {}
    Logic::PlayerRole* Role() const;
    int OwnId() const;
    void Idle(float spentTime);
    Kovra::Port::LastMoveOffer Offer(const std::vector<LastMove>& cards) const;
    void OpenLastMove(float spentTime, bool canSelect, int exitPlayerId, const std::vector<LastMove>& cards,
                      bool timed, float commandTime);
    void SendNightAction(Logic::MessageOpcodes kind, Logic::RoleList role, int target, Logic::RoleList guess,
                         int shownRole);
    void KillerShot(float spentTime, bool canAction, Action doneAction, bool godfather);
    void DrLecterNight(float spentTime, Action doneAction);

    Logic::GameModel& model_;
    const Logic::LastMoveConfig* lastMoves_ = nullptr;
};

}  // namespace BoardGame::Command
