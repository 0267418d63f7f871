#pragma once
// What the player sees of the daily reward: the daily check, the popup with its streak row and
// milestone ladder, the day and item views, and the claim controller.
//
//   Popup_DailyReward/Content/MileStone/{Fill, Levels/Level_<day>}
//   Popup_DailyReward/Content/Streak/{Levels/Level_<day>, FinalLevel/Level_<day>}
//   Popup_DailyReward/Content/ClaimButton
//   Level_<day>/{Presentation/{Tick, Claimable, HiddenReward, ClickableOption, DaysText}, Rewards/<item views>}
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/seasonpass/dailyreward/DailyRewardModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "ui/BasePopup.h"

namespace Features::DailyRewardFeature::Scripts::Presentation {

using namespace Entities::Runtime::Main;
using Controller::Runtime::Application::Service::DailyRewardRetrieverService;
using Controller::Runtime::Application::Service::DailyRewardClaimerService;

struct DailyRewardPackagePresentationDto {
    PackageReadAccess DailyRewardPackageReadAccess;
    TrackReadAccess DailyRewardReadAccess;
    bool IsClaimable = false;
    int FinalLevel = 0;
    int TotalRewardPackagesCount = 0;
    int RewardIndex = 0;
    int MaxRewardCurrencyAmount = 0;
    int MinRewardCurrencyAmount = 0;
};

// ---- item views ----

class DailyRewardItemPresentation : public Platform::Ui::Widget {
public:
    using Widget::Widget;
    // False when the item is not of the kind this view shows.
    virtual bool Setup(const RewardItem& item) = 0;
    // Shows the sprite at index of the view's list; out of range shows the first.
    virtual void SetCurrencyImage(int index) { (void)index; }
    virtual void SetupUI(int amount) { (void)amount; }
    Platform::Ui::Text* amountText = nullptr;
    Platform::Ui::Image* image = nullptr;
    std::vector<std::string> sprites;

protected:
    void ShowSprite(int index);
};

class StreakDailyRewardCoinItemPresentation : public DailyRewardItemPresentation {
public:
    explicit StreakDailyRewardCoinItemPresentation(std::string name);
    bool Setup(const RewardItem& item) override;
    void SetCurrencyImage(int index) override { ShowSprite(index); }
    void SetupUI(int amount) override { amountText->SetText(std::to_string(amount)); }
};
class StreakDailyRewardGemItemPresentation : public StreakDailyRewardCoinItemPresentation {
public:
    explicit StreakDailyRewardGemItemPresentation(std::string name);
};
class StreakDailyRewardCouponItemPresentation : public DailyRewardItemPresentation {
public:
    explicit StreakDailyRewardCouponItemPresentation(std::string name);
    bool Setup(const RewardItem& item) override;
    void SetCurrencyImage(int index) override { ShowSprite(index); }
};
class MileStoneRewardCoinItemPresentation : public DailyRewardItemPresentation {
public:
    explicit MileStoneRewardCoinItemPresentation(std::string name);
    bool Setup(const RewardItem& item) override;
    void SetupUI(int amount) override { amountText->SetText(std::to_string(amount)); }
};
class MileStoneRewardGemItemPresentation : public MileStoneRewardCoinItemPresentation {
public:
    using MileStoneRewardCoinItemPresentation::MileStoneRewardCoinItemPresentation;
};
class MileStoneRewardCouponItemPresentation : public StreakDailyRewardCouponItemPresentation {
public:
    using StreakDailyRewardCouponItemPresentation::StreakDailyRewardCouponItemPresentation;
};

// The item view template per reward kind; a kind without an entry gets no view.
class RewardItemPresentationRepository {
public:
    using Template = std::function<std::unique_ptr<DailyRewardItemPresentation>()>;
    struct DailyRewardItemPresentationContainerDto {
        RewardItemType rewardItemType;
        Template presentationPrefab;
    };
    std::vector<DailyRewardItemPresentationContainerDto> presentation;
    const Template* RetrieveDailyRewardItemPresentation(RewardItemType type) const;
    static RewardItemPresentationRepository Streak();
    static RewardItemPresentationRepository MileStone();
};

// ---- day views ----

class StreakDailyRewardPackagePresentation : public Platform::Ui::Widget {
public:
    explicit StreakDailyRewardPackagePresentation(std::string name);
    void Setup(const DailyRewardPackageReadAccess& package, bool claimable, bool isFinal);
    void OnClaim();
    Platform::Ui::Widget *tickIconGameObject, *claimableUI, *hiddenRewardGameObject;
    Platform::Ui::Button* clickableOption;
    Platform::Ui::Text* daysUntilClaimableText;
};

class StreakDailyRewardPackagePresenter : public Platform::Ui::Widget {
public:
    explicit StreakDailyRewardPackagePresenter(std::string name);
    // minAmount, maxAmount: over the track's currency items (for the icon index).
    void Setup(const DailyRewardPackagePresentationDto& dto, const RewardItemPresentationRepository& repository, int minAmount, int maxAmount);
    bool IsFinalReward() const { return _isFinalReward; }
    StreakDailyRewardPackagePresentation& Presentation() const { return *presentation_; }
    Platform::Ui::Widget& RewardsContainer() const { return *rewardsContainerTransform_; }

private:
    StreakDailyRewardPackagePresentation* presentation_;
    Platform::Ui::Widget* rewardsContainerTransform_;
    bool _isFinalReward = false;
};

class MileStoneDailyRewardPackagePresentation : public Platform::Ui::Widget {
public:
    explicit MileStoneDailyRewardPackagePresentation(std::string name);
    void Setup(const DailyRewardPackageReadAccess& package, bool claimable, const std::string& icon);
    void OnClaim();
    Platform::Ui::Widget* claimableUI;
    Platform::Ui::Button* clickableOption;
    Platform::Ui::Text* daysUntilClaimableText;
    Platform::Ui::Image* rewardContainerIcon;
};

class MileStoneDailyRewardPackagePresenter : public Platform::Ui::Widget {
public:
    explicit MileStoneDailyRewardPackagePresenter(std::string name);
    void Setup(const DailyRewardPackagePresentationDto& dto, const RewardItemPresentationRepository& repository);
    // The whole part of index ÷ (total ÷ icons), at most the last icon.
    static int ChestIconIndex(int rewardIndex, int totalPackages, int iconCount);
    void OnRewardPackageClicked();
    std::vector<std::string> rewardIcons = {"chest_small", "chest_medium", "chest_large"};
    MileStoneDailyRewardPackagePresentation& Presentation() const { return *presentation_; }
    Platform::Ui::Widget& RewardsContainer() const { return *rewardsContainerTransform_; }
    bool BubbleOpen() const { return bubbleOpen_; }

private:
    MileStoneDailyRewardPackagePresentation* presentation_;
    Platform::Ui::Widget* rewardsContainerTransform_;
    bool bubbleOpen_ = false;
};

// ---- track views ----

class StreakDailyRewardPresenter : public Platform::Ui::Widget {
public:
    static constexpr int MIN_MILE_STONE_LEVEL = 0;
    explicit StreakDailyRewardPresenter(std::string name);
    void Setup(TrackReadAccess track);
    // The whole part of (amount − smallest) ÷ ((largest − smallest) ÷ 5), at most 4; 0 when all are equal.
    static int CurrencyIconIndex(int amount, int smallest, int largest);
    Platform::Ui::Widget& LevelsParent() const { return *levelsParentTransform_; }
    Platform::Ui::Widget& FinalLevelParent() const { return *finalLevelParentTransform_; }
    RewardItemPresentationRepository rewardItemPresentationContainer = RewardItemPresentationRepository::Streak();

private:
    Platform::Ui::Widget *levelsParentTransform_, *finalLevelParentTransform_;
    TrackReadAccess _dailyReward;
    int _currentStreakLevel = 0, _finalLevel = 0, _totalRewardsCount = 0;
};

class MileStoneDailyRewardPresenter : public Platform::Ui::Widget {
public:
    static constexpr int MIN_MILE_STONE_LEVEL = 0;
    static constexpr double FillSeconds = 1.5;
    explicit MileStoneDailyRewardPresenter(std::string name);
    void Setup(TrackReadAccess track);
    // Each package day sits at an equal share of the bar; linear between days.
    static float FillValue(const std::vector<int>& packageDays, int currentLevel);
    void SetupUI();
    void UpdateMileStoneFillAmount();
    Platform::Ui::Image& FillImage() const { return *fillImageMileStone_; }
    Platform::Ui::Widget& LevelsParent() const { return *levelsParentTransform_; }
    int MaxRewardCurrencyAmount() const { return max_; }
    int MinRewardCurrencyAmount() const { return min_; }
    RewardItemPresentationRepository rewardItemPresentationContainer = RewardItemPresentationRepository::MileStone();

private:
    Platform::Ui::Image* fillImageMileStone_;
    Platform::Ui::Widget* levelsParentTransform_;
    TrackReadAccess _dailyReward;
    int _currentMileStoneLevel = 0, _finalLevel = 0, _totalRewardsCount = 0;
    int max_ = 0, min_ = 0;
};

// ---- the popup and its controllers ----

class ClaimDailyRewardPackageController {
public:
    virtual ~ClaimDailyRewardPackageController() = default;
    virtual void ClaimRewardPackages() = 0;
};

// Claims today's reward with one request behind the overlay: on success every track's package
// of the day is marked, the last claim time set, the analytics events sent, the popup closed
// and the reward result popup opened with what was won; on failure nothing is marked, the claim
// controls come back and the data-error message opens.
class ClaimDailyRewardPackagesControllerImplementation : public ClaimDailyRewardPackageController {
public:
    static constexpr double CloseWaitSeconds = 0.5;
    explicit ClaimDailyRewardPackagesControllerImplementation(std::vector<Platform::Ui::Widget*> claimButtonUIGameObjects);
    void ClaimRewardPackages() override;
    const RewardItems& ClaimedRewards() const { return _claimedRewards; }
    bool IsClaiming() const { return claiming_; }

private:
    void OnClaimed(UseCases::Runtime::Application::Ports::ClaimOutcome outcome, TrackKind kind);
    void ShowControls(bool on);
    std::vector<Platform::Ui::Widget*> claimButtonUIGameObjects;
    TrackReadAccess _streakDailyRewardContainer, _mileStoneDailyRewardContainer;
    std::shared_ptr<DailyRewardClaimerService> _dailyRewardClaimerService;
    std::shared_ptr<DailyRewardRetrieverService> _dailyRewardRetrieverService;
    RewardItems _claimedRewards;
    int _mileStoneCurrentLevel = 0, _streakCurrentLevel = 0;
    bool claiming_ = false;
    bool done_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class Popup_DailyReward : public BasePopup {
public:
    explicit Popup_DailyReward(std::string name = "Popup_DailyReward");
    // Sets up both track views from the retriever.
    void Setup();
    MileStoneDailyRewardPresenter& MileStone() const { return *mileStoneDailyRewardPresenter_; }
    StreakDailyRewardPresenter& Streak() const { return *streakDailyRewardPresenter_; }
    Platform::Ui::Button& ClaimButton() const { return *claimButton_; }
    ClaimDailyRewardPackagesControllerImplementation& Claimer() const { return *claimer_; }

private:
    MileStoneDailyRewardPresenter* mileStoneDailyRewardPresenter_;
    StreakDailyRewardPresenter* streakDailyRewardPresenter_;
    Platform::Ui::Button* claimButton_;
    std::unique_ptr<ClaimDailyRewardPackagesControllerImplementation> claimer_;
};

class DailyRewardFeatureController {
public:
    virtual ~DailyRewardFeatureController() = default;
    virtual bool IsDailyRewardEnabled() const = 0;
};

// The check that opens the daily popup once per UTC day: due when the stored last claim lies
// on an earlier date, or there is none (or it cannot be read); and a track has a package that
// can be claimed today.
class DailyRewardFeatureControllerImplementation : public DailyRewardFeatureController {
public:
    bool IsDailyRewardEnabled() const override;
    // The component's start. True when the popup was opened.
    bool Start();
    // Whether the stored last claim time makes today due (today: the server-corrected UTC date).
    static bool IsDue(const std::string& lastClaimTime, int64_t nowUnixSeconds);

private:
    TrackReadAccess _streakDailyRewardContainer, _mileStoneDailyRewardContainer;
};

}  // namespace Features::DailyRewardFeature::Scripts::Presentation
