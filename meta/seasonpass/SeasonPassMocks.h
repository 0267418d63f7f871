#pragma once
// Stand-ins of the season pass's ports and a fixed sample season, for the developers' sandbox
// and the unit tests: every request succeeds at once, the generator gives main and
// subscription records only, the progress notifier keeps what it was told.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meta/seasonpass/SeasonPassClaims.h"
#include "meta/seasonpass/SeasonPassModel.h"

namespace Features::SeasonPass {

class MockedSeasonPassClaimRewardRequester : public SeasonPassClaimRewardRequesterSecondaryPort {
public:
    void RequestToClaimReward(SubscriptionKind, int, int, std::function<void(ClaimReply)> done) override { done(ClaimReply::Success); }
};
class MockedSeasonPassSubscribeRequester : public SeasonPassSubscribeRequesterSecondaryPort {
public:
    void RequestToSubscribe(SubscriptionKind, std::function<void(bool)> done) override { done(true); }
};
class MockedSeasonPassMainData : public SeasonPassMainData {
public:
    int GetLastSeenSeasonPassProgressAmount() const override { return 0; }
    std::shared_ptr<const SeasonPassData> GetSeasonPassData() const override { return nullptr; }
};
class MockedSeasonPassDataGenerator : public SeasonPassDataGeneratorSecondaryPort {
public:
    std::shared_ptr<SeasonPassMainData> GenerateSeasonPassMainData(const SeasonPassModel&) override {
        return std::make_shared<MockedSeasonPassMainData>();
    }
    std::optional<SeasonPassSubscriptionData> GenerateSeasonPassSubscriptionData(SubscriptionKind kind, const SeasonPassModel&) override;
    std::optional<SeasonPassProgressData> GenerateSeasonPassProgressData(int, int) override { return std::nullopt; }
    std::optional<SeasonPassPlayerData> GenerateSeasonPassPlayerData(const SeasonPassModel&) override { return std::nullopt; }
};
class MockedSeasonPassProgressNotifier : public SeasonPassSucceedProgressNotifierSecondaryPort {
public:
    void NotifySucceedProgress(const SeasonPassProgressData& data) override {
        _progressData = data;
        ++notified;
    }
    const std::optional<SeasonPassProgressData>& GetProgressData() const { return _progressData; }
    int notified = 0;

private:
    std::optional<SeasonPassProgressData> _progressData;
};
class MockedSeasonPassSucceedRewardClaimNotifier : public SeasonPassSucceedRewardClaimNotifierSecondaryPort {
public:
    void NotifySucceedRewardClaim(SubscriptionKind, const std::string&, int) override {}
};
class MockedSeasonPassSucceedSubscriptionNotifier : public SeasonPassSucceedSubscriptionNotifierSecondaryPort {
public:
    void NotifySucceedSubscription(SubscriptionKind, const std::string&, const SeasonPassSubscriptionData&) override {}
};

// The sample season: id 1 "test_seasonpass", the free kind held, five levels (k = 0..4) of a
// free tier paying 100 × (k + 1) "coin" and a premium tier paying 150 × (k + 1) "gem", each
// at 200 × k of 200 × (k + 1), score 0, final step 4, finishing a day from now.
class MockedSeasonPassFactory {
public:
    std::shared_ptr<SeasonPassModelImplementation> CreateSeasonPass() const;
    TierList CreateTiers() const;
    std::vector<SubscriptionKind> CreateFreeSubscriptionType() const { return {SubscriptionKind::Free}; }
    std::shared_ptr<SeasonPassReward> CreateCoinReward(int id, int amount) const;
    std::shared_ptr<SeasonPassReward> CreateGemReward(int id, int amount) const;
};

// The wallet's two currencies (1 "coin", 2 "Gem", 1000 each) and an inventory, as the grants see them.
class MockedWalletFeatureInitializerForTest : public WalletDepositorInputPort, public InventoryAssetAdderInputPort {
public:
    void Setup() { InitializeFeatureElements(); }
    void InitializeFeatureElements();
    void Deposit(const std::string& currencyName, int64_t amount) override;
    void AddAssetToInventory(const AssetImplementation& asset) override { inventory.push_back(asset); }
    int64_t Amount(const std::string& currencyName) const;
    std::vector<CurrencyImplementation> currencies;
    std::vector<AssetImplementation> inventory;
};

}  // namespace Features::SeasonPass
