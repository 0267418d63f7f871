#pragma once
// What the player just earned: one row per reward. Closing it with coins or gems in the row
// added last flies ten icons from that row to the HUD's counter, which counts up as they land;
// the popup closes when the last has landed. Every form asks the server for a fresh wallet.
//
//   Popup_RewardResult/Content/{ItemParent/Item_<n>, Parent, BlockTouching, CloseButton}
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "meta/seasonpass/dailyreward/DailyRewardModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

#include "foundation/ApplicationSeams.h"

namespace Engagement {

// The wallet refresh from the main server (GET /api/player/wallet/, specific errors not
// handled), for where the wallet feature has not installed its own.
class ServerWalletRefresher : public Foundation::WalletDataGetterRequestService {
public:
    void SendInventoryDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    // Registers one when none is there.
    static void InstallIfMissing();
};

class RewardResultSingleItem : public Platform::Ui::Widget {
public:
    explicit RewardResultSingleItem(std::string name);
    // amount -1: a picture row (avatar, sticker, nameplate, frame, coupon) chosen by imageID.
    RewardResultSingleItem* Setup(const std::string& type, const std::string& imageID, float amount);

    Platform::Ui::Image *coinImage, *gemImage, *avatarImage, *stickerImage, *frameImage, *namePlateImage, *couponImage;
    Platform::Ui::Text *coinAmount, *gemAmount;
    std::vector<std::string> couponSprites;
};

// A shop package: items with a name and an amount, and the package's image id.
struct RewardPackageItem {
    std::string itemName;
    float amount = 0;
};
struct RewardPackage {
    std::vector<RewardPackageItem> items;
    int imageId = 0;
};

class Popup_RewardResult : public BasePopup {
public:
    static constexpr int DefaultCoinCount = 10;

    explicit Popup_RewardResult(std::string name = "Popup_RewardResult");

    Popup_RewardResult* Setup(const RewardPackage& package);
    Popup_RewardResult* Setup(const std::string& itemName, int amount, const std::string& imageID);
    Popup_RewardResult* Setup(const Features::DailyRewardFeature::Scripts::Entities::Runtime::Main::RewardItems& rewardItems);
    void OnClose();

    int coinCount = DefaultCoinCount;
    float explosionRadius = 100;

    const std::string& ItemName() const { return itemName; }
    int Amount() const { return amount; }
    bool IsShop() const { return isShop; }
    bool IsRewardsHaveCurrency() const { return isRewardsHaveCurrency; }
    Platform::Ui::Widget& ItemParent() const { return *itemParent_; }
    Platform::Ui::Widget& BlockTouching() const { return *blockTouching_; }
    // Rows in order.
    std::vector<RewardResultSingleItem*> Rows() const;
    int ClosesStarted() const { return closes_; }

private:
    void InstansiateItem(const std::string& itemName, float amount, const std::string& imageID);
    void RefreshWallet();
    void Burst();
    void Arrive(Platform::Ui::Widget* icon);
    void Finish();

    Platform::Ui::Widget* itemParent_;
    Platform::Ui::Widget* parent_;
    Platform::Ui::Widget* blockTouching_;
    std::deque<Platform::Ui::Widget*> coinsQueue;
    RewardResultSingleItem* instansiatedItem = nullptr;
    std::string itemName;
    int amount = 0;
    bool isShop = false;
    bool isRewardsHaveCurrency = false;
    int rows_ = 0;
    int arrived_ = 0;
    int closes_ = 0;
    bool closing_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Engagement
