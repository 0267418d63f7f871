/*
 * Builds a sample season and keeps an in-memory wallet for reward grants. The season is assembled
 * bottom up: a currency reward is wrapped with an id, placed in a tier, and the tiers go into the
 * model. No state is shared between calls, so each created season has its own tiers and rewards.
 * The wallet has no currencies until its setup has run, and a deposit before that throws.
 */
#include "meta/seasonpass/SeasonPassMocks.h"

#include <chrono>
#include <stdexcept>

#include "foundation/ApplicationSeams.h"
#include "foundation/Utility.h"

namespace Features::SeasonPass {

std::optional<SeasonPassSubscriptionData> MockedSeasonPassDataGenerator::GenerateSeasonPassSubscriptionData(SubscriptionKind kind,
                                                                                                           const SeasonPassModel&) {
    SeasonPassSubscriptionData data;
    data.kind = kind;
    // The finish is the moment of the call, and both reward fields stay empty.
    data.finish = Foundation::Utility::GetDateTimeUtc();
    return data;
}

std::shared_ptr<SeasonPassModelImplementation> MockedSeasonPassFactory::CreateSeasonPass() const {
    const DateTime start = Foundation::Utility::GetDateTimeUtc();
    return std::make_shared<SeasonPassModelImplementation>(1, "test_seasonpass", CreateFreeSubscriptionType(), CreateTiers(), 0, start,
                                                           start + std::chrono::hours(24), 4);
}

TierList MockedSeasonPassFactory::CreateTiers() const {
    TierList tiers;
    // Both tiers of a step share k as reward id, so only the kind tells them apart. For k = 2 they
    // stand at 400 of 600; no tier starts completed.
    for (int k = 0; k <= 4; ++k) {
        tiers.push_back(std::make_shared<TierImplementation>(k, CreateCoinReward(k, 100 * (k + 1)), SubscriptionKind::Free, 200 * k,
                                                             200 * (k + 1), false));
        tiers.push_back(std::make_shared<TierImplementation>(k, CreateGemReward(k, 150 * (k + 1)), SubscriptionKind::Premium, 200 * k,
                                                             200 * (k + 1), false));
    }
    return tiers;
}

std::shared_ptr<SeasonPassReward> MockedSeasonPassFactory::CreateCoinReward(int id, int amount) const {
    return std::make_shared<SingleSeasonPassReward>(std::make_shared<CurrencyReward>(CurrencyImplementation{1, "coin", amount}), id);
}

std::shared_ptr<SeasonPassReward> MockedSeasonPassFactory::CreateGemReward(int id, int amount) const {
    return std::make_shared<SingleSeasonPassReward>(std::make_shared<CurrencyReward>(CurrencyImplementation{2, "gem", amount}), id);
}

void MockedWalletFeatureInitializerForTest::InitializeFeatureElements() {
    // Assigning instead of appending lets a repeated setup discard earlier deposits.
    currencies = {{1, "coin", 1000}, {2, "Gem", 1000}};
    inventory.clear();
}

void MockedWalletFeatureInitializerForTest::Deposit(const std::string& currencyName, int64_t amount) {
    for (auto& c : currencies)
        if (Foundation::CurrencyKey(c.name) == Foundation::CurrencyKey(currencyName)) {
            c.amount += amount;
            return;
        }
    throw std::runtime_error("no currency named " + currencyName);
}

int64_t MockedWalletFeatureInitializerForTest::Amount(const std::string& currencyName) const {
    for (const auto& c : currencies)
        if (Foundation::CurrencyKey(c.name) == Foundation::CurrencyKey(currencyName)) return c.amount;
    // Distinguishes an unknown name from a balance of 0.
    return -1;
}

}  // namespace Features::SeasonPass
