/*
 * Runs two independent lanes, each a queue tied to one text widget. FireToast starts an idle lane,
 * and from then on Serve keeps itself going with a timer until the queue runs dry, so a lane has
 * at most one timer pending.
 */
#include "ui/ToastController.h"

#include <cmath>

#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"

ToastController::ToastController() : root_(std::make_unique<Platform::Ui::Widget>("Toasts")) {
    root_->Rect().Stretch();
    top_ = &root_->Add<Platform::Ui::Text>("Top");
    top_->rightToLeft = true;
    top_->SetActive(false);
    bottom_ = &root_->Add<Platform::Ui::Text>("Bottom");
    bottom_->rightToLeft = true;
    bottom_->SetActive(false);
    instant_.view = top_;
    ordinary_.view = bottom_;
}

// Pending timers capture this and are started with it as their owner, so they are stopped before
// the members go.
ToastController::~ToastController() { Platform::StopAllRoutines(this); }

std::shared_ptr<ToastController> ToastController::Find() {
    return Foundation::ServiceLocator::TryFind<ToastController>();
}

// The toast on view is not counted, as Serve has already taken it off the queue.
size_t ToastController::QueuedCount(TriggerPlace place) const {
    return (place == TriggerPlace::Instantly ? instant_ : ordinary_).queue.size();
}

void ToastController::FireToast(const std::string& text, float seconds, TriggerPlace place) {
    double s = std::isfinite(seconds) && seconds > 0 ? double(seconds) : 0.1;
    Lane& lane = place == TriggerPlace::Instantly ? instant_ : ordinary_;
    lane.queue.push_back({text, s});
    if (!lane.showing) Serve(lane);
}

void ToastController::Serve(Lane& lane) {
    if (lane.queue.empty()) {
        lane.showing = false;
        lane.view->SetActive(false);
        return;
    }
    Toast toast = lane.queue.front();
    lane.queue.pop_front();
    lane.showing = true;
    lane.view->SetText(toast.text);
    lane.view->SetActive(true);
    // The pointer outlives this call because both lanes are members of the controller.
    Lane* l = &lane;
    Foundation::RunAfterDelayFor(this, toast.seconds, [this, l] { Serve(*l); });
}
