/*
 * Builds and fills the inbox's two screens. Popup_MailBox::Setup turns a message list into rows,
 * and a row's press goes through its MailController to InboxManager with the message's access type
 * and id. Popup_Mail::Setup shows one message: it stores a copy in _inboxData, then starts the
 * pictures and buttons, which read that copy, and last the countdown. Both popups can be set up
 * again while open, so Setup first clears what an earlier call built. Picture loads and countdown
 * ticks end later, and check a life token or a generation number before they touch a widget.
 */
#include "meta/engagement/inbox/MailPopups.h"

#include <chrono>
#include <cstdio>

#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/economy/Rewards.h"
#include "meta/engagement/report/ReportManager.h"
#include "meta/engagement/inbox/InboxManager.h"
#include "platform/core/LocalTimeZone.h"
#include "server/ImageLoadManager.h"
#include "ui/AudioManager.h"
#include "ui/PersianCalendar.h"

namespace Features::LayerTwo::Inbox {

namespace {

// Looked up anew at each call. The callers test for null and then go on without sprites, or ignore
// the press.
std::shared_ptr<InboxManager> InboxService() { return Foundation::ServiceLocator::TryFind<InboxManager>(); }

// Puts a downloaded picture on an image while the image still exists.
void LoadInto(Platform::Ui::Image& image, const std::string& link) {
    auto loader = ImageLoadManager::Find();
    if (!loader || link.empty()) return;
    // The loader may answer after the image is gone, so the callback holds a weak life token
    // beside the plain pointer and tests the token first.
    std::weak_ptr<void> alive = image.LifeToken();
    Platform::Ui::Image* target = &image;
    loader->LoadImage(
        link,
        [alive, target](ImageLoadManager::Texture texture) {
            if (!alive.expired() && texture) target->texture = std::move(texture);
        },
        false);
}

}  // namespace

// Cuts at the byte where character number `amount`, counted from zero, begins, so no letter is
// split. With amount 3, "abcd" gives "abc...", "abc" also gives "abc...", and "ab" comes back
// without dots.
std::string CreateDescriptionSummary(const std::string& text, int amount) {
    std::string flat = text;
    for (char& c : flat)
        if (c == '\n') c = ' ';
    // Code points: a Persian letter is one character however many bytes it takes.
    size_t cut = 0;
    int count = 0;
    for (size_t i = 0; i < flat.size(); ++i) {
        // In UTF-8 a byte of the form 10xxxxxx continues a character, so it is not counted and
        // cannot become the cut.
        if ((static_cast<unsigned char>(flat[i]) & 0xC0) == 0x80) continue;
        if (count == amount) cut = i;
        ++count;
    }
    if (count < amount) return flat;
    if (count > amount) flat.resize(cut);
    return flat + "...";
}

std::string JalaliDateText(Foundation::DateTime instant) {
    const auto local = Platform::LocalTimeZone::ToLocal(instant);
    // floor rounds down for times before 1970 too, where a plain cast would round towards zero and
    // land on the next day.
    const auto days = std::chrono::floor<std::chrono::days>(local).time_since_epoch().count();
    const JalaliDate j = PersianCalendar::FromGregorian(PersianCalendar::CivilFromDays(days));
    // Month and day are not padded: 20 March 2024 gives "1403/1/1".
    return std::to_string(j.year) + "/" + std::to_string(j.month) + "/" + std::to_string(j.day);
}

std::string ExpiryCountdownText(std::chrono::seconds left) {
    if (left.count() < 0) left = std::chrono::seconds(0);
    const long long total = left.count();
    // From one day up the remainder is dropped: 90000 seconds show as 1 day, not 1 day and 1 hour.
    // Below that the hours stay under 24, and 3725 seconds give "01:02:05".
    const long long days = total / 86400;
    if (days > 0) return std::to_string(days) + " روز";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total % 3600 / 60, total % 60);
    return buf;
}

// ---- the mail box ----

MailDataContainer::MailDataContainer(std::string name) : Button(std::move(name)) {
    title = &Add<Platform::Ui::Text>("Title");
    description = &Add<Platform::Ui::Text>("Description");
    createdTime = &Add<Platform::Ui::Text>("CreatedTime");
    icon = &Add<Platform::Ui::Image>("Icon");
}

void MailController::Open() const {
    if (auto m = InboxService()) m->GetMessageDetail(_mailDataContainer->mailAccessType, _mailDataContainer->id);
}

Popup_MailBox::Popup_MailBox(std::string name) : BasePopup(std::move(name)) {
    content_ = &ContentRoot().Add<Platform::Ui::Widget>("Rows");
    ContentRoot().Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { ClosePopup(); });
}

void Popup_MailBox::Setup(const std::vector<InboxData>& mails) {
    // An open mail box is set up again in place.
    content_->DestroyChildren();
    // Both lists point at the rows just removed, so they are emptied before new rows are added.
    MailDataContainers.clear();
    controllers_.clear();
    auto manager = InboxService();
    controllers_.reserve(controllers_.size() + mails.size());
    for (const auto& mail : mails) {
        auto& row = content_->Add<MailDataContainer>("Mail_" + std::to_string(MailDataContainers.size()));
        // Inside the class this name finds the member function, which cuts at
        // descriptionSummaryCharAmount, 40 unless changed.
        row.description->SetText(CreateDescriptionSummary(mail.description));
        row.id = mail.id;
        row.title->SetText(mail.title);
        row.mailAccessType = mail.mail_access_type;
        row.createdTime->SetText(JalaliDateText(mail.created_at));
        if (manager)
            if (auto sprite = manager->GetIcon(int32_t(mail.category_type))) row.icon->spriteId = *sprite;
        MailDataContainers.push_back(&row);
        // The row outlives no popup: the controller sits in the popup beside it.
        controllers_.emplace_back(row);
        const size_t index = controllers_.size() - 1;
        // The controller is looked up by index at the press, so the listener does not depend on
        // where the vector keeps its elements.
        row.onClick.AddListener([this, index] { controllers_[index].Open(); });
        LoadInto(*row.icon, mail.icon_link);
    }
}

void Popup_MailBox::ClosePopup() {
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::ClosePopup);
    BasePopup::Close(nullptr, 0.1);
}

// ---- the mail popup ----

MailButtonDataContainer::MailButtonDataContainer(std::string name) : Button(std::move(name)) {
    buttonText = &Add<Platform::Ui::Text>("Text");
    buttonImage = &Add<Platform::Ui::Image>("Image");
    // InitializeButtons takes front() of this list when a colour is out of range, so it must not
    // be empty.
    ButtonSpriteModel = {{"MailButtonGreen", 0}, {"MailButtonRed", 1}, {"MailButtonBlue", 2}, {"MailButtonGrey", 3}};
}

void MailButtonDataContainer::SetButtonImage(int32_t id) {
    if (ButtonSpriteModel.empty()) return;
    for (const auto& look : ButtonSpriteModel)
        if (look.buttonSpriteId == id) {
            buttonImage->spriteId = look.buttonSprite;
            return;
        }
    buttonImage->spriteId = ButtonSpriteModel.front().buttonSprite;
}

// The listeners keep a plain pointer to the popup, so the popup must outlive the button;
// InitializeButtons meets this by adding its buttons inside the popup.
void MailButtonDataContainer::SetButtonFunction(ButtonFunction function, Popup_Mail& popup) {
    Popup_Mail* p = &popup;
    switch (function) {
        case ButtonFunction::OpenUrl: onClick.AddListener([p] { p->OpenUrl(); }); break;
        case ButtonFunction::UseGiftCode: break;
        case ButtonFunction::OpenBanPopup:
            onClick.AddListener([] {
                if (auto reports = Foundation::ServiceLocator::TryFind<Engagement::ReportManager>()) reports->OpenReportReasonsInformation();
            });
            break;
        default: onClick.AddListener([p] { p->ClosePopup(); }); break;
    }
}

Popup_Mail::Popup_Mail(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    massageTitle = &c.Add<Platform::Ui::Text>("Title");
    description = &c.Add<Platform::Ui::Text>("Description");
    additionalDescription = &c.Add<Platform::Ui::Text>("AdditionalDescription");
    timerText = &c.Add<Platform::Ui::Text>("TimerText");
    timerLeftText = &c.Add<Platform::Ui::Text>("TimerLeftText");
    icon = &c.Add<Platform::Ui::Image>("Icon");
    logo = &c.Add<Platform::Ui::Image>("Logo");
    buttonContent = &c.Add<Platform::Ui::Widget>("Buttons");
    isBackgroundClickable = false;
    BackgroundButton().onClick.AddListener([this] { ClosePopup(); });
}

void Popup_Mail::Setup(const InboxData& inboxData, std::function<void()> close) {
    // An open mail popup shows the new message in place: its buttons and countdown start again.
    buttonContent->DestroyChildren();
    // A tick still waiting from the earlier message carries the old number and ends when it fires,
    // so two countdowns do not write to the same text.
    ++timerGeneration_;
    // ClosePopup sets this flag and returns early while it is set, so a popup used again must have
    // it cleared to be closable.
    closing_ = false;
    onClose = std::move(close);
    massageTitle->SetText(inboxData.title);
    description->SetText(CreateDescriptionSummary(inboxData.description, descriptionSummaryCharAmount));
    additionalDescription->SetText(inboxData.additional_description);
    timerLeftText->SetText(inboxData.timer_left_text);
    if (auto m = InboxService()) {
        if (auto s = m->GetIcon(int32_t(inboxData.category_type))) icon->spriteId = *s;
        if (auto s = m->GetLogo(int32_t(inboxData.category_type))) logo->spriteId = *s;
    }
    _inboxData = inboxData;
    url = inboxData.url_link;
    LoadPictures();
    InitializeButtons();
    UpdateTimer(inboxData.expiration_date);
}

void Popup_Mail::LoadPictures() {
    LoadInto(*icon, _inboxData.icon_link);
    LoadInto(*logo, _inboxData.logo_link);
}

void Popup_Mail::Reset() {
    BasePopup::Reset();
    // Uses the message stored by the last Setup.
    LoadPictures();
}

void Popup_Mail::InitializeButtons() {
    int i = 0;
    for (const auto& b : _inboxData.button) {
        auto& button = buttonContent->Add<MailButtonDataContainer>("Button_" + std::to_string(i++));
        button.SetButtonText(b.button_text);
        // The look at position button_color; a position outside the list takes the first look.
        const auto& looks = button.ButtonSpriteModel;
        const bool inRange = b.button_color >= 0 && size_t(b.button_color) < looks.size();
        button.SetButtonImage(inRange ? looks[size_t(b.button_color)].buttonSpriteId : looks.front().buttonSpriteId);
        button.SetButtonFunction(b.button_function, *this);
    }
}

void Popup_Mail::UpdateTimer(const std::optional<Foundation::DateTime>& expiry) {
    if (expiry) UpdateMailTimer(*expiry);
    else timerText->SetText("");
}

void Popup_Mail::UpdateMailTimer(Foundation::DateTime expiry) {
    // The cast drops fractions, so less than one second left counts as zero and ends the
    // countdown.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(expiry - Foundation::Utility::GetDateTimeUtc());
    _timer = ExpiryCountdownText(left);
    timerText->SetText(_timer);
    // At the expiry the countdown rests at zero.
    if (left.count() <= 0) return;
    // Each tick works out the time left from the clock again, so late ticks do not add up to an
    // error.
    Wait(1.0, [this, expiry, generation = timerGeneration_] {
        if (generation == timerGeneration_) UpdateMailTimer(expiry);
    });
}

void Popup_Mail::ClosePopup() {
    // The button, the background and the back key can all arrive here; the flag lets the first one
    // through, so onClose is handed over once per Setup.
    if (closing_) return;
    closing_ = true;
    // The base is named because this class's own Close() leads back to ClosePopup and hides the
    // base overload that takes an action and a time.
    BasePopup::Close(onClose, 0.1);
}

void Popup_Mail::OpenUrl() { Features::Economy::Rewards::LinkOpener::Open(url); }

}  // namespace Features::LayerTwo::Inbox
