/*
 * Installs the three daily reward services over one container and fills it with generated tracks.
 * Packages get their days from a random shuffle or from separate draws and are then sorted; every
 * random value comes from _random. The order of draws therefore decides what a given seed
 * produces, so moving or adding one changes the values that follow.
 */
#include "meta/seasonpass/dev/MockDailyRewardFeatureInitializer.h"

#include <algorithm>
#include <utility>

namespace Features::DailyRewardFeature::Scripts {

using namespace Entities::Runtime::Main;
using namespace UseCases::Runtime::Main;
using namespace Controller::Runtime::Main::Service::Installer;
using Controller::Runtime::Application::Service::DailyRewardInitializerService;

MockDailyRewardFeatureInitializer::MockDailyRewardFeatureInitializer(Platform::Random& random) : _random(random) {}

void MockDailyRewardFeatureInitializer::Initialize() {
    // Retriever, claimer and initializer all work on this one container, so they see the same
    // tracks. The services must be installed before the lookup at the end of this function.
    _rewardContainer = std::make_shared<DailyRewardContainer>();
    _rewardRetriever = std::make_shared<ReadableDailyRewardRetriever>(_rewardContainer, _rewardContainer);
    _rewardClaimer = std::make_shared<DailyRewardClaimer>(_rewardContainer, _rewardContainer, nullptr);
    DailyRewardInitializerServiceInstaller(_rewardContainer).Install();
    DailyRewardRetrieverServiceInstaller(_rewardRetriever).Install();
    DailyRewardClaimerServiceInstaller(_rewardClaimer).Install();
    TrackList tracks;
    tracks.push_back(std::make_shared<StreakDailyRewardContainer>(1, GeneratePackages(7, 7, true), 4, 7));
    const int milestoneLevel = Draw(0, 29);
    tracks.push_back(std::make_shared<MileStoneDailyRewardContainer>(2, GeneratePackages(5, 30, true), milestoneLevel, 30));
    Foundation::ServiceLocator::Find<DailyRewardInitializerService>()->InitializeDailyRewards(std::move(tracks));
}

PackageList MockDailyRewardFeatureInitializer::GeneratePackages(int count, int highestDay, bool uniqueDays) {
    std::vector<int> days;
    const bool unique = uniqueDays && highestDay >= count;
    if (unique) {
        // Sorting the days by random keys shuffles them, and taking the first count gives distinct
        // days. With 7 of 7 each day appears once; with 5 of 30 the days are five different ones.
        std::vector<std::pair<uint64_t, int>> keyed;
        for (int d = 1; d <= highestDay; ++d) keyed.push_back({_random.NextUInt64(), d});
        std::sort(keyed.begin(), keyed.end());
        for (int i = 0; i < count; ++i) days.push_back(keyed[size_t(i)].second);
    }
    PackageList packages;
    for (int i = 0; i < count; ++i) {
        const int day = unique ? days[size_t(i)] : Draw(1, highestDay);
        // Days 1 to 3 have their flag set, in line with the streak track's level of 4.
        packages.push_back(std::make_shared<DailyRewardPackageImplementation>("package_01", RewardItems{GenerateCurrencyItem()}, day < 4, day));
    }
    std::stable_sort(packages.begin(), packages.end(),
                     [](const PackagePtr& a, const PackagePtr& b) { return a->ClaimableDayNumber() < b->ClaimableDayNumber(); });
    return packages;
}

std::shared_ptr<const RewardItem> MockDailyRewardFeatureInitializer::GenerateCurrencyItem() {
    const int id = Draw(1000, 9998);
    const std::string name = _currencyNames[size_t(_random.Index(_currencyNames.size()))];
    const int amount = Draw(1, 99) * 10;
    const RewardItemType type = Draw(1, 9) % 2 == 1 ? RewardItemType::GemReward : RewardItemType::CoinReward;
    return std::make_shared<RewardCurrencyItemImplementation>(id, name, amount, type);
}

}  // namespace Features::DailyRewardFeature::Scripts
