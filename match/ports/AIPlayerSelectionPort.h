/*
 * Declares the bot's side of the player-selection interface, built on the presenter, configuration
 * and random helpers of the shared bot base. A prompt comes in with its offered players and a
 * callback, and the answer goes out through that callback before the method returns. Apart from
 * the host-change flag, the class keeps no state between prompts, so the prompts can come in any
 * order.
 */
#pragma once
// The bot's target picks. Every pick comes from the list the step offered (-1 for an empty
// list); a bot that may not act answers nothing, as only an acting player sends. The
// policy-card picks start the step's host timer, so a bot host still times the step out.
#include "match/ports/AIPortBase.h"
#include "match/ports/IPlayerSelectionPort.h"

namespace BoardGame::Kovra::Port {

// The base supplies the constructor, the random draws and the host timer; the interface supplies
// the prompts. The presenter manager is held by reference, so it must outlive the port.
class AIPlayerSelectionPort : public AIPortBase, public IPlayerSelectionPort {
public:
    using AIPortBase::AIPortBase;

    // Chance that a bot godfather makes a sixth-sense guess instead of a plain shot.
    static constexpr float SixthSenseChance = 0.2f;

    // Stops the host timer and then answers -1; the timed form does the same.
    void WaitForFinalVote(float spentTime, const std::vector<int>& inDefensePlayers, bool canIVote,
                          IntAction onComplete) override;
    void WaitForTimedFinalVote(float spentTime, float commandTimer, const std::vector<int>& inDefensePlayers,
                               bool canIVote, IntAction onComplete) override;
    void WaitForBeautifulMindSelect(float spentTime, const std::vector<int>& availablePlayers,
                                    const std::vector<Logic::RoleList>& roleLists, int selectorId,
                                    RoleGuessAction onComplete) override;
    // voterId decides whether a fixed partner is tried before the random draw.
    void WaitForHandshakeSelect(float spentTime, const std::vector<int>& inGameIds, IntAction onComplete, int voterId,
                                bool canSelect) override;
    void WaitForGreenPathSelect(float spentTime, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForRedCarpetSelect(float spentTime, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForHealSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    // Can answer -1 even when both lists have players, since holding fire is the likeliest
    // outcome.
    void WaitForProfessionalShotSelect(float spentTimer, const std::vector<int>& citizens,
                                       const std::vector<int>& kovras, IntAction onComplete) override;
    void WaitForProfessionalShotSelectFromList(float spentTimer, const std::vector<int>& availablePlayers,
                                               IntAction onComplete) override;
    void WaitForInquirySelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForSilenceSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    // When canAction is false the callback is never called, so a caller must not wait for it.
    // isDrLecter does not affect the pick.
    void WaitForKovraShotSelect(float spentTimer, const std::vector<int>& availablePlayers, bool canAction,
                                IntAction onComplete, bool isDrLecter) override;
    void WaitForTimedKovraShotSelect(float spentTimer, float commandTimer, const std::vector<int>& availablePlayers,
                                     bool canAction, IntAction onComplete, bool isDrLecter) override;
    void WaitForTimedGodfatherShotSelect(float spentTime, float time, const std::vector<int>& availablePlayers,
                                         bool canAction, IntAction onComplete) override;
    // The answer is a player with a role: None for a shot taken from availablePlayersForShot, or a
    // role from sixthSenseRoles for a guess about one of sixthSenseTargetIds.
    void WaitForGodfatherAction(float spentTime, const std::vector<int>& availablePlayersForShot, bool canAction,
                                const std::vector<int>& sixthSenseTargetIds,
                                const std::vector<Logic::RoleList>& sixthSenseRoles, RoleGuessAction doneAction) override;
    void WaitForFinalShotSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForDrLecterHealSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                   IntAction onComplete) override;
    void WaitForVertigoSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    // Only records the flag, which lives in the base; no pick in this class depends on it.
    void SetUnhandledHostChange(bool state) override { hasUnHandledChangeHost = state; }
    // Forwards to the untimed form, so the command timer and propagation time do not delay the
    // answer.
    void WaitForTimedBeautifulMindSelect(float spentTime, float commandTimer, DateTime commandPropagationTime,
                                         const std::vector<int>& availablePlayers,
                                         const std::vector<Logic::RoleList>& roleLists, int selectorId,
                                         RoleGuessAction onComplete) override;
    // sendTime is the instant the host timer counts from, so a prompt handled late leaves less
    // time. The special-election argument is not used for the pick.
    void WaitForChancellorCandidate(DateTime sendTime, int selectedPlayerForSpecialElectionPresidential,
                                    bool canSelect, int presidentId, const std::vector<int>& availablePlayers,
                                    IntAction doneAction) override;
    void WaitForExecuteSelect(const ExecutePlayerData& data, IntAction doneAction) override;
    // The pick travels inside a message record, of which only selectedPlayer is filled in; it is
    // -1 when nobody is available.
    void WaitForInspectSelect(const WaitForSelectPlayerForInspectUiData& data, InspectAnswerAction onFinish) override;
    void WaitForSpecialElectionSelect(const WaitForSpecialElectionUiData& data, IntAction onFinish) override;
    // An answer of -1 means that the current candidate stays, not that the pick failed.
    void WaitForChangeChancellorCandidate(const WaitForChangeChancellorCandidateUiData& data,
                                          IntAction doneAction) override;

    bool HasUnhandledHostChange() const { return hasUnHandledChangeHost; }

private:
    // Gives RoleList::None for an empty list, matching the -1 that RandomPlayer gives for players.
    static Logic::RoleList RandomRole(const std::vector<Logic::RoleList>& roles);
    void FinalVote(IntAction onComplete);
};

}  // namespace BoardGame::Kovra::Port
