#pragma once
// What the main page asks of features that are not built here: offers, the side-icon popups,
// the season-pass widgets, the step guide, live-ops events, the referral registration and the
// friendly rejoin. Each is an interface; the stand-ins below record every call and answer as
// set, and open small popups of their own so that a person sees where a press went. The
// features' own issues register replacements in the service locator.
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::LayerThree::MainPage {

// The offers' purchase events (the offers feature raises them).
PV_FIELDLESS_EVENT(OccasionalSpecialOfferPurchaseSucceeded, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(StarterPackPurchaseSucceeded, "Features.Global.MicroEvents")

// An offer as the special-offer manager holds it.
struct OfferData {
    std::string iconTitle;
    std::string presenterUrl;
};

// One live-ops event of the list reply.
struct LiveOpsEvent {
    std::string id;
    std::string title;
};

// A popup the stand-ins open: a title, a text and a close button.
//
//   <Name>/Content/Title, <Name>/Content/Text, <Name>/Content/CloseButton
class StandInPopup : public BasePopup {
public:
    explicit StandInPopup(std::string name);
    void Setup(const std::string& title, const std::string& text, std::function<void()> onClose = nullptr);
    void PreClose() override;
    Platform::Ui::Text& TitleText() const { return *title_; }
    Platform::Ui::Text& BodyText() const { return *text_; }
    Platform::Ui::Button& CloseButton() const { return *close_; }

private:
    Platform::Ui::Text* title_;
    Platform::Ui::Text* text_;
    Platform::Ui::Button* close_;
    std::function<void()> onClose_;
};

#define PV_STAND_IN_POPUP(Name) \
    class Name : public StandInPopup { \
    public: \
        explicit Name(std::string name = #Name) : StandInPopup(std::move(name)) {} \
    };
PV_STAND_IN_POPUP(Popup_SpecialOffer)
PV_STAND_IN_POPUP(Popup_StarterPack)
PV_STAND_IN_POPUP(Popup_LuckyWheelPresenter)
PV_STAND_IN_POPUP(Popup_Referral)
PV_STAND_IN_POPUP(Popup_StepGuideRadical)
PV_STAND_IN_POPUP(Popup_RewardResult)
PV_STAND_IN_POPUP(Popup_StepGuide)
PV_STAND_IN_POPUP(Popup_InitializeFriendlyMatch)
#undef PV_STAND_IN_POPUP

class IMainPageFeatures : public Foundation::IService {
public:
    // Special offers and the starter pack (the special-offer manager).
    virtual bool IsSpecialOfferAvailable() = 0;
    virtual bool IsStarterPackAvailable() = 0;
    virtual OfferData SpecialOffer() = 0;
    virtual OfferData StarterPack() = 0;
    virtual Foundation::Page* OpenSpecialOfferPopup() = 0;
    // The starter pack's popup; the page disables closing it by its background.
    virtual BasePopup* OpenStarterPackPopup() = 0;

    virtual void OpenLuckyWheel(Platform::Ui::Widget& parent) = 0;
    virtual void OpenReferral(Platform::Ui::Widget& parent) = 0;
    virtual void OpenStepGuideRadical() = 0;
    virtual void OpenSocialMediaLinks() = 0;
    virtual void OpenRewardResult(const std::string& rewardName, int amount) = 0;

    // The season-pass intro and end-notice presenters, and the page's currency widget.
    virtual void CreateSeasonPassPresenters() = 0;
    virtual void SetupSeasonPassCurrency(Platform::Ui::Widget& presenter) = 0;

    // The first-match step guide; closing it runs onComplete.
    virtual void ExecuteTutorial(std::function<void()> onComplete) = 0;

    // GET "/api/event/": the events in reply order, or onFail.
    virtual void GetAllLiveOpsEvents(std::function<void(std::vector<LiveOpsEvent>)> onSuccess, std::function<void()> onFail) = 0;
    // Fills one live-ops button; its press runs start.
    virtual void SetupLiveOpsButton(Platform::Ui::Button& button, const LiveOpsEvent& event, std::function<void()> start,
                                    int index) = 0;

    // The invitation of a referral link: onReward(name, amount), or onFail(error, refused);
    // refused is the server's answer, else the request did not get through.
    virtual void InvitedPlayerUsingReferralDeepLink(std::function<void(const std::string&, int)> onReward,
                                                    std::function<void(const std::string&, bool refused)> onFail,
                                                    const std::string& inviterId, bool showLoading) = 0;
};

// The friendly match's rejoin and lobby entry (the friendly join flow).
class IFriendlyMatchJoinFlow : public Foundation::IService {
public:
    // onFail(refused): refused when the server said no; a transport failure or time-out is not.
    virtual void CheckIfCanUserRejoinAFriendlyMatch(std::function<void()> onComplete, std::function<void(bool refused)> onFail) = 0;
    virtual void PrepareTheGameplayToRejoin() = 0;
    virtual void RejoinPreviousFriendlyMatch(std::function<void()> onComplete, std::function<void()> onFail) = 0;
    virtual void ChangeSceneToGameScene() = 0;
    // Hides the overlay and opens the create-lobby popup when the player may create one.
    virtual void CheckIfCanUserCanJoinFriendlyLobby() = 0;
};

// The offers feature's answers for the special offer and the starter pack; an unset slot, or one
// that answers nothing (its feature is not installed), leaves the stand-in's own answer.
struct MainPageOfferSlots {
    std::function<std::optional<bool>()> isSpecialOfferAvailable, isStarterPackAvailable;
    std::function<std::optional<OfferData>()> specialOffer, starterPack;
    std::function<Foundation::Page*()> openSpecialOfferPopup;
    std::function<BasePopup*()> openStarterPackPopup;
    static MainPageOfferSlots& Current();
};

// Records every call as "Name" or "Name:argument" and answers as its members say.
class StandInMainPageFeatures : public IMainPageFeatures {
public:
    bool specialOfferAvailable = false, starterPackAvailable = false;
    OfferData specialOffer, starterPack;
    // Null: the list request fails.
    std::shared_ptr<std::vector<LiveOpsEvent>> liveOps = std::make_shared<std::vector<LiveOpsEvent>>();
    enum class ReferralAnswer { Reward, Refusal, TransportFailure };
    ReferralAnswer referralAnswer = ReferralAnswer::Refusal;
    std::string referralRewardName = "coin";
    int referralRewardAmount = 100;
    std::vector<std::string> calls;

    bool IsSpecialOfferAvailable() override;
    bool IsStarterPackAvailable() override;
    OfferData SpecialOffer() override;
    OfferData StarterPack() override;
    Foundation::Page* OpenSpecialOfferPopup() override;
    BasePopup* OpenStarterPackPopup() override;
    void OpenLuckyWheel(Platform::Ui::Widget& parent) override;
    void OpenReferral(Platform::Ui::Widget& parent) override;
    void OpenStepGuideRadical() override;
    void OpenSocialMediaLinks() override;
    void OpenRewardResult(const std::string& rewardName, int amount) override;
    void CreateSeasonPassPresenters() override { calls.push_back("CreateSeasonPassPresenters"); }
    void SetupSeasonPassCurrency(Platform::Ui::Widget&) override { calls.push_back("SetupSeasonPassCurrency"); }
    void ExecuteTutorial(std::function<void()> onComplete) override;
    void GetAllLiveOpsEvents(std::function<void(std::vector<LiveOpsEvent>)> onSuccess, std::function<void()> onFail) override;
    void SetupLiveOpsButton(Platform::Ui::Button& button, const LiveOpsEvent& event, std::function<void()> start, int index) override;
    void InvitedPlayerUsingReferralDeepLink(std::function<void(const std::string&, int)> onReward,
                                            std::function<void(const std::string&, bool)> onFail, const std::string& inviterId,
                                            bool showLoading) override;
    int Count(const std::string& call) const;
};

// No friendly rejoin exists on the server yet: the check answers a refusal; the lobby entry
// opens the create-lobby stand-in.
class StandInFriendlyMatchJoinFlow : public IFriendlyMatchJoinFlow {
public:
    std::vector<std::string> calls;
    void CheckIfCanUserRejoinAFriendlyMatch(std::function<void()>, std::function<void(bool)> onFail) override;
    void PrepareTheGameplayToRejoin() override { calls.push_back("PrepareTheGameplayToRejoin"); }
    void RejoinPreviousFriendlyMatch(std::function<void()>, std::function<void()> onFail) override;
    void ChangeSceneToGameScene() override { calls.push_back("ChangeSceneToGameScene"); }
    void CheckIfCanUserCanJoinFriendlyLobby() override;
};

}  // namespace Features::LayerThree::MainPage
