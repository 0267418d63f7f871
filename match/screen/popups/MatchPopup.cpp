/*
 * Gives popups a polled countdown and their own source of randomness, and holds two small text
 * helpers. StartPopupTimer replaces any earlier timer and starts a routine that polls the
 * remaining time until it runs out, then shrinks and closes the popup. StopPopupTimer ends that
 * routine without the time-out steps.
 */
#include "match/screen/popups/MatchPopup.h"

#include "match/screen/PresenterUtility.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

Platform::Random& MatchPopup::VisualRandom() {
    // Created on first use with a fixed seed and shared by the popups for as long as visualRandom
    // is null.
    static Platform::Random own(0);
    return visualRandom ? *visualRandom : own;
}

MatchPopup::MatchPopup(std::string name) : BasePopup(std::move(name)) {}

// The timer routine uses members through this, so it must not run on after destruction.
MatchPopup::~MatchPopup() { Platform::StopAllRoutines(static_cast<const MatchPopup*>(this)); }

void MatchPopup::StartPopupTimer(RemainTime remain, Platform::Ui::Text* timerText, double closeDelay,
                                 std::function<void()> onTimeout) {
    StopPopupTimer();
    timerRunning_ = true;
    timer_ = Platform::StartRoutine(static_cast<const MatchPopup*>(this),
                                    TimerRoutine(std::move(remain), timerText, closeDelay, std::move(onTimeout)));
}

void MatchPopup::StopPopupTimer() {
    Platform::StopRoutine(timer_);
    timer_ = {};
    timerRunning_ = false;
}

// The callbacks are taken by value because the coroutine outlives the call that starts it.
// timerText is a plain pointer and must stay valid until the timer ends.
Platform::Routine MatchPopup::TimerRoutine(RemainTime remain, Platform::Ui::Text* timerText, double closeDelay,
                                           std::function<void()> onTimeout) {
    co_await Platform::WaitForSeconds(TimerStartDelay);
    while (true) {
        co_await Platform::WaitForSeconds(TimerStep);
        // The first reading comes 0.5 + 0.25 = 0.75 s after the start. Without a remain function
        // it counts as 0 and the timer ends there.
        long left = remain ? remain() : 0;
        if (left <= 0) {
            if (timerText) timerText->SetText(PresenterUtility::GetPersianTime(0));
            break;
        }
        if (timerText) timerText->SetText(PresenterUtility::GetPersianTime(static_cast<float>(left)));
    }
    // Cleared before onTimeout, so the callback already sees TimerRunning() as false.
    timerRunning_ = false;
    Platform::Ui::TweenRunner::Main().Scale(ContentRoot(), {0, 0, 0}, 1.0);
    if (onTimeout) onTimeout();
    Close(nullptr, closeDelay);
}

// Makes a single pass, so inserted text is not searched for placeholders: "{0}-{1}" with "A" and
// "{0}" gives "A-{0}". Other braces, such as "{2}", are copied as they are.
std::string PopupsStaticTexts::Format(std::string_view pattern, std::string_view a, std::string_view b) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
            out += pattern[i + 1] == '0' ? a : b;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string PlayerNumber(int playerId) { return std::to_string(playerId + 1); }

}  // namespace BoardGame::Kovra::Screen
