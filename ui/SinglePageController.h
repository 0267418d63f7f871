#pragma once
// The base of the main-menu pages. Each frame a focused page whose device back key went down
// with no popup open (in this frame or the one before, so the key that closed a popup does
// not also reach the page) runs OnBackButtonPressed.
#include <functional>
#include <string>

#include "platform/ui/Widget.h"

class SinglePageController : public Platform::Ui::Widget {
public:
    explicit SinglePageController(std::string name);
    ~SinglePageController() override;

    int openPopupsCount = -1;
    bool isBeingPressed = false;
    bool isFocused = false;
    std::string targetSection = "Discount";

    // Called on entry; call done when ready to be shown.
    virtual void PrepareState(std::function<void()> done) {
        if (done) done();
    }
    // Called on exit; call ready when the page may be left.
    virtual void OnBeforeStateChange(std::function<void()> ready) {
        if (ready) ready();
    }
    virtual void OnBackButtonPressed() {}
    virtual void GoToSection() {}

private:
    static bool AnyPopupOpen();
    void Tick();
    int hook_ = -1;
    bool popupOpenBefore_ = false;
};
