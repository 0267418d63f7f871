#include "meta/engagement/EngagementMainPageFeatures.h"

#include "foundation/GlobalActionRunner.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "meta/engagement/referral/Referral.h"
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
        if (onFail) onFail("no referral service", false);
        return;
    }
    referral->InvitedPlayerUsingReferralDeepLink(std::move(onReward), std::move(onFail), inviterId, showLoading);
}

void EngagementMainPageFeatures::InstallIfMissing() {
    if (!Foundation::ServiceLocator::TryFind<Features::LayerThree::MainPage::IMainPageFeatures>())
        Foundation::ServiceLocator::Register(std::make_shared<EngagementMainPageFeatures>());
}

}  // namespace Engagement
