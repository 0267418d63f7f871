#pragma once
// The season pass's reply records (read from the main server's JSON, keys in any letter case),
// the adapter that turns the three replies into the season model and the page records, the
// data generator that builds the screens' read-only records from the model, and the player
// data saver.
//
// Readers never throw: a present value of the wrong type makes the record unreadable (the
// request then fails once); a missing key leaves its field at zero or empty.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "meta/seasonpass/SeasonPassModel.h"
#include "meta/seasonpass/SeasonPassUIData.h"

namespace Features::SeasonPass {

using Foundation::Json;

struct SubscriptionPackage {
    int64_t id = 0;
    std::optional<std::string> badgeName;
    double price = 0;
    std::string imageId, sku, typeDisplayValue, adjustEventId, name;
    int64_t priority = 0;
};
struct SeasonPassPlanDto {
    int64_t id = 0;
    int64_t planType = 0;
    std::vector<SubscriptionPackage> shopPackages;
};
struct ConfigDto {
    std::string seasonPassMetaIconTitle, currencyImageURL, metaIconImageURL;
    struct { std::string titleImageURL, headerBannerURL, premiumPurchaseButtonText; } mainPage;
    struct { std::string titleImageURL, description, panelImageURL; } introPage;
    struct { std::string title, specialRewardDescription; } subscriptionPage;
    struct { std::string titleImageURL, panelImageURL, description; int64_t dayCountBeforeEnd = 0; } endNoticePage;
    struct { std::string title, description; } tutorialPage;
};
struct SeasonPassSpecificDto {
    std::string name;
    std::optional<ConfigDto> config;
};
struct SeasonPassDto {
    std::optional<int64_t> id;
    std::optional<SeasonPassSpecificDto> seasonPass;
    int64_t startDate = 0;  // Unix seconds
    int64_t duration = 0;   // seconds
    std::vector<SeasonPassPlanDto> plans;
};
struct ItemDto {
    int64_t currencyId = 0, currencyType = 0;
    std::string currencyName, currencyImageId;
    int64_t amount = 0;
    std::string name;
};
struct RewardDto {
    int64_t id = 0;
    int64_t subscriptionType = 0;
    std::optional<std::vector<ItemDto>> items;  // none without a "reward_package"
};
struct LevelDto {
    int64_t id = 0, levelNumber = 0, requiredScore = 0;
    std::vector<RewardDto> rewards;
};
struct SeasonPassDetailDto {
    std::optional<std::vector<LevelDto>> levels;
};
struct SeasonPassPlayerStatusDto {
    int64_t score = 0;
    int64_t subscriptionType = 0;
    std::vector<int64_t> claimedRewards;
};

// Each false (with the reason) for a value of the wrong type.
bool ReadSeasonPassDto(const Json& json, SeasonPassDto& out, std::string& error);
bool ReadSeasonPassDetailDto(const Json& json, SeasonPassDetailDto& out, std::string& error);
bool ReadSeasonPassPlayerStatusDto(const Json& json, SeasonPassPlayerStatusDto& out, std::string& error);

// A conversion the replies do not allow (no levels, no season object, no config).
class SeasonPassConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SeasonPassDataAdapter {
public:
    // Throws SeasonPassConversionError.
    std::shared_ptr<SeasonPassModel> Convert(const SeasonPassDetailDto& detail, const SeasonPassDto& season,
                                             const SeasonPassPlayerStatusDto& status) const;
    TierList CreateTiers(const std::vector<LevelDto>& levels, int score, const std::vector<int64_t>& claimed) const;
    std::shared_ptr<SeasonPassReward> CreateSeasonPassReward(const RewardDto& reward) const;
    std::shared_ptr<Reward> CreateReward(const ItemDto& item) const;

    SeasonPassMainPageDto CreateSeasonPassMainPageDto(std::string titleImageURL, std::string bannerImageURL,
                                                      DateTime endOfEventNotifierDateTime, std::string premiumButtonText) const;
    SeasonPassIntroPageDto CreateSeasonPassIntroPageDto(std::string titleImageURL, std::string bannerImageURL,
                                                        std::string description, DateTime finish) const;
    SeasonPassEndNoticePageDto CreateSeasonPassEndNoticePageDto(std::string titleImageURL, std::string bannerImageURL,
                                                                std::string description, DateTime finish) const;
    SeasonPassTutorialPageDto CreateSeasonPassTutorialPageDto(const ConfigDto& config) const;
    // Plans with an empty "shop_packages" are skipped with a warning.
    SeasonPassSubscriptionPageDto CreateSubscriptionPageDto(const ConfigDto& config,
                                                            const std::vector<SeasonPassPlanDto>& plans) const;
};

// The main data record: the last-seen amount is read from storage at each call.
class SeasonPassMainDataImplementation : public SeasonPassMainData {
public:
    explicit SeasonPassMainDataImplementation(std::shared_ptr<const SeasonPassData> data) : data_(std::move(data)) {}
    int GetLastSeenSeasonPassProgressAmount() const override;
    std::shared_ptr<const SeasonPassData> GetSeasonPassData() const override { return data_; }

private:
    std::shared_ptr<const SeasonPassData> data_;
};

// Reward records: "Unknown SeasonPassReward type" or "Reward type {0} is not supported" for a
// class outside the converters (thrown as std::runtime_error).
std::shared_ptr<SeasonPassRewardData> ConvertSeasonPassReward(const SeasonPassReward* reward);

class SeasonPassDataGeneratorImplementation : public SeasonPassDataGeneratorSecondaryPort {
public:
    std::shared_ptr<SeasonPassMainData> GenerateSeasonPassMainData(const SeasonPassModel& model) override;
    std::optional<SeasonPassSubscriptionData> GenerateSeasonPassSubscriptionData(SubscriptionKind kind,
                                                                                 const SeasonPassModel& model) override;
    std::optional<SeasonPassProgressData> GenerateSeasonPassProgressData(int deltaNewProgressAmount,
                                                                         int deltaNewUnclaimedRewardsCount) override;
    // Uses the claimability checker service of the locator.
    std::optional<SeasonPassPlayerData> GenerateSeasonPassPlayerData(const SeasonPassModel& model) override;
    // The tier records of steps 0 to the final step, with their start amounts.
    static std::vector<TierData> BuildTierData(const SeasonPassModel& model);
};

// Stores the unclaimed count in SeasonPassUnclaimedRewardAmount.
class SeasonPassPlayerDataSaver : public SeasonPassSetupPlayerDataSecondaryPort {
public:
    void Setup(const SeasonPassPlayerData& data) override;
};

}  // namespace Features::SeasonPass
