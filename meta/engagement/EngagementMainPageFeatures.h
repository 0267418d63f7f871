#pragma once
// The main page's calls into the engagement features built here: the radical guide, the reward
// result popup and the first-match step guide. The rest stays with the main page's stand-ins.
#include "meta/matchmaking/MainPageServices.h"

namespace Engagement {

class EngagementMainPageFeatures : public Features::LayerThree::MainPage::StandInMainPageFeatures {
public:
    void OpenStepGuideRadical() override;
    void OpenRewardResult(const std::string& rewardName, int amount) override;
    void ExecuteTutorial(std::function<void()> onComplete) override;
    // Registers one as the main page's features unless another is there.
    static void InstallIfMissing();
};

}  // namespace Engagement
