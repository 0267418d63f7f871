/*
 * Each Update polls the widget tree for something to press, times how long it has been there, and
 * then presses at most one button. The looking and the pressing go through the same widget paths
 * and the same CanReceiveClick test, so a new kind of choice has to be added to both halves of
 * Update. Times are seconds on the caller's clock, and the waits are differences between values of
 * now. The helpers that click report the path through onClick, while Update alone keeps the click
 * count and the timers.
 */
#include "app/ScreenPlayer.h"

#include <cstdlib>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace App {

using Platform::Ui::Button;
using Platform::Ui::Widget;

namespace {

// In auto mode the two waits add up. After a click at 10.0 the tree is not looked at before 11.0;
// a choice seen then starts its own 1.5 seconds and is pressed from 12.5 on.
constexpr double kThinkSeconds = 1.5;
constexpr double kBetweenClicks = 1.0;
constexpr double kReserveAgain = 30.0;
constexpr double kSpeakSeconds = 6.0;

// The buttons a person could press; a popup's dimmed background only closes it.
void ClickableButtons(Widget& w, std::vector<Button*>& out)
{
    // An inactive widget hides everything below it, so the walk drops the whole branch.
    if (!w.ActiveSelf()) return;
    if (auto* b = dynamic_cast<Button*>(&w); b && b->CanReceiveClick() && b->Name() != "Background") out.push_back(b);
    for (size_t i = 0; i < w.ChildCount(); ++i) ClickableButtons(w.Child(i), out);
}

void FindSeats(Widget& w, std::vector<Widget*>& out)
{
    // The position 0 makes rfind a test for the start of the name. The search does not go below a
    // seat, and hidden seats are collected too, so the callers do the filtering.
    if (w.Name().rfind("Seat_", 0) == 0) {
        out.push_back(&w);
        return;
    }
    for (size_t i = 0; i < w.ChildCount(); ++i) FindSeats(w.Child(i), out);
}

}  // namespace

bool ScreenPlayer::ParseMode(const std::string& text, Mode& mode)
{
    if (text == "auto") mode = Mode::Auto;
    else if (text == "idle") mode = Mode::Idle;
    else if (text == "late") mode = Mode::Late;
    else return false;
    return true;
}

ScreenPlayer::ScreenPlayer(Widget& root, Mode mode, uint64_t seed) : root_(root), mode_(mode), random_(seed ^ 0x5eed5eedULL)
{
}

int ScreenPlayer::HudSecondsLeft() const
{
    auto* text = root_.Find<Platform::Ui::Text>("stage/hudPresenter/timerText");
    // -1 means no readable countdown. Update's late mode waits while the value is above 1, so a
    // missing timer lets it answer at once instead of holding it back.
    if (!text || !text->ActiveInHierarchy()) return -1;
    const std::string& shown = text->GetText();
    if (shown.empty() || shown[0] < '0' || shown[0] > '9') return -1;
    return std::atoi(shown.c_str());
}

std::string ScreenPlayer::HudDay() const
{
    auto* text = root_.Find<Platform::Ui::Text>("stage/hudPresenter/dayCounterPresenter/dayNumber");
    return text ? text->GetText() : std::string();
}

bool ScreenPlayer::MayReserve(double now) const
{
    // A reservation at 100 blocks the next until the clock is past 130. The starting value of -1e9
    // lets the first one through.
    if (now - lastReserve_ <= kReserveAgain) return false;
    return !reserveOncePerDay || !reservedOnce_ || HudDay() != reservedOnDay_;
}

bool ScreenPlayer::ClickSeat()
{
    auto* table = root_.Find("playerInfoPresenterController");
    if (!table) return false;
    std::vector<Widget*> all;
    FindSeats(*table, all);
    std::vector<Button*> seats;
    for (Widget* w : all) {
        Widget& seat = *w;
        if (!seat.ActiveInHierarchy()) continue;
        auto* select = seat.Find<Button>("selectButton");
        // False lets Update go on to the popup buttons, so a choice already made is not changed to
        // another seat.
        auto* selector = seat.Find("selector");
        // A shown selector is a choice already made in this prompt.
        if (selector && selector->ActiveSelf() && select && select->interactable) return false;
        if (select && select->CanReceiveClick()) seats.push_back(select);
    }
    if (seats.empty()) return false;
    // One draw from the list in tree order, so the same seed over the same trees picks the same
    // seats.
    Button* chosen = seats[static_cast<size_t>(random_.Range(0, static_cast<int>(seats.size())))];
    // The path is copied before the click, because a click handler may change the tree the button
    // belongs to.
    const std::string path = chosen->Path();
    chosen->Click();
    if (onClick) onClick(path);
    return true;
}

std::vector<Widget*> ScreenPlayer::PopupRoots() const
{
    if (popupRoots) return popupRoots();
    if (auto* popups = root_.Find("popupsParent")) return {popups};
    return {};
}

bool ScreenPlayer::ClickPopupButton()
{
    std::vector<Button*> buttons;
    // The buttons of all popup roots go into one list, so a button of any open popup can be drawn.
    for (Widget* popups : PopupRoots()) ClickableButtons(*popups, buttons);
    if (buttons.empty()) return false;
    Button* chosen = buttons[static_cast<size_t>(random_.Range(0, static_cast<int>(buttons.size())))];
    const std::string path = chosen->Path();
    chosen->Click();
    if (onClick) onClick(path);
    return true;
}

bool ScreenPlayer::ClickNamed(const char* path)
{
    auto* button = root_.Find<Button>(path);
    if (!button || !button->CanReceiveClick()) return false;
    const std::string full = button->Path();
    button->Click();
    if (onClick) onClick(full);
    return true;
}

void ScreenPlayer::Update(double now)
{
    if (mode_ == Mode::Idle) return;
    if (now - lastClick_ < kBetweenClicks) return;
    // Something to answer is on the screen: wait a moment (or, late, for the last second).
    bool choice = false;
    if (auto* table = root_.Find("playerInfoPresenterController")) {
        std::vector<Widget*> seats;
        FindSeats(*table, seats);
        for (Widget* seat : seats)
            if (auto* b = seat->Find<Button>("selectButton"); b && b->CanReceiveClick()) choice = true;
    }
    if (!choice) {
        std::vector<Button*> buttons;
        for (Widget* popups : PopupRoots()) ClickableButtons(*popups, buttons);
        choice = !buttons.empty();
    }
    if (!choice)
        if (auto* b = root_.Find<Button>("votePresenter/button"); b && b->CanReceiveClick()) choice = true;
    if (!choice && MayReserve(now))
        if (auto* b = root_.Find<Button>("speakerOptionsPresenter/reserveButton"); b && b->CanReceiveClick()) choice = true;
    if (!choice)
        if (auto* b = root_.Find<Button>("speakerOptionsPresenter/skipButton"); b && b->CanReceiveClick()) choice = true;
    if (!choice) {
        // Nothing to press ends the wait. Unset is -1 for seenSince_ but 1e18 for seenSince0_,
        // which is later than any clock value and so gives way to the first now.
        seenSince_ = -1;
        seenSince0_ = 1e18;
        return;
    }
    if (seenSince_ < 0) seenSince_ = now;
    if (seenSince0_ > now) seenSince0_ = now;
    if (mode_ == Mode::Late) {
        // With 5 seconds showing this returns; with 1, 0 or no timer it goes on. Late mode has no
        // thinking time of its own.
        const int left = HudSecondsLeft();
        if (left > 1) return;
    } else if (now - seenSince_ < kThinkSeconds) {
        return;
    }
    // The chain stops at the first helper that clicks, which keeps it to one click a call.
    bool clicked = ClickSeat() || ClickPopupButton() || ClickNamed("votePresenter/button");
    // A speaking turn is given up after a while.
    if (!clicked && now - seenSince0_ > kSpeakSeconds) clicked = ClickNamed("speakerOptionsPresenter/skipButton");
    // One reservation a while: the button stays while the request is on its way.
    if (!clicked && MayReserve(now) && ClickNamed("speakerOptionsPresenter/reserveButton")) {
        clicked = true;
        lastReserve_ = now;
        reservedOnce_ = true;
        reservedOnDay_ = HudDay();
    }
    // A pass without a click leaves the timers running, which is how a lone skip button comes to
    // be pressed after kSpeakSeconds.
    if (!clicked) return;
    ++clicks_;
    lastClick_ = now;
    seenSince_ = -1;
    seenSince0_ = 1e18;
}

}  // namespace App
