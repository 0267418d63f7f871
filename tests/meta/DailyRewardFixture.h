/*
 * Supplies fixed inputs and a controlled environment for tests that drive popups. The builders
 * create immutable rewards, put them into packages and put the packages into a track. The fixture
 * registers its data manager and overlay with the service locator, where the code under test can
 * find them, and records the log from before they are created. Other UI fixtures can derive from
 * it and use its members directly.
 */
#pragma once
// Track builders and a UI fixture for the daily reward tests: the popup stack, a data manager,
// the loading overlay and a simulated UTC clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/DataManager.h"
#include "meta/seasonpass/dailyreward/DailyRewardModel.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "tests/server/UiKitFixture.h"
#include "ui/LoadingOverlay.h"

namespace DailyRewardTest {

using namespace Features::DailyRewardFeature::Scripts::Entities::Runtime::Main;
namespace Fields = Foundation::DataFields;

inline std::shared_ptr<const RewardItem> Coin(int amount) {
    return std::make_shared<RewardCurrencyItemImplementation>(1, "coin", amount, RewardItemType::CoinReward);
}
inline std::shared_ptr<const RewardItem> Gem(int amount) {
    return std::make_shared<RewardCurrencyItemImplementation>(2, "Gem", amount, RewardItemType::GemReward);
}
inline std::shared_ptr<const RewardItem> Coupon(int imageId) {
    return std::make_shared<RewardCouponItemImplementation>(103, "discount_coupon", 1, imageId, RewardItemType::CouponReward);
}
// The package name comes from the day, so day 3 is "package_3"; packages for the same day share a
// name.
inline PackagePtr Package(int day, RewardItems items, bool claimed = false) {
    return std::make_shared<DailyRewardPackageImplementation>("package_" + std::to_string(day), std::move(items), claimed, day);
}
template <class Track>
std::shared_ptr<Track> MakeTrack(int setId, std::vector<int> days, int currentLevel, int finalLevel) {
    PackageList packages;
    // Days before the current level start out claimed. Days 1, 2, 3 at level 3 give 10, 20 and 30
    // coins, with 1 and 2 claimed and 3 still open.
    for (int d : days) packages.push_back(Package(d, {Coin(10 * d)}, d < currentLevel));
    return std::make_shared<Track>(setId, std::move(packages), currentLevel, finalLevel);
}

class UiTest : public TestSupport::UiKitTest {
protected:
    // The base goes first because the rest builds on its services.
    void SetUp() override {
        TestSupport::UiKitTest::SetUp();
        Platform::UtcClock::UseSimulated(Platform::UtcClock::TimePoint(std::chrono::seconds(Today)));
        capture = std::make_unique<Platform::LogCapture>();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        overlay = std::make_shared<LoadingOverlay>();
        Foundation::ServiceLocator::Register(overlay);
    }
    void TearDown() override {
        overlay.reset();
        data.reset();
        capture.reset();
        // The clock setting is static, so a simulated time left in place would reach later tests.
        Platform::UtcClock::UseSystem();
        TestSupport::UiKitTest::TearDown();
    }
    std::vector<Foundation::Page*> Open() const { return popups->OpenPages(); }
    // Counts by dynamic_cast, so pages of a type derived from T are included.
    template <class T>
    int OpenCount() const {
        int n = 0;
        for (auto* p : popups->OpenPages())
            if (dynamic_cast<T*>(p)) ++n;
        return n;
    }
    // Matches part of a line at any log level, among the lines captured since SetUp.
    bool Logged(const std::string& part) const {
        for (const auto& l : capture->Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    // 2026-01-01 12:00 UTC.
    static constexpr int64_t Today = 1767268800;
    std::unique_ptr<Platform::LogCapture> capture;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LoadingOverlay> overlay;
};

}  // namespace DailyRewardTest
