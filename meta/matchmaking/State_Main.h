#pragma once
// The home page of the meta scene: the random, radical and friendly match buttons, the side
// icons and live-ops buttons, the automatic rejoin of an unfinished match, and the exit
// prompt. Built in code; its widgets:
//
//   State_Main/PlayButton (a canvas group)/RandomMatchmakingEntry/...
//   State_Main/FriendlyMatchButton
//   State_Main/RadicalScenarioButton/{LockOverlay, Cost, InfoButton}
//   State_Main/RightSideIcons/{LuckyWheelIcon, ReferralIcon, SpecialOfferIcon, StarterPackIcon}
//   State_Main/LeftSideIcons/LiveOpsButton{i}
//   State_Main/PopupsParent, State_Main/SeasonPassCurrency, State_Main/TutorialBtn,
//   State_Main/FreeRewardButton, State_Main/HiddenLogoutButton
#include <functional>
#include <memory>
#include <string>

#include "foundation/BasicEventManager.h"
#include "meta/matchmaking/MainPageServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/SinglePageController.h"

namespace Features::LayerThree::MatchJoinFlow {
class RandomMatchmakingEntryPresenter;
}

namespace Features::LayerThree::MainPage {

// The random match's join flow as the page calls it (the join-flow service by default).
class IRandomMatchJoinFlow {
public:
    virtual ~IRandomMatchJoinFlow() = default;
    virtual void CheckIfCanUserCanRejoinAMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed) = 0;
    virtual void PrepareTheGameplayToRejoin() = 0;
    virtual void RejoinPreviousMatch(std::function<void()> onComplete, std::function<void()> onFail) = 0;
    virtual void ChangeToGameplayScene() = 0;
    virtual void CheckIfCanUserCanJoinAMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed) = 0;
};
// Through the MatchJoinFlowHandlerService of the service locator; a missing service answers
// "not allowed".
std::shared_ptr<IRandomMatchJoinFlow> LocatorRandomMatchJoinFlow();

class SpecialOfferIconPresenter : public Platform::Ui::Button {
public:
    explicit SpecialOfferIconPresenter(std::string name);
    Platform::Ui::Text* iconTitle;
    Platform::Ui::Image* icon;  // the child "Icon"
    Platform::Ui::Image* image;  // the icon's own image
    void Setup(const std::string& iconTitleString) { iconTitle->SetText(iconTitleString); }
};

class State_Main : public SinglePageController, public Foundation::EventListener {
public:
    static constexpr double PlayGuardSeconds = 3.0;
    static constexpr double RejoinOverlaySeconds = 5.0;
    static constexpr double SceneChangeDelaySeconds = 1.0;
    static constexpr int HiddenControlCount = 50;
    static constexpr const char* RadicalMatchTypeName = "simple_8players_Radical";
    static constexpr const char* FriendlyMatchTypeName = "Friendly";
    static constexpr const char* ConnectingText = "در حال برقراری ارتباط با سرور";

    // Null seams: the locator's, else the stand-ins.
    explicit State_Main(std::shared_ptr<IRandomMatchJoinFlow> randomFlow = nullptr,
                        std::shared_ptr<IFriendlyMatchJoinFlow> friendlyFlow = nullptr,
                        std::shared_ptr<IMainPageFeatures> features = nullptr);
    ~State_Main() override;

    // The set-up steps; the meta scene runs them once it has built the page.
    void Start();

    void PrepareState(std::function<void()> done) override;
    void OnBeforeStateChange(std::function<void()> ready) override;
    void OnBackButtonPressed() override { PromptExitApplication(); }
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    void TryFindMatch();
    void TryFindRadicalMatch() { RequestToRejoinMatch(); }
    void OnRequestToFindRadicalMatchButtonPressed();
    void RadicalInfo();
    void OnCreateFriendlyMatchButtonPressed();
    void OnFreeRewardIconPressed();
    void OnLuckywheelIconPressed();
    void OnReferralIconPressed();
    void ShowSpecialOfferPopup();
    void ShowStarterPackPopup();
    void OnHiddenLogoutButtonPressed();
    void RequestToRejoinMatch();
    void RequestToFindAMatch();
    void PromptExitApplication();

    // The first-creation guard is once per process; tests that build the page again reset it.
    static void ResetProcessStateForTests() { isInited = false; }
    static bool IsInited() { return isInited; }

    Platform::Ui::CanvasGroup* playButton;
    MatchJoinFlow::RandomMatchmakingEntryPresenter* randomMatchmakingEntry;
    Platform::Ui::Button* friendlyMatchButton;
    Platform::Ui::Button* radicalScenarioButton;
    Platform::Ui::Text* startRadicalMatchButtonCost;
    Platform::Ui::Widget* rightSideIconsParent;
    Platform::Ui::Widget* leftSideIconsParent;
    Platform::Ui::Widget* popupsParent;
    Platform::Ui::Widget* seasonPassCurrencyMetaPresenter;
    Platform::Ui::Button* TutorialBtn;

    Platform::Ui::Button* luckyWheelIcon = nullptr;
    Platform::Ui::Button* referralIcon = nullptr;
    SpecialOfferIconPresenter* specialOfferIcon = nullptr;
    SpecialOfferIconPresenter* starterPackIcon = nullptr;
    int ebCounter = 0;

    IMainPageFeatures& Features() const { return *features_; }

private:
    Platform::Ui::Button& AddIcon(const std::string& name, std::function<void()> press);
    SpecialOfferIconPresenter& AddOfferIcon(const std::string& name, const OfferData& offer, bool naturalSize,
                                            std::function<void()> press);
    void SetupSideIcons();
    void RegisterReferral(const std::string& inviterId);
    void SetupLiveOps();
    void RejoinRandomMatch();
    void RejoinFriendlyMatch();
    void ShowConnectingOverlay(std::function<void()> afterTimer);
    void HideOverlay();
    void After(double seconds, std::function<void()> action);
    static void PlayButtonSound();

    static inline bool isInited = false;
    std::shared_ptr<IRandomMatchJoinFlow> randomFlow_;
    std::shared_ptr<IFriendlyMatchJoinFlow> friendlyFlow_;
    std::shared_ptr<IMainPageFeatures> features_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Features::LayerThree::MainPage
