#pragma once
// The main page's calls into the engagement features built here: the radical guide, the reward
// result popup, the first-match step guide, the lucky wheel, the referral popup and arrival,
// and the live-ops buttons. The rest stays with the main page's stand-ins.
#include <map>

#include "meta/engagement/liveops/LiveOpsData.h"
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
    // The live-ops events of the main server (at most five) and their buttons.
    void GetAllLiveOpsEvents(std::function<void(std::vector<Features::LayerThree::MainPage::LiveOpsEvent>)> onSuccess,
                             std::function<void()> onFail) override;
    void SetupLiveOpsButton(Platform::Ui::Button& button, const Features::LayerThree::MainPage::LiveOpsEvent& event,
                            std::function<void()> start, int index) override;
    // Registers one as the main page's features unless another is there.
    static void InstallIfMissing();

private:
    std::map<std::string, Features::LayerThree::LiveOps::LiveOpsElement> liveOpsEvents_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Engagement
