/*
 * Lets the match ask the local player for a seat and get the answer back through a callback. Each
 * request hands over the seat ids on offer, or a data bundle, plus timing and a completion action,
 * and the private helpers hold steps that several requests can share. The class adds no fields, so
 * what lasts between prompts sits in UIPortBase: the presenter manager, the moderator texts and
 * the host-change flag. Ids travel raw through these calls; the number players read is id + 1.
 */
#pragma once
// The local player's target picks through the match screen: the night-and-day prompts run on
// the screen's seat prompt (dim, enable the offered seats' selectors, glow, the night dialogue),
// the policy-card ones on a timed step whose answer a seat click writes into its record.
#include "match/ports/IPlayerSelectionPort.h"
#include "match/screen/ports/UIPortBase.h"

namespace BoardGame::Kovra::Port {

// The base brings the screen tools and the interface brings the contract, so a caller can hold the
// interface alone. UIPortBase deletes its copy operations, which makes this port non-copyable as
// well: its callbacks capture the port's address.
class UIPlayerSelectionPort : public UIPortBase, public IPlayerSelectionPort {
public:
    using UIPortBase::UIPortBase;

    void WaitForFinalVote(float spentTime, const std::vector<int>& inDefensePlayers, bool canIVote,
                          IntAction onComplete) override;
    void WaitForTimedFinalVote(float spentTime, float commandTimer, const std::vector<int>& inDefensePlayers,
                               bool canIVote, IntAction onComplete) override;
    void WaitForBeautifulMindSelect(float spentTime, const std::vector<int>& availablePlayers,
                                    const std::vector<Logic::RoleList>& roleLists, int selectorId,
                                    RoleGuessAction onComplete) override;
    void WaitForHandshakeSelect(float spentTime, const std::vector<int>& inGameIds, IntAction onComplete, int voterId,
                                bool canSelect) override;
    void WaitForGreenPathSelect(float spentTime, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForRedCarpetSelect(float spentTime, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForHealSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForProfessionalShotSelect(float spentTimer, const std::vector<int>& citizens,
                                       const std::vector<int>& kovras, IntAction onComplete) override;
    void WaitForProfessionalShotSelectFromList(float spentTimer, const std::vector<int>& availablePlayers,
                                               IntAction onComplete) override;
    void WaitForInquirySelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForSilenceSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    // The base seat prompt has no switch for a player who may not act; it enables the selectors of
    // whatever seats it is given. canAction therefore has to be settled before that prompt is
    // reached.
    void WaitForKovraShotSelect(float spentTimer, const std::vector<int>& availablePlayers, bool canAction,
                                IntAction onComplete, bool isDrLecter) override;
    void WaitForTimedKovraShotSelect(float spentTimer, float commandTimer, const std::vector<int>& availablePlayers,
                                     bool canAction, IntAction onComplete, bool isDrLecter) override;
    void WaitForTimedGodfatherShotSelect(float spentTime, float time, const std::vector<int>& availablePlayers,
                                         bool canAction, IntAction onComplete) override;
    void WaitForGodfatherAction(float spentTime, const std::vector<int>& availablePlayersForShot, bool canAction,
                                const std::vector<int>& sixthSenseTargetIds,
                                const std::vector<Logic::RoleList>& sixthSenseRoles, RoleGuessAction doneAction) override;
    void WaitForFinalShotSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    void WaitForDrLecterHealSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                   IntAction onComplete) override;
    void WaitForVertigoSelect(float spentTimer, const std::vector<int>& availablePlayers, IntAction onComplete) override;
    // The flag lives in UIPortBase and is read when the 1.75 second wait of CheckHostTimer ends,
    // not when that wait begins. A true set during the wait is still noticed, and is cleared
    // there.
    void SetUnhandledHostChange(bool state) override { hasUnHandledChangeHost = state; }
    void WaitForTimedBeautifulMindSelect(float spentTime, float commandTimer, DateTime commandPropagationTime,
                                         const std::vector<int>& availablePlayers,
                                         const std::vector<Logic::RoleList>& roleLists, int selectorId,
                                         RoleGuessAction onComplete) override;
    // sendTime is a point in time, not a number of seconds already spent. TimedStep and
    // StartHostTimer take that form together with a duration.
    void WaitForChancellorCandidate(DateTime sendTime, int selectedPlayerForSpecialElectionPresidential,
                                    bool canSelect, int presidentId, const std::vector<int>& availablePlayers,
                                    IntAction doneAction) override;
    // The answer comes after this call has returned, so callbacks must copy what they need from
    // data and not keep the reference.
    void WaitForExecuteSelect(const ExecutePlayerData& data, IntAction doneAction) override;
    void WaitForInspectSelect(const WaitForSelectPlayerForInspectUiData& data, InspectAnswerAction onFinish) override;
    void WaitForSpecialElectionSelect(const WaitForSpecialElectionUiData& data, IntAction onFinish) override;
    void WaitForChangeChancellorCandidate(const WaitForChangeChancellorCandidateUiData& data,
                                          IntAction doneAction) override;

private:
    // A night-and-day pick: the seat prompt with the dialogue and the "n+1" line after it.
    void NightPick(float spentTime, float time, const std::vector<int>& players, Logic::NightActionState dialogue,
                   const std::string* startText, const char* doneField, const std::string* doneText,
                   IntAction onComplete, bool checkCards = false, bool resetSelector = true, float reportDelay = 0);
    // Takes a single time with no spent time beside it, so a caller that holds both must settle on
    // one number first.
    void FinalVote(float time, const std::vector<int>& inDefensePlayers, bool canIVote, IntAction onComplete);
    // Three floats stand side by side, so the compiler cannot catch a swapped pair; check their
    // order at each call.
    void BeautifulMind(float spentTime, float time, float guessTime, const std::vector<int>& availablePlayers,
                       const std::vector<Logic::RoleList>& roleLists, int selectorId, RoleGuessAction onComplete);
    void OpenDialogue(Logic::NightActionState state);
    // The seats offered, dimmed and lit for a policy-card choice.
    void OfferSeats(const std::vector<int>& players, bool dimAllFirst);
    // The answer is a std::any because TimedStep reports its record's time-out data in that form.
    void DimForCompletion(const std::vector<int>& players, const std::any& answer);
    void ShowChosen(const char* field, const std::string& text, int id);
    // The default of -1 matches the base prompt, which reports -1 when its answer holds no int.
    // Seat id 0 is a real pick, shown as seat 1, so test for a choice with id >= 0.
    static int IdOf(const std::any& answer, int fallback = -1);
};

}  // namespace BoardGame::Kovra::Port
