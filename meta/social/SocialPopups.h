#pragma once
// The small popups of the social page: the base with its coming-soon toast, the social and
// friendship messages (which also answer the social requests' refusals), ending a friendship,
// a request from a found player's card, the remove-friend confirmation and the new-friend
// popup with its checks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/social/FriendsTab.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::Social {

class SocialBasePopup : public BasePopup {
public:
    static constexpr const char* ComingSoonToast = "این قابلیت به زودی اضافه میشود";
    explicit SocialBasePopup(std::string name);
    // Background taps no longer close the popup.
    SocialBasePopup& DisableBackgroundClose();
    void OnComingSoonClick();
};

class Popup_SocialMessage : public SocialBasePopup {
public:
    explicit Popup_SocialMessage(std::string name = "Popup_SocialMessage");
    void SetMessage(const std::string& message);
    void OnxButton();
    Platform::Ui::Text& Message() const { return *message_; }

private:
    Platform::Ui::Text* message_;
};

// The six friendship texts of the popups' configuration, with the values this build ships.
struct PopupDynamicTextsConfig {
    std::string sendFriendShipSuccessMessage = "درخواست دوستی ارسال شد";
    std::string sendFriendShipFailMessage = "ارسال درخواست دوستی ناموفق بود";
    std::string sendFriendReachLimit = "صندوق درخواست‌های دوستی این بازیکن پر است";
    std::string sendCancelFriendShipTitle = "دوستی با {0} لغو شود؟";
    std::string showCancelFriendShipFailedMessage = "لغو دوستی ناموفق بود";
    std::string showCancelFriendShipSuccessFullMessage = "دوستی لغو شد";
    static PopupDynamicTextsConfig& Current();
};

class Popup_FriendShipMessage : public SocialBasePopup {
public:
    explicit Popup_FriendShipMessage(std::string name = "Popup_FriendShipMessage");
    void ShowSuccessFullMessage();
    void ShowErrorMessage();
    void ShowReachLimitMessage();
    void ShowCancelFriendSuccessFullMessage();
    void ShowCancelFriendFailMessage();
    Platform::Ui::Text& MessageText() const { return *messageText_; }

private:
    Platform::Ui::Text* messageText_;
};

// Opens the two message popups for the social requests' refusals.
class SocialMessagePopups : public ISocialMessagePopup, public IFriendShipMessagePopup {
public:
    void ShowSocialMessage(const std::string& detail) override;
    void ShowReachLimitMessage() override;
    // Registers itself under both interfaces.
    static void Install();
};

// Opens a popup of type T on the shared popup manager (nullptr without one).
template <class T>
T* OpenSocialPopup() {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    return popups ? popups->OpenPopup<T>() : nullptr;
}

class Popup_CancelFriendShip : public SocialBasePopup {
public:
    explicit Popup_CancelFriendShip(std::string name = "Popup_CancelFriendShip");
    void Setup(const FriendProfile& profile, std::function<void()> onSuccess);
    void SetPlayerId(int64_t id) { playerId_ = id; }
    // Confirm: closes, unfriends, then the friends tab rebuilds and the result message opens.
    void SendCancelFriendShipRequest();
    Platform::Ui::Text& Header() const { return *header_; }

private:
    Platform::Ui::Text* header_;
    int64_t playerId_ = 0;
    std::function<void()> onSuccess_;
};

class Popup_FriendShipMessageWithAvatar : public SocialBasePopup {
public:
    explicit Popup_FriendShipMessageWithAvatar(std::string name = "Popup_FriendShipMessageWithAvatar");
    void Setup(const FriendProfile& profile);
    void SetTarveskId(std::string id) { tarveskId_ = std::move(id); }
    void SetPlayerId(std::string id) { playerId_ = std::move(id); }
    void SetPlayerPhoneNumber(std::string number) { playerPhoneNumber_ = std::move(number); }
    void SendFriendRequest();

private:
    std::string playerId_, playerPhoneNumber_, tarveskId_;
};

// "#" in the message becomes the name; a name only of ASCII letters and digits is reversed
// first, for the right-to-left text.
std::string ReveseIfEnglish(const std::string& name);

class Popup_RemoveFriend : public SocialBasePopup {
public:
    static constexpr const char* MessageTemplate = "آیا می‌خواهید # را از لیست دوستان حذف کنید؟";
    explicit Popup_RemoveFriend(std::string name = "Popup_RemoveFriend");
    void Execute(int64_t playerId, const std::string& profileName, BasePopup* profile);
    void OkBtn();
    Platform::Ui::Text& Message() const { return *message_; }

private:
    Platform::Ui::Text* message_;
    int64_t playerId_ = 0;
    std::weak_ptr<void> profileLife_;
    BasePopup* profile_ = nullptr;
};

// Each Persian digit to its ASCII digit; nullopt when any other character is present.
std::optional<std::string> PersianToEnglish(const std::string& text);

// What the new-friend popup does with what was typed.
struct FriendRequestTarget {
    enum class Outcome { NothingEntered, Oneself, Invalid, ByPhoneNumber, ByTarveskID } outcome = Outcome::NothingEntered;
    std::string tarveskId, mobileNumber;  // only the identifier that passed, the number canonical
};
FriendRequestTarget ChooseFriendRequestTarget(const std::string& typedNumber, const std::string& typedId,
                                              const std::string& myMobileNo, const std::string& myTarveskId);

class Popup_NewFriend : public SocialBasePopup {
public:
    static constexpr const char* InvalidRequest = "درخواست نامعتبر";
    explicit Popup_NewFriend(std::string name = "Popup_NewFriend");
    // SendFriendRequestBtn: checks, then sends by number or by id.
    void SendFriendRequest();
    void Closing();

    Platform::Ui::InputField& IdInput() const { return *idInput_; }
    Platform::Ui::InputField& MobileInput() const { return *mobileInput_; }
    Platform::Ui::Text& Error1() const { return *error1_; }
    Platform::Ui::Text& Error2() const { return *error2_; }
    Platform::Ui::Text& Error3() const { return *error3_; }
    Platform::Ui::Text& ErrorText() const { return *errorText_; }
    Platform::Ui::Widget& SuccessMessage() const { return *message_; }

private:
    void ShowError(Platform::Ui::Text& error, const std::string& message);
    Platform::Ui::InputField *idInput_, *mobileInput_;
    Platform::Ui::Text *error1_, *error2_, *error3_, *errorText_;
    Platform::Ui::Widget* message_;
    std::optional<std::string> defaultError_;
};

enum class Identidier_MenuItem { Null = 0, RemoveFriend = 1, RemoveHistory = 2, PinUnpin = 3, PinUnpinChatRoom = 4 };

// The failure body of a social request; a text that is not such a body has no code.
struct ErrorModel {
    std::string code, detail;
    static ErrorModel Read(const std::string& failureText);
};

// The open chat the chat action menu acts on (the chat screens fill it in).
struct OpenChat {
    int64_t conversationId = 0;
    // Drops the conversation from the chat list, stores the list and reloads the page's rows
    // (may be empty when the list has no row for it: the server side is still done).
    std::function<void()> removeFromChatList;
    std::function<void()> closeChat;
};

// The confirm button of the chat action menu's two confirmations.
class ChatMenuPopup_OkBtn {
public:
    ChatMenuPopup_OkBtn(Identidier_MenuItem identifier, OpenChat chat, BasePopup* popup)
        : identifier_(identifier), chat_(std::move(chat)), popup_(popup), popupLife_(popup ? popup->LifeToken() : std::weak_ptr<void>()) {}
    void Execute();

private:
    void RemoveFriend();
    void RemoveHistory();
    Identidier_MenuItem identifier_;
    OpenChat chat_;
    BasePopup* popup_;
    std::weak_ptr<void> popupLife_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Features::Social
