#pragma once
// The full-screen loading overlay. Every start is a holder with a token; the overlay shows
// from the first holder and hides (after 0.1 s) when the last one stops, so nested users
// (a request under an image download) do not hide each other's overlay. A start while shown
// keeps the shown message. A holder with a duration above 0 ends by itself after it and runs
// its action; 0 means until stopped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/ServiceLocator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

struct LoadingOverlayMessages {
    static constexpr const char* GettingGameDataFromServerInProgress = "در حال دریافت اطلاعات بازی از سرور...";
    static constexpr const char* ClaimingPackageInProgress = "در حال دریافت هدیه شما";
    static constexpr const char* LoadingVideoAdInProgress = "در حال بارگذاری تبلیغ...";
};

class LoadingOverlay : public Foundation::IService {
public:
    using HolderToken = uint64_t;  // 0 is no holder
    static constexpr double CloseDelay = 0.1;

    LoadingOverlay();
    ~LoadingOverlay() override;

    // The registered overlay, or null.
    static std::shared_ptr<LoadingOverlay> Find();

    HolderToken StartShowingLoadingOverlay(const std::string& message = "", double targetDurationTimespan = 0,
                                           std::function<void()> targetActionAfterTimerFinish = nullptr);
    // Ends that holder; the overlay closes when it was the last.
    void StopShowingLoadingOverlay(HolderToken token);
    // Ends every holder (their actions do not run) and closes the overlay.
    void StopShowingLoadingOverlay();

    // True from a start until the close has finished.
    bool IsShown() const { return root_->ActiveSelf(); }
    size_t HolderCount() const { return holders_.size(); }
    Platform::Ui::Widget& Root() const { return *root_; }
    Platform::Ui::Text& MessageText() const { return *message_; }

private:
    void ScheduleHide();

    std::unique_ptr<Platform::Ui::Widget> root_;
    Platform::Ui::Text* message_;
    std::map<HolderToken, std::function<void()>> holders_;
    HolderToken next_ = 1;
    uint64_t hideGeneration_ = 0;
};

// A progress bar filled in steps.
class LoadingBar : public Platform::Ui::Widget {
public:
    explicit LoadingBar(std::string name);
    // Adds the increment (a fraction of the whole) to the fill, kept within 0..1.
    void UpdateLoadingBar(float increment);
    float Progress() const;

private:
    Platform::Ui::Image* fill_;
};
