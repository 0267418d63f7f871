#pragma once
// A scripted person at seat 0: it reads only the match screen's widget tree and clicks what is
// enabled there (seat selectors, popup buttons, the vote button, reserve and skip), as a
// person would. `auto` answers a moment after a choice appears, `late` in the last second of
// the countdown the HUD shows, `idle` never clicks. Its own generator picks among the choices,
// so a seed gives the same match.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace Platform::Ui {
class Widget;
}

namespace App {

class ScreenPlayer {
public:
    enum class Mode { Auto, Idle, Late };
    static bool ParseMode(const std::string& text, Mode& mode);

    // `root`: the screen's root; its popup parent holds the popups.
    ScreenPlayer(Platform::Ui::Widget& root, Mode mode, uint64_t seed);

    // Looks at the tree as it stands after a frame; clicks at most one thing.
    void Update(double now);
    // Told of every click, with the clicked widget's path.
    std::function<void(const std::string& path)> onClick;
    int Clicks() const { return clicks_; }
    // Where the match's popups open: the screen's popup parent unless set (an application
    // with its own popup stack opens them there).
    std::function<std::vector<Platform::Ui::Widget*>()> popupRoots;
    // At most one speaking-turn reservation for each day the HUD shows (a host that takes
    // every reservation would otherwise never end the discussion).
    bool reserveOncePerDay = false;

private:
    bool ClickSeat();
    bool ClickPopupButton();
    bool ClickNamed(const char* path);
    int HudSecondsLeft() const;
    std::vector<Platform::Ui::Widget*> PopupRoots() const;

    Platform::Ui::Widget& root_;
    Mode mode_;
    Platform::Random random_;
    double seenSince_ = -1;
    double lastClick_ = -1e9;
    double lastReserve_ = -1e9;
    double seenSince0_ = 1e18;  // since when anything at all was there to press
    int clicks_ = 0;
    std::string reservedOnDay_;
    bool reservedOnce_ = false;
    std::string HudDay() const;
    bool MayReserve(double now) const;
};

}  // namespace App
