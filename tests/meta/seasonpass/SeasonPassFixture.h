/*
 * Turns a short list of levels into a season model and gives the season pass ports in-memory
 * doubles that a test can steer and read back. The model comes from MakeSeason and can be handed
 * to the code under test through the retriever, which shares it and does not copy it. Claim
 * requests stay open until a test calls the stored callback, so the order and outcome of the
 * replies are the test's choice. The recorders append to public vectors in call order, for the
 * tests to compare afterwards.
 */
#pragma once
// Small seasons built by hand, a claim requester whose answers the test gives, and recording
// wallet, inventory and notifier stand-ins.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "meta/seasonpass/SeasonPassClaims.h"
#include "meta/seasonpass/SeasonPassModel.h"

namespace SeasonPassTest {

using namespace Features::SeasonPass;

// The threshold is the total score at which the step is reached, not the gain since the step
// before; a level's place in the list becomes its step.
struct Level {
    int threshold;
    bool premium = false;  // a premium tier beside the free one
};

// Steps 0.. with one free tier (coin 10 × (step + 1), reward id 100 + step) and optionally a
// premium tier (gem, reward id 200 + step); tier amounts as the adapter builds them.
inline std::shared_ptr<SeasonPassModelImplementation> MakeSeason(const std::vector<Level>& levels, int score,
                                                                 std::vector<SubscriptionKind> kinds = {SubscriptionKind::Free}) {
    TierList tiers;
    int step = 0;
    for (const auto& l : levels) {
        auto coin = std::make_shared<CurrencyReward>(CurrencyImplementation{1, "coin", 10 * (step + 1)});
        // Progress is capped at the tier's own threshold: with score 150 and levels at 0, 100 and
        // 200 the tiers get 0, 100 and 150.
        tiers.push_back(std::make_shared<TierImplementation>(step, std::make_shared<SingleSeasonPassReward>(coin, 100 + step),
                                                             SubscriptionKind::Free, std::min(score, l.threshold), l.threshold, false));
        // The premium tier follows its free one under the same step, so a position in the list is
        // not a step number.
        if (l.premium) {
            auto gem = std::make_shared<CurrencyReward>(CurrencyImplementation{2, "Gem", 5 * (step + 1)});
            tiers.push_back(std::make_shared<TierImplementation>(step, std::make_shared<SingleSeasonPassReward>(gem, 200 + step),
                                                                 SubscriptionKind::Premium, std::min(score, l.threshold), l.threshold,
                                                                 false));
        }
        ++step;
    }
    const auto start = std::chrono::system_clock::now();
    // The last argument is the highest step: 2 for three levels, and -1 when the list is empty.
    return std::make_shared<SeasonPassModelImplementation>(7, "S1", std::move(kinds), std::move(tiers), score, start,
                                                           start + std::chrono::hours(24 * 30), step - 1);
}

class FixedRetriever : public SeasonPassRetriever {
public:
    explicit FixedRetriever(std::shared_ptr<SeasonPassModel> m) : model(std::move(m)) {}
    std::shared_ptr<SeasonPassModel> RetrieveSeasonPass() const override { return model; }
    std::shared_ptr<SeasonPassModel> model;
};

// Holds each request until the test answers it.
class PendingClaimRequester : public SeasonPassClaimRewardRequesterSecondaryPort {
public:
    struct Sent {
        int season, reward;
        std::function<void(ClaimReply)> done;
    };
    void RequestToClaimReward(SubscriptionKind, int season, int reward, std::function<void(ClaimReply)> done) override {
        sent.push_back({season, reward, std::move(done)});
    }
    // An index that was never sent throws std::out_of_range. The entry stays in the list, so one
    // request can be answered twice.
    void Answer(size_t i, ClaimReply r) { sent.at(i).done(r); }
    std::vector<Sent> sent;
};

class RecordingWallet : public WalletDepositorInputPort, public InventoryAssetAdderInputPort {
public:
    void Deposit(const std::string& name, int64_t amount) override {
        // Throws before recording, so a failed deposit leaves no trace in deposits.
        if (failDeposits) throw std::runtime_error("wallet down");
        deposits.emplace_back(name, amount);
    }
    void AddAssetToInventory(const AssetImplementation& asset) override { assets.push_back(asset.id); }
    std::vector<std::pair<std::string, int64_t>> deposits;
    std::vector<int64_t> assets;
    bool failDeposits = false;
};

class RecordingNotifier : public SeasonPassSucceedRewardClaimNotifierSecondaryPort,
                          public SeasonPassSucceedProgressNotifierSecondaryPort,
                          public SeasonPassSucceedSubscriptionNotifierSecondaryPort {
public:
    void NotifySucceedRewardClaim(SubscriptionKind kind, const std::string& name, int step) override {
        claims.push_back({kind, name, step});
    }
    void NotifySucceedProgress(const SeasonPassProgressData& d) override { progress.push_back(d); }
    void NotifySucceedSubscription(SubscriptionKind kind, const std::string&, const SeasonPassSubscriptionData& d) override {
        subscriptions.push_back(kind);
        lastSubscription = d;
    }
    struct Claim {
        SubscriptionKind kind;
        std::string name;
        int step;
    };
    std::vector<Claim> claims;
    std::vector<SeasonPassProgressData> progress;
    std::vector<SubscriptionKind> subscriptions;
    SeasonPassSubscriptionData lastSubscription;
};

}  // namespace SeasonPassTest
