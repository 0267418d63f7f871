/*
 * Shows a leaderboard's banner row and the popup behind it. Fill copies the banner data into the
 * row's strings, a press hands these to a Popup_Banner, and the popup's button opens the link or
 * closes the popup. Row and popup both give their picture links to LoadPictureInto, which sets the
 * texture once the image loader answers.
 */
#include "meta/engagement/leaderboard/LeaderboardBanner.h"

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/economy/Rewards.h"
#include "platform/core/Debug.h"
#include "server/ImageLoadManager.h"

namespace Features::LayerThree::Leaderboard {

using namespace Platform::Ui;

void LoadPictureInto(Image& image, const std::string& url) {
    if (url.empty()) return;
    auto loader = ImageLoadManager::Find();
    if (!loader) return;
    // The answer can come after the row or popup is destroyed; the expired token then keeps the
    // callback from using the plain pointer.
    std::weak_ptr<void> alive = image.LifeToken();
    Image* target = &image;
    // An exception thrown while the load is started ends as a log line, so Fill and Setup carry on
    // without the picture.
    try {
        loader->LoadImage(
            url,
            [alive, target](ImageLoadManager::Texture texture) {
                if (alive.expired() || !texture) return;
                target->texture = texture;
            },
            false, [] {});
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string("[Leaderboard]: picture load failed ") + e.what());
    }
}

LeaderboardBanner::LeaderboardBanner(std::string name) : Widget(std::move(name)) {
    image_ = &Add<Image>("BannerRawImage");
    button_ = &Add<Button>("BannerButton");
    button_->onClick.AddListener([this] { OnBannerClicked(); });
}

void LeaderboardBanner::Fill(const LeaderBoardBannerData& data) {
    BannerUrl = data.bannerUrl;
    BannerPopupDescription = data.bannerPopupDescText;
    BannerPopupTitle = data.bannerPopupTitleText;
    BannerPopupButtonText = data.bannerPopupButtonText;
    BannerImageUrl = data.bannerImageUrl;
    BannerPopupImageUrl = data.bannerPopupImageUrl;
    LoadPictureInto(*image_, BannerImageUrl);
}

void LeaderboardBanner::OnBannerClicked() {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    // Without a popup manager the press does nothing.
    if (!popups) return;
    if (auto* popup = popups->OpenPopup<Popup_Banner>())
        popup->Setup(BannerPopupTitle, BannerPopupDescription, BannerPopupButtonText, BannerPopupImageUrl, BannerUrl);
}

Popup_Banner::Popup_Banner(std::string name) : BasePopup(std::move(name)) {
    auto& content = ContentRoot();
    title_ = &content.Add<Text>("Title");
    description_ = &content.Add<Text>("Description");
    bannerImage_ = &content.Add<Image>("BannerImage");
    // The type is written in full because Popup_Banner has a member function named Button, which
    // hides it here.
    button_ = &content.Add<Platform::Ui::Button>("Button");
    buttonText_ = &button_->Add<Text>("Text");
    for (Text* t : {title_, description_, buttonText_}) t->rightToLeft = true;
    button_->onClick.AddListener([this] {
        // The link is read at the press, not when the listener is added, so the latest Setup
        // decides what the button does.
        if (bannerUrl_.empty()) return ClosePopup();
        Features::Economy::Rewards::LinkOpener::Open(bannerUrl_);
    });
}

void Popup_Banner::Setup(const std::string& title, const std::string& description, const std::string& buttonText,
                         const std::string& popupImageUrl, const std::string& link) {
    title_->SetText(title.empty() ? LeaderboardStaticTexts::BannerTitle : title);
    description_->SetText(description.empty() ? LeaderboardStaticTexts::BannerDescription : description);
    buttonText_->SetText(buttonText.empty() ? LeaderboardStaticTexts::BannerPopupButtonText : buttonText);
    bannerUrl_ = link;
    LoadPictureInto(*bannerImage_, popupImageUrl);
}

void Popup_Banner::ClosePopup() { Close(nullptr, 0.1); }

}  // namespace Features::LayerThree::Leaderboard
