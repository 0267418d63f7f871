#pragma once
// The social page's press menus: a long press on a row opens its menu at the pointer (x kept
// between -1200 and -771), a short press runs the row's action; the menus' entries, the friend
// row's pin entry named by whether the player is pinned; the menu keeps the pressed row's player
// so the pin acts on him wherever his row stands by then.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meta/social/FriendsTab.h"
#include "meta/social/SocialPopups.h"
#include "platform/ui/Vector2.h"
#include "platform/ui/Widget.h"

namespace Features::Social {

enum class Identifier_Menu { Null = 0, ChatMoreMenu = 1, Friend = 2, ChatRoom = 3 };

struct ActiveDeactiveDto {
    bool Active = false;
    std::function<void()> OpenProfile;
};

class ActiveDeactiveMenu : public Platform::Ui::Widget {
public:
    static constexpr float MinX = -1200, MaxX = -771;
    // A setting of the layout.
    double holdTime = 0.5;

    ActiveDeactiveMenu(std::string name, Platform::Ui::Vector3 restPosition);
    // The pointer went down at this world position (the engine's per-frame check).
    void OnPointerDown(Platform::Ui::Vector3 worldPosition);
    // On release: a long press opens the menu at the pointer, a short one runs OpenProfile.
    void Execute(const ActiveDeactiveDto& dto);
    void DisableMenu(bool success);
    void MoveAndActive(float x, float y, bool active);
    static float GetX(float x);

    Platform::Ui::Widget& MenuContent() const { return *menuContent_; }
    Platform::Ui::Vector3 MenuPosition() const { return menuPosition_; }

private:
    Platform::Ui::Widget* menuContent_;
    Platform::Ui::Vector3 deactivePosition_, menuPosition_, lastMousePosition_;
    double lastClickTime_ = -1e9;
};

struct SetupMenuItemDto {
    std::string Name, Icon;
    Identidier_MenuItem Identifier = Identidier_MenuItem::Null;
};

// A row's menu; its entries by identifier, or the ones given.
class SetupMenu : public Platform::Ui::Widget {
public:
    static constexpr const char* Pin = "سنجاق کردن";
    static constexpr const char* Unpin = "برداشتن سنجاق";
    SetupMenu(std::string name, Identifier_Menu identifier);
    void Execute(const std::vector<SetupMenuItemDto>* dto = nullptr);
    // The friend row's menu for this player: the pin entry named by his pin, first.
    void ShowForFriend(int64_t userId);
    const std::vector<SetupMenuItemDto>& LastSetupData() const { return last_; }
    int64_t PressedUserId() const { return pressedUserId_; }
    // A tap on the entry at this index (the pin acts on the pressed player).
    void OnItemClick(size_t index);

    std::function<void(int64_t userId)> pin;

private:
    Identifier_Menu identifier_;
    std::vector<SetupMenuItemDto> last_;
    int64_t pressedUserId_ = -1;
};

}  // namespace Features::Social
