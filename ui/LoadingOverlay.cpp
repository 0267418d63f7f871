/*
 * Keeps the holders in a map keyed by token and shows the overlay widget from the first one on. A
 * stop or a holder's own timer removes its entry, and when the map becomes empty ScheduleHide
 * starts the delayed close. A generation counter makes outdated closes do nothing. The loading bar
 * is independent of all this.
 */
#include "ui/LoadingOverlay.h"

#include <cmath>

#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"

LoadingOverlay::LoadingOverlay() : root_(std::make_unique<Platform::Ui::Widget>("LoadingOverlay")) {
    root_->Rect().Stretch();
    root_->Add<Platform::Ui::Image>("Background").Rect().Stretch();
    message_ = &root_->Add<Platform::Ui::Text>("Message");
    message_->rightToLeft = true;
    root_->SetActive(false);
}

LoadingOverlay::~LoadingOverlay() { Platform::StopAllRoutines(this); }

std::shared_ptr<LoadingOverlay> LoadingOverlay::Find() { return Foundation::ServiceLocator::TryFind<LoadingOverlay>(); }

LoadingOverlay::HolderToken LoadingOverlay::StartShowingLoadingOverlay(const std::string& message,
                                                                        double targetDurationTimespan,
                                                                        std::function<void()> action) {
    HolderToken token = next_++;
    // Read before the insert. During the close delay the map is already empty, so a start then
    // counts as the first and sets its own message.
    bool wasHeld = !holders_.empty();
    holders_[token] = std::move(action);
    if (!wasHeld) {
        ++hideGeneration_;  // a pending close is called off
        message_->SetText(message);
        root_->SetActive(true);
    }
    if (std::isfinite(targetDurationTimespan) && targetDurationTimespan > 0) {
        Foundation::RunAfterDelayFor(this, targetDurationTimespan, [this, token] {
            auto it = holders_.find(token);
            if (it == holders_.end()) return;
            // Moved out because the erase destroys the entry. It runs last, so it sees this holder
            // gone and may start a new one.
            auto timedOut = std::move(it->second);
            holders_.erase(it);
            if (holders_.empty()) ScheduleHide();
            if (timedOut) Platform::Loop::Guard("LoadingOverlay.timeout", timedOut);
        });
    }
    return token;
}

void LoadingOverlay::StopShowingLoadingOverlay(HolderToken token) {
    // A token already stopped or timed out changes nothing, so a late stop cannot restart the
    // close delay.
    if (!holders_.erase(token)) return;
    if (holders_.empty()) ScheduleHide();
}

void LoadingOverlay::StopShowingLoadingOverlay() {
    if (holders_.empty() && !root_->ActiveSelf()) return;
    holders_.clear();
    ScheduleHide();
}

void LoadingOverlay::ScheduleHide() {
    uint64_t generation = ++hideGeneration_;
    Foundation::RunAfterDelayFor(this, CloseDelay, [this, generation] {
        // If a close took generation 4 and a new start raised it to 5, the callback holding 4
        // returns here.
        if (generation != hideGeneration_ || !holders_.empty()) return;
        root_->SetActive(false);
    });
}

LoadingBar::LoadingBar(std::string name) : Widget(std::move(name)) {
    fill_ = &Add<Platform::Ui::Image>("Fill");
    fill_->SetFillAmount(0);
}

void LoadingBar::UpdateLoadingBar(float increment) {
    if (!std::isfinite(increment)) return;
    fill_->SetFillAmount(fill_->FillAmount() + increment);
}

float LoadingBar::Progress() const { return fill_->FillAmount(); }
