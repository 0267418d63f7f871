#pragma once
// Developer builds only: the daily reward without a server, for a scene that shows its popup.
// The use cases are wired without the claim handler (a claim is marked at once and sent
// nowhere) and filled with generated tracks drawn from the shared seedable generator, so a
// seed replays the same tracks.
#include <memory>
#include <string>
#include <vector>

#include "meta/seasonpass/dailyreward/DailyRewardModel.h"
#include "platform/core/Random.h"

namespace Features::DailyRewardFeature::Scripts {

class MockDailyRewardFeatureInitializer {
public:
    explicit MockDailyRewardFeatureInitializer(Platform::Random& random = Platform::Random::Shared());
    // Installs the initializer, retriever and claimer services and hands them a streak track
    // (set 1, level 4 of 7) and a milestone track (set 2, a level from 0 to 29, of 30).
    void Initialize();

    // `count` packages sorted by day; unique days only when highestDay is at least count.
    Entities::Runtime::Main::PackageList GeneratePackages(int count, int highestDay, bool uniqueDays);
    std::shared_ptr<const Entities::Runtime::Main::RewardItem> GenerateCurrencyItem();

private:
    int Draw(int minInclusive, int maxInclusive) { return _random.Range(minInclusive, maxInclusive + 1); }

    std::shared_ptr<UseCases::Runtime::Main::DailyRewardContainer> _rewardContainer;
    std::shared_ptr<UseCases::Runtime::Main::ReadableDailyRewardRetriever> _rewardRetriever;
    std::shared_ptr<UseCases::Runtime::Main::DailyRewardClaimer> _rewardClaimer;
    Platform::Random& _random;
    std::vector<std::string> _currencyNames = {"coin", "Gem"};
};

}  // namespace Features::DailyRewardFeature::Scripts
