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
    // The chat row's menu for this conversation.
    void ShowForChatRoom(int64_t chatId) { pressedChatId_ = chatId; }
    const std::vector<SetupMenuItemDto>& LastSetupData() const { return last_; }
    int64_t PressedUserId() const { return pressedUserId_; }
    int64_t PressedChatId() const { return pressedChatId_; }
    // A tap on the entry at this index (a pin acts on the pressed player or conversation).
    void OnItemClick(size_t index);

    std::function<void(int64_t userId)> pin;
    std::function<void(int64_t chatId)> pinChatRoom;

private:
    Identifier_Menu identifier_;
    std::vector<SetupMenuItemDto> last_;
    int64_t pressedUserId_ = -1, pressedChatId_ = -1;
};

// The chat rows as the pinner sees them (the chat screens supply them).
class IChatRoomRows {
public:
    virtual ~IChatRoomRows() = default;
    // Whether a row of that conversation stands in the list now.
    virtual bool HasRow(int64_t chatId) const = 0;
    virtual void MoveToFirst(int64_t chatId) = 0;
    virtual void MoveToLast(int64_t chatId) = 0;
    virtual void SetPinMark(int64_t chatId, bool pinned) = 0;
};

// Pins a conversation's row first or unpins it to the end; at most `limit` pins (the toast
// otherwise), kept in PinnedChatRoom. A row gone since the press pins nothing (logged).
// Returns whether anything changed.
bool PinUnpinChatRoom(IChatRoomRows& rows, int64_t chatId, int limit = 5);

// The close button of the chat action menu's confirmations: resets the menu button that opened
// it (the chat screens give that step) and closes the popup.
class ChatMenuPopup_CloseBtn {
public:
    ChatMenuPopup_CloseBtn(Identidier_MenuItem identifier, BasePopup* popup, std::function<void(Identidier_MenuItem)> resetMenuButton)
        : identifier_(identifier), popup_(popup), popupLife_(popup ? popup->LifeToken() : std::weak_ptr<void>()),
          resetMenuButton_(std::move(resetMenuButton)) {}
    void Execute();

private:
    Identidier_MenuItem identifier_;
    BasePopup* popup_;
    std::weak_ptr<void> popupLife_;
    std::function<void(Identidier_MenuItem)> resetMenuButton_;
};

}  // namespace Features::Social
