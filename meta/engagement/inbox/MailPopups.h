#pragma once
// The inbox's screens: the mail box (one row a message: title, summary, Solar Hijri date, icon)
// and the mail popup (texts, icon and logo, the server's buttons, the expiry countdown).
//
//   Popup_MailBox/Content/Rows/Mail_<i>/{Title, Description, CreatedTime, Icon}   (the row is the button)
//   Popup_MailBox/Content/CloseButton
//   Popup_Mail/Content/{Title, Description, AdditionalDescription, TimerText, TimerLeftText, Icon, Logo,
//                       Buttons/Button_<i>/{Text, Image}}
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/engagement/inbox/InboxData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::LayerTwo::Inbox {

// The first `amount` characters (code points) of the text with line feeds as spaces, then
// "..." when the text is not shorter than `amount`.
std::string CreateDescriptionSummary(const std::string& text, int amount);
// "{year}/{month}/{day}" of the Solar Hijri date of the instant in the device's local time.
std::string JalaliDateText(Foundation::DateTime instant);
// The countdown's text for what is left: "{0} روز" for a whole day or more, else "hh:mm:ss";
// nothing left shows "00:00:00".
std::string ExpiryCountdownText(std::chrono::seconds left);

class MailDataContainer : public Platform::Ui::Button {
public:
    explicit MailDataContainer(std::string name);
    Platform::Ui::Text* title;
    Platform::Ui::Text* description;
    Platform::Ui::Text* createdTime;
    Platform::Ui::Image* icon;
    int32_t id = 0;
    MailAccessType mailAccessType = MailAccessType::Public;
};

// A row's press opens its message through the inbox manager.
class MailController {
public:
    explicit MailController(MailDataContainer& row) : _mailDataContainer(&row) {}
    void Open() const;

private:
    MailDataContainer* _mailDataContainer;
};

class Popup_MailBox : public BasePopup {
public:
    explicit Popup_MailBox(std::string name = "Popup_MailBox");
    void Setup(const std::vector<InboxData>& mails);
    std::string CreateDescriptionSummary(const std::string& text) const {
        return Inbox::CreateDescriptionSummary(text, descriptionSummaryCharAmount);
    }
    void ClosePopup();

    int descriptionSummaryCharAmount = 40;
    std::vector<MailDataContainer*> MailDataContainers;
    Platform::Ui::Widget& Rows() const { return *content_; }

private:
    Platform::Ui::Widget* content_;
    std::vector<MailController> controllers_;
};

class Popup_Mail;

struct MailButtonSpriteModel {
    std::string buttonSprite;
    int32_t buttonSpriteId = 0;
};

class MailButtonDataContainer : public Platform::Ui::Button {
public:
    explicit MailButtonDataContainer(std::string name);
    // The looks, as the layout sets them (green, red, blue, grey).
    std::vector<MailButtonSpriteModel> ButtonSpriteModel;
    void SetButtonText(const std::string& text) { buttonText->SetText(text); }
    // The look of the first entry with that id; an unknown id takes the first entry.
    void SetButtonImage(int32_t id);
    void SetButtonFunction(ButtonFunction function, Popup_Mail& popup);
    Platform::Ui::Text* buttonText;
    Platform::Ui::Image* buttonImage;
};

class Popup_Mail : public BasePopup {
public:
    explicit Popup_Mail(std::string name = "Popup_Mail");
    void Setup(const InboxData& inboxData, std::function<void()> onClose);
    void InitializeButtons();
    void UpdateTimer(const std::optional<Foundation::DateTime>& expiry);
    void ClosePopup();
    void Close() override { ClosePopup(); }
    // The back key and the background close through ClosePopup too, so the close action runs.
    void Back() override { ClosePopup(); }
    void OpenUrl();
    void Reset() override;
    // Asks the image loader for the message's icon and logo (each only when it has a link).
    void LoadPictures();

    int descriptionSummaryCharAmount = 400;
    const InboxData& Data() const { return _inboxData; }
    const std::string& TimerValue() const { return _timer; }
    const std::string& Url() const { return url; }
    Platform::Ui::Text& MassageTitle() const { return *massageTitle; }
    Platform::Ui::Text& Description() const { return *description; }
    Platform::Ui::Text& AdditionalDescription() const { return *additionalDescription; }
    Platform::Ui::Text& TimerText() const { return *timerText; }
    Platform::Ui::Text& TimerLeftText() const { return *timerLeftText; }
    Platform::Ui::Image& Icon() const { return *icon; }
    Platform::Ui::Image& Logo() const { return *logo; }
    Platform::Ui::Widget& ButtonContent() const { return *buttonContent; }

private:
    void UpdateMailTimer(Foundation::DateTime expiry);

    Platform::Ui::Text *massageTitle, *description, *additionalDescription, *timerText, *timerLeftText;
    Platform::Ui::Widget* buttonContent;
    InboxData _inboxData;
    Platform::Ui::Image *logo, *icon;
    std::string _timer;
    std::function<void()> onClose;
    std::string url;
    bool closing_ = false;
    int timerGeneration_ = 0;
};

// Beside the mail popup: each time it is shown the pictures are asked for again.
class Popup_MailController {
public:
    explicit Popup_MailController(Popup_Mail& presenter) : presenter(&presenter) {}
    void OnEnable() const { presenter->LoadPictures(); }

private:
    Popup_Mail* presenter;
};

}  // namespace Features::LayerTwo::Inbox
