/*
 * Shows moderator lines and popups, plays sounds and runs the timed prompts that the screen ports
 * build on. Work goes out to the presenter manager, the moderator service or the audio manager,
 * and comes back later through callbacks, which check the alive_ token before they touch the port.
 * Some calls feed the next one: a typed line sets writeTime, a sound sets soundDelay, and a
 * delayed step can wait for that length. Popups and sounds do without a missing service, so the
 * match flow goes on.
 */
#include "match/screen/ports/UIPortBase.h"

#include <algorithm>
#include <cmath>

#include "foundation/ServiceLocator.h"
#include "match/ports/PortsStaticTexts.h"
#include "match/ports/SynchronisedClock.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/MainGamePresenterManagerPopups.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "ui/AudioManager.h"
#include "ui/Moderator.h"

namespace BoardGame::Kovra::Port {

using Platform::Debug;
namespace T = Featurs::Timer;

// A presenter without moderator texts leaves moderatorConfig at its defaults. Both services are
// looked up once, here, and may be null; that is why the sound and popup methods test them before
// use.
UIPortBase::UIPortBase(Screen::MainGamePresenterManager& presenter, Screen::MainGamePresenterManagerPopups* popups)
    : presenterManager(presenter), popups_(popups)
{
    if (const auto* config = presenter.GetModeratorTextConfig()) moderatorConfig = *config;
    audioManager = AudioManager::Find();
    moderatorManager = Foundation::ServiceLocator::Find<Moderator>();
}

// The value is cleared as well as the pointer released: a callback that has just locked the token
// keeps the bool alive, and then only its value tells that the port is gone.
UIPortBase::~UIPortBase() { *alive_ = false; }

UIPortBase::DateTime UIPortBase::Now() { return Platform::UtcClock::Now(); }

std::function<void()> UIPortBase::Guarded(std::function<void()> action) const
{
    // The token is held weakly, so a callback stored by the screen does not prolong it. An empty
    // action is allowed and gives a wrapper that does nothing, which lets callers pass nullptr.
    std::weak_ptr<bool> alive = alive_;
    return [alive, action = std::move(action)] {
        if (auto a = alive.lock(); a && *a && action) action();
    };
}

// ---- moderator ----------------------------------------------------------------------------------

void UIPortBase::ShowModeratorText(const std::string& text)
{
    message = text;
    int changeLength = 0;
    presenterManager.stage.UpdateModerator(message, writeSpeed, changeLength);
    if (moderatorObserver && !message.empty()) moderatorObserver(message, false);
    // The stage reports through changeLength how much there is to type. At 0.07 seconds a
    // character, a length of 20 gives a writeTime of 1.4 seconds. This must come before
    // PlayTypingSound, which uses writeTime as the sound's stop time.
    SetTypingTime(changeLength);
    PlayTypingSound();
    // Cleared so that a later popup with an empty text does not pick this line up as its pending
    // message.
    message.clear();
}

void UIPortBase::PlayTypingSound()
{
    // With nothing to type, soundDelay keeps the length of the sound before. When the sound does
    // play, it replaces soundDelay, and a following RunAfterDelay with a negative delay waits for
    // the typing.
    if (writeTime > 0) PlaySound(SoundType::TypingSound, 0, writeTime, 0.3f);
}

void UIPortBase::ShowModeratorPopup(const std::string& text, Action onComplete, const std::string& sprite,
                                    bool resetQueue)
{
    // An empty text stands for the message left by SetPendingMessage. It is copied before the
    // clear below, and the pending message is dropped even when the caller gave a text of its own.
    const std::string shown = text.empty() ? message : text;
    message.clear();
    if (moderatorObserver && !shown.empty()) moderatorObserver(shown, true);
    if (!moderatorManager) {
        Debug::LogWarning("[UIPortBase] no moderator service; the popup is skipped: " + shown);
        // Completing at once keeps a caller that waits for the popup from stalling.
        if (onComplete) onComplete();
        return;
    }
    moderatorManager->AddModerator(shown, std::move(onComplete), sprite, resetQueue);
}

void UIPortBase::ShowModeratorPopupOn(const std::string& text, Action onComplete, const Platform::Ui::Image* image)
{
    // Unlike ShowModeratorPopup, this overload does not fall back to the pending message; it
    // discards it, and an empty text goes to the moderator as it is.
    message.clear();
    if (moderatorObserver && !text.empty()) moderatorObserver(text, true);
    if (!moderatorManager) {
        if (onComplete) onComplete();
        return;
    }
    moderatorManager->AddModerator(text, std::move(onComplete), image);
}

void UIPortBase::ShowModeratorPopupOn(const std::string& text, Action onComplete,
                                      const std::vector<const Platform::Ui::Widget*>& objects)
{
    message.clear();
    if (moderatorObserver && !text.empty()) moderatorObserver(text, true);
    if (!moderatorManager) {
        if (onComplete) onComplete();
        return;
    }
    moderatorManager->AddModerator(text, std::move(onComplete), objects);
}

std::string UIPortBase::Format(const char* field, const std::string& text, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            const size_t close = text.find('}', i);
            // An opening brace without a closing one gives an empty inside, which then fails the
            // digit test and takes the same path as a bad index.
            const std::string inside = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
            const bool digit = inside.size() == 1 && inside[0] >= '0' && inside[0] <= '9';
            // Just one digit is accepted, so {0} to {9}. Anything else gets args.size(), an index
            // that is out of range by construction.
            const size_t index = digit ? static_cast<size_t>(inside[0] - '0') : args.size();
            if (!digit || index >= args.size()) {
                Debug::LogError(std::string("[UIPortBase] moderator text ") + field +
                                " does not fit its arguments; shown as written");
                // The whole text is returned, not the part built so far. With "{0} and {1}" and
                // one argument, {0} has already been filled when {1} fails, yet the caller gets
                // both placeholders unfilled.
                return text;
            }
            out += args[index];
            // The loop's own increment then steps past the closing brace. Inserted arguments are
            // not scanned again, so braces inside them stay as they are.
            i = close;
        } else if (c == '}') {
            Debug::LogError(std::string("[UIPortBase] moderator text ") + field + " has a stray brace; shown as written");
            return text;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UIPortBase::SeatNumber(int id) { return PortsStaticTexts::ConvertToPersianNumber(std::to_string(id + 1)); }

// ---- sound ---------------------------------------------------------------------------------------

void UIPortBase::PlaySound(SoundType soundType, float startTime, float stopAfter, float volume)
{
    Debug::Log("[UIPortBase] sound " + std::string(SoundTypeName(soundType)));
    if (!audioManager) {
        // Reset so that a step waiting for the sound's length runs without delay and not after the
        // length of an older sound.
        soundDelay = 0;
        return;
    }
    AudioManager::SetEffectsVolume(1);
    audioManager->AdjustSoundVolume(100);
    soundDelay = audioManager->PlaySound(soundType, volume, startTime, stopAfter);
}

void UIPortBase::PlayMusic(SoundType soundType, float volume)
{
    Debug::Log("Trying play music " + std::string(SoundTypeName(soundType)));
    if (!audioManager) {
        Debug::LogWarning("Error in Play music");
        return;
    }
    audioManager->StopMusic();
    audioManager->PlayMusic(soundType, volume);
}

void UIPortBase::StopMusic()
{
    if (audioManager) audioManager->StopMusic();
}

bool UIPortBase::IsMusicPlaying(SoundType soundType) const
{
    if (!audioManager) return false;
    auto [playing, type] = audioManager->IfThereIsAMusicPlaying();
    return playing && type == soundType;
}

// ---- steps and timers ----------------------------------------------------------------------------

void UIPortBase::RunAfterDelay(Action action, float delay, bool stopTimer)
{
    // soundDelay is read now, not when the action runs, so the sound to wait for must be played
    // before this call.
    if (delay < 0) delay = soundDelay;
    presenterManager.StartDelayedAction(delay, Guarded(std::move(action)), stopTimer);
}

void UIPortBase::StartPlayerSelection(const std::vector<int>& availablePlayers, T::TimerType timerType,
                                      bool sendInstantly, bool canSelectRandom, int defaultSelect, bool resetSelector,
                                      Action onStart, float spentTime, float time, IntAction onComplete)
{
    if (time < 0) time = presenterManager.GetTimersConfig().DefaultStartTimer();
    int fallback = defaultSelect;
    // The time-out answer is fixed before the prompt starts. For seats 2, 5 and 7 with
    // canSelectRandom, one of the three is drawn and defaultSelect is ignored; an empty list gives
    // -1, meaning no pick.
    if (canSelectRandom) fallback = availablePlayers.empty() ? -1 : Platform::Random::Shared().Pick(availablePlayers);
    auto players = availablePlayers;
    // The order matters: everything is switched off and dimmed first, then the offered seats are
    // lit and enabled. The other way round, the offered seats would be dimmed again. The list is
    // captured by value because this runs after the caller's vector may be gone.
    auto start = Guarded([this, players, sendInstantly, resetSelector, onStart = std::move(onStart)] {
        auto& seats = presenterManager.playerInfoPresenterController;
        seats.SetAllSelectorsInteractable(false, resetSelector);
        seats.DimAllSeats();
        seats.SetSeatsDimmed(players, false);
        seats.EnableSelectors(players, sendInstantly);
        if (onStart) onStart();
        presenterManager.SetPlayersGlow(players, Logic::PlayerGlowType::White, true);
    });
    // The completion is not wrapped in Guarded, because onComplete has to be told the answer even
    // when the port is gone; just the screen work inside depends on the token.
    std::weak_ptr<bool> alive = alive_;
    presenterManager.StartTimer(
        spentTime, time, std::any(fallback), timerType,
        [this, alive, players, onComplete = std::move(onComplete)](const std::any& answer) {
            int id = -1;
            // The pointer form of any_cast gives null on another type instead of throwing, so an
            // answer that is not an int ends as -1.
            if (const int* v = std::any_cast<int>(&answer)) id = *v;
            if (auto a = alive.lock(); a && *a) {
                auto& seats = presenterManager.playerInfoPresenterController;
                // With seats 2, 5 and 7 offered and 5 chosen, all three are dimmed and 5 is lit
                // again. With -1 they all stay dimmed.
                seats.SetSeatsDimmed(players, true);
                if (id >= 0) seats.SetSeatDimmed(id, false);
                presenterManager.ClearAllPlayersGlow();
                // A click after the prompt would land in the next step's answer.
                seats.SetAllSelectorsInteractable(false, false);
            }
            if (onComplete) onComplete(id);
        },
        start, -1, resetSelector);
}

void UIPortBase::StartIdleTimer(float spentTime, float time)
{
    Debug::Log("starting timer");
    // No completion is passed, so the 0 given as the answer is reported to nobody; this countdown
    // is just for show.
    presenterManager.StartTimer(spentTime, time, std::any(0), T::TimerType::HUD, nullptr, nullptr, -1, true);
}

void UIPortBase::StopHostTimer() { presenterManager.StopHostTimer(); }

void UIPortBase::CheckHostTimer(bool state)
{
    presenterManager.WaitForSeconds(1.75f, Guarded([this, state] {
        Debug::LogWarning(std::string("CHECKING HOST TIMER : ") + (state ? "True" : "False"));
        if (hasUnHandledChangeHost) {
            Debug::Log("EXTENDING HOST TIMER");
            hasUnHandledChangeHost = false;
        }
    }));
}

void UIPortBase::ShrinkSeatsExcept(int state, const std::vector<int>& exceptList)
{
    auto& seats = presenterManager.playerInfoPresenterController;
    if (state == 0) seats.ShrinkSeatsExcept(false, &exceptList);
    else seats.ShrinkSeatsExcept(true, nullptr);
}

int UIPortBase::GetMyId() const { return presenterManager.MyId(); }

void UIPortBase::StartLogTimer(const std::string& text)
{
    logTimer = Now();
    Debug::Log("starting new log Timer | " + text);
}

void UIPortBase::LogSpentTime(const std::string& text)
{
    char line[64];
    std::snprintf(line, sizeof line, "%.3f", T::SecondsBetween(logTimer, Now()));
    Debug::Log(std::string("spent log timer => ") + line + " | " + text);
}

void UIPortBase::StartHostTimer(DateTime sendTime, float duration)
{
    auto dto = std::make_shared<T::TimerDto>(sendTime, std::any{}, T::TimerType::HUD, false, nullptr, nullptr, nullptr,
                                             duration, -1, true);
    presenterManager.StartHostTimer(dto);
}

void UIPortBase::TimedStep(DateTime sendTime, float duration, std::any defaultAnswer, bool canAct, Action onStart,
                           AnswerAction onComplete, Action watcherStart, T::TimerType type, bool hostTimer)
{
    auto dto = std::make_shared<T::TimerDto>(sendTime, std::move(defaultAnswer), type, false, nullptr, nullptr, nullptr,
                                             duration, -1, true);
    if (canAct) {
        dto->SetOnStart(Guarded(std::move(onStart)));
        // The record stores this completion, so capturing it strongly would make the record own
        // itself and never be freed.
        std::weak_ptr<T::TimerDto> weak = dto;
        dto->SetOnComplete([weak, onComplete = std::move(onComplete)] {
            auto record = weak.lock();
            // Read when the time is up and not when the step is set up, so a choice written into
            // the record meanwhile replaces the default. This completion is not guarded by alive_,
            // so onComplete must do its own check before it uses the port.
            if (record && onComplete) onComplete(record->TimeoutData());
        });
    } else {
        // A watcher's step ends silently: onComplete is dropped, so nothing may wait for it on
        // that side.
        dto->SetOnStart(Guarded(std::move(watcherStart)));
    }
    presenterManager.StartClientTimer(dto);
    if (hostTimer) StartHostTimer(sendTime, duration);
}

// ---- dead players --------------------------------------------------------------------------------

bool UIPortBase::IsAlreadyDead(int id) const
{
    // Dead means absent from the alive seats, so an id that belongs to no seat counts as dead too.
    const auto& alive = presenterManager.playerInfoPresenterController.GetAliveSeats();
    return std::none_of(alive.begin(), alive.end(), [id](const auto* s) { return s->playerData.userId == id; });
}

std::vector<int> UIPortBase::GetNewDead(const std::vector<int>& ids) const
{
    std::vector<int> fresh;
    // Keeps the given order and drops repeats: for 4, 4, 2 with seat 2 already out, the result is
    // just 4.
    for (int id : ids)
        if (!IsAlreadyDead(id) && std::find(fresh.begin(), fresh.end(), id) == fresh.end()) fresh.push_back(id);
    return fresh;
}

bool UIPortBase::HasFormatPlaceholder(const std::string& text)
{
    // A rough test for the presence of both braces, in whatever order. Format does the exact check
    // and returns the text as written if it does not fit.
    return text.find('{') != std::string::npos && text.find('}') != std::string::npos;
}

std::string UIPortBase::FormatDeadText(const std::vector<int>& ids, const std::string& text)
{
    std::string names;
    // All numbers go into one string, joined by the Persian "and", so the text needs {0} alone
    // however many died. Ids 0 and 3 read as 1 and 4.
    for (size_t i = 0; i < ids.size(); ++i) names += (i ? " و " : "") + SeatNumber(ids[i]);
    return Format("dead players", text, {names});
}

std::vector<const Platform::Ui::Widget*> UIPortBase::GetDeadSeatObjects(const std::vector<int>& ids, bool) const
{
    std::vector<const Platform::Ui::Widget*> objects;
    // Ids without a seat are skipped, so the result can be shorter than the list of ids, or empty.
    for (int id : ids)
        if (auto* seat = presenterManager.playerInfoPresenterController.GetSeatById(id)) objects.push_back(seat);
    return objects;
}

void UIPortBase::ShowDeadPlayers(const std::vector<int>& ids, bool flag, const std::string& text, bool isExecuted,
                                 Action onComplete)
{
    // A death that was already shown is filtered out here, so a repeated report goes straight to
    // onComplete without a second popup.
    const auto fresh = GetNewDead(ids);
    if (fresh.empty()) {
        if (onComplete) onComplete();
        return;
    }
    Debug::Log("showing dead players");
    const std::string shown = HasFormatPlaceholder(text) ? FormatDeadText(fresh, text) : text;
    auto objects = GetDeadSeatObjects(fresh, isExecuted);
    Debug::Log("new Deads numer : " + std::to_string(fresh.size()) + ", first dead => " +
               (objects.empty() ? std::string("none") : objects.front()->Name()));
    std::weak_ptr<bool> alive = alive_;
    // The seats are marked out when the popup completes, or at once if there is no moderator
    // service. If the port is gone by then, the callback ends without marking anyone or calling
    // onComplete.
    ShowModeratorPopupOn(shown, [this, alive, fresh, flag, isExecuted, onComplete = std::move(onComplete)] {
        if (auto a = alive.lock(); !a || !*a) return;
        Debug::Log("dead players seen");
        // Only the new dead: marking the others again would list executed ids twice.
        presenterManager.playerInfoPresenterController.MarkPlayersOut(fresh, isExecuted, flag);
        const int me = GetMyId();
        // When the local player is among the new dead, a second popup tells them so, and
        // onComplete waits until that one is finished as well.
        if (std::find(fresh.begin(), fresh.end(), me) != fresh.end())
            ShowModeratorPopup(moderatorConfig.youKilled, onComplete, "", false);
        else if (onComplete)
            onComplete();
    }, objects);
}

}  // namespace BoardGame::Kovra::Port
