#pragma once
// The main menu's head-up display (avatar and name, cups, coins and gems, inbox, hamburger
// menu, side icons), the player-info block, the hamburger menu and its video-tutorial row.
//
//   MetaHUD/{ProfilePresenter/{Avatar, Name}, ProfileButton, WinCount, CoinButton/{CoinImage, CoinCount},
//            GemButton/{GemImage, GemCount}, TrophyButton, InboxButton, HamburgerMenuButton, SideIcons, BlackDivider}
//   HamburgerMenu/Content/Panel/<row name>Button
//
// The HUD is a service while it exists: it registers when it starts and leaves the locator when
// it is destroyed, so nobody reaches a destroyed HUD.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Vector2.h"
#include "platform/ui/Widget.h"
#include "ui/BasePopup.h"

namespace Engagement {

// What the menu opens in features built elsewhere (the inbox, match history, rules, the
// social links, the system browser). A recording stand-in answers until they exist.
class IHamburgerMenuScreens : public Foundation::IService {
public:
    virtual void GetSummaryFromServerAndShowInboxPopup(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    // onSuccess with the reply as JSON text; onFailure with the failure text.
    virtual void SendMatchHistoryRequest(int itemsCount, std::function<void(const std::string&)> onSuccess,
                                         std::function<void(const std::string&)> onFailure) = 0;
    virtual void OpenMatchHistoryPopup(const std::string& reply) = 0;
    virtual void OpenSocialMediaLinks() = 0;
    virtual void OpenRules() = 0;
    // Opens a link in the system browser.
    virtual void OpenLink(const std::string& url) = 0;
    virtual void OpenReportReasonsInformation() = 0;
};

class RecordingHamburgerMenuScreens : public IHamburgerMenuScreens {
public:
    void GetSummaryFromServerAndShowInboxPopup(std::function<void()>, std::function<void()>) override { calls.push_back("inbox"); }
    void SendMatchHistoryRequest(int itemsCount, std::function<void(const std::string&)> onSuccess,
                                 std::function<void(const std::string&)> onFailure) override;
    void OpenMatchHistoryPopup(const std::string& reply) override { calls.push_back("match_history_popup:" + reply); }
    void OpenSocialMediaLinks() override { calls.push_back("social_media_links"); }
    void OpenRules() override { calls.push_back("rules"); }
    void OpenLink(const std::string& url) override { calls.push_back("link:" + url); }
    void OpenReportReasonsInformation() override;

    std::vector<std::string> calls;
    // The next match-history answers: true succeeds with "[]", false fails.
    std::vector<bool> matchHistoryAnswers;
};

// The own player's record that the profile popup shows.
struct OwnProfileData {
    std::string profileName, avatar, frame, namePlaque;
    std::string level, trophyAmount, rank = "-";
    std::string winsAsFascist, winsAsLiberal, losesAsLiberal, losesAsFascist;
};

// Avatar and name of a player.
class ProfilePresenter : public Platform::Ui::Widget {
public:
    explicit ProfilePresenter(std::string name);
    void Setup(const OwnProfileData& data, bool isOtherPlayer, bool showName);
    Platform::Ui::Image& Avatar() const { return *avatar_; }
    Platform::Ui::Text& NameText() const { return *name_; }

private:
    Platform::Ui::Image* avatar_;
    Platform::Ui::Text* name_;
};

// A widget's position on the canvas (the sum of the anchored positions up to its root).
Platform::Ui::Vector3 CanvasPosition(const Platform::Ui::Widget& widget);

class MetaHUDController : public Platform::Ui::Widget, public Foundation::EventListener, public Foundation::IService {
public:
    static constexpr double PageTweenSeconds = 0.2;
    static constexpr double AvatarDebounceSeconds = 0.5;

    explicit MetaHUDController(std::string name = "MetaHUD");
    ~MetaHUDController() override;

    // Registers in the service locator (the component's start).
    void Start();

    void IncreseCoinOrGemCount(int amount, const std::string& itemName, bool isAnimated);
    Platform::Ui::Vector3 GetCoinOrGemPosition(const std::string& itemName) const;
    void UpdateHUDData();
    void OnCoinItemClicked();
    void OnGemItemClicked();
    void OnTrophyItemClicked();
    void OnInboxButtonClick();
    void OnHamburgerMenuButtonPressed();
    void OnProfileClick();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    // Opens the own profile; the default opens Popup_Profile.
    std::function<void(const OwnProfileData&)> openOwnProfile;
    static OwnProfileData BuildOwnProfile();

    Platform::Ui::Text& WinCountText() const { return *winCountText_; }
    Platform::Ui::Text& CoinCountText() const { return *coinCountText_; }
    Platform::Ui::Text& GemCountText() const { return *gemCountText_; }
    Platform::Ui::Image* CoinImage() const { return coinImage_; }
    Platform::Ui::Image* GemImage() const { return gemImage_; }
    Platform::Ui::Button& HamburgerMenuButton() const { return *hamburgerMenu_; }
    Platform::Ui::Button& InboxButton() const { return *inboxButton_; }
    Platform::Ui::Widget& SideIcons() const { return *sideIcons_; }
    ProfilePresenter& Profile() const { return *profilePresenter_; }
    int UpdatedCoinCount() const { return updatedCoinCount; }
    int UpdatedGemCount() const { return updatedGemCount; }
    // For a test of the missing-icon case.
    void DropCounterIcons() { coinImage_ = gemImage_ = nullptr; }

private:
    void Pop(Platform::Ui::Widget& icon, Platform::Ui::Text& text);

    Platform::Ui::Text *winCountText_, *gemCountText_, *coinCountText_;
    Platform::Ui::Button *hamburgerMenu_, *inboxButton_;
    Platform::Ui::Widget* sideIcons_;
    Platform::Ui::Image *coinImage_, *gemImage_;
    Platform::Ui::Widget* blackDivider_;
    ProfilePresenter* profilePresenter_;
    int updatedCoinCount = 0;
    int updatedGemCount = 0;
    bool alreadyClicked = false;
    bool registered_ = false;
};

// Follows the page as the HUD's buttons do.
class PlayerInfoController : public Platform::Ui::Widget, public Foundation::EventListener {
public:
    explicit PlayerInfoController(std::string name = "PlayerInfo");
    void OnEnable();
    void OnDisable();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
};

class HamburgerMenu : public Foundation::Page, public Foundation::EventListener {
public:
    static constexpr double AnimationSeconds = 0.5;
    // The rows, in the panel's order.
    static const std::vector<std::string>& RowNames();

    explicit HamburgerMenu(std::string name = "HamburgerMenu");
    ~HamburgerMenu() override;

    HamburgerMenu* Setup();
    void Open();
    void BackButton();
    void Back() override { BackButton(); }
    void CloseMoreMenu();
    void CloseWithAnimation();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    void OnMatchHistoryPressed();
    void OnSocialMediaLinksPressed();
    void OnSettingButtonPressed();
    void OnGiftCodeButtonPressed();
    void OnVideoTutorialPressed();
    void OnFeedbackPressed();
    void OnInboxPressed();
    void OnReportReasons();
    void OnTextTutorialPressed(int tutorialType);
    void OnUpdateDataButtonPressed();
    void OnRulesButtonPressed();
    void LogoutButton();

    // The video page the video row opens: the setting "video_tutorial_link" (LinkSettings);
    // empty (the default) opens nothing.
    static std::string& VideoTutorialUrl();

    bool IsAnimation() const { return isAnimation; }
    Platform::Ui::Widget& ContentTransform() const { return *contentTransform_; }
    Platform::Ui::Button* Row(const std::string& name) const;

private:
    void AnimationTimer(double seconds, std::function<void()> completion);
    static std::shared_ptr<IHamburgerMenuScreens> Screens();

    Platform::Ui::Widget* contentTransform_;
    bool isAnimation = false;
    bool closing_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The second video row, on the stored link: hidden while that link is unusable.
class VideoTutorialOption_HamburgerMenu : public Platform::Ui::Widget {
public:
    explicit VideoTutorialOption_HamburgerMenu(std::string name);
    static std::string GetVideoTutorialLink();
    static bool IsLinkInvalid(const std::string& link);
    void OnOptionClicked();
    // Shows the row only with a usable link (the component's start).
    void Start();

private:
    Platform::Ui::Widget* videoTutorialOption_;
};

}  // namespace Engagement
