#pragma once
// Short messages over the screen. Toasts wait in their queue and show one at a time for their
// seconds: Instantly toasts on the instant queue at the top of the screen, served at once
// when none of them is showing; the others on the ordinary queue at the bottom.
#include <deque>
#include <memory>
#include <string>

#include "foundation/ServiceLocator.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

// Only Instantly has a documented number; Default is the ordinary queue.
enum class TriggerPlace { Default = 0, Instantly = 2 };

class ToastController : public Foundation::IService {
public:
    ToastController();
    ~ToastController() override;

    static std::shared_ptr<ToastController> Find();

    // Seconds of 0 or less (or not finite) show the toast for 0.1 s.
    void FireToast(const std::string& text, float seconds, TriggerPlace place = TriggerPlace::Default);

    Platform::Ui::Widget& Root() const { return *root_; }
    Platform::Ui::Text& TopToast() const { return *top_; }
    Platform::Ui::Text& BottomToast() const { return *bottom_; }
    size_t QueuedCount(TriggerPlace place) const;

private:
    struct Toast {
        std::string text;
        double seconds;
    };
    struct Lane {
        Platform::Ui::Text* view = nullptr;
        std::deque<Toast> queue;
        bool showing = false;
    };
    void Serve(Lane& lane);

    std::unique_ptr<Platform::Ui::Widget> root_;
    Platform::Ui::Text* top_;
    Platform::Ui::Text* bottom_;
    Lane instant_;
    Lane ordinary_;
};
