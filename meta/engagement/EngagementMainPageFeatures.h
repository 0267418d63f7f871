#pragma once
// The main page's calls into the engagement features built here: the radical guide, the reward
// result popup, the first-match step guide, the lucky wheel and the referral popup and arrival.
// The rest stays with the main page's stand-ins.
#include "meta/matchmaking/MainPageServices.h"

namespace Engagement {

class EngagementMainPageFeatures : public Features::LayerThree::MainPage::StandInMainPageFeatures {
public:
    void OpenStepGuideRadical() override;
    void OpenRewardResult(const std::string& rewardName, int amount) override;
    void ExecuteTutorial(std::function<void()> onComplete) override;
    void OpenLuckyWheel(Platform::Ui::Widget& parent) override;
    void OpenReferral(Platform::Ui::Widget& parent) override;
    void InvitedPlayerUsingReferralDeepLink(std::function<void(const std::string&, int)> onReward,
                                            std::function<void(const std::string&, bool)> onFail, const std::string& inviterId,
                                            bool showLoading) override;
    // Registers one as the main page's features unless another is there.
    static void InstallIfMissing();
};

}  // namespace Engagement
