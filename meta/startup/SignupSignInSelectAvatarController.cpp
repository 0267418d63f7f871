/*
 * Builds one hidden or selectable button per catalogue avatar and reports each accepted tap
 * through a callback, together with whether the avatar is owned. Setup has to run first: it stores
 * the callback and fills cells_, whose pointers lead into the widgets held by list_. A tap then
 * walks those same cells to look up ownership and repaint every ring.
 */
#include "meta/startup/SignupSignInSelectAvatarController.h"

#include <algorithm>

#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletServices.h"
#include "ui/AudioManager.h"
#include "ui/ToastController.h"

namespace Features::LayerThree::SignupAndSigninFlow {

using Platform::Ui::Button;
using Platform::Ui::Widget;

SignupSignInSelectAvatarController::SignupSignInSelectAvatarController(Widget& parent)
    : list_(&parent.Add<Widget>("Avatars")) {}

void SignupSignInSelectAvatarController::Setup(OnSelect onSelect, bool canChangeAvatar) {
    onSelect_ = std::move(onSelect);
    canChangeAvatar_ = canChangeAvatar;
    // Cells point into the children destroyed here, so both go together and a repeated Setup
    // starts from an empty list.
    list_->DestroyChildren();
    cells_.clear();
    using Economy::AssetKind;
    // Defaults are appended before the owned list is read, because the cells are built once per
    // Setup.
    if (auto inventory = Foundation::ServiceLocator::TryFind<Economy::InventoryContainer>())
        inventory->AppendDefaultAvatarsToInventory();
    std::vector<std::string> owned;
    if (auto assets = Foundation::ServiceLocator::TryFind<Economy::AssetModelContainer>()) {
        for (const auto& m : assets->Owned(AssetKind::Avatar)) owned.push_back(std::to_string(m.id));
        std::vector<std::string> others;
        for (const auto& m : assets->Catalogue())
            if (m.kind == AssetKind::Avatar && std::find(owned.begin(), owned.end(), std::to_string(m.id)) == owned.end())
                others.push_back(std::to_string(m.id));
        auto add = [this](const std::string& id, bool isOwned) {
            auto& button = list_->Add<Button>("Avatar_" + id);
            auto& ring = button.Add<Platform::Ui::Image>("Ring", "disableAvatar");
            button.SetActive(isOwned);  // a cell that cannot be chosen stays hidden
            // The id is copied into the listener, which outlives this loop.
            button.onClick.AddListener([this, id] { OnAvatarClick(id); });
            cells_.push_back({id, isOwned, &button, &ring});
        };
        for (const auto& id : owned) add(id, true);
        for (const auto& id : others) add(id, false);
    }
}

void SignupSignInSelectAvatarController::OnAvatarClick(const std::string& id) {
    if (!canChangeAvatar_) return;
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::ButtonClick);
    confirmActive_ = true;
    auto it = std::find_if(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.id == id; });
    const bool owned = it != cells_.end() && it->owned;
    if (it != cells_.end() && !owned) {
        if (auto toast = ToastController::Find()) toast->FireToast("این آواتار را از فروشگاه تهیه فرمایید", 1.5f, TriggerPlace::Instantly);
        confirmActive_ = false;
    }
    for (auto& c : cells_) {
        c.ring->spriteId = c.id == id ? "enableAvatar" : "disableAvatar";
        // The chosen cell stops taking taps until another one is chosen.
        c.button->interactable = c.id != id;
    }
    // The callback also runs for an avatar that is not owned, so the receiver must check the flag.
    if (onSelect_) onSelect_(id, owned);
}

}  // namespace Features::LayerThree::SignupAndSigninFlow
