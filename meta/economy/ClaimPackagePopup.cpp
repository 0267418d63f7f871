/*
 * Walks the player through unclaimed reward packages and connects that popup to the main menu.
 * Setup stores the list and shows the first package; each press sends one claim, and its answer
 * leads to Advance, which shows the next package or closes the popup. The current index drives the
 * contents, the counter and the claimed id, so they must move together. The menu reaches all this
 * through callbacks that look the claimer up when they run.
 */
#include "meta/economy/ClaimPackagePopup.h"

#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/MainMenuPopups.h"
#include "platform/core/Debug.h"
#include "ui/Popup_Message.h"

namespace Features::Economy::Rewards {

Popup_ClaimPackage::Popup_ClaimPackage(std::string name) : BasePopup(std::move(name)) {
    auto& root = ContentRoot();
    counter_ = &root.Add<Platform::Ui::Text>("ClaimedRewardToUnclaimedCounts");
    counter_->rightToLeft = true;
    items_ = &root.Add<Platform::Ui::Widget>("RewardItemsHolder");
    claim_ = &root.Add<Platform::Ui::Button>("ClaimButton");
    claim_->onClick.AddListener([this] { OnClaimPackageButtonPressed(); });
    DisableBackgroundClose();
}

void Popup_ClaimPackage::Setup(std::vector<BasePackageType> packages) {
    packagesToClaim = std::move(packages);
    currentPackageNumber = 0;
    // Background closing is already off from the constructor, so the popup is left by working
    // through the packages.
    DisableBackButton();
    DisplayPackageContents(0);
    UpdateLeftClaimsText();
}

void Popup_ClaimPackage::DisplayPackageContents(int packageIndex) {
    items_->DestroyChildren();
    // The old views are gone by now, so an index out of range leaves the holder empty instead of
    // showing the previous package.
    if (packageIndex < 0 || packageIndex >= int(packagesToClaim.size())) return;
    int n = 0;
    for (const auto& item : packagesToClaim[size_t(packageIndex)].items) {
        auto& view = items_->Add<Platform::Ui::Widget>("SingleRewardItem" + std::to_string(n++));
        view.Add<Platform::Ui::Text>("RewardTypeIcon").SetText(item.itemType == RewardType::Gem ? "gem" : "coin");
        view.Add<Platform::Ui::Text>("AmountText").SetText(std::to_string(item.amount));
    }
}

void Popup_ClaimPackage::UpdateLeftClaimsText() {
    // The index counts from 0 and the text from 1: with three packages, index 0 reads 1/3 and
    // index 2 reads 3/3.
    counter_->SetText(std::to_string(currentPackageNumber + 1) + "/" + std::to_string(packagesToClaim.size()));
}

bool Popup_ClaimPackage::ShowNextRewardToClaim() {
    // Moves on before the check. With three packages, the answer for index 2 raises it to 3, which
    // returns false and leaves the last contents on screen while the popup closes.
    ++currentPackageNumber;
    if (currentPackageNumber >= int(packagesToClaim.size())) return false;
    DisplayPackageContents(currentPackageNumber);
    UpdateLeftClaimsText();
    return true;
}

void Popup_ClaimPackage::Advance() {
    claim_->interactable = true;
    if (!ShowNextRewardToClaim()) Close(nullptr, 0.1);
}

void Popup_ClaimPackage::OnClaimPackageButtonPressed() {
    auto claimer = Foundation::ServiceLocator::TryFind<PackageClaimer>();
    // The interactable test drops a second press while a claim is under way. Without it the same
    // index would be claimed twice, and two answers would advance past a package.
    if (!claimer || currentPackageNumber >= int(packagesToClaim.size()) || !claim_->interactable) return;
    // One press, one claim: the button waits for the answer.
    claim_->interactable = false;
    claimer->ClaimPackageOfId(
        packagesToClaim[size_t(currentPackageNumber)].packageId, [this](const ClaimRewardResponseData&) { Advance(); },
        [this](const std::string&) {
            auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
            auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
            // With no message box there is no button to continue from, so the popup advances at
            // once. Otherwise the claim button would stay disabled.
            if (!message) return Advance();
            message->Setup(Popup_Message::DefaultTitle, FailureText, "تایید", Popup_Message::DefaultTitle, [this] { Advance(); });
        });
}

void FillMainMenuRewardSlot() {
    // Registers a claimer only if none exists, so calling this again keeps the present one and its
    // list.
    if (!Foundation::ServiceLocator::TryFind<PackageClaimer>()) Foundation::ServiceLocator::Register(std::make_shared<PackageClaimer>());
    auto& seams = Features::Core::Startup::MainMenuSeams::Current();
    seams.getRewardPackages = [](std::function<void()> onDone, std::function<void()> onFail) {
        auto claimer = Foundation::ServiceLocator::TryFind<PackageClaimer>();
        // The failure callback may be empty, and calling an empty std::function throws, hence the
        // test.
        if (!claimer) return onFail ? onFail() : void();
        claimer->GetRewardPackages(std::move(onDone), std::move(onFail));
    };
    seams.unclaimedPackageCount = [] {
        auto claimer = Foundation::ServiceLocator::TryFind<PackageClaimer>();
        return claimer ? int(claimer->GetAllUnclaimedPackages().size()) : 0;
    };
    seams.openClaimPopup = [] {
        auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
        auto claimer = Foundation::ServiceLocator::TryFind<PackageClaimer>();
        if (!popups || !claimer) return;
        if (auto* popup = popups->OpenPopup<Popup_ClaimPackage>()) popup->Setup(claimer->GetAllUnclaimedPackages());
    };
}

}  // namespace Features::Economy::Rewards
