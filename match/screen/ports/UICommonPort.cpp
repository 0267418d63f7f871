/*
 * Plays the engine's match steps on the local player's screen: moderator lines and popups, sounds,
 * seat marks, timers and the questions put to the player. A step typically updates seats and
 * stage, shows a text and starts a wait or timer whose end calls the engine's completion callback.
 * The _Photon forms often take their wait from the caller where the plain ones read the timers
 * config, and many pairs share a helper. popups_ may be null, so a step has to complete without
 * it. SetupGameScreen comes first, because it binds the model, the seat callbacks and
 * sendKillRequest.
 */
#include "match/screen/ports/UICommonPort.h"

#include <algorithm>
#include <cmath>

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/screen/popups/Popup_NightEventsLog.h"
#include "match/screen/popups/Popup_RandomExit.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "match/engine/PlayerController.h"
#include "match/ports/PortsStaticTexts.h"
#include "match/ports/SynchronisedClock.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/EmoteMotionPresenter.h"
#include "match/screen/MainGamePresenterManagerPopups.h"
#include "match/screen/PresenterUtility.h"
#include "match/screen/RoleCardPresenter.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Kovra::Port {

using Logic::RoleList;
using Platform::Debug;
namespace T = Featurs::Timer;

namespace {
// These go to ShowLastMoveMark as its op code, so the numbers have to agree with the ones the seat
// presenter uses to tell the marks apart.
constexpr int kAnnounceGreenPathOp = 22;
constexpr int kSetFinalShotOp = 26;
constexpr int kAnnounceRedCarpetOp = 30;
}  // namespace

UICommonPort::UICommonPort(Screen::MainGamePresenterManager& presenter, Screen::MainGamePresenterManagerPopups* popups,
                           const Logic::AIBehaviorRepository* repository)
    : AICommonPort(presenter, repository), UIPortBase(presenter, popups)
{
    // roleCards_ is a plain pointer to a controller that was added under the screen's root, so
    // this port must not outlive the screen.
    roleCards_ = &presenter.Root().Add<Screen::RoleCardPresenterController>("roleCardPresenterController");
    ShowModeratorText(moderatorConfig.initializeGame);
}

UICommonPort::~UICommonPort() = default;

// ---- set-up and start ---------------------------------------------------------------------------

void UICommonPort::SetupGameScreen(Logic::GameModel& gameModel, Action doneAction)
{
    // The model, its anytime abilities and the seat callbacks bound to them.
    AICommonPort::SetupGameScreen(gameModel, nullptr);
    auto& seats = presenterManager.playerInfoPresenterController;
    if (auto* abilities = Abilities()) {
        // The callbacks keep the raw abilities pointer and a reference to the seat controller, so
        // both must live as long as a seat can still call them. The local player's id is read when
        // a react is sent and not captured here, because the players are seated further down.
        seats.BindInteractionCallbacks(
            [abilities, &seats](const std::string& react) { abilities->SendReact(react, -1, seats.GetMyId()); },
            [abilities](int getter, int giver) { abilities->RequestChallenge(getter, giver); },
            [abilities](int getter, int giver) { abilities->AcceptChallenge(getter, giver); },
            [abilities](int sender, int getter, const std::string& emote) { abilities->SendEmote(sender, getter, emote); });
        seats.BindReserveVoiceChat([abilities] { abilities->SendReserveRequestForVoiceChatSystem(); });
        seats.BindCancelVoiceChat([abilities] { abilities->SendCancelRequestForVoiceChatSystem(); });
        seats.BindRechargeSpeechTime([abilities](const std::string&) {
            Debug::Log("[UICommonPort] recharge speech time asked");
            (void)abilities;
        });
    }
    Logic::GameModel* model = &gameModel;
    // Captures the model and not its command flow, so the flow is looked up at the moment of the
    // request. A model without a flow turns the request into nothing.
    sendKillRequest = [model] {
        if (model->commandFlow) model->commandFlow->RequestKill();
    };
    // RestoreGameScreen also calls with a null action: it needs the bindings above, but none of
    // the greeting, seating and stage reset that a new match gets below.
    if (!doneAction) return;  // attached to the agent; the set-up command draws the rest

    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
        // Both fields live in the shared DataManager, which outlasts a match, so values from an
        // earlier match would otherwise carry over into this one.
        data->GetFieldOfType<Foundation::DataFields::ReportedPlayersRole>().value = "";
        data->GetFieldOfType<Foundation::DataFields::MutePlayerLocally>().value = "";
    }
    PlaySound(SoundType::GameStart);
    ShowModeratorPopup(moderatorConfig.gameStart, nullptr, moderatorConfig.gameStartImage, true);

    std::vector<Logic::PlayerData> players;
    for (const auto& p : gameModel.playerController->players) players.push_back(p->data);
    const int myId = gameModel.playerController->localPlayerId;
    const float delay = presenterManager.GetTimersConfig().AfterIntroducePlayerDelay();
    auto done = Guarded([this, delay, doneAction] { presenterManager.WaitForSeconds(delay, doneAction); });
    // The same step ends the set-up on both paths. SetupPlayers receives it as its completion, and
    // on a refusal it is called right here, so that the engine still gets doneAction after the
    // introduction delay and the match does not hang at set-up.
    if (!presenterManager.SetupPlayers(players, myId, done)) {
        Debug::LogError("[UICommonPort] the seat table cannot seat this match; set-up goes on without seats");
        done();
    }
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
        auto& first = data->GetFieldOfType<Foundation::DataFields::IsThisUsersFirstGameplaySession>();
        if (first.value) {
            PlaySound(SoundType::FirstTimeGreeting, presenterManager.GetTimersConfig().FirstTimeGreeting());
            // Reset after use, so the greeting is not played again at the next set-up.
            first.value = 0;
        }
    }
    presenterManager.stage.UpdatePresenter(false);
}

// The opening is a chain of callbacks: the moderator popup leads to the role cards, these to the
// night sounds and IntroNight, and onComplete travels along until the first day has started. The
// roles are copied into the closures because data is a reference that may be gone by the time the
// popup calls back.
void UICommonPort::StartGame(const Command::StartGameCommandData& data, int myId, const std::vector<int>&,
                             Action onComplete, bool zulmekKnowsOtherFascists)
{
    PlaySound(SoundType::AssigningRoles);
    presenterManager.playerInfoPresenterController.DimAllSeats();
    auto roles = data.playerRoles;
    ShowModeratorPopup(
        moderatorConfig.givingCard,
        Guarded([this, roles, myId, zulmekKnowsOtherFascists, onComplete] {
            roleCards_->Setup(
                roles, myId, presenterManager.playerInfoPresenterController,
                Guarded([this, roles, zulmekKnowsOtherFascists, onComplete] {
                    PlaySound(SoundType::NightStart);
                    PlaySound(SoundType::GameStagesIntroNight);
                    RunAfterDelay([this, roles, zulmekKnowsOtherFascists,
                                   onComplete] { IntroNight(roles, zulmekKnowsOtherFascists, -1, false, onComplete); },
                                  -1);
                }),
                false);
        }),
        moderatorConfig.givingCardImage);
}

// The same chain as StartGame, but with the roles given directly and a day number for the stage.
// IntroNight gets photon = true, which leaves out the NightEnd sound and makes it pass false for
// zulmekKnows to the seats.
void UICommonPort::StartGame_Photon(const std::vector<RoleList>& roles, int dayNumber, int myId,
                                    const std::vector<int>&, Action onComplete)
{
    presenterManager.playerInfoPresenterController.DimAllSeats();
    ShowModeratorPopup(
        moderatorConfig.givingCard,
        Guarded([this, roles, myId, dayNumber, onComplete] {
            roleCards_->Setup(roles, myId, presenterManager.playerInfoPresenterController,
                              Guarded([this, roles, dayNumber, onComplete] {
                                  PlaySound(SoundType::GameStagesIntroNight);
                                  RunAfterDelay([this, roles, dayNumber,
                                                 onComplete] { IntroNight(roles, false, dayNumber, true, onComplete); },
                                                -1);
                              }),
                              false);
        }),
        moderatorConfig.givingCardImage);
}

// Shows the first night for IntroNightLength() and then goes straight into the day. No player
// action is asked for in between. dayNumber just serves the stage's night display.
void UICommonPort::IntroNight(const std::vector<RoleList>& roles, bool zulmekKnows, int dayNumber, bool photon,
                              Action onComplete)
{
    ShowModeratorText(moderatorConfig.handleIntroNight);
    PlaySound(SoundType::WakeupKovra);
    presenterManager.playerInfoPresenterController.SetPlayerRoles(roles, photon ? false : zulmekKnows);
    presenterManager.stage.UpdatePresenter(true, dayNumber);
    presenterManager.SetNight(true);
    presenterManager.WaitForSeconds(
        presenterManager.GetTimersConfig().IntroNightLength(), Guarded([this, photon, onComplete] {
            if (!photon) PlaySound(SoundType::NightEnd);
            PlaySound(SoundType::GameStagesEndOfTheNight);
            // The day that follows is day 1, with the viewer alive, no silenced player (-1), no
            // insomnia and an empty line, because nothing has happened in the match yet.
            // onComplete is handed on to StartDay, so the opening ends when that day's text has
            // been shown.
            RunAfterDelay([this, onComplete] { StartDay(1, false, moderatorConfig.empty, -1, false, onComplete); }, -1);
        }));
}

// ---- night and day ------------------------------------------------------------------------------

void UICommonPort::StartDay(int dayNumber, bool amIDead, const std::string& text, int silencedId, bool insomnia,
                            Action onComplete, float commandTimer, std::vector<int> dead)
{
    // Turns the table from night to day, waits, shows the day's line and waits again before
    // onComplete. The same delay serves both waits: a commandTimer of 4 gives 4 s before the line
    // and TypingTimePlus(4) after it. The night's marks must go before the stage changes, or they
    // would still be seen by day.
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.SetFascistTeamMarks(false);
    seats.HideFinalShotMark();
    presenterManager.stage.UpdatePresenter(false, dayNumber);
    presenterManager.SetNight(false);
    seats.SetSilenced(silencedId, !insomnia);
    seats.DimAllSeats();
    // The sign of commandTimer picks the path. Zero or more means that the caller set the time,
    // and the dead are then shown here as well; a negative value means the configured delay, and
    // the dead list is ignored.
    const bool photon = commandTimer >= 0;
    const float delay = photon ? commandTimer : presenterManager.GetTimersConfig().StartNewDayDelays();
    presenterManager.WaitForSeconds(delay, Guarded([this, amIDead, text, delay, photon, dead, onComplete] {
                                        auto line = Guarded([this, amIDead, text, delay, onComplete] {
                                            ShowModeratorText(text);
                                            // A dead viewer gets the kill request button here as
                                            // well as in NightStart, so someone who died during
                                            // the night has it by morning.
                                            if (amIDead) presenterManager.SetKillRequestButton(sendKillRequest, true);
                                            presenterManager.WaitForSeconds(TypingTimePlus(delay), onComplete);
                                        });
                                        // line serves as the completion of ShowDeadPlayers or is
                                        // called directly. In the photon case the deaths therefore
                                        // come before the day's text, and in both cases onComplete
                                        // hangs on the wait inside line.
                                        if (photon) ShowDeadPlayers(dead, true, moderatorConfig.empty, false, line);
                                        else line();
                                    }));
}

void UICommonPort::HandleNight(const Command::HandleNightCommandData& data, int silencedID, RoleList roleType,
                               bool amIAlive, bool, Action activeKovraVoice, Action onComplete, bool)
{
    NightStart(data.exitedPlayer, data.resetSpecialData, data.dayNumber, silencedID, roleType, amIAlive,
               std::move(activeKovraVoice), std::move(onComplete));
}

void UICommonPort::HandleNight_Photon(int exitedPlayer, bool resetSpecialData, int dayNumber, int silencedID,
                                      RoleList roleType, bool amIAlive, bool, float, Action activeKovraVoice,
                                      Action onComplete)
{
    NightStart(exitedPlayer, resetSpecialData, dayNumber, silencedID, roleType, amIAlive, std::move(activeKovraVoice),
               std::move(onComplete));
}

// Common start of the night for both HandleNight forms. Seats, text and music are set first, then
// activeKovraVoice runs, then a player who left is shown as dead, and only after that does
// nightStep switch the stage to night, wait BeforeNightActionDelay() and complete. With
// exitedPlayer below zero nightStep runs without the dead popup.
void UICommonPort::NightStart(int exitedPlayer, bool resetSpecialData, int dayNumber, int silencedID,
                              RoleList roleType, bool amIAlive, Action activeKovraVoice, Action onComplete)
{
    Debug::Log("starting handlenight port");
    // Last morning's night log is over once the next night falls.
    if (auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* log = stack->GetPopup<Screen::Popup_NightEventsLog>()) log->Close();
    auto& seats = presenterManager.playerInfoPresenterController;
    if (!amIAlive) presenterManager.SetKillRequestButton(sendKillRequest, true);
    seats.DimAllSeats();
    ShowModeratorText(moderatorConfig.startingNight);
    // This depends on the role alone. A dead member of the team still hears the team's night
    // music, but gets no microphone, because the speaker options in nightStep ask for amIAlive
    // too.
    const bool killerTeam = Screen::PresenterUtility::IsFascist(roleType);
    if (killerTeam) PlayMusic(SoundType::KovraNightBGM, 0.4f);
    else PlayMusic(SoundType::CityNightBGM, 1);
    seats.SetSilenced(silencedID, false);
    seats.SetAllVoteNumberState(false);
    seats.SetFascistTeamMarks(true);
    if (resetSpecialData) presenterManager.ClearVertigoAndLastMoveMarks();
    PlaySound(SoundType::GameStagesEndOfTheDay);
    auto nightStep = Guarded([this, dayNumber, roleType, amIAlive, killerTeam, onComplete] {
        if (amIAlive) {
            // A negative wake-up type means that there is no sound to play for the role. Other
            // values are cast straight to SoundType, so GetRoleWakeupType has to stay in step with
            // that enum.
            const int wake = Screen::PresenterUtility::GetRoleWakeupType(roleType);
            if (wake >= 0) PlaySound(static_cast<SoundType>(wake));
        }
        presenterManager.stage.UpdatePresenter(true, dayNumber);
        presenterManager.playerInfoPresenterController.SetDefendersHammer(false);
        presenterManager.SetNight(true);
        if (amIAlive && killerTeam) {
            // All options go off before the three wanted ones go on, so nothing enabled during the
            // day's speeches stays on at night. AnnounceEndOfNight takes these options back.
            presenterManager.TurnOffAllSpeakerOptions();
            presenterManager.SetSpeakerOptionsActive(true);
            presenterManager.SetMuteSpeakerActive(true);
            presenterManager.SetOnlyMicActive(true);
        }
        presenterManager.WaitForSeconds(presenterManager.GetTimersConfig().BeforeNightActionDelay(), onComplete);
    });
    RunAfterDelay(
        [this, exitedPlayer, activeKovraVoice, nightStep] {
            // The voice is switched before the leaving player is shown, so it does not have to
            // wait for that popup to end.
            if (activeKovraVoice) activeKovraVoice();
            if (exitedPlayer < 0) nightStep();
            else ShowDeadPlayers({exitedPlayer}, true, moderatorConfig.empty, false, nightStep);
        },
        -1);
}

void UICommonPort::AnnounceEndOfNight(const std::optional<Logic::Kovra::AbilityUse>& detectiveSuccess,
                                      bool showDetectiveInquiry, Action onComplete)
{
    ShowModeratorText(moderatorConfig.endOfTheNight);
    presenterManager.SetOnlyMicActive(false);
    presenterManager.TurnOffAllSpeakerOptions();
    presenterManager.SetSpeakerOptionsActive(false);
    presenterManager.playerInfoPresenterController.SetAllSelectorsInteractable(false, true);
    PlaySound(SoundType::GameStagesEndOfTheNight);
    // The result is shown only if there was an inquiry and this viewer is to see it. The popup
    // does not hold up the step: onComplete is scheduled right after it opens, whether or not it
    // has been closed.
    if (detectiveSuccess && showDetectiveInquiry) {
        const bool found = detectiveSuccess->success;
        PlaySound(found ? SoundType::DetectKovra : SoundType::DetectCity);
        if (popups_) popups_->OpenGuessRoleResultPopup(found);
    }
    RunAfterDelay(std::move(onComplete), -1);
}

void UICommonPort::AnnounceNewDay(const std::vector<int>& lastNightKilledIds, int silencedId, bool hasDieHardInquired,
                                  const std::vector<int>& deadOfflines, int dayNumber, bool amIDead,
                                  Action onComplete)
{
    // The event log opens in StartDay's completion, so it appears after the morning line, and
    // AfterDayAnnouncementDelay() comes on top. The killed players are not passed to StartDay here
    // because the log receives them, whereas AnnounceNewDay_Photon hands them to StartDay.
    StartDay(dayNumber, amIDead, moderatorConfig.dayAnnouncement, silencedId, false,
             Guarded([this, lastNightKilledIds, silencedId, hasDieHardInquired, deadOfflines, onComplete] {
                 if (popups_)
                     popups_->OpenNightEventsLogPopup(lastNightKilledIds, silencedId, hasDieHardInquired,
                                                      deadOfflines);
                 presenterManager.WaitForSeconds(presenterManager.GetTimersConfig().AfterDayAnnouncementDelay(),
                                                 onComplete);
             }));
}

// ---- last-move cards ----------------------------------------------------------------------------

void UICommonPort::LastMoveChoice(float spentTime, float duration, int exitPlayerId, const LastMoveOffer& lastMoves,
                                  bool canSelect, LastMoveAction onComplete)
{
    // Common wait of both last-move forms. Vote numbers and old marks are cleared first, as the
    // cards shown next may set new marks on the same seats. The timer then carries the answer, and
    // its start callback opens the cards; those who cannot choose also get a text.
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.SetAllVoteNumberState(false);
    presenterManager.ClearVertigoAndLastMoveMarks();
    // The card used when the time runs out without an answer: a random one from the first list of
    // the offer. Default stands when that list is empty, and the test is needed because there
    // would be nothing to pick from.
    Command::LastMove fallback = Command::LastMove::Default;
    if (!lastMoves.first.empty())
        fallback = static_cast<Command::LastMove>(Platform::Random::Shared().Pick(lastMoves.first).lastMove);
    auto offer = lastMoves;
    presenterManager.StartTimer(
        spentTime, duration, std::any(static_cast<int>(fallback)), T::TimerType::Both,
        [onComplete, fallback](const std::any& answer) {
            // The card travels through std::any as an int, so whoever answers this timer must
            // store an int and not a Command::LastMove. With another type the cast finds nothing
            // and the fallback stands.
            Command::LastMove card = fallback;
            if (const int* v = std::any_cast<int>(&answer)) card = static_cast<Command::LastMove>(*v);
            if (onComplete) onComplete(card);
        },
        Guarded([this, exitPlayerId, offer, canSelect, duration] {
            if (popups_) popups_->ShowLastMoveCards(exitPlayerId, offer.first, offer.second, canSelect, duration);
            if (!canSelect) ShowModeratorText(PortsStaticTexts::ChoosingLastMoveCard);
        }),
        exitPlayerId, true);
}

void UICommonPort::ShowLastMoveCards(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves, bool canSelect,
                                     LastMoveAction onComplete)
{
    float duration = presenterManager.GetTimersConfig().WaitForLastMoveSelector();
    // Watchers wait 3 s longer than the one who chooses: with a selector time of 10 s theirs ends
    // at 13 s, which leaves time for the choice to arrive before their own fallback is used.
    if (!canSelect) duration += 3;
    LastMoveChoice(spentTime, duration, exitPlayerId, lastMoves, canSelect, std::move(onComplete));
}

void UICommonPort::WaitForLastMoveSelect(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves,
                                         bool canSelect, LastMoveAction onComplete, float commandtime)
{
    LastMoveChoice(spentTime, commandtime, exitPlayerId, lastMoves, canSelect, std::move(onComplete));
}

// Takes the wait from the timers config and passes photon = false, so a day started by Insomnia
// uses the configured delay and does not show the selector as dead.
void UICommonPort::AnnounceLastMove(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber,
                                    Action onComplete)
{
    LastMoveAnnouncement(selectorLastMove, dayNumber, std::move(onComplete),
                         presenterManager.GetTimersConfig().AfterSelectLastMoveDelay(), false);
}

void UICommonPort::AnnounceLastMove_Photon(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber,
                                           Action onComplete, float commandtimer)
{
    LastMoveAnnouncement(selectorLastMove, dayNumber, std::move(onComplete), commandtimer, true);
}

// Shows the chosen card, waits and then splits. A card other than Insomnia completes after one
// more second, so a wait of 5 gives 6 s in all. Insomnia goes into StartDay after the 5 s, and
// with photon set those 5 s serve again as its commandTimer and the selector is listed as dead.
void UICommonPort::LastMoveAnnouncement(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber,
                                        Action onComplete, float wait, bool photon)
{
    const int selector = selectorLastMove.first;
    const Command::LastMove card = selectorLastMove.second;
    auto doneStep = Guarded([this, selector, card, dayNumber, wait, photon, onComplete] {
        presenterManager.WaitForSeconds(wait, Guarded([this, selector, card, dayNumber, wait, photon, onComplete] {
                                            if (card != Command::LastMove::Insomnia) {
                                                presenterManager.WaitForSeconds(1, onComplete);
                                                return;
                                            }
                                            auto& seats = presenterManager.playerInfoPresenterController;
                                            // Hammer, vote numbers and last-move marks belong to
                                            // the day that is ending. StartDay does not clear them
                                            // itself, apart from the final shot mark, so it has to
                                            // be done before the call.
                                            seats.SetDefendersHammer(false);
                                            seats.SetAllVoteNumberState(false);
                                            seats.HideAllLastMoveMarks();
                                            // In both calls selector == GetMyId() fills amIDead,
                                            // so the player who drew the card gets the kill
                                            // request button with the new day. onComplete is
                                            // passed on, and StartDay calls it after its own
                                            // waits.
                                            if (photon)
                                                StartDay(dayNumber, selector == GetMyId(), moderatorConfig.insomnia, -2,
                                                         true, onComplete, wait, {selector});
                                            else
                                                StartDay(dayNumber, selector == GetMyId(), moderatorConfig.insomnia, -2,
                                                         true, onComplete);
                                        }));
    });
    // With no card to show, or no popups to show it on, doneStep is called directly. Without that
    // call neither the wait nor onComplete would follow.
    if (card == Command::LastMove::Default || !popups_) {
        Debug::Log("no last move popup detected");
        doneStep();
        return;
    }
    // The card goes into the upper 32 bits and the player id into the lower ones: card value 3 and
    // selector 5 give 0x0000000300000005. The cast to uint32_t keeps a negative id from spreading
    // its sign over the card, so -1 fills just the lower half with ones.
    const int64_t packed = (static_cast<int64_t>(static_cast<int>(card)) << 32) | static_cast<uint32_t>(selector);
    popups_->AnnounceSelectedLastMove(packed, doneStep);
}

// Shared by the cards that name another player. A negative target means that nobody was chosen:
// the popup says so and the step completes with a delay of 0. Otherwise the target's seat gets a
// mark that also names the leaving player, and opCode tells which card it is for.
void UICommonPort::TargetCard(int exitPlayerId, int target, int opCode, float wait, Action onComplete)
{
    if (target < 0) {
        ShowModeratorPopup(moderatorConfig.selectedNoOne, nullptr);
        RunAfterDelay(std::move(onComplete), 0);
        return;
    }
    presenterManager.playerInfoPresenterController.ShowLastMoveMark(target, exitPlayerId, true, opCode);
    RunAfterDelay(std::move(onComplete), wait);
}

void UICommonPort::AnnounceGreenPath_Photon(int exitPlayerId, int target, Action onComplete, float commandTimer)
{
    TargetCard(exitPlayerId, target, kAnnounceGreenPathOp, commandTimer, std::move(onComplete));
}

void UICommonPort::AnnounceRedCarpet_Photon(int exitPlayerId, int target, Action onComplete, float commandTimer)
{
    TargetCard(exitPlayerId, target, kAnnounceRedCarpetOp, commandTimer, std::move(onComplete));
}

// The command's timer is not used here; the delay comes from the timers config, as in the plain
// form.
void UICommonPort::AnnounceBeautifulMind_Photon(const std::pair<int, RoleList>& data, int exitPlayerId, bool success,
                                                Action onComplete, float)
{
    AnnounceBeautifulMind(data, exitPlayerId, success, std::move(onComplete));
}

void UICommonPort::AnnounceNewDay_Photon(const Logic::DayAnnouncementData& data, const std::vector<int>& deadOfflines,
                                         int dayNumber, bool amIDead, Action onComplete, float commandTimer)
{
    // Players killed at night and those who were offline are joined into one list for StartDay to
    // show. commandTimer then counts in three places: before the morning line, in the wait after
    // it, and once more in the completion given here.
    auto dead = data.lastNightKilledIds;
    dead.insert(dead.end(), deadOfflines.begin(), deadOfflines.end());
    StartDay(dayNumber, amIDead, moderatorConfig.dayAnnouncement, data.silencedId, false,
             Guarded([this, commandTimer, onComplete] { presenterManager.WaitForSeconds(commandTimer, onComplete); }),
             commandTimer, dead);
}

void UICommonPort::AnnounceFinalShot_Photon(int exitPlayerId, Action onComplete, float commandTimer)
{
    // The leaving player carries this mark himself. The second id, which in TargetCard names the
    // player behind the mark, is therefore -1.
    presenterManager.playerInfoPresenterController.ShowLastMoveMark(exitPlayerId, -1, true, kSetFinalShotOp);
    RunAfterDelay(std::move(onComplete), commandTimer);
}

// The presenter is looked up by name and type. When the screen has none the emote is dropped, and
// no engine step is held up, because this call has no completion.
void UICommonPort::AnnounceSendEmote(const AnnounceSendEmoteCommandUIData& data)
{
    // The emote flies from seat to seat on the screen's motion presenter.
    if (auto* motion = presenterManager.Root().Find<Screen::EmoteMotionPresenter>("emoteMotionPresenter"))
        motion->SendEmote(data.SenderId, data.GetterId, data.EmoteName);
}

void UICommonPort::AnnounceGreenPath(int exitPlayerId, int target, Action onComplete)
{
    TargetCard(exitPlayerId, target, kAnnounceGreenPathOp,
               presenterManager.GetTimersConfig().AfterSelectSomePlayerLastMove(), std::move(onComplete));
}

void UICommonPort::AnnounceRedCarpet(int exitPlayerId, int target, Action onComplete)
{
    TargetCard(exitPlayerId, target, kAnnounceRedCarpetOp, 2, std::move(onComplete));
}

void UICommonPort::AnnounceVertigo(int vertigoPlayerId, Action onComplete)
{
    if (vertigoPlayerId < 0) {
        ShowModeratorPopup(moderatorConfig.selectedNoOne, nullptr);
    } else {
        ShowModeratorPopup(moderatorConfig.someoneGotVertigo, nullptr);
        // The step itself ends with a delay of 0, so this object has to stay on after it to keep
        // the state visible. RestoreGameScreen switches it off when a screen is rebuilt.
        presenterManager.vertigoStateObject.SetActive(true);
    }
    RunAfterDelay(std::move(onComplete), 0);
}

void UICommonPort::AnnounceFinalShot(int exitPlayerId, Action onComplete)
{
    presenterManager.playerInfoPresenterController.ShowLastMoveMark(exitPlayerId, -1, true, kSetFinalShotOp);
    RunAfterDelay(std::move(onComplete), presenterManager.GetTimersConfig().AfterAnnounceFinalShotDelay());
}

void UICommonPort::AnnounceBeautifulMind(const std::pair<int, RoleList>& data, int, bool success, Action onComplete)
{
    // The guess shown to everybody; the step completes when its popup closes.
    if (!popups_ || data.first < 0) {
        // With no player in the guess, or no popups, the step ends with a delay of 0 and leaves
        // out the time meant for reading the result.
        RunAfterDelay(std::move(onComplete), 0);
        return;
    }
    // Packed as in LastMoveAnnouncement, with the guessed role in the upper half and the player id
    // in the lower. The id is not negative at this point, because the test above has already
    // returned for that case.
    const int64_t packed = (static_cast<int64_t>(static_cast<int>(data.second)) << 32) |
                           static_cast<uint32_t>(data.first);
    popups_->OpenGuessRoleResultPopupForPlayer(packed, success, Screen::PresenterUtility::IsFascist(data.second));
    RunAfterDelay(std::move(onComplete), presenterManager.GetTimersConfig().InTheEndOfBeautifulMindStage());
}

void UICommonPort::HideLastMoveMarks() { presenterManager.playerInfoPresenterController.ResetLastMoveMarks(); }

// ---- day speeches, challenges and votes --------------------------------------------------------

void UICommonPort::SpeakerReset()
{
    presenterManager.ResetTurnUi();
    // -1 takes the accepted challenge off the seats without a text, since SetChallengeSpeaker
    // speaks only for a getter other than -1.
    SetChallengeSpeaker(-1);
    presenterManager.playerInfoPresenterController.ClearHandshakeSelections();
}

// start reaches the turn by two routes. The speaker sees a popup that points at the microphone,
// and its completion calls start. Listeners get no popup, so a wait of TypingTimePlus(2.5f) calls
// it for them. Both then read their text as the moderator's line.
void UICommonPort::SpeakerAnnouncement(bool canSpeak, int speakerId, Action start)
{
    std::string text;
    if (canSpeak) {
        presenterManager.SetSpeakerOptionsActive(true);
        text = moderatorConfig.yourTurnSpeak;
        const Platform::Ui::Widget* mic = &presenterManager.GetMicrophonePresenter();
        ShowModeratorPopupOn(text, Guarded(std::move(start)), std::vector<const Platform::Ui::Widget*>{mic});
        presenterManager.stage.footerPresenter.SetMyTurnFooterActivate(true);
    } else {
        presenterManager.WaitForSeconds(TypingTimePlus(2.5f), Guarded(std::move(start)));
        text = Format("activateVoice", moderatorConfig.activateVoice, {SeatNumber(speakerId)});
    }
    ShowModeratorText(text);
}

void UICommonPort::ActivateVoice_Photon(int currentSpeakerId, int, bool, bool, bool, bool,
                                        const std::optional<std::vector<int>>& handshakeSpeakers)
{
    const int me = GetMyId();
    // When there is a handshake list, membership alone decides: with speakers {2, 5} and current
    // speaker 2, player 5 may speak too. An empty list lets nobody speak. Only when there is no
    // list at all does the current speaker's id count.
    const bool canSpeak = handshakeSpeakers
                              ? std::find(handshakeSpeakers->begin(), handshakeSpeakers->end(), me) !=
                                    handshakeSpeakers->end()
                              : currentSpeakerId == me;
    SpeakerReset();
    SpeakerAnnouncement(canSpeak, currentSpeakerId, [] {});
}

void UICommonPort::AnnounceChallenge(int getter, bool amICurrentSpeaker, BoolQuery canGiveChallenge)
{
    auto* seat = presenterManager.playerInfoPresenterController.GetSeatById(getter);
    // The id is tested as well as the seat, so a negative id does not get to ShowChallengeOffer
    // whatever the lookup returns for it.
    if (!seat || getter < 0) {
        Debug::LogWarning("can't show announce challenge, getter=>" + std::to_string(getter) +
                          " am I Current Speaker ? " + (amICurrentSpeaker ? "True" : "False"));
        return;
    }
    // The order of the tests matters: canGiveChallenge is asked only for the current speaker, and
    // an empty query counts as no and is not called, which would throw.
    seat->ShowChallengeOffer(amICurrentSpeaker && canGiveChallenge && canGiveChallenge());
}

void UICommonPort::SetChallengeSpeaker(int getter)
{
    // -1 means that there is no challenge, so the text is left out and just the seats are updated.
    // With getter 4 the text names seat 4, the challenge option is switched off and the seat is
    // marked.
    if (getter != -1) {
        ShowModeratorText(Format("giveChallenge", moderatorConfig.giveChallenge, {SeatNumber(getter)}));
        if (getter >= 0) presenterManager.emotionPresenter.DeactiveChallengeOption();
    }
    presenterManager.playerInfoPresenterController.ShowChallengeAccepted(getter, true);
}

void UICommonPort::SetChallengeSpeaker_Photon(int getter, int) { SetChallengeSpeaker(getter); }

// Opens the vote with a popup that points at the vote image, then waits and calls finish. The
// popup has to end before the wait begins, so the whole step lasts longer than wait.
void UICommonPort::StartVote(bool canIVote, float wait, Action finish)
{
    PlaySound(SoundType::GameStagesStartVotes);
    auto& vote = presenterManager.votePresenter;
    std::vector<const Platform::Ui::Widget*> pointAt;
    if (canIVote) {
        vote.SetShown(true);
        pointAt.push_back(&vote.VoteImage);
    } else {
        // A player who cannot vote sees the same hint over a copy without the button.
        auto* copy = presenterManager.Root().Find("voteImageCopy");
        // A copy left from an earlier vote is reused, so repeated votes do not pile up copies
        // under the root.
        if (!copy) copy = &presenterManager.Root().Add<Platform::Ui::Image>("voteImageCopy");
        // The position is taken over at each vote and not just on creation, in case the vote image
        // has moved since the copy was made.
        copy->Rect() = vote.VoteImage.Rect();
        pointAt.push_back(copy);
    }
    ShowModeratorPopupOn(moderatorConfig.goToVote, Guarded([this, wait, finish] {
                             presenterManager.WaitForSeconds(wait, finish);
                         }),
                         pointAt);
}

void UICommonPort::AnnounceStartVote(bool canIVote, Action finish)
{
    SetChallengeSpeaker(-1);
    presenterManager.ResetTurnUi();
    StartVote(canIVote, presenterManager.GetTimersConfig().AnnounceStartVote(), std::move(finish));
}

void UICommonPort::AnnounceStartVote_Photon(bool canIVote, Action finish, float commandTimer)
{
    presenterManager.ResetTurnUi();
    SetChallengeSpeaker(-1);
    StartVote(canIVote, commandTimer, std::move(finish));
}

// Runs the vote on one player as a timer that carries the answer. inDefences.first tells whether
// there are defenders: if so they are marked and the timer type is OnPlayer, if not the sound
// plays and the type is Both. The start callback dims all seats except that of toBeVoted, so it
// has to dim first and lift the one seat afterwards.
void UICommonPort::Vote(int toBeVoted, int nextToBeVoted, bool canIVote, float spentTime, float duration,
                        IntAction finish, const DefenceInfo& inDefences, int defaultSelect)
{
    presenterManager.ResetTurnUi();
    auto& seats = presenterManager.playerInfoPresenterController;
    T::TimerType type = T::TimerType::OnPlayer;
    if (inDefences.first) {
        seats.SetDefencePlayers(&inDefences.second, true);
    } else {
        PlaySound(SoundType::WhoWantsToVote, presenterManager.GetTimersConfig().WhoWantsToVoteSoundDelay());
        type = T::TimerType::Both;
    }
    presenterManager.StartTimer(
        spentTime, duration, std::any(defaultSelect), type,
        [this, toBeVoted, nextToBeVoted, defaultSelect, finish](const std::any& data) {
            int answer = defaultSelect;
            if (const int* v = std::any_cast<int>(&data)) answer = *v;
            // The voting turn is closed before finish is called, because finish may start the next
            // vote, which opens the turn again for another player.
            presenterManager.ShowVoteTurn(toBeVoted, nextToBeVoted, false, false);
            // With a default of -1 an answer of 1 is a yes and becomes the id of the player voted
            // on: for toBeVoted 7 the answer 1 yields 7, and no answer stays -1. With another
            // default the answer goes through unchanged.
            if (defaultSelect == -1 && answer == 1) answer = toBeVoted;
            if (finish) finish(answer);
        },
        Guarded([this, toBeVoted, nextToBeVoted, canIVote] {
            ShowModeratorText(Format("waitForInitialVote", moderatorConfig.waitForInitialVote, {SeatNumber(toBeVoted)}));
            auto& table = presenterManager.playerInfoPresenterController;
            table.DimAllSeats();
            table.SetSeatDimmed(toBeVoted, false);
            table.ShowVoteOption(-1);
            presenterManager.ShowVoteTurn(toBeVoted, nextToBeVoted, true, canIVote);
        }),
        toBeVoted, true);
}

void UICommonPort::WaitForVote(int toBeVoted, int nextToBeVoted, bool canIVote, float spentTime, IntAction finish,
                               const DefenceInfo& inDefences, float, int defaultSelect)
{
    const auto& timers = presenterManager.GetTimersConfig();
    const float duration = inDefences.first ? timers.InitialVote() : timers.SecondVoteOneInDefense();
    Vote(toBeVoted, nextToBeVoted, canIVote, spentTime, duration, std::move(finish), inDefences, defaultSelect);
}

// The caller's commandTimer takes the place of the configured length; everything else, including
// the default answer, goes to Vote as in the plain form.
void UICommonPort::WaitForVote_Photon(int toBeVoted, int nextToBeVoted, bool canIVote, float commandTimer,
                                      float spentTime, IntAction finish, const DefenceInfo& inDefences, float,
                                      int defaultSelect)
{
    Vote(toBeVoted, nextToBeVoted, canIVote, spentTime, commandTimer, std::move(finish), inDefences, defaultSelect);
}

void UICommonPort::UpdateVotes(int voter, const std::vector<int>& inDefencePlayers)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    // The voter's seat is lifted out of the dimming that the vote's start callback put on the
    // table, so those who have voted stand out from the rest.
    seats.SetSeatDimmed(voter, false);
    seats.ShowVoteOption(voter);
    seats.SetDefencePlayers(&inDefencePlayers, true);
}

void UICommonPort::AnnounceInitialVoteResults(const std::vector<int>& inDefencePlayerIds, Action onComplete)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.ShowVoteOption(-1);
    ShowModeratorText(moderatorConfig.announceInitialVoteResults);
    seats.SetDefencePlayers(&inDefencePlayerIds, true);
    // The wait includes the typing time of the line just shown, so the next step does not cut it
    // off half-way.
    presenterManager.WaitForSeconds(TypingTimePlus(1), Guarded(std::move(onComplete)));
}

void UICommonPort::AnnounceInitialVoteResults_Photon(const std::vector<int>& ids, Action onComplete)
{
    AnnounceInitialVoteResults(ids, std::move(onComplete));
}

void UICommonPort::FinalVoteReadOut(const std::map<int, std::vector<int>>& finalVotes, float wait, Action done)
{
    ShowModeratorPopup(moderatorConfig.announceFinalVote, Guarded([this, finalVotes, wait, done] {
                           // finalVotesKeys and finalVoteCout are members shared by the whole
                           // NextFinalVote chain. They are set up here, after the popup and right
                           // before the chain starts, and two read-outs must not run at the same
                           // time, or they would count down the same counter.
                           finalVotesKeys.clear();
                           for (const auto& entry : finalVotes) finalVotesKeys.push_back(entry.first);
                           finalVoteCout = static_cast<int>(finalVotesKeys.size());
                           NextFinalVote(finalVotes, wait, done);
                       }),
                       moderatorConfig.voteResult);
}

// Reads out one result per call and schedules itself for the next, from the last key to the first.
// With votes on players 2, 5 and 9 the counter starts at 3 and the order is 9, 5, 2, then comes
// the final wait and done. The map is taken by value because the chain outlives the caller's map
// and operator[] needs one that is not const.
void UICommonPort::NextFinalVote(std::map<int, std::vector<int>> finalVotes, float wait, Action done)
{
    // Ends the chain when all results are read. An empty map starts with a counter of 0 and so
    // goes straight to the final wait, and the upper bound keeps the index below within
    // finalVotesKeys.
    if (finalVoteCout <= 0 || finalVoteCout > static_cast<int>(finalVotesKeys.size())) {
        presenterManager.WaitForSeconds(wait, Guarded(std::move(done)));
        return;
    }
    --finalVoteCout;
    const int id = finalVotesKeys[static_cast<size_t>(finalVoteCout)];
    const int votes = static_cast<int>(finalVotes[id].size());
    ShowModeratorText(Format("announceFinalVoteResult", moderatorConfig.announceFinalVoteResult,
                             {SeatNumber(id), PortsStaticTexts::ConvertToPersianNumber(std::to_string(votes))}));
    // The number appears on the seat only after the line has had its typing time, at the moment
    // the next result is begun.
    presenterManager.WaitForSeconds(TypingTimePlus(1), Guarded([this, id, votes, finalVotes, wait, done] {
                                        presenterManager.playerInfoPresenterController.ShowVoteNumber(id, votes);
                                        NextFinalVote(finalVotes, wait, done);
                                    }));
}

// Chooses one of three endings. A vote on a single player shows his voters at once; otherwise
// canShowResult leads to the read-out; and with the result held back there is just a wait. The
// first two end in closing, which takes the vote options and the hammer off the seats and waits
// again before onComplete, while the third leaves them in place.
void UICommonPort::AnnounceFinalVoteResults(const Command::AnnounceFinalVoteResultsCommandData& data,
                                            bool canShowResult, Action onComplete)
{
    const auto& timers = presenterManager.GetTimersConfig();
    auto closing = Guarded([this, onComplete] {
        auto& seats = presenterManager.playerInfoPresenterController;
        seats.ShowVoteOption(-1);
        seats.SetDefendersHammer(false);
        presenterManager.WaitForSeconds(presenterManager.GetTimersConfig().AnnounceFinalVoteAfterShowResultFinalStep(),
                                        onComplete);
    });
    // The test for exactly one entry also makes begin() valid in the loop; an empty map falls
    // through to the cases below.
    if (data.finalVotes.size() == 1) {
        for (int voter : data.finalVotes.begin()->second) presenterManager.playerInfoPresenterController.ShowVoteOption(voter);
        presenterManager.WaitForSeconds(timers.AnnounceFinalVoteOneDefense(), closing);
        return;
    }
    if (canShowResult) {
        FinalVoteReadOut(data.finalVotes, timers.FinalVotesOnModeratorDelay(), closing);
        return;
    }
    presenterManager.WaitForSeconds(timers.AnnounceFinalVoteAfterMayorDecision(), Guarded(std::move(onComplete)));
}

// The votes are read out first, then the table learns whether the mayor acted, and last what he
// ordered. Without his ability the chain ends with one popup. With it a second one follows: a
// selectedId below zero is the cancelled exit, while 4 puts seat 4 into the exit text. onComplete
// hangs on the last popup of each branch, so it is passed on exactly once.
void UICommonPort::MayorDecision(const std::map<int, std::vector<int>>& finalVotes,
                                 const Logic::MayorAbilityData& mayorAction, float wait, Action onComplete)
{
    FinalVoteReadOut(finalVotes, wait, Guarded([this, mayorAction, onComplete] {
                         if (!mayorAction.abilityUsed) {
                             ShowModeratorPopup(moderatorConfig.mayorNotUsedAction, onComplete);
                             return;
                         }
                         ShowModeratorPopup(moderatorConfig.mayorUsedAction, Guarded([this, mayorAction, onComplete] {
                                                if (mayorAction.selectedId < 0)
                                                    ShowModeratorPopup(moderatorConfig.mayorCancelOrder, onComplete,
                                                                       moderatorConfig.mayorCancel);
                                                else
                                                    ShowModeratorPopup(
                                                        Format("mayorExitOrder", moderatorConfig.mayorExitOrder,
                                                               {SeatNumber(mayorAction.selectedId)}),
                                                        onComplete, moderatorConfig.mayorExit);
                                            }));
                     }));
}

void UICommonPort::AnnounceMayorAction(const std::map<int, std::vector<int>>& finalVotes,
                                       const Logic::MayorAbilityData& mayorAction, Action onComplete)
{
    MayorDecision(finalVotes, mayorAction, presenterManager.GetTimersConfig().FinalVotesOnModeratorDelay(),
                  std::move(onComplete));
}

void UICommonPort::AnnounceMayorAction_Photon(const std::map<int, std::vector<int>>& finalVotes,
                                              const Logic::MayorAbilityData& mayorAction, Action onComplete,
                                              float commandTimer)
{
    MayorDecision(finalVotes, mayorAction, commandTimer, std::move(onComplete));
}

void UICommonPort::AnnounceRandomExit(int exitId, const std::vector<int>& equalVotes, Action finish)
{
    PlaySound(SoundType::RandomExit);
    // announce is the popup's completion when one can be opened, and is called directly when there
    // is no stack or no popup. The result is told and finish follows in both cases.
    auto announce = Guarded([this, exitId, finish] {
        ShowModeratorText(Format("annunceRandomExitResult", moderatorConfig.annunceRandomExitResult, {SeatNumber(exitId)}));
        presenterManager.WaitForSeconds(TypingTimePlus(1), finish);
    });
    auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    auto* popup = stack ? stack->OpenPopup<Screen::Popup_RandomExit>() : nullptr;
    if (!popup) {
        announce();
        return;
    }
    // Ids without player data are left out, so the popup may receive fewer players than equalVotes
    // lists.
    std::vector<Logic::PlayerData> tied;
    for (int id : equalVotes)
        if (const auto* data = presenterManager.playerInfoPresenterController.GetPlayerData(id)) tied.push_back(*data);
    popup->Setup(tied, exitId, announce);
}

void UICommonPort::AnnounceHandshakeSelect(const std::pair<int, int>& selectorSelected, Action finish)
{
    AnnounceHandshakeSelect_Photon(selectorSelected, std::move(finish),
                                   presenterManager.GetTimersConfig().AnnounceHandshakeSelect());
}

// The pair comes as selector and selected, and is turned round for the seats: {2, 6}, where 2
// chose 6, goes to ShowHandshakeSelection as {6, 2}. The text keeps the order of the command, so
// its two arguments must not be swapped along with it.
void UICommonPort::AnnounceHandshakeSelect_Photon(const std::pair<int, int>& selectorSelected, Action finish,
                                                  float commandTimer)
{
    // The chosen seat shows who chose it.
    presenterManager.playerInfoPresenterController.ShowHandshakeSelection({selectorSelected.second, selectorSelected.first}, true);
    ShowModeratorText(Format("announceHandshakeSelect", moderatorConfig.announceHandshakeSelect,
                             {SeatNumber(selectorSelected.first), SeatNumber(selectorSelected.second)}));
    presenterManager.WaitForSeconds(TypingTimePlus(commandTimer), Guarded(std::move(finish)));
}

void UICommonPort::AnnounceHandshakeResult(int alonePlayer, bool isLoopResult, int role, Action finish)
{
    AnnounceHandshakeResult_Photon(alonePlayer, isLoopResult, role, std::move(finish),
                                   presenterManager.GetTimersConfig().AnnounceHandshakeResult());
}

void UICommonPort::AnnounceHandshakeResult_Photon(int, bool isLoopResult, int, Action finish, float commandTimer)
{
    // The loop flag alone picks the text; the player left alone and the role are received but not
    // shown.
    ShowModeratorText(isLoopResult ? moderatorConfig.AnnounceHandshakeResultInLoop
                                   : moderatorConfig.announceHandshakeResultSuccess);
    presenterManager.WaitForSeconds(TypingTimePlus(commandTimer), Guarded(std::move(finish)));
}

void UICommonPort::ShowExitedPlayer(int lastExited)
{
    // A negative id means that nobody has left, and no popup is opened. There is no completion, so
    // the caller cannot wait for this one.
    if (lastExited >= 0) ShowDeadPlayers({lastExited}, true, moderatorConfig.empty, false, nullptr);
}

// ---- government steps of the policy-card game --------------------------------------------------

void UICommonPort::ChangePresident(Action OnCompelete, int PlayerId, const Logic::VetoInfo& vetoInfo,
                                   bool isFirstPresident)
{
    PlaySound(isFirstPresident ? SoundType::FirstPresident : SoundType::NextPresident);
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.HideAllChancellorCandidateMarks();
    seats.SetPresident(PlayerId);
    // A confirmed veto changes the text alone; the marks have moved to the new president either
    // way. The Format key and the text hang on the same flag, because Format receives both and
    // they have to belong together.
    const bool confirmed = vetoInfo.state == Logic::VetoState::Confirmed;
    ShowModeratorText(Format(confirmed ? "vetoConfirmStatusText" : "changePresidentText",
                             confirmed ? moderatorConfig.vetoConfirmStatusText : moderatorConfig.changePresidentText,
                             {SeatNumber(PlayerId)}));
    // This wait is fixed at 9 s and does not follow the timers config, so changing the config
    // leaves it as it is.
    RunAfterDelay(std::move(OnCompelete), 9);
}

void UICommonPort::AnnounceChancellorCandidate(Action OnCompelete, int ChancellorCandidateId)
{
    presenterManager.playerInfoPresenterController.SetChancellorCandidate(ChancellorCandidateId);
    ShowModeratorText(Format("announceChancellorCandidate", moderatorConfig.announceChancellorCandidate,
                             {SeatNumber(ChancellorCandidateId)}));
    RunAfterDelay(std::move(OnCompelete), presenterManager.GetTimersConfig().AnnounceChancellorCandidate());
}

void UICommonPort::WaitForElectChancellor(int, int chancellorCandidateId, DateTime sendTime,
                                          BoolAction onVotingDurationFinished, Action finish, bool canVote,
                                          bool isSpecialElection)
{
    const float duration = presenterManager.GetTimersConfig().InitialVote();
    // The record itself holds the vote and starts with true, so a player who does not answer
    // counts as a yes. Its time runs from sendTime, the moment of the command, and not from its
    // arrival, so a late client gets correspondingly less time to vote.
    auto dto = std::make_shared<T::TimerDto>(sendTime, std::any(true), T::TimerType::Both, false, nullptr, nullptr,
                                             nullptr, duration, chancellorCandidateId, true);
    // storedVote is kept in the record's own callbacks, so a strong pointer here would make the
    // record own itself and it would not be freed. If the record is gone, or does not hold a bool,
    // the vote reads as true, the same as the default.
    std::weak_ptr<T::TimerDto> weak = dto;
    auto storedVote = [weak] {
        auto record = weak.lock();
        const bool* yes = record ? std::any_cast<bool>(&record->TimeoutData()) : nullptr;
        return yes ? *yes : true;
    };
    dto->SetOnStart(Guarded([this, chancellorCandidateId, canVote, isSpecialElection, onVotingDurationFinished,
                             storedVote] {
        PlaySound(isSpecialElection ? SoundType::VotingForSpecialElectionStart : SoundType::VotingStart);
        ShowModeratorText(moderatorConfig.waitForInitialVote);
        // Those who cannot vote have heard the sound and read the text by now; the dimmed table
        // and the popup are for voters.
        if (!canVote) return;
        auto& seats = presenterManager.playerInfoPresenterController;
        seats.DimAllSeats();
        seats.SetSeatDimmed(chancellorCandidateId, false);
        seats.ShowVoteOption(-1);
        if (popups_)
            popups_->OpenWaitForElectionPopup([onVotingDurationFinished, storedVote](bool) {
                // The popup's own argument is ignored and the vote is read from the timer record,
                // so the record is the one place that decides what was voted.
                if (onVotingDurationFinished) onVotingDurationFinished(storedVote());
            });
    }));
    dto->SetOnComplete([this, alive = std::weak_ptr<bool>(UIPortBase::alive_), canVote, onVotingDurationFinished, storedVote,
                        finish] {
        // The port may be gone when the timer ends, so this is used only inside the alive test,
        // while the engine's callbacks below run either way. A voter who has already answered in
        // the popup gets onVotingDurationFinished a second time here, with the stored vote; finish
        // is called from this place alone.
        if (auto a = alive.lock(); a && *a) {
            PlaySound(SoundType::VotingEnd);
            if (popups_) popups_->CloseWaitForElectionPopup();
        }
        if (canVote && onVotingDurationFinished) onVotingDurationFinished(storedVote());
        if (finish) finish();
    });
    presenterManager.StartClientTimer(dto);
    StartHostTimer(sendTime, duration);
}

void UICommonPort::ShowElectionVotes(const std::vector<Command::PlayerVoteData>& playerVoteData)
{
    ShowModeratorText(moderatorConfig.specialElectionText);
    // The command's records are turned into plain pairs of player id and vote, so the seat
    // presenter does not need to know the command types.
    std::vector<std::pair<int, bool>> votes;
    for (const auto& v : playerVoteData) votes.emplace_back(v.PlayerId, v.IsYes);
    presenterManager.playerInfoPresenterController.ShowElectionVotes(votes);
}

void UICommonPort::HideElectionCards()
{
    for (auto* seat : presenterManager.playerInfoPresenterController.GetAllSeats()) seat->HideElectCard();
}

void UICommonPort::ElectionOutcome(bool succeeded, bool special, Action doneAction)
{
    if (succeeded) PlaySound(special ? SoundType::SpecialElectionSucceeded : SoundType::VotingSucceeded);
    else PlaySound(special ? SoundType::SpecialElectionFailed : SoundType::VotingFailed);
    ShowModeratorText(succeeded ? moderatorConfig.electionSuccessText : moderatorConfig.electionFailText);
    const auto& timers = presenterManager.GetTimersConfig();
    // The step is timed from now, as neither caller passes a send time. A command that arrives
    // late is therefore still shown for its full length.
    TimedStep(UIPortBase::Now(), succeeded ? timers.ElectionSuccess() : timers.ElectionFailed(), std::any(), true,
              nullptr, [doneAction](const std::any&) { if (doneAction) doneAction(); }, nullptr);
}

void UICommonPort::AnnounceElectionSucceeded(Action doneAction, bool isSpecialElection)
{
    ElectionOutcome(true, isSpecialElection, std::move(doneAction));
}

void UICommonPort::AnnounceElectionFailed(int, Action doneAction, bool isSpecialElection)
{
    ElectionOutcome(false, isSpecialElection, std::move(doneAction));
}

void UICommonPort::AnnounceCabinetElectionResult(const AnnounceCabinetElectionResultUiData& data)
{
    auto copy = data;
    TimedStep(
        data.spentTime, presenterManager.GetTimersConfig().AnnounceCabinetElectionResult(), std::any(), true,
        [this, copy] {
            if (popups_) popups_->OpenAnnounceElectionResultPopup(copy);
        },
        [this, done = data.doneAction, alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any&) {
            // done runs before the popup is closed and may take the port down with it. The alive
            // test therefore comes after the call, and popups_ is read only if it passes.
            if (done) done();
            if (auto a = alive.lock(); a && *a && popups_) popups_->CloseAnnounceElectionResultPopup();
        },
        nullptr);
}

void UICommonPort::AnnounceGovernmentCabinet(int dataPresidentId, int dataChancellorId, Action doneAction)
{
    if (popups_) popups_->OpenAnnounceGovernmentCabinetPopup(dataPresidentId, dataChancellorId);
    // The popup stays for a fixed 3 s and is closed after doneAction has been called.
    // AnnounceChangedChancellor relies on this too, as it leaves its completion to this method.
    RunAfterDelay(
        [this, doneAction] {
            if (doneAction) doneAction();
            if (popups_) popups_->CloseAnnounceGovernmentCabinetPopup();
        },
        3);
}

void UICommonPort::AnnounceChangedChancellor(const AnnounceChangedChancellorUiData& data)
{
    // An unchanged cabinet gets a popup with text and 3 s of its own. A changed one first moves
    // the chancellor mark and then uses AnnounceGovernmentCabinet, which also takes 3 s and calls
    // doneAction, so it must not be called here again.
    if (!data.isCabinetChanged) {
        ShowModeratorPopup(moderatorConfig.AnnounceChancellorHasNoChange, nullptr);
        RunAfterDelay(data.doneAction, 3);
        return;
    }
    presenterManager.playerInfoPresenterController.SetChancellorCandidate(data.newChancellorId);
    AnnounceGovernmentCabinet(data.presidentId, data.newChancellorId, data.doneAction);
}

void UICommonPort::AnnounceSpecialElection(const AnnounceSpecialElectionUiData& data)
{
    auto copy = data;
    TimedStep(
        data.spentTime, presenterManager.GetTimersConfig().AnnounceSpecialElection(), std::any(), true,
        [this, copy] {
            if (popups_) popups_->OpenAnnounceSpecialElectionPopup(copy.selectedPlayerForSpecialElection,
                                                                   copy.amISpecialPresident);
            PlaySound(SoundType::OpenPopup);
        },
        [this, done = data.doneAction, alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any&) {
            // Here the popup closes before done is called, so a popup opened by the next step is
            // not affected by this closing. done stands outside the alive test and is called even
            // when the screen is gone.
            if (auto a = alive.lock(); a && *a) {
                PlaySound(SoundType::ClosePopup);
                if (popups_) popups_->CloseAnnounceSpecialElectionPopup();
            }
            if (done) done();
        },
        nullptr);
}

void UICommonPort::AnnounceExecutedPlayer(int presentPlayerId, int executedPlayerId, bool, Action onComplete)
{
    std::string text;
    if (presentPlayerId == executedPlayerId) {
        PlaySound(SoundType::PresidentChooseToNotExecute);
        text = moderatorConfig.AnnounceSelfExecute;
    } else {
        text = moderatorConfig.AnnounceExecutedPlayer;
        // Format is used only when the configured text has a placeholder for the seat; a text
        // without one is shown as it stands.
        if (HasFormatPlaceholder(text)) text = Format("AnnounceExecutedPlayer", text, {SeatNumber(executedPlayerId)});
    }
    ShowDeadPlayers({executedPlayerId}, true, text, true, nullptr);
    // The button is given at once when the local player is the one executed, without waiting for
    // the next day or night to set it.
    if (executedPlayerId == GetMyId()) presenterManager.SetKillRequestButton(sendKillRequest, true);
    ShowModeratorText(text);
    RunAfterDelay(std::move(onComplete), presenterManager.GetTimersConfig().AnnounceExecutedPlayer());
}

void UICommonPort::AnnounceDeserterPlayers(const std::vector<int>& allFiredPlayerIds, Action onComplete)
{
    const bool one = allFiredPlayerIds.size() == 1;
    std::string text = one ? moderatorConfig.AnnounceFiredSinglePlayer : moderatorConfig.AnnounceFiredManyPlayers;
    // The names in the text come from GetNewDead, while the choice between the single and the
    // plural text and the list given to ShowDeadPlayers use the whole list of ids.
    if (HasFormatPlaceholder(text)) text = FormatDeadText(GetNewDead(allFiredPlayerIds), text);
    ShowDeadPlayers(allFiredPlayerIds, true, text, false, nullptr);
    ShowModeratorText(text);
    RunAfterDelay(std::move(onComplete), presenterManager.GetTimersConfig().AnnounceExecutedPlayer());
}

// ---- policy cards, veto and inspections ---------------------------------------------------------

namespace {

Logic::PolicySelection StoredSelection(const std::any& data, const Logic::PolicySelection& fallback)
{
    // The timer hands back whatever was stored in it. The pointer form of any_cast returns null
    // for another type or an empty value, and then the fallback is used, so the callers get a
    // selection to work with in both cases.
    if (const auto* s = std::any_cast<Logic::PolicySelection>(&data)) return *s;
    return fallback;
}

// The analytics record of a used veto.
class VetoUsedEvent : public Foundation::GameEvent {
public:
    explicit VetoUsedEvent(std::string status) : status(std::move(status)) {}
    std::string_view TypeName() const override { return "VetoUsedEvent"; }
    std::string status;
};

}  // namespace

// The answer for a player who does not choose: the first card is discarded and the rest are kept.
// Of the cards A, B, C that discards A and selects B and C; a single card is discarded with
// nothing selected, and an empty offer leaves both lists empty. Veto state and the other fields
// come along with the copy.
Logic::PolicySelection UICommonPort::DefaultPolicySelection(const Logic::PolicySelection& offer)
{
    Logic::PolicySelection answer = offer;
    answer.selectedCards.clear();
    answer.discardedCards.clear();
    for (size_t i = 0; i < offer.allCards.size(); ++i)
        (i == 0 ? answer.discardedCards : answer.selectedCards).push_back(offer.allCards[i]);
    return answer;
}

void UICommonPort::WaitForPresidentDiscardCard(DateTime sentTime, bool canSelect, const Logic::PolicySelection& selection,
                                               PolicySelectionAction OnCompelete)
{
    PlaySound(SoundType::DiscardingPolicyByPresident);
    // Used twice: as the timer's value while nothing is chosen, and in StoredSelection when the
    // value that comes back is of another type. Both must be the same selection, or the outcome
    // would depend on how the answer was lost.
    const auto fallback = DefaultPolicySelection(selection);
    TimedStep(
        sentTime, presenterManager.GetTimersConfig().WaitForPresidentDiscardCard(), std::any(fallback), canSelect,
        [this, selection] {
            ShowModeratorText(moderatorConfig.WaitForPresisdentSelectCardToDiscard);
            if (popups_) popups_->OpenPresidentDiscardCardPopup(selection);
            PlaySound(SoundType::OpenPopup);
            PlaySound(SoundType::DiscardingPolicyByPresidentTutorial);
        },
        [this, fallback, OnCompelete, alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any& data) {
            // Popup and sound are touched only while the port is alive, but OnCompelete is called
            // outside that test, so the engine gets its answer even if the screen has gone by the
            // time the timer ends. The timed steps below keep to the same rule.
            if (auto a = alive.lock(); a && *a) {
                if (popups_) popups_->ClosePresidentDiscardCardPopup();
                PlaySound(SoundType::ClosePopup);
            }
            if (OnCompelete) OnCompelete(StoredSelection(data, fallback));
        },
        [this] {
            // This second start callback opens no popup: it has just a sound and a text about the
            // president's choice, unlike the first one, which shows the cards.
            PlaySound(SoundType::DiscardingPolicyByPresidentTutorial);
            ShowModeratorText(moderatorConfig.WaitForPresidentDiscardCard);
        });
}

void UICommonPort::WaitForChancellorEnactPolicy(const Logic::PolicySelection& selection, DateTime sendTime,
                                                bool canSelect, PolicySelectionAction doneAction)
{
    const auto fallback = DefaultPolicySelection(selection);
    // After a declined veto the chancellor faces the card choice again, and only the text differs.
    // It is worked out here so that both start callbacks show the same one.
    const bool declined = selection.vetoInfo.state == Logic::VetoState::Declined;
    const std::string text = declined ? moderatorConfig.vetoDeclinedStatusText : moderatorConfig.WaitChancellorPassLaw;
    TimedStep(
        sendTime, presenterManager.GetTimersConfig().WaitChancellorPassLaw(), std::any(fallback), canSelect,
        [this, selection, text] {
            ShowModeratorText(text);
            if (popups_) popups_->OpenWaitForChancellorEnactPolicyPopup(selection);
            PlaySound(SoundType::OpenPopup);
            PlaySound(SoundType::EnactingPolicyByChancellor);
        },
        [this, fallback, doneAction, alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any& data) {
            if (auto a = alive.lock(); a && *a) {
                if (popups_) popups_->CloseWaitForChancellorEnactPolicyPopup();
                PlaySound(SoundType::ClosePopup);
            }
            if (doneAction) doneAction(StoredSelection(data, fallback));
        },
        [this, text] {
            ShowModeratorText(text);
            PlaySound(SoundType::EnactingPolicyByChancellor);
        });
}

void UICommonPort::WaitForPresidentVetoDecision(bool authorized, DateTime sendTime, PolicySelectionAction doneAction)
{
    // Requested doubles as the mark for a question not yet answered. The popup opens with this
    // selection, and if the state is still Requested when the timer ends, nobody has decided. No
    // cards are set, so an unanswered question does not report a choice of cards.
    Logic::PolicySelection fallback;
    fallback.vetoInfo.state = Logic::VetoState::Requested;
    fallback.vetoInfo.isAbilityActive = true;
    PlaySound(SoundType::ChancellorVetoRequest);
    TimedStep(
        sendTime, presenterManager.GetTimersConfig().WaitForPresidentDeclineOrConfirmVeto(), std::any(fallback),
        authorized,
        [this, fallback] {
            ShowModeratorText(moderatorConfig.WaitForPresidentDeclineOrConfirmVeto);
            if (popups_) popups_->OpenPresidentDiscardCardPopup(fallback);
            PlaySound(SoundType::OpenPopup);
        },
        [this, fallback, doneAction, alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any& data) {
            const bool live = [&] { auto a = alive.lock(); return a && *a; }();
            if (live) {
                if (popups_) popups_->ClosePresidentDiscardCardPopup();
                PlaySound(SoundType::ClosePopup);
            }
            auto answer = StoredSelection(data, fallback);
            // No answer refuses the veto.
            if (answer.vetoInfo.state == Logic::VetoState::Requested) answer.vetoInfo.state = Logic::VetoState::Declined;
            if (doneAction) doneAction(answer);
            // An unanswered request was turned into Declined above, so it is recorded as declined
            // as well and cannot be told apart from a real refusal in the event. The event is left
            // out when the port had already gone at the start of this callback.
            if (live && (answer.vetoInfo.state == Logic::VetoState::Confirmed ||
                         answer.vetoInfo.state == Logic::VetoState::Declined))
                Foundation::EventManager::PropagateIfRegistered(
                    VetoUsedEvent(answer.vetoInfo.state == Logic::VetoState::Confirmed ? "Confirmed" : "Declined"),
                    this);
        },
        [this] { ShowModeratorText(moderatorConfig.WaitForPresidentDeclineOrConfirmVeto); });
}

void UICommonPort::AnnouncePresidentVetoConfirmStatus(Action doneAction, bool isPresidentConfirm)
{
    PlaySound(isPresidentConfirm ? SoundType::PresidentAcceptVetoTutorial : SoundType::PresidentRejectVetoTutorial);
    // The president's answer gets a fixed 9 s, independent of the timers config.
    RunAfterDelay(std::move(doneAction), 9);
}

void UICommonPort::EnactPolicyCard(const EnactPolicyCardUiData& data)
{
    // The text is shown at once and not in a start callback, so the timed step only measures the
    // time from spentTime and then calls done.
    ShowModeratorText(PortsStaticTexts::EnactPolicy);
    TimedStep(data.spentTime, presenterManager.GetTimersConfig().RnactPolicyCard(), std::any(), true, nullptr,
              [done = data.doneAction](const std::any&) { if (done) done(); }, nullptr);
}

void UICommonPort::ShowInspectTop3Cards(const InspectTop3CardsUiData& data, Action doneAction)
{
    auto copy = data;
    TimedStep(
        data.TimeSentCommandFromHostUtc, presenterManager.GetTimersConfig().WaitForInspectTopLawCard(), std::any(), true,
        [this, copy] {
            ShowModeratorText(moderatorConfig.AnnounceTop3CardsToPresident);
            // Everybody reads the line, but the cards go to the president's popup alone. The same
            // flag decides in the completion whether there is a popup to close and a closing sound
            // to play.
            if (!copy.IsPlayerPresident) return;
            PlaySound(SoundType::OpenPopup);
            if (popups_) popups_->OpenInspectTop3CardsPopup(copy.CardsToBeInspected);
        },
        [this, president = data.IsPlayerPresident, doneAction,
         alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any&) {
            if (auto a = alive.lock(); a && *a && president) {
                PlaySound(SoundType::ClosePopup);
                if (popups_) popups_->CloseInspectTop3CardsPopup();
            }
            if (doneAction) doneAction();
        },
        nullptr);
}

void UICommonPort::AnnounceSelectedPlayerForInspect(const AnnounceSelectedPlayerForInspectUiData& data)
{
    if (data.selectedPlayerId == -1) PlaySound(SoundType::NoOneIsChoosedForInvestigation);
    auto copy = data;
    TimedStep(
        data.spentTime, presenterManager.GetTimersConfig().AnnouncePlayerPartyCardToPresident(), std::any(), true,
        [this, copy] {
            // The party is shown to the president alone; the others get a popup that receives just
            // the player's id. A party other than Liberal or Fascist plays no sound for the
            // president, but the popup still opens with it.
            if (copy.amIPresident) {
                if (copy.selectedPlayerPartyType == Logic::PartyType::Liberal)
                    PlaySound(SoundType::TargetOfInvestigationIsLiberal);
                else if (copy.selectedPlayerPartyType == Logic::PartyType::Fascist)
                    PlaySound(SoundType::TargetOfInvestigationIsFascist);
                if (popups_) popups_->OpenAnnouncePartyGroupToPresidentPopup(copy.selectedPlayerId, copy.selectedPlayerPartyType);
            } else if (popups_) {
                popups_->OpenAnnounceSelectedPlayerPopup(copy.selectedPlayerId);
            }
            PlaySound(SoundType::OpenPopup);
        },
        [this, president = data.amIPresident, done = data.doneAction,
         alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any&) {
            if (auto a = alive.lock(); a && *a) {
                // The completion must ask the same question as the start, since the two kinds of
                // viewer have different popups open. The flag is copied on its own because the ui
                // data is a reference that may be gone by then.
                if (popups_) {
                    if (president) popups_->CloseAnnouncePartyGroupToPresidentPopup();
                    else popups_->CloseAnnounceSelectedPlayerPopup();
                }
                PlaySound(SoundType::ClosePopup);
            }
            if (done) done();
        },
        nullptr);
}

void UICommonPort::WaitForPresidentDeclaresPlayerPartyType(const WaitForPresidentDeclaresPlayerPartyTypeUiData& data,
                                                           PartyTypeAction doneAction)
{
    const float duration = presenterManager.GetTimersConfig().WaitForSelectPlayerPartyCard();
    // Viewers who cannot answer get just a timer and a text. doneAction is not called on this
    // path, so a caller that passes canSelectPlayerType = false must not wait for it.
    if (!data.canSelectPlayerType) {
        auto dto = std::make_shared<T::TimerDto>(data.spentTime, std::any(Logic::PartyType::NoN), T::TimerType::Both,
                                                 false, nullptr, nullptr, nullptr, duration, data.presidentId, true);
        dto->SetOnStart(Guarded([this] { ShowModeratorText(moderatorConfig.WaitForPresidentSelectPlayerPartyType); }));
        presenterManager.StartClientTimer(dto);
        StartHostTimer(data.spentTime, duration);
        return;
    }
    // The end and the cancelling of the timer both lead to finish, which is copied into the
    // callbacks. The flag is therefore shared through a pointer: the first call reports the party,
    // and a later one returns before it can call doneAction again.
    auto answered = std::make_shared<bool>(false);
    auto finish = [this, doneAction, answered, alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any& data) {
        if (*answered) return;
        *answered = true;
        if (auto a = alive.lock(); a && *a) {
            if (popups_) popups_->ClosePresidentSelectPartyGroupPopup();
            PlaySound(SoundType::ClosePopup);
        }
        // NoN is what the engine gets when no party was chosen, or when the timer's value is not a
        // PartyType.
        Logic::PartyType party = Logic::PartyType::NoN;
        if (const auto* p = std::any_cast<Logic::PartyType>(&data)) party = *p;
        if (doneAction) doneAction(party);
    };
    auto dto = std::make_shared<T::TimerDto>(data.spentTime, std::any(Logic::PartyType::NoN), T::TimerType::HUD, false,
                                             nullptr, nullptr, nullptr, duration, -1, true);
    // Held weakly for the same reason as in WaitForElectChancellor: the record stores the closure
    // that uses it. If the record has gone, finish receives an empty value and reports NoN.
    std::weak_ptr<T::TimerDto> weak = dto;
    dto->SetOnStart(Guarded([this] {
        if (popups_) popups_->OpenPresidentSelectPartyGroupPopup();
        PlaySound(SoundType::OpenPopup);
    }));
    // Cancelled (a stop-now answer) or over: the same step, with the party chosen or none.
    auto complete = [weak, finish] {
        auto record = weak.lock();
        finish(record ? record->TimeoutData() : std::any());
    };
    dto->SetOnComplete(complete);
    dto->SetOnCancel(complete);
    presenterManager.StartClientTimer(dto);
    StartHostTimer(data.spentTime, duration);
}

void UICommonPort::AnnounceInspectedPlayerCard(const AnnounceInspectedPlayerCardUiData& data, Action doneAction)
{
    auto copy = data;
    TimedStep(
        data.sendTime, presenterManager.GetTimersConfig().AnnounceInspectedPlayerCard(), std::any(), true,
        [this, copy] {
            if (popups_) popups_->OpenAnnouncePartyGroupPopup(copy.playerId, copy.groupType);
        },
        [this, doneAction, alive = std::weak_ptr<bool>(UIPortBase::alive_)](const std::any&) {
            // The popup is closed before doneAction, so that a next step that opens its own popup
            // does not find this one in the way.
            if (auto a = alive.lock(); a && *a && popups_) popups_->CloseAnnouncePartyGroupPopup();
            if (doneAction) doneAction();
        },
        nullptr);
}

// ---- conversation -------------------------------------------------------------------------------

float UICommonPort::RemainingTime(float duration, DateTime sendTime)
{
    // Seconds left, counted from when the command was sent and rounded to whole ones: of 30 s with
    // 4.4 s gone, round(25.6) gives 26. The value is not clamped, so a command older than its
    // duration yields a number below zero.
    const float left = std::round(duration - static_cast<float>(T::SecondsBetween(sendTime, UIPortBase::Now())));
    Debug::Log("total time is " + std::to_string(left));
    return left;
}

void UICommonPort::SeatsVoiceData(const VoiceEntryMap& data)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    // Entries for players without a seat, or with a negative id, are skipped, so the map may know
    // more players than the table shows.
    for (const auto& [id, entry] : data)
        if (auto* seat = seats.GetSeatById(id); seat && id >= 0) seat->SetVoiceChatData(entry);
}

void UICommonPort::SpeakerOptionsOff()
{
    Debug::Log("start turn off all button");
    presenterManager.TurnOffAllSpeakerOptions();
    presenterManager.SetSpeakerOptionsActive(false);
}

// Opens the conversation phase. Emotes, voice data and seat presenters are set at once; the
// buttons, popup and seat permission follow when the timer starts. Its end only tidies the screen,
// as nothing is reported to the engine from here.
void UICommonPort::StartConversation(const StartConversationUiData& data)
{
    if (data.IsAbleToReserve) presenterManager.EnableAllEmoteOptions();
    else presenterManager.DisableAllEmoteOptions();
    const float left = RemainingTime(presenterManager.GetTimersConfig().FirstTimeToShowReservePanel(), data.SpentTime);
    presenterManager.voiceChatPresenter.SetupPlayerVoiceChatData(data.MyVoiceChatData);
    SeatsVoiceData(data.PlayersVoiceChatData);
    presenterManager.playerInfoPresenterController.TurnOnAllVoiceChatPresenters();
    const bool canReserve = data.IsAbleToReserve;
    Debug::Log("[ StartClientTimerForAnnounceStartConversation ] time dto : " + std::to_string(left));
    // The record runs from the command's time, the same moment that left is counted from, so the
    // seconds shown in the popup match what remains of the wait on a client that received the
    // command late.
    auto dto = std::make_shared<T::TimerDto>(data.SpentTime, std::any(), T::TimerType::HUD, false, nullptr, nullptr,
                                             nullptr, presenterManager.GetTimersConfig().FirstTimeToShowReservePanel(),
                                             -1, true);
    dto->SetOnStart(Guarded([this, canReserve, left] {
        if (canReserve) {
            presenterManager.SetSpeakerOptionsActive(true);
            presenterManager.ShowReserveOptions();
            if (popups_) popups_->OpenAnnounceStartConversationPopup(static_cast<int>(left));
        }
        ShowModeratorText(moderatorConfig.AnnounceStartConversation);
        // This permission holds beyond the timer: its end does not take it back, and
        // FinishConversation does so when the whole conversation is over.
        presenterManager.playerInfoPresenterController.SetPermissionForAllSeats(true);
    }));
    dto->SetOnComplete(Guarded([this, canReserve] {
        SpeakerOptionsOff();
        if (canReserve && popups_) popups_->CloseAnnounceStartConversationPopup();
    }));
    presenterManager.StartClientTimer(dto);
    StartHostTimer(data.SpentTime, presenterManager.GetTimersConfig().FirstTimeToShowReservePanel());
}

void UICommonPort::WaitForPlayerReserveVoiceChat(const WaitForPlayerReserveVoiceChatUiData& data)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    // Scales and voice timers still show the last speaker. They are reset before the new voice
    // data is put on the seats, so that an old timer does not go on running over it.
    seats.ResetAllSeatScales();
    seats.StopAllVoiceChatTimers();
    SeatsVoiceData(data.allPlayerVoiceChatData);
    seats.ShowNextIcon(data.nextPlayerId);
    for (auto* seat : seats.GetAllSeats()) seat->HideReserveVoiceTurnMark();
    const float duration = presenterManager.GetTimersConfig().ReserveConversation();
    const float left = RemainingTime(duration, data.SpentTime);
    StartHostTimer(data.SpentTime, duration);
    auto dto = std::make_shared<T::TimerDto>(data.SpentTime, std::any(false), T::TimerType::Both, false, nullptr,
                                             nullptr, nullptr, duration, -1, true);
    const bool canReserve = data.IsAbleToReserve;
    // left was worked out when the command arrived and is captured as a value. Only players who
    // can reserve get the options and the popup; for the rest the speaker options are switched
    // off, while all of them read the line.
    dto->SetOnStart(Guarded([this, canReserve, left] {
        if (canReserve) {
            presenterManager.SetSpeakerOptionsActive(true);
            presenterManager.ShowReserveOptions();
            if (popups_) popups_->OpenWaitForPlayerReserveVoicePopup(left);
        } else {
            presenterManager.SetSpeakerOptionsActive(false);
        }
        ShowModeratorText(moderatorConfig.waitForPlayerReserveVoiceChat);
    }));
    dto->SetOnComplete(Guarded([this] {
        SpeakerOptionsOff();
        if (popups_) popups_->CloseWaitForPlayerReserveVoicePopup();
    }));
    presenterManager.StartClientTimer(dto);
}

void UICommonPort::AnnounceReservePlayerVoiceChat(const AnnounceReservePlayerVoiceChatUiData& data)
{
    // A refusal concerns only the player who asked: he gets the toast text, if one is configured,
    // and nobody else sees anything. The queue and the next-speaker icon change only after the
    // canRegister test that follows.
    if (data.AmIRequestToReserve && !data.canRegister) {
        const auto* toasts = presenterManager.GetToastTextConfig();
        if (toasts && !toasts->YouAreNotAllowToReserveTurn.empty()) {
            ShowModeratorText(toasts->YouAreNotAllowToReserveTurn);
        } else {
            Debug::Log("toast is not setup ");
        }
    }
    if (!data.canRegister) return;
    presenterManager.playerInfoPresenterController.ShowNextIcon(data.nextSpeakerId);
    presenterManager.AddQueuedPlayerName(SeatNumber(data.playerId));
    // The player's own button turns from reserving to cancelling.
    // AnnounceCancelReservePlayerVoiceChat turns it back with ShowReserveOptions.
    if (data.AmIRequestToReserve) presenterManager.ShowCancelReserveOptions();
}

void UICommonPort::AnnounceCancelReservePlayerVoiceChat(const AnnounceCancelReservePlayerVoiceChatUiData& data)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.ShowNextIcon(data.nextSpeakerId);
    // Names in the queue are found by their text, so this must build it with SeatNumber just as
    // the reservation did, or the entry would stay in the list.
    presenterManager.RemoveQueuedPlayerName(SeatNumber(data.PlayerId));
    if (auto* seat = seats.GetSeatById(data.PlayerId); seat && data.PlayerId >= 0) seat->HideSelector();
    if (data.PlayerId == GetMyId()) presenterManager.ShowReserveOptions();
}

void UICommonPort::AnnounceRechargePlayerSpeechTime(const AnnounceRechargePlayerSpeechTimeForVoiceChatCommandUIData& data)
{
    // More speech time puts the player back into the queue of names under the same seat text, and
    // ActivateVoice removes it again when his turn comes.
    presenterManager.AddQueuedPlayerName(SeatNumber(data.playerId));
}

// Starts one player's speech turn. What the last turn left is cleared first: scales, timers,
// buttons, marks and challenge. Then music, turn mark and next icon are set for the new speaker,
// and when SpeakerAnnouncement is through, the voice presenter is given three callbacks: the
// start, the end by time and the early end.
void UICommonPort::ActivateVoice(const ActivateVoiceUiData& data, BoolAction doneAction)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.ResetAllSeatScales();
    seats.StopAllVoiceChatTimers();
    SeatsVoiceData(data.allPlayerVoiceChatData);
    SpeakerOptionsOff();
    SpeakerReset();
    const bool mine = data.canSpeak;
    // Music stops for the speaker himself. Listeners hear it at 0.3, and it is started only if it
    // is not playing yet, so it does not begin anew with each change of speaker.
    if (mine) StopMusic();
    else if (!IsMusicPlaying(SoundType::SpeakingMusic)) PlayMusic(SoundType::SpeakingMusic, 0.3f);
    for (auto* seat : seats.GetAllSeats()) seat->HideReserveVoiceTurnMark();
    if (auto* speaker = seats.GetSeatById(data.currentSpeakerId); speaker && data.currentSpeakerId >= 0)
        speaker->ShowReserveVoiceTurnMark();
    seats.ShowNextIcon(data.nextSpeakerId);

    // Shared by the copies of turnEnd in timeOver and endedEarly, so a turn ends once even if the
    // time runs out just as the speaker skips. A plain bool captured by value would be a separate
    // flag in each copy.
    auto ended = std::make_shared<bool>(false);
    auto copy = data;
    auto turnEnd = [this, copy, doneAction, ended](bool early) {
        if (*ended) return;
        *ended = true;
        // The right to talk is withdrawn before doneAction, because that may go straight on to the
        // next turn, which sets the ability for its own speaker.
        if (copy.activateTalkAbility) copy.activateTalkAbility(false);
        auto& table = presenterManager.playerInfoPresenterController;
        table.DimAllSeats();
        presenterManager.SetSpeakerTurnUi(copy.CanReserveOrCancel, copy.currentSpeakerId, false, false);
        if (doneAction) doneAction(early);
        if (copy.canSpeak) presenterManager.voiceChatPresenter.UpdateState();
        table.StopAllVoiceChatTimers();
    };
    auto onStart = Guarded([this, copy] {
        auto& table = presenterManager.playerInfoPresenterController;
        table.DimAllSeats();
        table.StopAllVoiceChatTimers();
        // HighlightSpeakerSeat takes the position in the list and not the player id: with ids {4,
        // 7, 9} and speaker 7 it receives 1. If the speaker is not at the table no seat is
        // highlighted.
        const auto ids = table.GetAllPlayerIds();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == copy.currentSpeakerId) table.HighlightSpeakerSeat(i);
        // Called for listeners too, with false, so the start of a turn also switches off the
        // ability of someone who should not be speaking now.
        if (copy.activateTalkAbility) copy.activateTalkAbility(copy.canSpeak);
        if (copy.canSpeak) presenterManager.voiceChatPresenter.UpdateState();
        // Has to come after DimAllSeats above, which would otherwise dim the speaker's seat again.
        table.SetSeatDimmed(copy.currentSpeakerId, false);
        presenterManager.SetSpeakerTurnUi(copy.CanReserveOrCancel, copy.currentSpeakerId, true, copy.canEmotion);
        presenterManager.RemoveQueuedPlayerName(SeatNumber(copy.currentSpeakerId));
        table.StartSpeakerTimer(copy.currentSpeakerId);
    });
    auto timeOver = Guarded([this, copy, turnEnd] {
        presenterManager.playerInfoPresenterController.ResetAllSeatScales();
        // Only the speaker hears that his time is over, and only when it ran out; the early end
        // below has no such sound.
        if (copy.canSpeak) PlaySound(SoundType::SpeakTimeEndedTutorial);
        turnEnd(false);
    });
    auto endedEarly = Guarded([this, turnEnd] {
        presenterManager.playerInfoPresenterController.ResetAllSeatScales();
        // A skip with 3 s or less left counts as the time running out.
        turnEnd(presenterManager.GetRemainingTime() > 3);
    });
    SpeakerAnnouncement(mine, data.currentSpeakerId, [this, copy, onStart, timeOver, endedEarly] {
        // The epoch starts here, after the announcement's popup or wait, and not when the command
        // came in, so the announcement does not use up speech time.
        if (copy.StartEpochTime) copy.StartEpochTime();
        auto& voice = presenterManager.voiceChatPresenter;
        voice.Setup(copy, onStart, timeOver, endedEarly);
        // The voice presenter builds its own timer records and gets these two functions to start
        // them, one on the client's side and one on the host's. The lambdas use this directly, so
        // they must not be called after the port is gone.
        voice.ActivateVoiceChat([this](std::shared_ptr<T::TimerDto> dto) { presenterManager.StartClientTimer(dto); },
                                [this](std::shared_ptr<T::TimerDto> dto) { presenterManager.StartHostTimer(dto); },
                                TypingTimePlus(3));
    });
}

void UICommonPort::FinishConversation(const FinishConversationUiData& data)
{
    // Closed before anything else, so that the closing overlay, which is opened by the timed step
    // below, is not among the popups that go.
    if (auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) stack->CloseAllClosablePopup();
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.ResetAllSeatScales();
    PlaySound(SoundType::ConferringEnd);
    // The typing time is added to the configured length, so the closing text can be read to its
    // end before DoneAction moves the match on.
    const float duration = presenterManager.GetTimersConfig().AnnounceFinishConversation() + TypingTimePlus(1);
    seats.TurnOffAllVoiceChatPresenters();
    seats.ShowNextIcon(-1);
    SpeakerOptionsOff();
    seats.StopAllVoiceChatTimers();
    // Takes back the seat permission that StartConversation gave; the presenters and the
    // next-speaker icon above are switched off for the same reason.
    seats.SetPermissionForAllSeats(false);
    auto done = data.DoneAction;
    TimedStep(
        data.SpentTime, duration, std::any(), true,
        [this] {
            presenterManager.DisableEmotions();
            ShowModeratorText(moderatorConfig.AnnounceFinishConversation);
            ShowModeratorPopup(moderatorConfig.AnnounceFinishConversationModeratorOverlay, nullptr);
        },
        [done](const std::any&) { if (done) done(); }, nullptr);
    presenterManager.DisableAllEmoteOptions();
}

// ---- rejoin and host timer ----------------------------------------------------------------------

void UICommonPort::RestoreGameScreen(Logic::GameModel& gameModel, int myId, const Logic::GameData& gameData,
                                     Command::GameStates state, Action doneAction, ReactAction, ChallengeAction,
                                     ChallengeAction, EmoteAction, SpectatorsRoleQuery getSpectatorsRole,
                                     LastInquiryDateQuery getLastInquiryDate, Action killRequest,
                                     const std::vector<Logic::PlayerData>& players, int presidentId, int chancellorId,
                                     Action, RechargeAction, Action, const VoiceEntryMap& playerVoiceChatData,
                                     bool zulmekKnowsFascists)
{
    // The model and the seat callbacks, as a new match binds them.
    SetupGameScreen(gameModel, nullptr);
    // Must follow SetupGameScreen, which has just bound sendKillRequest to the model. A request
    // passed in replaces that one, and a null action leaves it in place.
    if (killRequest) sendKillRequest = std::move(killRequest);
    if (const auto* config = presenterManager.GetModeratorTextConfig()) moderatorConfig = *config;
    auto roles = getSpectatorsRole;
    auto inquiry = getLastInquiryDate;
    // A query is wrapped only if there is one. An empty query becomes an empty function that the
    // screen can test for, whereas a wrapper round it would look usable and throw when called. The
    // inquiry date is cut down to whole seconds since its clock's epoch.
    presenterManager.SetSpectatorCallbacks(roles ? std::function<std::vector<RoleList>()>([roles] { return roles(); })
                                                 : nullptr,
                                           inquiry ? std::function<int64_t()>([inquiry] {
                                               return static_cast<int64_t>(
                                                   std::chrono::duration_cast<std::chrono::seconds>(
                                                       inquiry().time_since_epoch())
                                                       .count());
                                           })
                                                   : nullptr);
    auto& seats = presenterManager.playerInfoPresenterController;
    const auto& saved = gameData.playerData;
    // Collects from the saved game what the seats have to show again: roles, dead, offline and
    // revealed players, defenders, the silenced one and the final shot. It must be complete before
    // RestoreSeatsAfterRejoin, which draws from it; deserters are passed beside it.
    Screen::RejoinSeatState seatState;
    seatState.roles = gameData.partyCardData.shuffledRoleCards;
    seatState.deadIds = saved.deadIds;
    seatState.finalShotTargetId = saved.finalShotTargetId;
    seatState.silencedId = saved.silencedId;
    seatState.inDefenceIds = saved.inDefenseIds;
    seatState.offlineIds = saved.offlineIds;
    seatState.revealedRoleIds = saved.revealedIds;
    seats.RestoreSeatsAfterRejoin(players, myId, seatState, saved.deserterIds, {}, zulmekKnowsFascists);
    presenterManager.vertigoStateObject.SetActive(false);
    seats.EnableMyRolePresenter();

    const auto* controller = gameModel.playerController.get();
    const bool deserted = std::find(saved.deserterIds.begin(), saved.deserterIds.end(), myId) != saved.deserterIds.end();
    // A player is out as a deserter or as a spectator; without a player controller only the saved
    // deserter list counts. The flag decides below about the role card, the kill request button
    // and the emotes.
    const bool out = deserted || (controller && controller->spectators.count(myId) > 0);
    if (out) {
        seats.SlideDownMyRole();
    } else if (auto it = playerVoiceChatData.find(myId); it == playerVoiceChatData.end()) {
        // Nothing known of the local player's speech time: no offer of more.
        Debug::LogWarning("[UICommonPort] no speech time of the local player in the restore; no extra-time button");
    } else if (it->second.spokenTimeAmount <= 0) {
        seats.SlideUpMyRole();
    }
    // The roles are indexed by player id. The range test covers a viewer without a seat, whose id
    // is negative, and a save with fewer roles than players; in both cases no card is shown.
    if (myId >= 0 && static_cast<size_t>(myId) < seatState.roles.size())
        roleCards_->JustShowRole(seatState.roles[static_cast<size_t>(myId)]);
    presenterManager.stage.UpdatePresenter(gameData.gameModelData.isNight, gameData.gameModelData.dayCounter);
    presenterManager.SetNight(gameData.gameModelData.isNight);
    seats.SetPresident(presidentId);
    seats.SetChancellorCandidate(chancellorId);
    // Only the discussion has voice presenters on the seats, so in other states the saved voice
    // data is not drawn. They are turned on before the data is set, as in a running conversation
    // they would already be on.
    if (state == Command::GameStates::Discussion) {
        seats.TurnOnAllVoiceChatPresenters();
        SeatsVoiceData(playerVoiceChatData);
    }
    // Being out comes before the state of the match: a player who is out gets the button and no
    // emotes even during a discussion. Emotes are enabled only for someone still playing in the
    // discussion.
    if (out) {
        presenterManager.SetKillRequestButton(sendKillRequest, true);
        presenterManager.DisableAllEmoteOptions();
    } else if (state == Command::GameStates::Discussion) {
        presenterManager.EnableAllEmoteOptions();
    }
    // Called directly at the end, without the introduction delay a new match has, so a rejoining
    // player goes on as soon as the screen is drawn.
    if (doneAction) doneAction();
}

void UICommonPort::StopHostTimerIfRequested(bool isStopHostTimer)
{
    if (isStopHostTimer) UIPortBase::StopHostTimer();
}

bool UICommonPort::AreAllHostTimersActive() { return presenterManager.AreAllHostTimersActive(); }

void UICommonPort::NotifyHostChanged(bool state)
{
    Debug::Log("portcontroller notified about change host");
    UIPortBase::hasUnHandledChangeHost = state;
}

// ---- reacts, leaving, end -----------------------------------------------------------------------

void UICommonPort::ShowReact(const std::string& react, int giverId) { presenterManager.ShowReact(react, giverId); }

void UICommonPort::SetPlayerLeft(int leftPlayerId, bool state) { presenterManager.SetPlayerLeft(leftPlayerId, state); }

void UICommonPort::WaitForElectChancellorAtTime(int, int, float, BoolAction)
{
    Debug::LogError("[UICommonPort] WaitForElectChancellorAtTime is not implemented; nothing is done");
}

void UICommonPort::FinishGame(const Command::ICommand*, int hasKovraWon, Action finish, bool amIWon,
                              const FinishGameUiData& uiData, ChatMessageAction, Action)
{
    std::string text = message, image;
    // 0, 1 and 2 set text and image together. Another value keeps message and an empty image, so
    // the popup below still appears.
    switch (hasKovraWon) {
        case 0: text = moderatorConfig.CityWon, image = moderatorConfig.cityWinImage; break;
        case 1: text = moderatorConfig.kovraWon, image = moderatorConfig.kovraWinImage; break;
        case 2: text = moderatorConfig.RadicalWon, image = moderatorConfig.radicalWinImage; break;
        default: break;
    }
    presenterManager.SetGameFinishTime(UIPortBase::Now());
    // Whatever the match left open closes, and what a closing popup opens in turn (the night
    // log opens the inquiry): the end and its result follow.
    auto closeAll = [] {
        // The stack is looked up at each run and not captured, so the two later passes do nothing
        // if it has gone by then.
        if (auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) stack->CloseAllClosablePopup();
    };
    closeAll();
    // Two more passes, 0.5 s and 1 s after this point, as one pass cannot close a popup that opens
    // only after it.
    for (float after : {0.5f, 1.0f}) presenterManager.WaitForSeconds(after, Guarded(closeAll));
    ShowModeratorPopup(text, nullptr, image);
    auto& seats = presenterManager.playerInfoPresenterController;
    seats.HideAllLastMoveMarks();
    seats.SetAllSelectorsInteractable(false, true);
    // The way on to the result is offered when RevealAllRolesAtEnd reports back, so it does not
    // appear before the roles have been shown.
    seats.RevealAllRolesAtEnd(Guarded([this] { presenterManager.ContinueToResultPopup.SetActive(true); }));
    presenterManager.SetKillRequestButton(sendKillRequest, false);
    presenterManager.SetMatchResult(amIWon, hasKovraWon);
    // The cause only adds a sound to the text chosen above. A cause that is not listed plays none
    // and changes nothing else.
    switch (uiData.finishGameWinCause) {
        case FinishGameWinCause::EnactedLiberalsPolicies: PlaySound(SoundType::LiberalWon); break;
        case FinishGameWinCause::ZulmekExecuted: PlaySound(SoundType::ZulmekExecuted); break;
        case FinishGameWinCause::EnactedFascistsPolicies: PlaySound(SoundType::FascistWon); break;
        case FinishGameWinCause::ZulmekChancellor: PlaySound(SoundType::ZulmekBecameChancellor); break;
        default: break;
    }
    // finish is called at once and does not wait for the reveal of the roles or the two later
    // closings, which go on by themselves.
    if (finish) finish();
}

}  // namespace BoardGame::Kovra::Port
