/*
 * Runs the timed steps in which a player picks a seat: it marks the seats on offer, opens the
 * matching dialogue and hands the picked id, or a negative id for no pick, to the caller's
 * callback. Night picks go through NightPick, final votes through FinalVote, and the policy-card
 * picks pair OfferSeats with DimForCompletion inside TimedStep. Steps that also need a role start
 * a second timer once a seat is known. The work continues in callbacks, which hold their own
 * copies of lists and texts but capture this as a plain pointer, so the port has to exist whenever
 * one of them runs.
 */
#include "match/screen/ports/UIPlayerSelectionPort.h"

#include <algorithm>
#include <cmath>

#include "foundation/JsonSerializer.h"
#include "match/ports/SynchronisedClock.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/MainGamePresenterManagerPopups.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Kovra::Port {

using Logic::NightActionState;
using Logic::RoleList;
using Platform::Debug;
namespace T = Featurs::Timer;

namespace {

// Used for the error logs of the chancellor step. The separator is written before each element
// except the first, so {3, 5} becomes "[3,5]", one id gives no comma and an empty list gives "[]".
std::string IdsJson(const std::vector<int>& ids)
{
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
    return text + "]";
}

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// Reads a seat id out of a timer answer. The pointer form of any_cast yields null on a type
// mismatch instead of throwing, so an empty std::any, or one holding a RoleList, ends in the
// fallback. The type must be exactly int: a long or a size_t put into the answer would also be
// treated as no id.
int UIPlayerSelectionPort::IdOf(const std::any& answer, int fallback)
{
    if (const int* v = std::any_cast<int>(&answer)) return *v;
    return fallback;
}

void UIPlayerSelectionPort::OpenDialogue(NightActionState state)
{
    if (popups_) popups_->OpenNightDialoguePopup(state);
}

// Confirms a pick to the player by seat number. A negative id means nothing was picked, and a null
// field means the step has no confirmation text; in both cases the moderator text stays as it was.
// Steps such as the green path pick rely on this by passing a null doneField.
void UIPlayerSelectionPort::ShowChosen(const char* field, const std::string& text, int id)
{
    if (id < 0 || !field) return;
    ShowModeratorText(Format(field, text, {SeatNumber(id)}));
}

// Shared body of the night picks. startText and doneText may be null, and doneField has to be null
// when there is no confirmation to show. onComplete also runs for a negative id, so callers must
// handle "no pick" themselves. The unnamed bool has no effect here.
void UIPlayerSelectionPort::NightPick(float spentTime, float time, const std::vector<int>& players,
                                      NightActionState dialogue, const std::string* startText, const char* doneField,
                                      const std::string* doneText, IntAction onComplete, bool, bool resetSelector,
                                      float reportDelay)
{
    // The texts are copied out of the pointers now because the lambdas below can run after this
    // method has returned. hasStart records whether a pointer was given, not whether its text has
    // content, so a step passing a blank text still calls ShowModeratorText, while one passing
    // null leaves the current line alone.
    std::string start = startText ? *startText : std::string();
    const bool hasStart = startText != nullptr;
    std::string done = doneText ? *doneText : std::string();
    StartPlayerSelection(
        players, T::TimerType::HUD, false, false, -1, resetSelector,
        [this, hasStart, start, dialogue] {
            if (hasStart) ShowModeratorText(start);
            OpenDialogue(dialogue);
        },
        spentTime, time,
        [this, doneField, done, reportDelay, onComplete = std::move(onComplete)](int id) {
            // The confirmation is shown at once and only the report to the caller is held back.
            // With reportDelay 1.0 and id 4, the text for seat 4 appears first and onComplete(4)
            // follows a second later; with 0 both happen in the same call.
            ShowChosen(doneField, done, id);
            if (!onComplete) return;
            if (reportDelay > 0) presenterManager.WaitForSeconds(reportDelay, [onComplete, id] { onComplete(id); });
            else onComplete(id);
        });
}

// ---- final vote ---------------------------------------------------------------------------------

void UIPlayerSelectionPort::WaitForFinalVote(float spentTime, const std::vector<int>& inDefensePlayers, bool canIVote,
                                             IntAction onComplete)
{
    (void)spentTime;
    // Differs from the timed variant only in where the limit comes from: here the configured
    // MidDaySleep duration, there the commandTimer received with the command.
    FinalVote(presenterManager.GetTimersConfig().MidDaySleep(), inDefensePlayers, canIVote, std::move(onComplete));
}

// The unnamed first float is not used; FinalVote begins both of its timers with zero time spent
// and takes commandTimer as the limit.
void UIPlayerSelectionPort::WaitForTimedFinalVote(float, float commandTimer, const std::vector<int>& inDefensePlayers,
                                                  bool canIVote, IntAction onComplete)
{
    FinalVote(commandTimer, inDefensePlayers, canIVote, std::move(onComplete));
}

// Clears the turn UI and stops the host timer before announcing the vote, so that nothing from the
// previous turn is left running beside it. The vote itself is packed into a callback given to the
// moderator popup rather than started here. Voters and onlookers take different branches, but both
// shrink the other seats at the start and undo it at the end, and both report through onComplete.
void UIPlayerSelectionPort::FinalVote(float time, const std::vector<int>& defenders, bool canIVote,
                                      IntAction onComplete)
{
    presenterManager.ResetTurnUi();
    PlayMusic(SoundType::SecondVoteBGM, 1);
    StopHostTimer();
    auto sleep = Guarded([this, time, defenders, canIVote, onComplete] {
        auto& seats = presenterManager.playerInfoPresenterController;
        if (canIVote) {
            StartPlayerSelection(
                defenders, T::TimerType::HUD, false, false, -1, true,
                [this, defenders] {
                    // Whatever is set up here has to be undone in the completion lambda below: the
                    // seat scale goes from 0 back to 1, and the orange glow is switched off for
                    // the same defenders list that it was switched on for. A new effect added here
                    // needs its counterpart there.
                    ShowModeratorText(moderatorConfig.waitForFinalVote);
                    ShrinkSeatsExcept(0, defenders);
                    presenterManager.SetPlayersGlow(defenders, Logic::PlayerGlowType::Orange, true);
                    OpenDialogue(NightActionState::FinalVote);
                },
                0, time,
                [this, defenders, onComplete](int id) {
                    ShrinkSeatsExcept(1, {});
                    presenterManager.SetPlayersGlow(defenders, Logic::PlayerGlowType::Orange, false);
                    // The result goes to the caller before the moderator text is set, so a line
                    // that the callback writes directly is replaced by the vote summary. A
                    // negative id selects the "not voted" text, which also keeps SeatNumber from
                    // being called with a negative id.
                    if (onComplete) onComplete(id);
                    if (id < 0) ShowModeratorText(moderatorConfig.youNotVoteFinalVote);
                    else ShowModeratorText(Format("yourFinalVote", moderatorConfig.yourFinalVote, {SeatNumber(id)}));
                });
            return;
        }
        (void)seats;
        // Someone who cannot vote still gets a timer of the same length, so the step ends for them
        // too. The handler ignores the answer it is given and reports -1, which the caller sees
        // just as it would a voter who chose nobody.
        presenterManager.StartTimer(
            0, time, std::any(-1), T::TimerType::HUD,
            [this, onComplete](const std::any&) {
                ShrinkSeatsExcept(1, {});
                if (onComplete) onComplete(-1);
            },
            [this, defenders] {
                ShowModeratorText(moderatorConfig.canNotVote);
                ShrinkSeatsExcept(0, defenders);
            },
            -1, true);
    });
    ShowModeratorPopup(moderatorConfig.midDaySleep, sleep, moderatorConfig.midDaySleepImage);
    PlaySound(SoundType::GameStagesStartMidDaySleep);
}

// ---- beautiful mind -----------------------------------------------------------------------------

void UIPlayerSelectionPort::BeautifulMind(float spentTime, float time, float guessTime,
                                          const std::vector<int>& availablePlayers,
                                          const std::vector<RoleList>& roleLists, int selectorId,
                                          RoleGuessAction onComplete)
{
    // First of two stages: pick a seat, then guess its role. The role stage is started from the
    // completion of the seat stage, since its popup needs the chosen id.
    StartPlayerSelection(
        availablePlayers, T::TimerType::HUD, false, false, -1, true,
        [this] { OpenDialogue(NightActionState::BeautifulMind); }, spentTime, time,
        [this, guessTime, roleLists, selectorId, onComplete](int id) {
            // Without a seat there is nothing to guess, so the role stage is skipped and the
            // caller gets the negative id with RoleList::None straight away. Each way through must
            // end in one onComplete call, or the caller would wait for a guess that is not coming.
            if (id < 0) {
                if (onComplete) onComplete(id, RoleList::None);
                return;
            }
            presenterManager.StartTimer(
                0, guessTime, std::any(RoleList::None), T::TimerType::HUD,
                [id, onComplete](const std::any& answer) {
                    // Starts from None and is overwritten only if the answer really holds a
                    // RoleList, so an answer of another type counts as "no guess". The seat id is
                    // still reported: seat 6 without a role arrives as (6, None), which differs
                    // from the (-1, None) of a missing seat.
                    RoleList role = RoleList::None;
                    if (const auto* r = std::any_cast<RoleList>(&answer)) role = *r;
                    if (onComplete) onComplete(id, role);
                },
                Guarded([this, roleLists, id] {
                    if (popups_) popups_->OpenGuessRolePopup(roleLists, id);
                }),
                selectorId, false);
        });
}

void UIPlayerSelectionPort::WaitForBeautifulMindSelect(float spentTime, const std::vector<int>& availablePlayers,
                                                       const std::vector<RoleList>& roleLists, int selectorId,
                                                       RoleGuessAction onComplete)
{
    const auto& timers = presenterManager.GetTimersConfig();
    BeautifulMind(spentTime, timers.WaitForBeautifulMindSelect(), timers.GuessRole(), availablePlayers, roleLists,
                  selectorId, std::move(onComplete));
}

void UIPlayerSelectionPort::WaitForTimedBeautifulMindSelect(float spentTime, float commandTimer,
                                                            DateTime commandPropagationTime,
                                                            const std::vector<int>& availablePlayers,
                                                            const std::vector<RoleList>& roleLists, int selectorId,
                                                            RoleGuessAction onComplete)
{
    // The time since the command was sent shortens only the role stage; the seat stage gets the
    // full commandTimer together with spentTime. With a commandTimer of 30 and a command sent 4
    // seconds ago, the seat stage has a limit of 30 and the role stage one of 26. The difference
    // is taken now, not when the role popup opens.
    const float since = static_cast<float>(T::SecondsBetween(commandPropagationTime, Now()));
    BeautifulMind(spentTime, commandTimer, commandTimer - since, availablePlayers, roleLists, selectorId,
                  std::move(onComplete));
}

// ---- the night-and-day picks --------------------------------------------------------------------

void UIPlayerSelectionPort::WaitForHandshakeSelect(float spentTime, const std::vector<int>& inGameIds,
                                                   IntAction onComplete, int voterId, bool canSelect)
{
    presenterManager.ResetTurnUi();
    // Both the player who selects and those who watch go through the same selection call with the
    // same onComplete; canSelect changes only the text and whether the dialogue opens. Watchers
    // are told the seat number of voterId, which therefore must be a real seat when canSelect is
    // false. The timer is of type OnPlayer, unlike the HUD timer used by the night picks.
    StartPlayerSelection(
        inGameIds, T::TimerType::OnPlayer, false, true, -1, true,
        [this, canSelect, voterId] {
            if (canSelect) {
                ShowModeratorText(moderatorConfig.waitForHandshakeSelect);
                OpenDialogue(NightActionState::Handshake);
            } else {
                ShowModeratorText(Format("someoneIsSelectingPlayer", moderatorConfig.someoneIsSelectingPlayer,
                                         {SeatNumber(voterId)}));
            }
        },
        spentTime, -1, std::move(onComplete));
}

// Passes null for the start text, field and done text, so NightPick leaves the moderator line
// unchanged and only opens the dialogue and reports the id. The red carpet pick works the same
// way.
void UIPlayerSelectionPort::WaitForGreenPathSelect(float spentTime, const std::vector<int>& availablePlayers,
                                                   IntAction onComplete)
{
    NightPick(spentTime, -1, availablePlayers, NightActionState::GreenPath, nullptr, nullptr, nullptr,
              std::move(onComplete), true);
}

void UIPlayerSelectionPort::WaitForRedCarpetSelect(float spentTime, const std::vector<int>& availablePlayers,
                                                   IntAction onComplete)
{
    NightPick(spentTime, -1, availablePlayers, NightActionState::RedCarpet, nullptr, nullptr, nullptr,
              std::move(onComplete), true);
}

void UIPlayerSelectionPort::WaitForHealSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                              IntAction onComplete)
{
    NightPick(spentTimer, -1, availablePlayers, NightActionState::Heal, &moderatorConfig.empty, "youHealedSomeone",
              &moderatorConfig.youHealedSomeone, std::move(onComplete));
}

void UIPlayerSelectionPort::WaitForProfessionalShotSelect(float spentTimer, const std::vector<int>& citizens,
                                                          const std::vector<int>& kovras, IntAction onComplete)
{
    // Joins the two lists into one, citizens first, without sorting or removing duplicates: {1, 4}
    // and {2} give {1, 4, 2}. The copy is needed because the inputs are const references owned by
    // the caller.
    auto all = citizens;
    all.insert(all.end(), kovras.begin(), kovras.end());
    WaitForProfessionalShotSelectFromList(spentTimer, all, std::move(onComplete));
}

void UIPlayerSelectionPort::WaitForProfessionalShotSelectFromList(float spentTimer,
                                                                  const std::vector<int>& availablePlayers,
                                                                  IntAction onComplete)
{
    NightPick(spentTimer, -1, availablePlayers, NightActionState::ProfessionalShot, &moderatorConfig.empty,
              "youShotSomeone", &moderatorConfig.youShotSomeone, std::move(onComplete));
}

void UIPlayerSelectionPort::WaitForInquirySelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                 IntAction onComplete)
{
    NightPick(spentTimer, -1, availablePlayers, NightActionState::Inquiry, &moderatorConfig.empty,
              "youAskedSomeonesInquiry", &moderatorConfig.youAskedSomeonesInquiry, std::move(onComplete));
}

void UIPlayerSelectionPort::WaitForSilenceSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                 IntAction onComplete)
{
    NightPick(spentTimer, -1, availablePlayers, NightActionState::Silence, &moderatorConfig.empty,
              "youSilencedSomeone", &moderatorConfig.youSilencedSomeone, std::move(onComplete));
}

void UIPlayerSelectionPort::WaitForKovraShotSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                   bool canAction, IntAction onComplete, bool isDrLecter)
{
    // A player who may not act gets no dialogue and no timer, and onComplete is not called.
    // Callers must not rely on the callback to move the game on in this case.
    if (!canAction) return;
    const auto& timers = presenterManager.GetTimersConfig();
    // Dr Lecter's shot has its own time limit and dialogue, but shares the confirmation text with
    // the ordinary shot. The final 1.0f is the reportDelay, which leaves the "targeted" line on
    // screen for a second before the caller hears of the pick.
    NightPick(spentTimer, isDrLecter ? timers.DrLecterShotTime() : timers.DefaultStartTimer(), availablePlayers,
              isDrLecter ? NightActionState::DrLecterShot : NightActionState::KovraShot, &moderatorConfig.empty,
              "youTargetedSomeone", &moderatorConfig.youTargetedSomeone, std::move(onComplete), false, true, 1.0f);
}

void UIPlayerSelectionPort::WaitForTimedKovraShotSelect(float spentTimer, float commandTimer,
                                                        const std::vector<int>& availablePlayers, bool canAction,
                                                        IntAction onComplete, bool isDrLecter)
{
    // As in the untimed variant, onComplete stays uncalled without canAction, but a different
    // sound is played so that the two situations can be told apart by ear. The limit is
    // commandTimer for both kinds of shot, so isDrLecter only selects the dialogue.
    if (!canAction) {
        PlaySound(SoundType::AskKovraWhenThereIsAFinalShot);
        return;
    }
    PlaySound(SoundType::AskActionsKovra);
    NightPick(spentTimer, commandTimer, availablePlayers,
              isDrLecter ? NightActionState::DrLecterShot : NightActionState::KovraShot, &moderatorConfig.empty,
              "youTargetedSomeone", &moderatorConfig.youTargetedSomeone, std::move(onComplete), false, true, 1.0f);
}

// Uses the same dialogue as the ordinary shot but confirms with the "shot" text instead of the
// "targeted" one. The unnamed bool is ignored, so this step opens whatever the caller passes for
// it.
void UIPlayerSelectionPort::WaitForTimedGodfatherShotSelect(float spentTime, float time,
                                                            const std::vector<int>& availablePlayers, bool,
                                                            IntAction onComplete)
{
    NightPick(spentTime, time, availablePlayers, NightActionState::KovraShot, &moderatorConfig.empty,
              "youShotSomeone", &moderatorConfig.youShotSomeone, std::move(onComplete));
}

void UIPlayerSelectionPort::WaitForGodfatherAction(float spentTime, const std::vector<int>& shotTargets,
                                                   bool canAction, const std::vector<int>& senseTargets,
                                                   const std::vector<RoleList>& senseRoles, RoleGuessAction doneAction)
{
    // Leaves without calling doneAction, so as with the shots the caller cannot wait for an answer
    // from a player who may not act.
    if (!canAction) return;
    // The dialogue offers a shot or a sixth-sense guess; the chosen seat is checked against
    // the list of the way taken, and a guess then asks for the role.
    auto mode = std::make_shared<int>(0);  // 0 none, 1 shot, 2 guess
    auto& seats = presenterManager.playerInfoPresenterController;
    // Called each time the player presses one of the dialogue's two buttons. Selectors are
    // switched off and seats dimmed across the table before the new list is enabled; without that
    // reset, changing from shot to guess would leave seats of the first list selectable.
    auto offer = [this](const std::vector<int>& ids) {
        auto& table = presenterManager.playerInfoPresenterController;
        table.SetAllSelectorsInteractable(false, true);
        table.DimAllSeats();
        table.SetSeatsDimmed(ids, false);
        table.EnableSelectors(ids, false);
        presenterManager.SetPlayersGlow(ids, Logic::PlayerGlowType::White, true);
    };
    // The buttons and the timer handler share mode through a shared_ptr, since a local int would
    // be gone by the time either of them runs. The last button pressed wins, so the value read at
    // the end is the way the player finally settled on.
    seats.SetGodfatherDialogueActions(Guarded([mode, offer, shotTargets] {
                                          *mode = 1;
                                          offer(shotTargets);
                                      }),
                                      Guarded([mode, offer, senseTargets] {
                                          *mode = 2;
                                          offer(senseTargets);
                                      }));
    // Makes doneAction run at most once, however many of the paths below reach it. The flag is
    // shared because answer is copied into several lambdas, and separate flags would each allow
    // one call.
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, doneAction](int id, RoleList role) {
        if (*answered) return;
        *answered = true;
        if (doneAction) doneAction(id, role);
    };
    presenterManager.StartTimer(
        spentTime, presenterManager.GetTimersConfig().DefaultStartTimer(), std::any(), T::TimerType::HUD,
        [this, mode, answer, shotTargets, senseTargets, senseRoles](const std::any& data) {
            const int id = IdOf(data);
            // Tidies the table before the answer is judged, so glow and selectors are off
            // whichever branch follows. Passing null for both dialogue actions releases the button
            // closures, so a late press can no longer change mode or offer seats again while the
            // role popup is open.
            presenterManager.ClearAllPlayersGlow();
            presenterManager.playerInfoPresenterController.SetAllSelectorsInteractable(false, false);
            presenterManager.playerInfoPresenterController.SetGodfatherDialogueActions(nullptr, nullptr);
            // The seat must belong to the list of the way taken. With shotTargets {2, 5} and
            // senseTargets {5, 7}, seat 5 is a shot in mode 1 and asks for a role in mode 2, while
            // seat 7 in mode 1 drops through to (-1, None). The same happens if neither button was
            // pressed, as mode is then still 0.
            if (*mode == 1 && id >= 0 && Has(shotTargets, id)) {
                ShowChosen("youShotSomeone", moderatorConfig.youShotSomeone, id);
                answer(id, RoleList::None);
                return;
            }
            if (*mode == 2 && id >= 0 && Has(senseTargets, id)) {
                presenterManager.StartTimer(
                    0, presenterManager.GetTimersConfig().GuessRole(), std::any(RoleList::None), T::TimerType::HUD,
                    [answer, id](const std::any& picked) {
                        const auto* role = std::any_cast<RoleList>(&picked);
                        // A guess counts only with a real role. If None comes back, the seat is
                        // discarded as well and the caller gets (-1, None), unlike BeautifulMind,
                        // which keeps the seat. Reporting (id, None) here would look exactly like
                        // a shot at that seat.
                        if (role && *role != RoleList::None) answer(id, *role);
                        else answer(-1, RoleList::None);
                    },
                    Guarded([this, senseRoles, id] {
                        if (popups_) popups_->OpenGuessRolePopup(senseRoles, id);
                    }),
                    -1, false);
                return;
            }
            answer(-1, RoleList::None);
        },
        Guarded([this] { OpenDialogue(NightActionState::GodfatherAction); }), -1, true);
}

void UIPlayerSelectionPort::WaitForFinalShotSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                   IntAction onComplete)
{
    NightPick(spentTimer, -1, availablePlayers, NightActionState::FinalShot, &moderatorConfig.empty, "youShotSomeone",
              &moderatorConfig.youShotSomeone, std::move(onComplete), true);
}

void UIPlayerSelectionPort::WaitForDrLecterHealSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                      IntAction onComplete)
{
    const auto& timers = presenterManager.GetTimersConfig();
    // Time beyond Dr Lecter's shot is what counts as spent, and max stops it from going below
    // zero. With a shot time of 10, a spentTimer of 13 gives 3 and a spentTimer of 4 gives 0.
    const float spent = std::max(spentTimer - timers.DrLecterShotTime(), 0.0f);
    NightPick(spent, timers.DefaultStartTimer() - spentTimer, availablePlayers, NightActionState::Heal,
              &moderatorConfig.empty, "youHealedSomeone", &moderatorConfig.youHealedSomeone, std::move(onComplete),
              false, false);
}

// Has no start text but does confirm the pick, so the moderator line stays unchanged until a seat
// is chosen.
void UIPlayerSelectionPort::WaitForVertigoSelect(float spentTimer, const std::vector<int>& availablePlayers,
                                                 IntAction onComplete)
{
    NightPick(spentTimer, -1, availablePlayers, NightActionState::Vertigo, nullptr, "youGaveSomeoneVertigo",
              &moderatorConfig.youGaveSomeoneVertigo, std::move(onComplete), true);
}

// ---- policy-card picks --------------------------------------------------------------------------

void UIPlayerSelectionPort::OfferSeats(const std::vector<int>& players, bool)
{
    // The order matters: the whole table is dimmed first and the offered seats are lit afterwards.
    // Reversed, the offered seats would end up dark too. DimForCompletion takes the glow and the
    // selectors away again, so the two belong together.
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.DimAllSeats();
    seats.SetSeatsDimmed(players, false);
    seats.EnableSelectors(players, false);
    presenterManager.SetPlayersGlow(players, Logic::PlayerGlowType::White, true);
}

void UIPlayerSelectionPort::DimForCompletion(const std::vector<int>& players, const std::any& answer)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    // The offered seats are dimmed before the chosen one is lit, because the chosen seat is
    // normally among them and would otherwise go dark. If 2, 4 and 6 were offered and 4 was
    // picked, only 4 of the three stays lit; without a pick, all three are dimmed.
    seats.SetSeatsDimmed(players, true);
    const int id = IdOf(answer);
    if (id >= 0) seats.SetSeatDimmed(id, false);
    presenterManager.ClearAllPlayersGlow();
    seats.SetAllSelectorsInteractable(false, false);
}

void UIPlayerSelectionPort::WaitForChancellorCandidate(DateTime sendTime, int, bool canSelect, int presidentId,
                                                       const std::vector<int>& availablePlayers, IntAction doneAction)
{
    // TimedStep receives three callbacks: one that offers the seats, one that handles the answer,
    // and one that only informs a player who has nothing to select. The last therefore sets a text
    // and a sound but leaves seats and dialogue alone.
    TimedStep(
        sendTime, presenterManager.GetTimersConfig().WaitForChancellorCandidate(), std::any(-1), canSelect,
        [this, availablePlayers] {
            PlaySound(SoundType::SelectChancellor);
            OfferSeats(availablePlayers, true);
            PlaySound(SoundType::OpenPopup);
            OpenDialogue(NightActionState::ChancellorCandidate);
            ShowModeratorText(moderatorConfig.waitForChancelloerCandidateSelect);
        },
        [this, availablePlayers, presidentId, doneAction](const std::any& data) {
            DimForCompletion(availablePlayers, data);
            int id = IdOf(data);
            // No pick, or a pick of the president, is replaced by a random valid seat, so the game
            // gets a candidate whenever one exists. With available {-1, 0, 3, 4} and president 3,
            // the draw is between 0 and 4. If nothing valid remains, id stays -1, an error is
            // logged and doneAction still receives -1.
            if (id == -1 || id == presidentId) {
                std::vector<int> valid;
                for (int p : availablePlayers)
                    if (p >= 0 && p != presidentId) valid.push_back(p);
                id = valid.empty() ? -1 : Platform::Random::Shared().Pick(valid);
                if (id == -1 || id == presidentId)
                    Debug::LogError("Chancellor again Chose Invalid because available players " +
                                    IdsJson(availablePlayers));
            }
            if (doneAction) doneAction(id);
        },
        [this] {
            PlaySound(SoundType::SelectChancellor);
            ShowModeratorText(moderatorConfig.waitForChancelloerCandidate);
        });
    // Checks the caller's list only to log it; the step has already been set up and goes on. The
    // filter in the completion handler keeps the president and -1 out of the random draw even when
    // this message appears.
    if (Has(availablePlayers, presidentId) || Has(availablePlayers, -1))
        Debug::LogError("Chancellor Available players Invalid " + std::to_string(presidentId) + " is in " +
                        IdsJson(availablePlayers));
}

void UIPlayerSelectionPort::WaitForExecuteSelect(const ExecutePlayerData& data, IntAction doneAction)
{
    // data is a reference that may no longer be valid when the callbacks run, so the list is
    // copied and captured by value. The other card steps taking a data struct do the same.
    auto players = data.avaiableplayer;
    TimedStep(
        data.sendTime, presenterManager.GetTimersConfig().WaitForExecutePlayer(), std::any(data.presidentId),
        data.canSelect,
        [this, players] {
            OfferSeats(players, true);
            ShowModeratorText(moderatorConfig.WaitForExecutePlayerSelect);
            OpenDialogue(NightActionState::ExecutePlayer);
            PlaySound(SoundType::PresidentShouldExecuteSomeOne);
            PlaySound(SoundType::OpenPopup);
        },
        [this, players, doneAction](const std::any& answer) {
            DimForCompletion(players, answer);
            if (doneAction) doneAction(IdOf(answer));
        },
        [this] { ShowModeratorText(moderatorConfig.WaitForExecutePlayer); });
}

void UIPlayerSelectionPort::WaitForInspectSelect(const WaitForSelectPlayerForInspectUiData& data,
                                                 InspectAnswerAction onFinish)
{
    auto players = data.availablePlayers;
    TimedStep(
        data.sendTime, presenterManager.GetTimersConfig().WaitForInspectPlayerCard(), std::any(-1), data.canSelect,
        [this, players] {
            PlaySound(SoundType::ChoosingInvestigationTargetByPresident);
            OfferSeats(players, true);
            OpenDialogue(NightActionState::InspectPlayer);
            ShowModeratorText(moderatorConfig.WaitForInspectPlayerCardSelect);
        },
        [this, players, onFinish](const std::any& answer) {
            DimForCompletion(players, answer);
            // The caller expects a message struct instead of a bare id, so the answer is wrapped
            // here. Only selectedPlayer is filled in; other fields of the struct keep whatever
            // their construction gives them.
            WaitForSelectPlayerForInspectMessageData result;
            result.selectedPlayer = IdOf(answer);
            if (onFinish) onFinish(result);
        },
        [this] { ShowModeratorText(moderatorConfig.WaitForInspectPlayerCard); });
}

void UIPlayerSelectionPort::WaitForSpecialElectionSelect(const WaitForSpecialElectionUiData& data,
                                                         IntAction onFinish)
{
    auto players = data.playerIdsForSpecialElection;
    TimedStep(
        data.spentTime, presenterManager.GetTimersConfig().WaitForSpecialElection(), std::any(-1),
        data.canSelectPlayer,
        [this, players] {
            OfferSeats(players, true);
            ShowModeratorText(moderatorConfig.WaitForSpecialElectionSelect);
            OpenDialogue(NightActionState::SpecialElection);
            PlaySound(SoundType::OpenPopup);
        },
        [this, players, onFinish](const std::any& answer) {
            // The table is put back and the closing sound started before onFinish runs, so that a
            // next step begun directly from the callback can light its own seats without this
            // cleanup wiping them out. The chancellor change below keeps the same order.
            DimForCompletion(players, answer);
            PlaySound(SoundType::ClosePopup);
            if (onFinish) onFinish(IdOf(answer));
        },
        [this] { ShowModeratorText(moderatorConfig.WaitForSpecialElection); });
}

void UIPlayerSelectionPort::WaitForChangeChancellorCandidate(const WaitForChangeChancellorCandidateUiData& data,
                                                             IntAction doneAction)
{
    auto players = data.availablePlayers;
    TimedStep(
        data.spentTime, presenterManager.GetTimersConfig().WaitForChangeChancellorCandidate(), std::any(-1),
        data.canISelect,
        [this, players] {
            OfferSeats(players, true);
            ShowModeratorText(moderatorConfig.WaitForChangeChancellorCandidateSelect);
            OpenDialogue(NightActionState::ChangeChancellorCandidate);
            PlaySound(SoundType::OpenPopup);
        },
        [this, players, doneAction](const std::any& answer) {
            DimForCompletion(players, answer);
            PlaySound(SoundType::ClosePopup);
            if (doneAction) doneAction(IdOf(answer));
        },
        [this] { ShowModeratorText(moderatorConfig.WaitForChangeChancellorCandidateSelect); });
}

}  // namespace BoardGame::Kovra::Port
