/*
 * Builds one tappable item per inventory sticker that has a unique ID, and sends the tapped one.
 * Setup stores the two callbacks and fills the container; a tap reaches OnSendSticker, which
 * sends, raises two events, closes the popup and then runs the close callback.
 */
#include "match/screen/popups/Popup_Sticker.h"

#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "foundation/StickerItemPresenter.h"
#include "match/screen/InventoryStickerContainer.h"
#include "ui/ToastController.h"

namespace BoardGame::Kovra::Screen {

Popup_Sticker::Popup_Sticker(std::string name) : MatchPopup(std::move(name)) {
    container_ = &ContentRoot().Add("Stickers");
}

void Popup_Sticker::Setup(std::function<void(const std::string&)> sendSticker, std::function<void()> closeStickerPopup) {
    sendSticker_ = std::move(sendSticker);
    closeStickerPopup_ = std::move(closeStickerPopup);
    ids_.clear();
    // Without an inventory service the panel still opens, with no items added.
    if (auto inventory = Foundation::ServiceLocator::TryFind<InventoryStickerContainer>()) {
        for (const auto& [id, asset] : inventory->GetStickers()) {
            // Recorded before the check below, so ids_ also holds stickers without a unique ID,
            // which get no item.
            ids_.push_back(id);
            if (asset.uniqueID.empty()) continue;
            auto click = [this](const std::string& unique) { OnSendSticker(unique); };
            if (asset.GetSuitableType() == Foundation::StickerTypes::Spine)
                container_->Add<Foundation::StickerSpineItemPresenter>(id).SetupWithClick(asset, click);
            else
                container_->Add<Foundation::StickerSpriteItemPresenter>(id).SetupWithClick(asset, click);
        }
    }
    ContentRoot().Rect().localScale = {1, 1, 1};
    SetActive(true);
}

void Popup_Sticker::OnSendSticker(const std::string& uniqueId) {
    if (sendSticker_) sendSticker_(uniqueId);
    Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::OnUseSticker{});
    Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::OnSendSticker{});
    Close(nullptr, 0);
    // Runs only after a sticker was chosen; OnClose does not call it.
    if (closeStickerPopup_) closeStickerPopup_();
}

void Popup_Sticker::OnClose(bool withAnimation) {
    // With true the close takes ManagerCloseDelay; otherwise the manager is asked to close with no
    // delay, and without a manager nothing happens.
    if (withAnimation) {
        Close(nullptr, ManagerCloseDelay);
    } else if (auto* manager = Manager()) {
        manager->ClosePopup(this, 0);
    }
}

// Setup does not call this for an empty inventory; the caller has to.
void Popup_Sticker::HandleEmptyStickerInventory() {
    OnClose(false);
    if (auto toast = ToastController::Find()) toast->FireToast(EmptyInventoryToast, 3, TriggerPlace::Instantly);
}

}  // namespace BoardGame::Kovra::Screen
