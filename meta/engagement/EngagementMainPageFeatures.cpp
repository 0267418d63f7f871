/*
 * Answers the main page by opening popups, running the step guide, passing a referral on to its
 * manager and fetching live-ops events. Requests are written to the inherited calls list first; a
 * missing popup manager then means nothing opens, while a missing referral service is reported as
 * a failure. The live-ops part depends on order: GetAllLiveOpsEvents stores the full events, and
 * SetupLiveOpsButton later finds them by id.
 */
#include "meta/engagement/EngagementMainPageFeatures.h"

#include "foundation/GlobalActionRunner.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "meta/engagement/referral/Referral.h"
#include "meta/engagement/liveops/LiveOpsScreens.h"
#include "meta/engagement/tutorial/StepGuides.h"

namespace Engagement {

void EngagementMainPageFeatures::OpenStepGuideRadical() {
    calls.push_back("OpenStepGuideRadical");
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->OpenPopup<Tutorial::Popup_StepGuideRadical>();
}

void EngagementMainPageFeatures::OpenRewardResult(const std::string& rewardName, int amount) {
    calls.push_back("OpenRewardResult:" + rewardName + ":" + std::to_string(amount));
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* popup = popups->OpenPopup<Popup_RewardResult>()) popup->Setup(rewardName, amount, "");
}

void EngagementMainPageFeatures::ExecuteTutorial(std::function<void()> onComplete) {
    calls.push_back("ExecuteTutorial");
    // The button is a local object, used only to run its Execute for this step and destroyed when
    // the method returns.
    Tutorial::ShowTutorialBtn button;
    button.tutorialStep = std::string(Tutorial::TutorialStepGuides::ProceduralGuideTutorial::FullName);
    button.Execute(std::move(onComplete));
}

void EngagementMainPageFeatures::OpenLuckyWheel(Platform::Ui::Widget& parent) {
    calls.push_back("OpenLuckyWheel");
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* popup = popups->OpenPopupInParent<Features::LayerTwo::LuckyWheel::Popup_LuckyWheelPresenter>(parent)) popup->Setup();
}

void EngagementMainPageFeatures::OpenReferral(Platform::Ui::Widget& parent) {
    calls.push_back("OpenReferral");
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* popup = popups->OpenPopupInParent<Features::LayerTwo::Referral::Popup_Referral>(parent)) popup->Setup();
}

void EngagementMainPageFeatures::InvitedPlayerUsingReferralDeepLink(std::function<void(const std::string&, int)> onReward,
                                                                    std::function<void(const std::string&, bool)> onFail,
                                                                    const std::string& inviterId, bool showLoading) {
    calls.push_back("InvitedPlayerUsingReferralDeepLink:" + inviterId);
    auto referral = Foundation::ServiceLocator::TryFind<Features::LayerTwo::Referral::ReferralManager>();
    if (!referral) {
        // The failure is reported before returning, so the caller gets an answer even though no
        // request is made.
        if (onFail) onFail("no referral service", false);
        return;
    }
    referral->InvitedPlayerUsingReferralDeepLink(std::move(onReward), std::move(onFail), inviterId, showLoading);
}

void EngagementMainPageFeatures::GetAllLiveOpsEvents(
    std::function<void(std::vector<Features::LayerThree::MainPage::LiveOpsEvent>)> onSuccess, std::function<void()> onFail) {
    calls.push_back("GetAllLiveOpsEvents");
    // The reply may come after this object is gone. The weak pointer expires together with alive_,
    // so the success callback can test it before touching liveOpsEvents_; a late reply is dropped
    // without calling onSuccess.
    std::weak_ptr<bool> alive = alive_;
    Features::LayerThree::LiveOps::FetchMainPageEvents(
        [this, alive, onSuccess](std::vector<Features::LayerThree::LiveOps::LiveOpsElement> events) {
            if (alive.expired()) return;
            std::vector<Features::LayerThree::MainPage::LiveOpsEvent> list;
            // Each reply replaces the stored events, so an id that is not in the latest reply no
            // longer resolves in SetupLiveOpsButton.
            liveOpsEvents_.clear();
            for (const auto& e : events) {
                // The number written as text is both the map key and the id given to the page: ID
                // 7 is stored under "7" and found again by event.id. If an ID came twice, the map
                // would keep the later element and the list both.
                liveOpsEvents_[std::to_string(e.ID)] = e;
                list.push_back({std::to_string(e.ID), e.Name});
            }
            if (onSuccess) onSuccess(list);
        },
        std::move(onFail));
}

void EngagementMainPageFeatures::SetupLiveOpsButton(Platform::Ui::Button& button, const Features::LayerThree::MainPage::LiveOpsEvent& event,
                                                    std::function<void()> start, int index) {
    calls.push_back("SetupLiveOpsButton:" + event.id + " " + std::to_string(index));
    auto it = liveOpsEvents_.find(event.id);
    // An unknown id leaves the button as it is; only an event that the controller refuses hides
    // the button.
    if (it == liveOpsEvents_.end()) return;
    auto& controller = button.Add<Features::LayerThree::LiveOps::LiveOpsButtonController>("LiveOps");
    if (!controller.Setup(it->second, std::move(start), index)) {
        button.SetActive(false);
        return;
    }
    // The controller was added to this same button, so the listener and the object it refers to
    // belong to one widget.
    button.onClick.AddListener([&controller] { controller.OpenLiveOpsEvent(); });
}

void EngagementMainPageFeatures::InstallIfMissing() {
    if (!Foundation::ServiceLocator::TryFind<Features::LayerThree::MainPage::IMainPageFeatures>())
        Foundation::ServiceLocator::Register(std::make_shared<EngagementMainPageFeatures>());
}

}  // namespace Engagement
