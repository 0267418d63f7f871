/*
 * Pays out season pass rewards, runs claim and purchase requests, and hands season data to the
 * setup ports. A grant is dispatched twice by runtime class: first on the season pass reward, then
 * on the plain rewards inside it, which ends in a wallet deposit or an inventory call. Claims and
 * purchases follow one order: look up the season, refuse a duplicate, mark the key as in flight,
 * send the request, and finish in the reply callback. The callback clears the key before it
 * reports, and the model changes before anything is granted or notified.
 */
#include "meta/seasonpass/SeasonPassClaims.h"

#include <exception>
#include <typeinfo>

#include "platform/core/Debug.h"

namespace Features::SeasonPass {

void CurrencyPlayerAssetRewardAdder::AddRewardIntoPlayerAssets(const Reward& reward) {
    const auto* currency = dynamic_cast<const CurrencyReward*>(&reward);
    if (!currency) return;
    try {
        // Throwing here sends a missing depositor through the same catch as a failing deposit, so
        // both end as a log line and the remaining rewards of a chest are still processed.
        if (!depositor_) throw std::runtime_error("no wallet depositor");
        depositor_->Deposit(currency->Currency().name, currency->Currency().amount);
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string("[SeasonPass]: deposit failed: ") + e.what());
    }
}

void AssetPlayerAssetRewardAdder::AddRewardIntoPlayerAssets(const Reward& reward) {
    const auto* asset = dynamic_cast<const AssetReward*>(&reward);
    if (!asset) return;
    if (!adder_) {
        Platform::Debug::LogError("[SeasonPass]: no inventory asset adder; the asset was not added");
        return;
    }
    adder_->AddAssetToInventory(asset->Asset());
}

PlayerAssetRewardAdderFactory::PlayerAssetRewardAdderFactory(std::shared_ptr<WalletDepositorInputPort> walletDepositor,
                                                             std::shared_ptr<InventoryAssetAdderInputPort> inventoryAssetAdder) {
    adders_[typeid(CurrencyReward)] = std::make_shared<CurrencyPlayerAssetRewardAdder>(std::move(walletDepositor));
    adders_[typeid(AssetReward)] = std::make_shared<AssetPlayerAssetRewardAdder>(std::move(inventoryAssetAdder));
}

void PlayerAssetRewardAdderFactory::ProcessReward(const Reward& reward) {
    // typeid on a reference to a polymorphic class gives the runtime class, and the match is
    // exact: a class derived from CurrencyReward would not be found under CurrencyReward.
    auto it = adders_.find(typeid(reward));
    if (it == adders_.end()) {
        Platform::Debug::Log("Unknown reward type");
        return;
    }
    it->second->AddRewardIntoPlayerAssets(reward);
}

void ChestPlayerAssetSeasonPassRewardAdder::AddRewardIntoPlayerAssets(const SeasonPassReward* reward) {
    const auto* chest = dynamic_cast<const ChestSeasonPassReward*>(reward);
    if (!chest) return;
    // Rewards are paid in list order. Empty entries are skipped because ProcessReward takes a
    // reference.
    for (const auto& r : chest->GetRewards())
        if (r) factory_->ProcessReward(*r);
}

void SinglePlayerAssetSeasonPassRewardAdder::AddRewardIntoPlayerAssets(const SeasonPassReward* reward) {
    const auto* single = dynamic_cast<const SingleSeasonPassReward*>(reward);
    if (!single || !single->GetReward()) return;
    factory_->ProcessReward(*single->GetReward());
}

PlayerAssetSeasonPassRewardAdderFactory::PlayerAssetSeasonPassRewardAdderFactory(
    std::shared_ptr<PlayerAssetRewardAdderFactory> playerAssetRewardAdderFactory) {
    adders_[typeid(ChestSeasonPassReward)] = std::make_shared<ChestPlayerAssetSeasonPassRewardAdder>(playerAssetRewardAdderFactory);
    adders_[typeid(SingleSeasonPassReward)] = std::make_shared<SinglePlayerAssetSeasonPassRewardAdder>(playerAssetRewardAdderFactory);
}

void PlayerAssetSeasonPassRewardAdderFactory::AddSeasonPassRewardToPlayerAssets(const SeasonPassReward* reward) {
    // typeid of a dereferenced null pointer throws std::bad_typeid, so a null reward is sent to
    // the not-found branch without a lookup.
    auto it = reward ? adders_.find(typeid(*reward)) : adders_.end();
    if (it == adders_.end()) {
        Platform::Debug::Log("Unknown reward type");
        return;
    }
    it->second->AddRewardIntoPlayerAssets(reward);
}

// Combines the tier's completion with the player holding the kind; a missing season or tier gives
// false. ClaimReward does not call this check, so a claim can be requested even where this returns
// false.
bool SeasonPassRewardClaimer::IsTierRewardClaimable(SubscriptionKind kind, int tierStep) const {
    auto model = retriever_ ? retriever_->RetrieveSeasonPass() : nullptr;
    if (!model) return false;
    auto tier = model->RetrieveTier(kind, tierStep);
    const bool completed = tier && tier->IsTierCompleted();
    const bool held = model->DoesPlayerSubscribe(kind);
    return completed && held;
}

void SeasonPassRewardClaimer::ClaimReward(SubscriptionKind kind, int tierStep, ClaimDone done) {
    // done is copied into the lambda because the reply may come after ClaimReward has returned. An
    // empty done is allowed.
    auto report = [done](ClaimOutcome o) {
        if (done) done(o);
    };
    auto model = retriever_ ? retriever_->RetrieveSeasonPass() : nullptr;
    if (!model) {
        Platform::Debug::LogError("[SeasonPass]: a claim without a running season is ignored");
        return report(ClaimOutcome::Ignored);
    }
    auto tier = model->RetrieveTier(kind, tierStep);
    if (!tier) return report(ClaimOutcome::Ignored);
    const auto key = std::make_pair(kind, tierStep);
    if (inFlight_.count(key)) {
        Platform::Debug::LogWarning("[SeasonPass]: a claim of step " + std::to_string(tierStep) + " is already under way");
        return report(ClaimOutcome::Ignored);
    }
    // Leaving before the insert means a missing requester leaves no key behind that would block
    // later claims of this step.
    if (!requester_) return report(ClaimOutcome::Failed);
    // A tier without a reward is still requested, with reward id 0.
    const int rewardId = tier->GetSeasonPassReward() ? tier->GetSeasonPassReward()->GetID() : 0;
    // The key goes in before the request: if the requester answers from inside the call, the erase
    // in the callback must find it, or the step would stay blocked.
    inFlight_.insert(key);
    std::weak_ptr<int> alive = alive_;
    // The callback holds shared pointers to the season and tier looked up at the start, so both
    // outlive a season swap while the request runs.
    requester_->RequestToClaimReward(kind, model->GetID(), rewardId, [this, alive, key, model, tier, report](ClaimReply reply) {
        // The token dies with the claimer, so this test must come before any use of this. In that
        // case done is not called.
        if (alive.expired()) return;
        // Erasing before the reports lets a done callback start a new claim of the same step, for
        // example a retry after Failed.
        inFlight_.erase(key);
        if (reply == ClaimReply::Failure) return report(ClaimOutcome::Failed);
        if (reply == ClaimReply::AlreadyClaimed) {
            tier->MarkClaimed();
            return report(ClaimOutcome::AlreadyClaimed);
        }
        // Only the change to claimed grants: a tier claimed meanwhile pays nothing twice. The
        // server has judged the level reached, so a completed tier is not asked for again.
        if (tier->IsRewardClaimed()) return report(ClaimOutcome::AlreadyClaimed);
        // The tier is marked claimed before the reward is paid, so code reached from the grant
        // already sees it as claimed.
        if (!tier->ClaimReward()) tier->MarkClaimed();
        if (adders_) adders_->AddSeasonPassRewardToPlayerAssets(tier->GetSeasonPassReward().get());
        if (afterGrant_) afterGrant_();
        // The reward is already paid here, so a throwing listener is logged and the outcome stays
        // Granted.
        try {
            if (notifier_) notifier_->NotifySucceedRewardClaim(key.first, model->GetName(), key.second);
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string("[SeasonPass]: a claim listener failed: ") + e.what());
        }
        report(ClaimOutcome::Granted);
    });
}

// Works like ClaimReward but with the kind alone as the key, and done receives a plain bool: false
// covers a refused duplicate as well as a failed request.
void SeasonPassSubscriber::Subscribe(SubscriptionKind kind, std::function<void(bool)> done) {
    auto report = [done](bool ok) {
        if (done) done(ok);
    };
    auto model = retriever_ ? retriever_->RetrieveSeasonPass() : nullptr;
    if (!model) {
        Platform::Debug::LogError("[SeasonPass]: a subscription without a running season is ignored");
        return report(false);
    }
    if (inFlight_.count(kind)) {
        Platform::Debug::LogWarning("[SeasonPass]: a purchase of the subscription is already under way");
        return report(false);
    }
    if (!requester_) return report(false);
    inFlight_.insert(kind);
    std::weak_ptr<int> alive = alive_;
    requester_->RequestToSubscribe(kind, [this, alive, kind, report](bool ok) {
        if (alive.expired()) return;
        inFlight_.erase(kind);
        if (!ok) return report(false);
        // The season held now: a fetch may have replaced it meanwhile.
        auto current = retriever_->RetrieveSeasonPass();
        if (!current) return report(false);
        current->Subscribe(kind);
        try {
            // Without a generator or data the notification is skipped, yet the purchase still
            // reports true, because the model was already updated above.
            auto data = generator_ ? generator_->GenerateSeasonPassSubscriptionData(kind, *current) : std::nullopt;
            if (notifier_ && data) notifier_->NotifySucceedSubscription(kind, current->GetName(), *data);
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string("[SeasonPass]: a subscription listener failed: ") + e.what());
        }
        report(true);
    });
}

namespace {
// Runs f and turns a std::exception into a log line that starts with what, so a failing setup does
// not reach the caller. Exceptions of other types pass through.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string("[SeasonPass]: ") + what + ": " + e.what());
    }
}
}  // namespace

void SeasonPassMainDataSetuper::Setup() {
    auto model = retriever_ ? retriever_->RetrieveSeasonPass() : nullptr;
    if (!model) return Platform::Debug::LogError("[SeasonPass]: main data setup without a running season");
    Guarded("main data setup", [&] {
        // Generation runs inside Guarded because converting a reward of an unsupported class
        // throws; the port is then not called and keeps what it had.
        auto data = generator_->GenerateSeasonPassMainData(*model);
        if (port_ && data) port_->Setup(data);
    });
}

void SeasonPassPlayerDataSetuper::Setup() {
    auto model = retriever_ ? retriever_->RetrieveSeasonPass() : nullptr;
    if (!model) return Platform::Debug::LogError("[SeasonPass]: player data setup without a running season");
    Guarded("player data setup", [&] {
        auto data = generator_->GenerateSeasonPassPlayerData(*model);
        if (port_ && data) port_->Setup(*data);
    });
}

void SeasonPassSubscriptionDataSetuper::Setup(SubscriptionKind kind) {
    auto model = retriever_ ? retriever_->RetrieveSeasonPass() : nullptr;
    if (!model) return Platform::Debug::LogError("[SeasonPass]: subscription data setup without a running season");
    Guarded("subscription data setup", [&] {
        auto data = generator_->GenerateSeasonPassSubscriptionData(kind, *model);
        if (port_ && data) port_->Setup(*data);
    });
}

}  // namespace Features::SeasonPass
