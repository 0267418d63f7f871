#pragma once
// Rewarded videos for coins and gems: AdManager asks the main server whether a video may be
// watched and until when the player must wait, which video packages exist, shows the video
// through the advertisement handler and claims the reward. The coin and gem tiles show the
// amount, the countdown to the next video and the videos left today.
//
//   <Tile>/{Button, NextAvailableAdText, Amount, Icon, AdsCountBadge/AdsCountText}
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/ShopRecords.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::LayerOne::Advertisement {

using Features::LayerTwo::LuckyWheel::AdPlacement;
using Features::LayerThree::Shop::ShopItem;

// One rewarded-video package (type 4 of the package list).
class AdPackage {
public:
    AdPackage(int id, std::string name, std::string packageType, std::string priority, float weight, std::string imageId,
              std::vector<ShopItem> items);
    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    // The currency name of its first item ("coin" or "gem" in any case).
    const std::string& PackageType() const { return packageType_; }
    const std::string& Priority() const { return priority_; }
    float Weight() const { return weight_; }
    const std::string& ImageId() const { return imageId_; }
    const std::vector<ShopItem>& Items() const { return items_; }
    const ShopItem& Item() const { return items_.front(); }

private:
    int id_;
    std::string name_, packageType_, priority_;
    float weight_;
    std::string imageId_;
    std::vector<ShopItem> items_;
};

// Declared item record of the package reply; the tiles use ShopItem.
struct AdItem {
    int TypeId = 0;
    std::string Name;
    int Priority = 0;
    std::string ItemImage;
    int Amount = 0;
};

using AdAction = std::function<void()>;

class AdManager : public Foundation::IService {
public:
    AdManager();
    ~AdManager() override;

    // The time left until the next video; a failure keeps the previous one.
    void UpdateAdTime(AdAction onComplete = nullptr);
    // The shop's video: asks the server, shows the video, claims to packageId.
    // onAdWatchFailGenerally is accepted and never called.
    void ShowAd(int packageId, AdAction onAdNotAllowed, AdAction onAdNotAvailable, AdAction onAdWatchedSuccessfully,
                AdAction onAdWatchFailGenerally, AdAction onAdNotSeenCompletely, AdAction onRewardNotClaimedProperly);
    void ClaimVideoAdReward(int packageId, AdAction onSuccess, AdAction onFail);
    // The start-up task: the coin and the gem package (either may be missing).
    void GetVideoRewardPackageInfo(AdAction onComplete, AdAction onFail);

    void PrepareAdIfItsOkay();
    void PrepareAdForLuckywheelIfItsOkay();
    bool IsAdAvailable();
    bool IsLuckywheelAdAvailable();
    void ShowLuckyWheelAd(AdAction onAdNotAvailable, AdAction onAdWatchedSuccessfully, AdAction onAdNotSeenCompletely);

    const std::optional<AdPackage>& GetCoinVideoRewardPackagePrizeAmount() const { return coinAdPackage; }
    const std::optional<AdPackage>& GetGemVideoRewardPackagePrizeAmount() const { return gemAdPackage; }
    const std::optional<AdPackage>& CoinAdPackage() const { return coinAdPackage; }
    const std::optional<AdPackage>& GemAdPackage() const { return gemAdPackage; }
    std::chrono::seconds GetTimeRemaining() const { return timespanUntilNextAvailableAd; }
    int RewardPackageId() const { return rewardPackageId; }
    // The server's count of videos left (the data field AdsCount).
    int AdsCount() const { return videos_.AdsCount(); }

    // Fills the start-up slot "GetVideoRewardPackageAmount".
    static void RegisterStartupTask();

private:
    void StoreTimeLeft(const Features::Economy::Rewards::VideoState& state);

    Features::Economy::Rewards::VideoRewards videos_;
    std::chrono::seconds timespanUntilNextAvailableAd{0};
    int rewardPackageId = -1;
    std::optional<AdPackage> coinAdPackage, gemAdPackage;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class AdManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

struct AdImages {
    Platform::Ui::Image* adImageComponent = nullptr;
    std::string enabledSprite, disabledSprite;
};

// A video tile: the package's amount, a countdown until the next video, and the videos left.
class AdPresenter : public Platform::Ui::Widget {
public:
    static constexpr const char* WatchText = "تماشا";
    explicit AdPresenter(std::string name);
    ~AdPresenter() override;

    // The given id is not used: the tile takes its package from the manager.
    virtual void Setup(AdPlacement placement, int packageId) = 0;
    void OnClick();
    // Ends the countdown (the shop page leaves).
    void Stop();
    // The countdown of a span: total hours, minutes, seconds.
    static std::string TimeText(std::chrono::seconds left);

    Platform::Ui::Text* nextAvailableAdText;
    Platform::Ui::Text* shopVideoPackageAmount;
    std::vector<AdImages> dynamicImagesInDisableAndEnableModes;
    Platform::Ui::Widget* adsCountBadge;
    Platform::Ui::Text* adsCountTextComponent;
    // Tiles whose countdown text mirrors this one; they live as long as this tile (one popup).
    std::vector<AdPresenter*> siblingPresenters;

    Platform::Ui::Button& TileButton() const { return *button_; }
    bool IsCountdownRunning() const;
    bool MustShowAdTimer() const { return mustShowAdTimer; }
    int PackageId() const { return packageId; }
    int AdsCount() const { return adsCount; }

protected:
    // Step 2 of a set-up, with the package's id.
    void BaseSetup(AdPlacement placement, int id);
    void StartCountdown(std::chrono::seconds left);
    virtual Features::Global::MicroEvents::AdPlace Place() const = 0;
    void Propagate(Features::Global::MicroEvents::AdStatus status);

private:
    void ReadAdsCount();
    void NotReadyLook();
    void ReadyLook();
    void Outcome(const char* title, const char* text);

    Platform::Ui::Button* button_;
    Platform::RoutineHandle countdown_;
    bool mustShowAdTimer = false;
    AdPlacement adPlacement = AdPlacement::Shop;
    int packageId = 0;
    int adsCount = 0;
};

class CoinAdPresenter : public AdPresenter {
public:
    explicit CoinAdPresenter(std::string name = "CoinVideoAd") : AdPresenter(std::move(name)) {}
    void Setup(AdPlacement placement, int packageId) override;

protected:
    Features::Global::MicroEvents::AdPlace Place() const override { return Features::Global::MicroEvents::AdPlace::ShopCoinAd; }
};

class GemAdPresenter : public AdPresenter {
public:
    explicit GemAdPresenter(std::string name = "GemVideoAd") : AdPresenter(std::move(name)) {}
    void Setup(AdPlacement placement, int packageId) override;

protected:
    Features::Global::MicroEvents::AdPlace Place() const override { return Features::Global::MicroEvents::AdPlace::ShopGemAd; }
};

}  // namespace Features::LayerOne::Advertisement
