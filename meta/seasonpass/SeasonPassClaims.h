/*
 * Declares the classes that turn a finished claim or purchase into player holdings, joined through
 * shared pointers passed to their constructors. The claimer hands a tier's reward to the outer
 * factory, whose adders unpack it and pass plain rewards to the inner factory, whose adders call
 * the wallet and inventory ports. The claimer and the subscriber both read the season through a
 * retriever instead of storing it, and each keeps a set of running requests plus a lifetime token
 * for replies that arrive late. The setup classes are stateless apart from their dependencies:
 * they fetch the season, generate data and pass it to a port.
 */
#pragma once
// The use cases that change the player's holdings: the claimability check, the claim of a
// tier's reward and its grant, the subscription to a kind, and the three data setups.
//
// A claim is guarded: one claim per (kind, step) is in flight at a time and a second start is
// ignored; the grant and the notification happen only when the tier goes from unclaimed to
// claimed; "reward_already_claimed" marks the tier claimed without a grant. A subscription
// of a kind is guarded the same way.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>

#include "meta/seasonpass/SeasonPassModel.h"

namespace Features::SeasonPass {

// The wallet's side of a grant (the economy feature implements them).
class WalletDepositorInputPort {
public:
    virtual ~WalletDepositorInputPort() = default;
    // May throw; the caller logs and goes on.
    virtual void Deposit(const std::string& currencyName, int64_t amount) = 0;
};
// Takes the asset without an amount, so one AssetReward leads to one call.
class InventoryAssetAdderInputPort {
public:
    virtual ~InventoryAssetAdderInputPort() = default;
    virtual void AddAssetToInventory(const AssetImplementation& asset) = 0;
};

// Handles one class of plain reward. The implementations here cast the reward themselves and
// return silently on a mismatch, so a wrong pairing in the factory's map would drop the reward
// without a log line.
class PlayerAssetRewardAdder {
public:
    virtual ~PlayerAssetRewardAdder() = default;
    virtual void AddRewardIntoPlayerAssets(const Reward& reward) = 0;
};
class CurrencyPlayerAssetRewardAdder : public PlayerAssetRewardAdder {
public:
    explicit CurrencyPlayerAssetRewardAdder(std::shared_ptr<WalletDepositorInputPort> depositor) : depositor_(std::move(depositor)) {}
    void AddRewardIntoPlayerAssets(const Reward& reward) override;

private:
    // May be null; the grant then logs an error instead of depositing.
    std::shared_ptr<WalletDepositorInputPort> depositor_;
};
class AssetPlayerAssetRewardAdder : public PlayerAssetRewardAdder {
public:
    explicit AssetPlayerAssetRewardAdder(std::shared_ptr<InventoryAssetAdderInputPort> adder) : adder_(std::move(adder)) {}
    void AddRewardIntoPlayerAssets(const Reward& reward) override;

private:
    std::shared_ptr<InventoryAssetAdderInputPort> adder_;
};

// Plain rewards by their exact class ("Unknown reward type" for any other).
class PlayerAssetRewardAdderFactory {
public:
    // Either port may be null. The adder is registered all the same, so the failure shows up when
    // a reward of that class is paid and not at construction.
    PlayerAssetRewardAdderFactory(std::shared_ptr<WalletDepositorInputPort> walletDepositor,
                                  std::shared_ptr<InventoryAssetAdderInputPort> inventoryAssetAdder);
    void ProcessReward(const Reward& reward);

private:
    // std::type_index wraps a type_info so that it can serve as a map key. A new plain reward
    // class needs an entry here, or ProcessReward logs it and pays nothing.
    std::map<std::type_index, std::shared_ptr<PlayerAssetRewardAdder>> adders_;
};

// Handles one class of season pass reward. It takes a pointer, unlike the plain adders, because a
// tier may have no reward.
class PlayerAssetSeasonPassRewardAdder {
public:
    virtual ~PlayerAssetSeasonPassRewardAdder() = default;
    virtual void AddRewardIntoPlayerAssets(const SeasonPassReward* reward) = 0;
};
// Pays the content of a chest piece by piece, so a piece of unknown class is skipped while the
// others are still paid.
class ChestPlayerAssetSeasonPassRewardAdder : public PlayerAssetSeasonPassRewardAdder {
public:
    explicit ChestPlayerAssetSeasonPassRewardAdder(std::shared_ptr<PlayerAssetRewardAdderFactory> f) : factory_(std::move(f)) {}
    void AddRewardIntoPlayerAssets(const SeasonPassReward* reward) override;

private:
    // Shared with the single-reward adder and dereferenced without a check, so it must not be
    // null.
    std::shared_ptr<PlayerAssetRewardAdderFactory> factory_;
};
class SinglePlayerAssetSeasonPassRewardAdder : public PlayerAssetSeasonPassRewardAdder {
public:
    explicit SinglePlayerAssetSeasonPassRewardAdder(std::shared_ptr<PlayerAssetRewardAdderFactory> f) : factory_(std::move(f)) {}
    // A single reward without content grants nothing.
    void AddRewardIntoPlayerAssets(const SeasonPassReward* reward) override;

private:
    std::shared_ptr<PlayerAssetRewardAdderFactory> factory_;
};

// The entry point for a grant: the claimer calls it with the tier's reward, which may be null.
class PlayerAssetSeasonPassRewardAdderFactory {
public:
    explicit PlayerAssetSeasonPassRewardAdderFactory(std::shared_ptr<PlayerAssetRewardAdderFactory> playerAssetRewardAdderFactory);
    void AddSeasonPassRewardToPlayerAssets(const SeasonPassReward* reward);

private:
    std::map<std::type_index, std::shared_ptr<PlayerAssetSeasonPassRewardAdder>> adders_;
};

// Runs claims from request to grant. The in-flight set has no lock, so calls and replies must come
// on the same thread.
class SeasonPassRewardClaimer : public SeasonPassRewardClaimerPrimaryPort, public SeasonPassTierClaimabilityCheckerPrimaryPort {
public:
    // Null dependencies are tolerated: without a retriever claims are ignored, without a requester
    // they fail, and without the factory or notifier that step of a successful claim is skipped.
    SeasonPassRewardClaimer(std::shared_ptr<SeasonPassRetriever> retriever,
                            std::shared_ptr<PlayerAssetSeasonPassRewardAdderFactory> rewardAdderFactory,
                            std::shared_ptr<SeasonPassClaimRewardRequesterSecondaryPort> requester,
                            std::shared_ptr<SeasonPassSucceedRewardClaimNotifierSecondaryPort> notifier)
        : retriever_(std::move(retriever)), adders_(std::move(rewardAdderFactory)), requester_(std::move(requester)),
          notifier_(std::move(notifier)) {}
    using SeasonPassRewardClaimerPrimaryPort::ClaimReward;
    using SeasonPassTierClaimabilityCheckerPrimaryPort::IsTierRewardClaimable;
    bool IsTierRewardClaimable(SubscriptionKind kind, int tierStep) const override;
    void ClaimReward(SubscriptionKind kind, int tierStep, ClaimDone done = {}) override;
    // True from just before the request is sent until its reply arrives. A request that is never
    // answered keeps the step blocked for the life of this object.
    bool IsClaimInFlight(SubscriptionKind kind, int tierStep) const { return inFlight_.count({kind, tierStep}) > 0; }
    // Runs after each grant (the wallet refresh).
    void SetAfterGrant(std::function<void()> afterGrant) { afterGrant_ = std::move(afterGrant); }

private:
    std::shared_ptr<SeasonPassRetriever> retriever_;
    std::shared_ptr<PlayerAssetSeasonPassRewardAdderFactory> adders_;
    std::shared_ptr<SeasonPassClaimRewardRequesterSecondaryPort> requester_;
    std::shared_ptr<SeasonPassSucceedRewardClaimNotifierSecondaryPort> notifier_;
    // Called after the reward adders and before the notifier, so listeners run after this hook. An
    // empty function is skipped.
    std::function<void()> afterGrant_;
    // The kind is part of the key, so step 3 of Free and step 3 of Premium can be claimed at the
    // same time, while a second claim of Free step 3 is refused.
    std::set<std::pair<SubscriptionKind, int>> inFlight_;
    // The number is never read. Callbacks keep a weak_ptr to it, which expires when this object is
    // destroyed.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Runs purchases of a subscription kind. Like the claimer it needs calls and replies on one
// thread.
class SeasonPassSubscriber : public SeasonPassSubscriberPrimaryPort {
public:
    SeasonPassSubscriber(std::shared_ptr<SeasonPassRetriever> retriever,
                         std::shared_ptr<SeasonPassSubscribeRequesterSecondaryPort> requester,
                         std::shared_ptr<SeasonPassSucceedSubscriptionNotifierSecondaryPort> notifier,
                         std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator)
        : retriever_(std::move(retriever)), requester_(std::move(requester)), notifier_(std::move(notifier)),
          generator_(std::move(generator)) {}
    using SeasonPassSubscriberPrimaryPort::Subscribe;
    void Subscribe(SubscriptionKind kind, std::function<void(bool)> done = {}) override;
    bool IsPurchaseInFlight(SubscriptionKind kind) const { return inFlight_.count(kind) > 0; }

private:
    // Asked twice per purchase, at the start and again in the reply, so the subscription lands on
    // the season held at that moment.
    std::shared_ptr<SeasonPassRetriever> retriever_;
    std::shared_ptr<SeasonPassSubscribeRequesterSecondaryPort> requester_;
    std::shared_ptr<SeasonPassSucceedSubscriptionNotifierSecondaryPort> notifier_;
    // May be null here; the purchase then completes without notifying listeners, since the
    // notification needs generated data.
    std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator_;
    // Keyed by kind, so purchases of different kinds do not block one another.
    std::set<SubscriptionKind> inFlight_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The three data setups; each logs and returns without a season.
class SeasonPassMainDataSetuper : public SeasonPassMainDataSetuperPrimaryPort {
public:
    SeasonPassMainDataSetuper(std::shared_ptr<SeasonPassSetupMainDataSecondaryPort> port,
                              std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator,
                              std::shared_ptr<SeasonPassRetriever> retriever)
        : port_(std::move(port)), generator_(std::move(generator)), retriever_(std::move(retriever)) {}
    void Setup() override;

private:
    // May be null, in which case the data is generated and then dropped.
    std::shared_ptr<SeasonPassSetupMainDataSecondaryPort> port_;
    // Must not be null: Setup dereferences it, and the exception guard around that call does not
    // catch a null dereference. The same holds for the two setup classes below.
    std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator_;
    std::shared_ptr<SeasonPassRetriever> retriever_;
};
class SeasonPassPlayerDataSetuper : public SeasonPassPlayerDataSetuperPrimaryPort {
public:
    SeasonPassPlayerDataSetuper(std::shared_ptr<SeasonPassSetupPlayerDataSecondaryPort> port,
                                std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator,
                                std::shared_ptr<SeasonPassRetriever> retriever)
        : port_(std::move(port)), generator_(std::move(generator)), retriever_(std::move(retriever)) {}
    void Setup() override;

private:
    std::shared_ptr<SeasonPassSetupPlayerDataSecondaryPort> port_;
    std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator_;
    std::shared_ptr<SeasonPassRetriever> retriever_;
};
// Differs from the other two setups in that the caller names the kind, and the data is built for
// that kind whether or not the player holds it.
class SeasonPassSubscriptionDataSetuper : public SeasonPassSubscriptionDataSetuperPrimaryPort {
public:
    SeasonPassSubscriptionDataSetuper(std::shared_ptr<SeasonPassSetupSubscriptionDataSecondaryPort> port,
                                      std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator,
                                      std::shared_ptr<SeasonPassRetriever> retriever)
        : port_(std::move(port)), generator_(std::move(generator)), retriever_(std::move(retriever)) {}
    using SeasonPassSubscriptionDataSetuperPrimaryPort::Setup;
    void Setup(SubscriptionKind kind) override;

private:
    std::shared_ptr<SeasonPassSetupSubscriptionDataSecondaryPort> port_;
    std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator_;
    std::shared_ptr<SeasonPassRetriever> retriever_;
};

}  // namespace Features::SeasonPass
