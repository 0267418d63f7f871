#pragma once
// The season pass's domain: the season with its tiers and their free and premium rewards, the
// player's score and held kinds, the ports the use cases reach the outside through, the
// container of the running season and the progressor that applies a match's score.
//
// Kinds: FreeSubscription and PremiumSubscription are tag types for the templated calls; each
// tier and each held subscription carries a SubscriptionKind value for the run-time choice. A
// tier without a kind (a reward whose "subscription_type" is neither 0 nor 1) is never matched
// and never claimable.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/JsonSerializer.h"

namespace Features::SeasonPass {

using Foundation::DateTime;

enum class SubscriptionKind { Free = 0, Premium = 1 };
struct FreeSubscription {
    static constexpr SubscriptionKind Kind = SubscriptionKind::Free;
};
struct PremiumSubscription {
    static constexpr SubscriptionKind Kind = SubscriptionKind::Premium;
};
// "FreeSubscription" or "PremiumSubscription".
const char* KindName(SubscriptionKind kind);
// 0 free, 1 premium, anything else none.
std::optional<SubscriptionKind> KindFromServer(int64_t type);

// ---- rewards ----

enum class AssetType { None = 0, Avatar = 1, Sticker = 2, Frame = 3, BackGround = 4, NamePlate = 5 };

struct CurrencyImplementation {
    int64_t id = 0;
    std::string name;
    int64_t amount = 0;
};
struct AssetImplementation {
    int64_t id = 0;
    std::string name;
    std::string imageId;
    AssetType assetType = AssetType::None;
};
using PlayerResource = std::variant<CurrencyImplementation, AssetImplementation>;

class Reward {
public:
    virtual ~Reward() = default;
    virtual PlayerResource GetRewardContent() const = 0;
};
class CurrencyReward : public Reward {
public:
    explicit CurrencyReward(CurrencyImplementation currency) : currency_(std::move(currency)) {}
    PlayerResource GetRewardContent() const override { return currency_; }
    const CurrencyImplementation& Currency() const { return currency_; }

private:
    CurrencyImplementation currency_;
};
class AssetReward : public Reward {
public:
    explicit AssetReward(AssetImplementation asset) : asset_(std::move(asset)) {}
    PlayerResource GetRewardContent() const override { return asset_; }
    const AssetImplementation& Asset() const { return asset_; }

private:
    AssetImplementation asset_;
};

class SeasonPassReward {
public:
    virtual ~SeasonPassReward() = default;
    virtual int GetID() const = 0;
};
// A single reward; its content is null for an item the client cannot hold (type 4).
class SingleSeasonPassReward : public SeasonPassReward {
public:
    SingleSeasonPassReward(std::shared_ptr<Reward> reward, int id) : reward_(std::move(reward)), id_(id) {}
    int GetID() const override { return id_; }
    const std::shared_ptr<Reward>& GetReward() const { return reward_; }

private:
    std::shared_ptr<Reward> reward_;
    int id_;
};
class ChestSeasonPassReward : public SeasonPassReward {
public:
    ChestSeasonPassReward(std::vector<std::shared_ptr<Reward>> rewards, int id) : rewards_(std::move(rewards)), id_(id) {}
    int GetID() const override { return id_; }
    const std::vector<std::shared_ptr<Reward>>& GetRewards() const { return rewards_; }

private:
    std::vector<std::shared_ptr<Reward>> rewards_;
    int id_;
};

// ---- tiers and the season ----

class Tier {
public:
    virtual ~Tier() = default;
    virtual int GetStep() const = 0;
    // True when this call changed the tier from unclaimed to claimed (only a completed tier can).
    virtual bool ClaimReward() = 0;
    virtual bool IsRewardClaimed() const = 0;
    virtual bool IsTierCompleted() const = 0;
    virtual void Progress(int amount) = 0;
    virtual int GetRemainingProgressionAmount() const = 0;
    // The level's threshold, not the amount done.
    virtual int GetCompletedProgressAmount() const = 0;
    virtual std::shared_ptr<SeasonPassReward> GetSeasonPassReward() const = 0;
    virtual std::optional<SubscriptionKind> GetSubscriptionType() const = 0;
    // The current amount as the adapter builds it from a score: min(score, threshold).
    virtual void SetProgressFromScore(int score) = 0;
    // The server says the reward was taken already.
    virtual void MarkClaimed() = 0;
};

class TierImplementation : public Tier {
public:
    TierImplementation(int step, std::shared_ptr<SeasonPassReward> reward, std::optional<SubscriptionKind> kind,
                       int currentProgressionAmount, int completionProgressAmount, bool isRewardClaimed)
        : step_(step), reward_(std::move(reward)), kind_(kind), current_(currentProgressionAmount),
          completion_(completionProgressAmount), claimed_(isRewardClaimed) {}
    int GetStep() const override { return step_; }
    bool ClaimReward() override;
    bool IsRewardClaimed() const override { return claimed_; }
    bool IsTierCompleted() const override { return current_ == completion_; }
    void Progress(int amount) override { current_ += amount; }
    int GetRemainingProgressionAmount() const override { return completion_ - current_; }
    int GetCompletedProgressAmount() const override { return completion_; }
    std::shared_ptr<SeasonPassReward> GetSeasonPassReward() const override { return reward_; }
    std::optional<SubscriptionKind> GetSubscriptionType() const override { return kind_; }
    void SetProgressFromScore(int score) override { current_ = std::min(score, completion_); }
    void MarkClaimed() override { claimed_ = true; }

private:
    int step_;
    std::shared_ptr<SeasonPassReward> reward_;
    std::optional<SubscriptionKind> kind_;
    int current_;
    int completion_;
    bool claimed_;
};

using TierList = std::vector<std::shared_ptr<Tier>>;

class SeasonPassModel {
public:
    virtual ~SeasonPassModel() = default;
    virtual int GetID() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual DateTime GetFinishDateTime() const = 0;
    virtual DateTime GetStartDateTime() const = 0;
    // Adds the kind unless it is held already.
    virtual void Subscribe(SubscriptionKind kind) = 0;
    virtual const std::vector<SubscriptionKind>& GetSubscriptionTypes() const = 0;
    virtual bool DoesPlayerSubscribe(SubscriptionKind kind) const = 0;
    virtual const TierList& GetTiers() const = 0;
    // The first tier of that kind and step, or null.
    virtual std::shared_ptr<Tier> RetrieveTier(SubscriptionKind kind, int tierStep) const = 0;
    virtual TierList RetrieveTiersWithAllSubscriptionTypes(int tierStep) const = 0;
    virtual int GetSeasonPassScoreAmount() const = 0;
    virtual void Progress(int amount) = 0;
    virtual int GetFinalStep() const = 0;

    template <class TSubscription>
    void Subscribe() { Subscribe(TSubscription::Kind); }
    template <class TSubscription>
    bool DoesPlayerSubscribe() const { return DoesPlayerSubscribe(TSubscription::Kind); }
    template <class TSubscription>
    std::shared_ptr<Tier> RetrieveTier(int tierStep) const { return RetrieveTier(TSubscription::Kind, tierStep); }
};

class SeasonPassModelImplementation : public SeasonPassModel {
public:
    SeasonPassModelImplementation(int id, std::string name, std::vector<SubscriptionKind> subscriptionTypes, TierList tiers,
                                  int score, DateTime start, DateTime finish, int finalStep)
        : id_(id), name_(std::move(name)), kinds_(std::move(subscriptionTypes)), tiers_(std::move(tiers)), score_(score),
          start_(start), finish_(finish), finalStep_(finalStep) {}
    using SeasonPassModel::DoesPlayerSubscribe;
    using SeasonPassModel::RetrieveTier;
    using SeasonPassModel::Subscribe;
    int GetID() const override { return id_; }
    const std::string& GetName() const override { return name_; }
    DateTime GetFinishDateTime() const override { return finish_; }
    DateTime GetStartDateTime() const override { return start_; }
    void Subscribe(SubscriptionKind kind) override;
    const std::vector<SubscriptionKind>& GetSubscriptionTypes() const override { return kinds_; }
    bool DoesPlayerSubscribe(SubscriptionKind kind) const override;
    const TierList& GetTiers() const override { return tiers_; }
    std::shared_ptr<Tier> RetrieveTier(SubscriptionKind kind, int tierStep) const override;
    TierList RetrieveTiersWithAllSubscriptionTypes(int tierStep) const override;
    int GetSeasonPassScoreAmount() const override { return score_; }
    void Progress(int amount) override { score_ += amount; }
    int GetFinalStep() const override { return finalStep_; }

private:
    int id_;
    std::string name_;
    std::vector<SubscriptionKind> kinds_;
    TierList tiers_;
    int score_;
    DateTime start_, finish_;
    int finalStep_;
};

// ---- read-only records for the screens ----

struct RewardData {
    PlayerResource resource;
    const PlayerResource& GetRewardPlayerResource() const { return resource; }
};
class SeasonPassRewardData {
public:
    virtual ~SeasonPassRewardData() = default;
};
class SingleSeasonPassRewardDataImplementation : public SeasonPassRewardData {
public:
    // Null data for a reward without content.
    explicit SingleSeasonPassRewardDataImplementation(std::shared_ptr<RewardData> rewardData) : data_(std::move(rewardData)) {}
    const std::shared_ptr<RewardData>& GetRewardData() const { return data_; }

private:
    std::shared_ptr<RewardData> data_;
};
class ChestSeasonPassRewardDataImplementation : public SeasonPassRewardData {
public:
    explicit ChestSeasonPassRewardDataImplementation(std::vector<std::shared_ptr<RewardData>> data) : data_(std::move(data)) {}
    const std::vector<std::shared_ptr<RewardData>>& GetRewardsData() const { return data_; }

private:
    std::vector<std::shared_ptr<RewardData>> data_;
};
// Every resource of a reward record, in order (empty for none).
std::vector<PlayerResource> ResourcesOf(const SeasonPassRewardData* data);

struct TierData {
    int step = 0;
    std::shared_ptr<SeasonPassRewardData> reward;
    std::optional<SubscriptionKind> kind;
    int current = 0;
    int completion = 0;
    bool claimed = false;
    int start = 0;  // the previous level's threshold
    int GetStep() const { return step; }
    bool IsRewardClaimed() const { return claimed; }
    bool IsTierCompleted() const { return current == completion; }
    int GetCompletedProgressAmount() const { return completion; }
    int GetStartProgressAmount() const { return start; }
    int GetRemainingProgressionAmount() const { return completion - current; }
    const std::shared_ptr<SeasonPassRewardData>& GetSeasonPassRewardData() const { return reward; }
    std::optional<SubscriptionKind> GetSubscriptionType() const { return kind; }
};

struct SeasonPassData {
    DateTime finish{}, start{};
    std::vector<SubscriptionKind> subscriptionTypes;
    std::vector<TierData> tiers;
    int score = 0;
    int finalStep = 0;
    const TierData* RetrieveTier(SubscriptionKind kind, int tierStep) const;
    std::vector<const TierData*> RetrieveTiers(int tierStep) const;
};

class SeasonPassMainData {
public:
    virtual ~SeasonPassMainData() = default;
    // The stored last-seen amount, 0 while it was never stored (-1).
    virtual int GetLastSeenSeasonPassProgressAmount() const = 0;
    virtual std::shared_ptr<const SeasonPassData> GetSeasonPassData() const = 0;
};

struct SeasonPassPlayerData {
    int unclaimedRewardsAmount = 0;
    int GetUnclaimedRewardsAmount() const { return unclaimedRewardsAmount; }
};
struct SeasonPassProgressData {
    int newDeltaProgressAmount = 0;
    int newDeltaUnclaimedRewardsAmount = 0;
    int GetNewDeltaProgressAmount() const { return newDeltaProgressAmount; }
    int GetNewDeltaUnclaimedRewardsAmount() const { return newDeltaUnclaimedRewardsAmount; }
};
struct SeasonPassSubscriptionData {
    SubscriptionKind kind = SubscriptionKind::Premium;
    std::shared_ptr<SeasonPassRewardData> specialReward;
    std::vector<std::shared_ptr<SeasonPassRewardData>> rewardsAfterSubscription;
    DateTime finish{};
    const std::shared_ptr<SeasonPassRewardData>& GetSpecialSubscriptionRewardData() const { return specialReward; }
    const std::vector<std::shared_ptr<SeasonPassRewardData>>& GetRewardDataListAfterSubscription() const {
        return rewardsAfterSubscription;
    }
    DateTime GetSubscriptionFinishDate() const { return finish; }
};

// ---- ports ----

class SeasonPassRetriever {
public:
    virtual ~SeasonPassRetriever() = default;
    virtual std::shared_ptr<SeasonPassModel> RetrieveSeasonPass() const = 0;
};
class SeasonPassInitializerPrimaryPort {
public:
    virtual ~SeasonPassInitializerPrimaryPort() = default;
    virtual void Initialize(std::shared_ptr<SeasonPassModel> model) = 0;
};
class SeasonPassActivationCheckerPrimaryPort {
public:
    virtual ~SeasonPassActivationCheckerPrimaryPort() = default;
    virtual bool IsAnySeasonPassActive() const = 0;
};
class SeasonPassProgressorPrimaryPort {
public:
    virtual ~SeasonPassProgressorPrimaryPort() = default;
    virtual void Progress(int deltaAmount) = 0;
};
class SeasonPassTierClaimabilityCheckerPrimaryPort {
public:
    virtual ~SeasonPassTierClaimabilityCheckerPrimaryPort() = default;
    virtual bool IsTierRewardClaimable(SubscriptionKind kind, int tierStep) const = 0;
    template <class TSubscription>
    bool IsTierRewardClaimable(int tierStep) const { return IsTierRewardClaimable(TSubscription::Kind, tierStep); }
};

// What became of one claim.
enum class ClaimOutcome {
    Granted,         // the tier went to claimed and its reward was granted
    AlreadyClaimed,  // the server had it claimed already: marked claimed, nothing granted
    Failed,          // the request failed: nothing changed
    Ignored,         // no season, no such tier, or a claim of the same tier still in flight
};
using ClaimDone = std::function<void(ClaimOutcome)>;

class SeasonPassRewardClaimerPrimaryPort {
public:
    virtual ~SeasonPassRewardClaimerPrimaryPort() = default;
    // Starts the claim and returns at once; done (may be empty) hears the outcome once.
    virtual void ClaimReward(SubscriptionKind kind, int tierStep, ClaimDone done = {}) = 0;
    template <class TSubscription>
    void ClaimReward(int tierStep, ClaimDone done = {}) { ClaimReward(TSubscription::Kind, tierStep, std::move(done)); }
};
class SeasonPassSubscriberPrimaryPort {
public:
    virtual ~SeasonPassSubscriberPrimaryPort() = default;
    // done (may be empty) hears whether the purchase went through; false at once while one is in flight.
    virtual void Subscribe(SubscriptionKind kind, std::function<void(bool)> done = {}) = 0;
    template <class TSubscription>
    void Subscribe(std::function<void(bool)> done = {}) { Subscribe(TSubscription::Kind, std::move(done)); }
};
class SeasonPassMainDataSetuperPrimaryPort {
public:
    virtual ~SeasonPassMainDataSetuperPrimaryPort() = default;
    virtual void Setup() = 0;
};
class SeasonPassPlayerDataSetuperPrimaryPort {
public:
    virtual ~SeasonPassPlayerDataSetuperPrimaryPort() = default;
    virtual void Setup() = 0;
};
class SeasonPassSubscriptionDataSetuperPrimaryPort {
public:
    virtual ~SeasonPassSubscriptionDataSetuperPrimaryPort() = default;
    virtual void Setup(SubscriptionKind kind) = 0;
    template <class TSubscription>
    void Setup() { Setup(TSubscription::Kind); }
};

// The claim request's answer.
enum class ClaimReply { Success, AlreadyClaimed, Failure };

class SeasonPassClaimRewardRequesterSecondaryPort {
public:
    virtual ~SeasonPassClaimRewardRequesterSecondaryPort() = default;
    virtual void RequestToClaimReward(SubscriptionKind kind, int seasonPassID, int rewardID,
                                      std::function<void(ClaimReply)> done) = 0;
};
class SeasonPassSubscribeRequesterSecondaryPort {
public:
    virtual ~SeasonPassSubscribeRequesterSecondaryPort() = default;
    virtual void RequestToSubscribe(SubscriptionKind kind, std::function<void(bool)> done) = 0;
};
class SeasonPassSucceedProgressNotifierSecondaryPort {
public:
    virtual ~SeasonPassSucceedProgressNotifierSecondaryPort() = default;
    virtual void NotifySucceedProgress(const SeasonPassProgressData& data) = 0;
};
class SeasonPassSucceedRewardClaimNotifierSecondaryPort {
public:
    virtual ~SeasonPassSucceedRewardClaimNotifierSecondaryPort() = default;
    virtual void NotifySucceedRewardClaim(SubscriptionKind kind, const std::string& seasonPassName, int tierStep) = 0;
};
class SeasonPassSucceedSubscriptionNotifierSecondaryPort {
public:
    virtual ~SeasonPassSucceedSubscriptionNotifierSecondaryPort() = default;
    virtual void NotifySucceedSubscription(SubscriptionKind kind, const std::string& seasonPassName,
                                           const SeasonPassSubscriptionData& data) = 0;
};
class SeasonPassSetupMainDataSecondaryPort {
public:
    virtual ~SeasonPassSetupMainDataSecondaryPort() = default;
    virtual void Setup(std::shared_ptr<SeasonPassMainData> data) = 0;
};
class SeasonPassSetupPlayerDataSecondaryPort {
public:
    virtual ~SeasonPassSetupPlayerDataSecondaryPort() = default;
    virtual void Setup(const SeasonPassPlayerData& data) = 0;
};
class SeasonPassSetupSubscriptionDataSecondaryPort {
public:
    virtual ~SeasonPassSetupSubscriptionDataSecondaryPort() = default;
    virtual void Setup(const SeasonPassSubscriptionData& data) = 0;
};
class SeasonPassDataGeneratorSecondaryPort {
public:
    virtual ~SeasonPassDataGeneratorSecondaryPort() = default;
    virtual std::shared_ptr<SeasonPassMainData> GenerateSeasonPassMainData(const SeasonPassModel& model) = 0;
    virtual std::optional<SeasonPassSubscriptionData> GenerateSeasonPassSubscriptionData(SubscriptionKind kind,
                                                                                         const SeasonPassModel& model) = 0;
    virtual std::optional<SeasonPassProgressData> GenerateSeasonPassProgressData(int deltaNewProgressAmount,
                                                                                 int deltaNewUnclaimedRewardsCount) = 0;
    virtual std::optional<SeasonPassPlayerData> GenerateSeasonPassPlayerData(const SeasonPassModel& model) = 0;
};

// ---- use cases of the season and its score ----

// Holds the running season. The active check compares UTC instants against the corrected
// server clock (Foundation::Utility::GetDateTimeUtc), never the device's local wall clock.
class SeasonPassContainer : public SeasonPassRetriever,
                            public SeasonPassInitializerPrimaryPort,
                            public SeasonPassActivationCheckerPrimaryPort {
public:
    std::shared_ptr<SeasonPassModel> RetrieveSeasonPass() const override { return model_; }
    void Initialize(std::shared_ptr<SeasonPassModel> model) override { model_ = std::move(model); }
    void SetSeasonPassModel(std::shared_ptr<SeasonPassModel> model) { Initialize(std::move(model)); }
    bool IsAnySeasonPassActive() const override;

private:
    std::shared_ptr<SeasonPassModel> model_;
};

// Unclaimed tiers over steps 0 to the final step inclusive, by each tier's own kind.
int CountUnclaimed(const SeasonPassModel& model, const SeasonPassTierClaimabilityCheckerPrimaryPort& checker);

// Applies a match's score. The score moves to max(score, min(score + delta, the final step's
// threshold)) and every tier's amount is then rebuilt from it as the adapter builds it, so a
// later level never lags behind the score. The notification keeps the requested delta.
class SeasonPassProgressor : public SeasonPassProgressorPrimaryPort {
public:
    SeasonPassProgressor(std::shared_ptr<SeasonPassRetriever> retriever,
                         std::shared_ptr<SeasonPassSucceedProgressNotifierSecondaryPort> succeedNotifier,
                         std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> dataGenerator,
                         std::shared_ptr<SeasonPassTierClaimabilityCheckerPrimaryPort> tierClaimabilityChecker)
        : retriever_(std::move(retriever)), notifier_(std::move(succeedNotifier)), generator_(std::move(dataGenerator)),
          checker_(std::move(tierClaimabilityChecker)) {}
    // Without a season: logged, nothing changes.
    void Progress(int deltaAmount) override;

private:
    std::shared_ptr<SeasonPassRetriever> retriever_;
    std::shared_ptr<SeasonPassSucceedProgressNotifierSecondaryPort> notifier_;
    std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator_;
    std::shared_ptr<SeasonPassTierClaimabilityCheckerPrimaryPort> checker_;
};

}  // namespace Features::SeasonPass
