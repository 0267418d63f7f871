/*
 * Runs the press-and-hold menu, the item lists inside such menus, the pinning of chat rooms and a
 * popup's close button. A press is recorded first, and a later Execute decides between opening the
 * menu and opening the profile. Item clicks are passed to callbacks supplied from outside. Pinned
 * ids are kept in the social data fields, which both the item labels and the pin toggle read.
 */
#include "meta/social/SocialMenus.h"

#include <algorithm>

#include "meta/social/SocialData.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/AudioManager.h"
#include "ui/ToastController.h"

namespace Features::Social {

using Platform::Ui::Vector3;
namespace Fields = Foundation::DataFields;

ActiveDeactiveMenu::ActiveDeactiveMenu(std::string name, Vector3 restPosition)
    : Widget(std::move(name)), deactivePosition_(restPosition), menuPosition_(restPosition) {
    menuContent_ = &Add<Widget>("MenuContent");
    menuContent_->SetActive(false);
}

void ActiveDeactiveMenu::OnPointerDown(Vector3 worldPosition) {
    lastClickTime_ = Platform::Loop::Main().Time();
    lastMousePosition_ = worldPosition;
}

float ActiveDeactiveMenu::GetX(float x) { return std::clamp(x, MinX, MaxX); }

// OnPointerDown must run first, since both the held time and the menu position come from it. With
// a holdTime of 0.5, a press at 10.0 opens the menu at 10.6 but the profile at 10.2.
void ActiveDeactiveMenu::Execute(const ActiveDeactiveDto& dto) {
    if (!dto.Active) return MoveAndActive(deactivePosition_.x, deactivePosition_.y, false);
    if (Platform::Loop::Main().Time() - lastClickTime_ >= holdTime) {
        menuPosition_ = {GetX(lastMousePosition_.x), lastMousePosition_.y, 2};
        menuContent_->SetActive(true);
        return;
    }
    if (dto.OpenProfile) dto.OpenProfile();
}

void ActiveDeactiveMenu::DisableMenu(bool) { MoveAndActive(deactivePosition_.x, deactivePosition_.y, false); }

void ActiveDeactiveMenu::MoveAndActive(float x, float y, bool active) {
    menuPosition_ = {x, y, 0};
    menuContent_->SetActive(active);
}

SetupMenu::SetupMenu(std::string name, Identifier_Menu identifier) : Widget(std::move(name)), identifier_(identifier) { Execute(); }

void SetupMenu::Execute(const std::vector<SetupMenuItemDto>* dto) {
    std::vector<SetupMenuItemDto> items;
    if (dto) items = *dto;
    else if (identifier_ == Identifier_Menu::ChatMoreMenu)
        items = {{"حذف دوست", "icon0", Identidier_MenuItem::RemoveFriend}, {"پاک کردن سابقه", "icon1", Identidier_MenuItem::RemoveHistory}};
    else if (identifier_ == Identifier_Menu::Friend)
        items = {{"پین", "icon0", Identidier_MenuItem::PinUnpin}};
    else if (identifier_ == Identifier_Menu::ChatRoom)
        items = {{"پین", "icon0", Identidier_MenuItem::PinUnpinChatRoom}};
    DestroyChildren();
    for (size_t i = 0; i < items.size(); ++i) {
        auto& entry = Add<Platform::Ui::Button>("MenuItem");
        entry.Add<Platform::Ui::Text>("Text", items[i].Name).rightToLeft = true;
        // The handler keeps the index, not the item, so last_ must match the buttons; it is
        // replaced below in the same call.
        entry.onClick.AddListener([this, i] { OnItemClick(i); });
    }
    last_ = std::move(items);
}

void SetupMenu::ShowForFriend(int64_t userId) {
    pressedUserId_ = userId;
    std::vector<SetupMenuItemDto> items;
    const bool pinned = SocialData::Holds(SocialData::Read<Fields::PinnedPlayer>(), userId);
    items.push_back({pinned ? Unpin : Pin, "icon0", Identidier_MenuItem::PinUnpin});
    // The old pin entry is left out because a fresh one, labelled for this friend's state, was
    // already put first; repeated calls therefore do not pile up pin entries.
    for (const auto& item : last_)
        if (item.Identifier != Identidier_MenuItem::PinUnpin) items.push_back(item);
    Execute(&items);
}

void SetupMenu::OnItemClick(size_t index) {
    if (index >= last_.size()) return;
    if (last_[index].Identifier == Identidier_MenuItem::PinUnpin && pin) pin(pressedUserId_);
    if (last_[index].Identifier == Identidier_MenuItem::PinUnpinChatRoom && pinChatRoom) pinChatRoom(pressedChatId_);
}

bool PinUnpinChatRoom(IChatRoomRows& rows, int64_t chatId, int limit) {
    if (!rows.HasRow(chatId)) {
        Platform::Debug::LogWarning("[PinUnpinPlayer]: no chat row of conversation " + std::to_string(chatId) + " to pin");
        return false;
    }
    if (SocialData::Holds(SocialData::Read<Fields::PinnedChatRoom>(), chatId)) {
        rows.MoveToLast(chatId);
        rows.SetPinMark(chatId, false);
        SocialData::RemoveAll<Fields::PinnedChatRoom>(chatId);
        return true;
    }
    // The limit is checked only when pinning, so a full list can still be unpinned. With a limit
    // of 3, two stored pins allow a third, and the next attempt shows the toast and changes
    // nothing.
    if (int(SocialData::Read<Fields::PinnedChatRoom>().size()) >= limit) {
        if (auto toasts = ToastController::Find()) toasts->FireToast(CreateFriendsTab::PinLimitToast, 3);
        return false;
    }
    rows.MoveToFirst(chatId);
    rows.SetPinMark(chatId, true);
    SocialData::AddOnce<Fields::PinnedChatRoom>(chatId);
    return true;
}

void ChatMenuPopup_CloseBtn::Execute() {
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::ClosePopup);
    if (resetMenuButton_) resetMenuButton_(identifier_);
    // The menu button is reset even if the popup is already gone; popupLife_ guards the raw
    // pointer against use after the popup's end.
    if (popup_ && !popupLife_.expired()) popup_->Close(nullptr, 0.1);
}

}  // namespace Features::Social
