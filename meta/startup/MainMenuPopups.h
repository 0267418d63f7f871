#pragma once
// The main page's first-visit popups of start-up (age consent, the tutorial choice, claimable
// packages) and the seams of the features they call that are not built yet.
#include <functional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::Core::Startup {

// Two answers, each running its action and closing the popup. Not closable otherwise.
class TwoChoicePopup : public BasePopup {
public:
    explicit TwoChoicePopup(std::string name, std::string question, std::string first, std::string second);
    void Setup(std::function<void()> onFirst, std::function<void()> onSecond);
    Platform::Ui::Button& FirstButton() const { return *first_; }
    Platform::Ui::Button& SecondButton() const { return *second_; }
    const std::string& Question() const { return question_; }

private:
    std::string question_;
    Platform::Ui::Button* first_;
    Platform::Ui::Button* second_;
    std::function<void()> onFirst_, onSecond_;
};

// "Are you over the age?" yes / no.
class Popup_AgeConsent : public TwoChoicePopup {
public:
    explicit Popup_AgeConsent(std::string name = "Popup_AgeConsent");
};

// Which tutorial: with the moderator or without.
class Popup_CheckTutorials : public TwoChoicePopup {
public:
    explicit Popup_CheckTutorials(std::string name = "Popup_CheckTutorials");
};

// Stand-in of the economy's claim popup: shows that packages wait.
class Popup_ClaimPackage : public BasePopup {
public:
    explicit Popup_ClaimPackage(std::string name = "Popup_ClaimPackage") : BasePopup(std::move(name)) {}
};

// What the main-menu step needs of later features; empty members do nothing (their issues
// fill them): the reward packages, the mandatory mail and the ban popup.
struct MainMenuSeams {
    std::function<void(std::function<void()> onDone, std::function<void()> onFail)> getRewardPackages;
    std::function<int()> unclaimedPackageCount;
    // Opens the economy's claim popup over the unclaimed packages (else the stand-in opens).
    std::function<void()> openClaimPopup;
    std::function<void(std::function<void()> onDone)> showMailPopupIfMandatory;
    std::function<void()> showBanPopupIfHasNotShowedYet;
    static MainMenuSeams& Current();
};

}  // namespace Features::Core::Startup
