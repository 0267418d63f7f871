#pragma once
// The claim popup of the reward packages: one package at a time, claimed on the press; a
// failure says so and passes the package over (the next list shows whether it was granted: a
// timed-out claim may have been, and its key makes a retry return the first answer).
#include <memory>
#include <vector>

#include "meta/economy/Rewards.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::Economy::Rewards {

class Popup_ClaimPackage : public BasePopup {
public:
    static constexpr const char* FailureText = "متاسفانه خطایی در دریافت هدیه شما رخ داد. دوباره تلاش نمایید.";
    static constexpr const char* ClaimingText = "در حال دریافت هدیه شما";

    explicit Popup_ClaimPackage(std::string name = "Popup_ClaimPackage");
    void Setup(std::vector<BasePackageType> packages);
    void DisplayPackageContents(int packageIndex);
    void UpdateLeftClaimsText();
    void OnClaimPackageButtonPressed();
    bool ShowNextRewardToClaim();

    Platform::Ui::Text& CounterText() const { return *counter_; }
    Platform::Ui::Widget& ItemsHolder() const { return *items_; }
    Platform::Ui::Button& ClaimButton() const { return *claim_; }
    int CurrentPackageNumber() const { return currentPackageNumber; }

private:
    void Advance();
    Platform::Ui::Text* counter_;
    Platform::Ui::Widget* items_;
    Platform::Ui::Button* claim_;
    int currentPackageNumber = 0;
    std::vector<BasePackageType> packagesToClaim;
};

// Fills the main menu's reward step: the claimer's packages, and this popup for the unclaimed.
void FillMainMenuRewardSlot();

}  // namespace Features::Economy::Rewards
