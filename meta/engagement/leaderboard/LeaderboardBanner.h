#pragma once
// A board's promotional banner row and the popup it opens.
//
//   <banner>/BannerButton, <banner>/BannerRawImage
//   Popup_Banner/Content/Title, Description, BannerImage, Button/Text
#include <string>

#include "meta/engagement/leaderboard/LeaderboardData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::LayerThree::Leaderboard {

class LeaderboardBanner : public Platform::Ui::Widget {
public:
    explicit LeaderboardBanner(std::string name);
    // Copies the banner's links and texts, and loads its picture (errors ignored).
    void Fill(const LeaderBoardBannerData& data);
    void OnBannerClicked();

    std::string BannerUrl, BannerPopupDescription, BannerPopupTitle, BannerPopupButtonText, BannerImageUrl, BannerPopupImageUrl;
    Platform::Ui::Button& BannerButton() const { return *button_; }
    Platform::Ui::Image& BannerRawImage() const { return *image_; }

private:
    Platform::Ui::Button* button_;
    Platform::Ui::Image* image_;
};

class Popup_Banner : public BasePopup {
public:
    explicit Popup_Banner(std::string name = "Popup_Banner");
    // Empty texts take the leaderboard's defaults; the button opens the link (https and the
    // setting's schemes only) or, without one, closes the popup.
    void Setup(const std::string& title, const std::string& description, const std::string& buttonText,
               const std::string& popupImageUrl, const std::string& link);
    void ClosePopup();

    Platform::Ui::Text& Title() const { return *title_; }
    Platform::Ui::Text& Description() const { return *description_; }
    Platform::Ui::Text& ButtonText() const { return *buttonText_; }
    Platform::Ui::Button& Button() const { return *button_; }
    const std::string& BannerUrl() const { return bannerUrl_; }

private:
    Platform::Ui::Text *title_, *description_, *buttonText_;
    Platform::Ui::Image* bannerImage_;
    Platform::Ui::Button* button_;
    std::string bannerUrl_;
};

// Loads a picture through the image cache onto `image`, when the link is not empty; a failed
// load or an image gone meanwhile changes nothing.
void LoadPictureInto(Platform::Ui::Image& image, const std::string& url);

}  // namespace Features::LayerThree::Leaderboard
