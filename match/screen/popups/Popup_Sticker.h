/*
 * Declares a popup that keeps the send and close callbacks given to Setup and the ids found in the
 * inventory.
 */
#pragma once
// The sticker panel: the player's stickers from the inventory; a tap sends one and closes.
//
//   Content/Stickers/<unique id>
#include <functional>
#include <string>
#include <vector>

#include "match/screen/popups/MatchPopup.h"

namespace BoardGame::Kovra::Screen {

class Popup_Sticker : public MatchPopup {
public:
    static inline const std::string EmptyInventoryToast = "استیکری برای نمایش ندارید!";

    explicit Popup_Sticker(std::string name = "Popup_Sticker");

    // Both callbacks may be empty; they are checked before use.
    void Setup(std::function<void(const std::string&)> sendSticker, std::function<void()> closeStickerPopup);
    void OnSendSticker(const std::string& uniqueId);
    void OnClose(bool withAnimation);
    // Closes with no delay, then shows EmptyInventoryToast if a toast controller is found.
    void HandleEmptyStickerInventory();

    const std::vector<std::string>& stickerIds() const { return ids_; }
    Platform::Ui::Widget& stickerContainer() const { return *container_; }

private:
    Platform::Ui::Widget* container_;
    // Follows the inventory's order; Setup clears it before filling.
    std::vector<std::string> ids_;
    std::function<void(const std::string&)> sendSticker_;
    std::function<void()> closeStickerPopup_;
};

}  // namespace BoardGame::Kovra::Screen
