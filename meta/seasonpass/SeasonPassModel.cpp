/*
 * Answers lookups on the season and its records, and moves the score forward. A score change runs
 * through the progressor: it fetches the season, counts claimable rewards, raises the capped
 * score, rebuilds the tiers from it and counts again. The difference between the two counts goes
 * to the generator, whose record, if there is one, reaches the notifier. Tiers are shared
 * pointers, so a change made through a lookup result shows in the season itself.
 */
#include "meta/seasonpass/SeasonPassModel.h"

#include <algorithm>

#include "foundation/Utility.h"
#include "platform/core/Debug.h"

namespace Features::SeasonPass {

const char* KindName(SubscriptionKind kind) {
    return kind == SubscriptionKind::Premium ? "PremiumSubscription" : "FreeSubscription";
}

std::optional<SubscriptionKind> KindFromServer(int64_t type) {
    if (type == 0) return SubscriptionKind::Free;
    if (type == 1) return SubscriptionKind::Premium;
    return std::nullopt;
}

// Completion is an exact match of amount and threshold, which SetProgressFromScore can reach
// because it clamps: score 250 against threshold 200 gives 200. A second call returns false, so a
// caller can grant on true without paying twice.
bool TierImplementation::ClaimReward() {
    if (claimed_ || !IsTierCompleted()) return false;
    claimed_ = true;
    return true;
}

void SeasonPassModelImplementation::Subscribe(SubscriptionKind kind) {
    if (!DoesPlayerSubscribe(kind)) kinds_.push_back(kind);
}

bool SeasonPassModelImplementation::DoesPlayerSubscribe(SubscriptionKind kind) const {
    return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
}

std::shared_ptr<Tier> SeasonPassModelImplementation::RetrieveTier(SubscriptionKind kind, int tierStep) const {
    for (const auto& t : tiers_)
        if (t->GetStep() == tierStep && t->GetSubscriptionType() == kind) return t;
    return nullptr;
}

TierList SeasonPassModelImplementation::RetrieveTiersWithAllSubscriptionTypes(int tierStep) const {
    TierList out;
    for (const auto& t : tiers_)
        if (t->GetStep() == tierStep) out.push_back(t);
    return out;
}

std::vector<PlayerResource> ResourcesOf(const SeasonPassRewardData* data) {
    std::vector<PlayerResource> out;
    // A null record fails both casts and yields an empty list.
    if (auto single = dynamic_cast<const SingleSeasonPassRewardDataImplementation*>(data)) {
        if (single->GetRewardData()) out.push_back(single->GetRewardData()->resource);
    } else if (auto chest = dynamic_cast<const ChestSeasonPassRewardDataImplementation*>(data)) {
        for (const auto& r : chest->GetRewardsData())
            if (r) out.push_back(r->resource);
    }
    return out;
}

// The pointer refers into the tiers vector and is valid only while that vector is unchanged.
const TierData* SeasonPassData::RetrieveTier(SubscriptionKind kind, int tierStep) const {
    for (const auto& t : tiers)
        if (t.step == tierStep && t.kind == kind) return &t;
    return nullptr;
}

std::vector<const TierData*> SeasonPassData::RetrieveTiers(int tierStep) const {
    std::vector<const TierData*> out;
    for (const auto& t : tiers)
        if (t.step == tierStep) out.push_back(&t);
    return out;
}

bool SeasonPassContainer::IsAnySeasonPassActive() const {
    // The finish instant itself already counts as inactive; the start is not checked.
    return model_ && Foundation::Utility::GetDateTimeUtc() < model_->GetFinishDateTime();
}

int CountUnclaimed(const SeasonPassModel& model, const SeasonPassTierClaimabilityCheckerPrimaryPort& checker) {
    int count = 0;
    for (int step = 0; step <= model.GetFinalStep(); ++step)
        for (const auto& tier : model.RetrieveTiersWithAllSubscriptionTypes(step)) {
            if (tier->IsRewardClaimed()) continue;
            const auto kind = tier->GetSubscriptionType();
            if (kind && checker.IsTierRewardClaimable(*kind, step)) ++count;
        }
    return count;
}

void SeasonPassProgressor::Progress(int deltaAmount) {
    auto model = retriever_ ? retriever_->RetrieveSeasonPass() : nullptr;
    if (!model) {
        Platform::Debug::LogError("[SeasonPass]: progress without a running season is ignored");
        return;
    }
    // Must be counted before the score and tiers change, or the difference would be lost.
    const int before = checker_ ? CountUnclaimed(*model, *checker_) : 0;
    // The final step's threshold caps the score: what is left after it is discarded.
    int cap = 0;
    bool capped = false;
    // Tiers of the final step may differ in threshold, and the largest wins. Without such a tier
    // the score stays uncapped.
    for (const auto& t : model->RetrieveTiersWithAllSubscriptionTypes(model->GetFinalStep())) {
        cap = capped ? std::max(cap, t->GetCompletedProgressAmount()) : t->GetCompletedProgressAmount();
        capped = true;
    }
    const int score = model->GetSeasonPassScoreAmount();
    // Widened to 64 bits so that a large delta cannot overflow the sum.
    int64_t target = int64_t(score) + deltaAmount;
    if (capped) target = std::min<int64_t>(target, cap);
    // The score never drops, even for a negative delta or a score already above the cap. With
    // score 900, delta 250 and cap 1000, next is 1000 and the model gains 100.
    const int next = int(std::max<int64_t>(score, target));
    model->Progress(next - score);
    for (const auto& t : model->GetTiers()) t->SetProgressFromScore(next);
    const int after = checker_ ? CountUnclaimed(*model, *checker_) : 0;
    if (!generator_) return;
    auto data = generator_->GenerateSeasonPassProgressData(deltaAmount, after - before);
    if (notifier_ && data) notifier_->NotifySucceedProgress(*data);
}

}  // namespace Features::SeasonPass
