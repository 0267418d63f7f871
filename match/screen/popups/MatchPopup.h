#pragma once
// The conventions every match popup shares: the screen-aspect scale, the remaining-time
// routine of timed popups and the close the manager uses.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace BoardGame::Kovra::Screen {

class MatchPopup : public BasePopup {
public:
    using RemainTime = std::function<long()>;
    // Stores the running timer's time-out answer; with stopNow the client timer ends at once.
    using StopTimer = std::function<void(const std::any& answer, bool stopNow)>;
    // Only stores the answer.
    using SetTimeOutData = std::function<void(const std::any& answer)>;
    static constexpr double TimerStartDelay = 0.5;
    static constexpr double TimerStep = 0.25;
    static constexpr double ManagerCloseDelay = 0.1;

    explicit MatchPopup(std::string name);
    ~MatchPopup() override;

    // The manager's close: the popup's own close when it has one, else 0.1 s.
    virtual void CloseByManager() { Close(nullptr, ManagerCloseDelay); }

    bool TimerRunning() const { return timerRunning_; }

    // The screen's generator for visual randomness (shuffled buttons, strip sides, card
    // spins); never the shared one, so a seeded match plays the same with a screen. The
    // manager points it at its own; until then a generator of the popups' own is used.
    static inline Platform::Random* visualRandom = nullptr;
    static Platform::Random& VisualRandom();
    template <class T>
    static std::vector<T> VisualShuffle(std::vector<T> items) {
        VisualRandom().Shuffle(items);
        return items;
    }

protected:
    // Reads the remaining seconds every 0.25 s from 0.5 s after opening and shows them in
    // `timerText` (if any); at 0 it scales the popup to 0 over 1 s, runs onTimeout and closes
    // with closeDelay.
    void StartPopupTimer(RemainTime remain, Platform::Ui::Text* timerText, double closeDelay,
                         std::function<void()> onTimeout = nullptr);
    void StopPopupTimer();

private:
    Platform::Routine TimerRoutine(RemainTime remain, Platform::Ui::Text* timerText, double closeDelay,
                                   std::function<void()> onTimeout);
    Platform::RoutineHandle timer_;
    bool timerRunning_ = false;
};

// The number users see for a player: id + 1.
std::string PlayerNumber(int playerId);

}  // namespace BoardGame::Kovra::Screen
