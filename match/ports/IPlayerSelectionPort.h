/*
 * Declares one request for each kind of target a player may have to pick: votes, night actions,
 * last-move choices, and the election, inspection and execution picks. The rules pass the allowed
 * targets and a callback, and the choice comes back through that callback, not as a return value.
 * Three callback shapes are used: a single id, an id with a role, and a full inspection answer.
 * SetUnhandledHostChange is the one operation here that asks for nothing and takes no callback.
 * The interface keeps no state, so an implementation must hold the callback itself while a choice
 * is pending.
 */
#pragma once
// The port through which the rules ask one player to pick a target. Answers are player ids,
// -1 for nobody; pair answers carry RoleList::None when no role was guessed. spentTime is the
// seconds already gone since the host sent the step; a time of -1 means the default start time.
#include <functional>
#include <utility>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/ports/PortUiData.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Kovra::Port {

using RoleGuessAction = std::function<void(int playerId, Logic::RoleList role)>;
using InspectAnswerAction = std::function<void(const WaitForSelectPlayerForInspectMessageData&)>;

// Operations with canIVote, canSelect or canAction are also called for a player who may not
// choose, so an implementation must read the flag before offering a choice. The Timed forms put
// two floats side by side: WaitForTimedKovraShotSelect(4, 30, ...) means 4 seconds spent and a
// commandTimer of 30, and the reverse order compiles too. The callback is not always last:
// WaitForHandshakeSelect has voterId and canSelect after it. Target lists come by const reference,
// so copy them if the answer is given after the call returns.
class IPlayerSelectionPort {
public:
    // Lets a port be destroyed through this interface; the port that BotPorts returns from
    // Selection() is a member of it and must not be deleted by the receiver.
    // SetUnhandledHostChange also exists in IAbilityUsePort with the same signature. In BotPorts
    // the two ports are separate objects, so setting the state on one does not by itself set it on
    // the other, while a single class deriving from both interfaces would answer both with one
    // override.
    virtual ~IPlayerSelectionPort() = default;

    /* 0 */ virtual void WaitForFinalVote(float spentTime, const std::vector<int>& inDefensePlayers, bool canIVote,
                                          IntAction onComplete) = 0;
    /* 1 */ virtual void WaitForTimedFinalVote(float spentTime, float commandTimer,
                                               const std::vector<int>& inDefensePlayers, bool canIVote,
                                               IntAction onComplete) = 0;
    /* 2 */ virtual void WaitForBeautifulMindSelect(float spentTime, const std::vector<int>& availablePlayers,
                                                    const std::vector<Logic::RoleList>& roleLists, int selectorId,
                                                    RoleGuessAction onComplete) = 0;
    /* 3 */ virtual void WaitForHandshakeSelect(float spentTime, const std::vector<int>& inGameIds,
                                                IntAction onComplete, int voterId, bool canSelect) = 0;
    /* 4 */ virtual void WaitForGreenPathSelect(float spentTime, const std::vector<int>& availablePlayers,
                                                IntAction onComplete) = 0;
    /* 5 */ virtual void WaitForRedCarpetSelect(float spentTime, const std::vector<int>& availablePlayers,
                                                IntAction onComplete) = 0;
    /* 6 */ virtual void WaitForHealSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                           IntAction onComplete) = 0;
    /* 7 */ virtual void WaitForProfessionalShotSelect(float spentTimer, const std::vector<int>& citizens,
                                                       const std::vector<int>& kovras, IntAction onComplete) = 0;
    /* 8 */ virtual void WaitForProfessionalShotSelectFromList(float spentTimer,
                                                               const std::vector<int>& availablePlayers,
                                                               IntAction onComplete) = 0;
    /* 9 */ virtual void WaitForInquirySelect(float spentTimer, const std::vector<int>& availablePlayers,
                                              IntAction onComplete) = 0;
    /* 10 */ virtual void WaitForSilenceSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                               IntAction onComplete) = 0;
    /* 11 */ virtual void WaitForKovraShotSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                 bool canAction, IntAction onComplete, bool isDrLecter) = 0;
    /* 12 */ virtual void WaitForTimedKovraShotSelect(float spentTimer, float commandTimer,
                                                      const std::vector<int>& availablePlayers, bool canAction,
                                                      IntAction onComplete, bool isDrLecter) = 0;
    /* 13 */ virtual void WaitForTimedGodfatherShotSelect(float spentTime, float time,
                                                          const std::vector<int>& availablePlayers, bool canAction,
                                                          IntAction onComplete) = 0;
    // doneAction(target of the shot or of the guess, guessed role or None).
    /* 14 */ virtual void WaitForGodfatherAction(float spentTime, const std::vector<int>& availablePlayersForShot,
                                                 bool canAction, const std::vector<int>& sixthSenseTargetIds,
                                                 const std::vector<Logic::RoleList>& sixthSenseRoles,
                                                 RoleGuessAction doneAction) = 0;
    /* 15 */ virtual void WaitForFinalShotSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                 IntAction onComplete) = 0;
    /* 16 */ virtual void WaitForDrLecterHealSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                    IntAction onComplete) = 0;
    /* 17 */ virtual void WaitForVertigoSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                               IntAction onComplete) = 0;
    /* 18 */ virtual void SetUnhandledHostChange(bool state) = 0;
    /* 19 */ virtual void WaitForTimedBeautifulMindSelect(float spentTime, float commandTimer,
                                                          DateTime commandPropagationTime,
                                                          const std::vector<int>& availablePlayers,
                                                          const std::vector<Logic::RoleList>& roleLists,
                                                          int selectorId, RoleGuessAction onComplete) = 0;
    /* 20 */ virtual void WaitForChancellorCandidate(DateTime sendTime,
                                                     int selectedPlayerForSpecialElectionPresidential, bool canSelect,
                                                     int presidentId, const std::vector<int>& availablePlayers,
                                                     IntAction doneAction) = 0;
    /* 21 */ virtual void WaitForExecuteSelect(const ExecutePlayerData& data, IntAction doneAction) = 0;
    /* 22 */ virtual void WaitForInspectSelect(const WaitForSelectPlayerForInspectUiData& data,
                                               InspectAnswerAction onFinish) = 0;
    /* 23 */ virtual void WaitForSpecialElectionSelect(const WaitForSpecialElectionUiData& data,
                                                       IntAction onFinish) = 0;
    /* 24 */ virtual void WaitForChangeChancellorCandidate(const WaitForChangeChancellorCandidateUiData& data,
                                                           IntAction doneAction) = 0;
};

}  // namespace BoardGame::Kovra::Port
