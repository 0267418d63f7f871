#pragma once
// What the three screen ports of the local seat share: the moderator's typed lines and queued
// popups, sounds and music, delayed steps, the common seat prompt, the display of newly dead
// players and the host-timer controls, all over the match screen's presenter manager.
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/ports/PortUiData.h"
#include "match/ports/TimerDto.h"
#include "match/rules/ModeratorTextConfig.h"
#include "ui/SoundType.h"

class AudioManager;
class Moderator;
namespace Platform::Ui {
class Image;
class Widget;
}  // namespace Platform::Ui

namespace BoardGame::Kovra::Screen {
class MainGamePresenterManager;
class MainGamePresenterManagerPopups;
}  // namespace BoardGame::Kovra::Screen

namespace BoardGame::Kovra::Port {

// The screen's notes of the match; nothing reads them yet.
struct UIDataModel {};
struct UIBotDataModel {};

class UIPortBase {
public:
    using DateTime = Featurs::Timer::DateTime;
    using AnswerAction = std::function<void(const std::any&)>;

    UIPortBase(Screen::MainGamePresenterManager& presenterManager, Screen::MainGamePresenterManagerPopups* popups);
    virtual ~UIPortBase();
    UIPortBase(const UIPortBase&) = delete;
    UIPortBase& operator=(const UIPortBase&) = delete;

    // ---- moderator ----
    void ShowModeratorText(const std::string& text);
    float TypingTimePlus(float extra) const { return writeTime + extra; }
    void ShowModeratorPopup(const std::string& text, Action onComplete, const std::string& sprite = "",
                            bool resetQueue = false);
    void ShowModeratorPopupOn(const std::string& text, Action onComplete, const Platform::Ui::Image* image);
    void ShowModeratorPopupOn(const std::string& text, Action onComplete,
                              const std::vector<const Platform::Ui::Widget*>& objects);
    void SetPendingMessage(const std::string& text) { message = text; }
    void SetTypingTime(int length) { writeTime = length < 0 ? 0 : writeSpeed * static_cast<float>(length); }
    void PlayTypingSound();
    void SetModeratorConfig(const Logic::ModeratorTextConfig& config) { moderatorConfig = config; }
    // The text of a moderator field formatted with {0}, {1}: a text whose placeholders do not
    // fit (another index, a stray brace) is logged with the field's name and kept as written.
    static std::string Format(const char* field, const std::string& text, const std::vector<std::string>& args);
    // A seat number as the players see it: id + 1 in Persian digits.
    static std::string SeatNumber(int id);

    // ---- sound ----
    void PlaySound(SoundType soundType, float startTime = 0, float stopAfter = 0, float volume = 1);
    void PlayMusic(SoundType soundType, float volume = 1);
    void StopMusic();
    bool IsMusicPlaying(SoundType soundType) const;

    // ---- steps and timers ----
    // -1 waits the length of the last sound played.
    void RunAfterDelay(Action action, float delay, bool stopTimer = false);
    void StartPlayerSelection(const std::vector<int>& availablePlayers, Featurs::Timer::TimerType timerType,
                              bool sendInstantly, bool canSelectRandom, int defaultSelect, bool resetSelector,
                              Action onStart, float spentTime, float time, IntAction onComplete);
    void StartIdleTimer(float spentTime, float time);
    void StopHostTimer();
    void CheckHostTimer(bool state);
    // 0: every alive seat but the listed ones and the local one shrinks; 1: all restored.
    void ShrinkSeatsExcept(int state, const std::vector<int>& exceptList);
    int GetMyId() const;
    void StartLogTimer(const std::string& text);
    void LogSpentTime(const std::string& text);
    // The policy-card steps' hidden host timer: when it runs out the host's time-out step runs.
    void StartHostTimer(DateTime sendTime, float duration);
    // A timed step: the client countdown (HUD unless said) whose completion reports the
    // record's time-out data (the default unless the player chose), then the host timer. A
    // watcher (canAct false) gets only watcherStart and no completion.
    void TimedStep(DateTime sendTime, float duration, std::any defaultAnswer, bool canAct, Action onStart,
                   AnswerAction onComplete, Action watcherStart,
                   Featurs::Timer::TimerType type = Featurs::Timer::TimerType::HUD, bool hostTimer = true);

    // ---- dead players ----
    void ShowDeadPlayers(const std::vector<int>& ids, bool flag, const std::string& text, bool isExecuted,
                         Action onComplete);
    std::vector<int> GetNewDead(const std::vector<int>& ids) const;
    bool IsAlreadyDead(int id) const;
    static bool HasFormatPlaceholder(const std::string& text);
    static std::string FormatDeadText(const std::vector<int>& ids, const std::string& text);
    std::vector<const Platform::Ui::Widget*> GetDeadSeatObjects(const std::vector<int>& ids, bool isExecuted) const;

    // Told of every moderator line (false) and popup (true) shown; for transcripts.
    std::function<void(const std::string& text, bool popup)> moderatorObserver;

    float writeSpeed = 0.07f;
    std::shared_ptr<AudioManager> audioManager;
    float writeTime = 0;
    std::shared_ptr<Moderator> moderatorManager;
    UIDataModel uiDataModel;
    UIBotDataModel aiDataModel;
    Screen::MainGamePresenterManager& presenterManager;
    float soundDelay = 0;
    std::string message;
    bool hasUnHandledChangeHost = false;
    Logic::ModeratorTextConfig moderatorConfig;
    DateTime logTimer{};
    int UiIdOffset = 0;

protected:
    Screen::MainGamePresenterManagerPopups* popups_;
    // Guards callbacks handed to the screen against this port being gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void()> Guarded(std::function<void()> action) const;
    static DateTime Now();
};

}  // namespace BoardGame::Kovra::Port
