#pragma once
// The daily reward's traffic with the main server: the data and claim requests, their reply
// records, the adapter that maps a reply into tracks (and remembers the last claim time), the
// data getter service of the start-up task and the claim request handler.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonSerializer.h"
#include "meta/seasonpass/dailyreward/DailyRewardModel.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::DailyRewardFeature::Scripts {

namespace Controller::Runtime::Application::Data {

enum class DailyRewardType { Streak = 1, Milestone = 2 };
enum class ServerCurrencyType { Countable = 0, Avatar = 1, Sticker = 2, Frame = 3, Background = 4, NamePlate = 5, Coupon = 6 };

struct DailyRewardItemCurrencyImage {
    int ImageId = 0;
};
struct CurrencyDto {
    int Id = 0;
    int Type = 0;
    std::string Name;
    int Priority = 0;
    DailyRewardItemCurrencyImage Image;
};
struct DailyRewardItemDto {
    CurrencyDto Currency;
    int Amount = 0;
    std::string Name;
};
struct RewardPackageDto {
    int Id = 0;
    std::string Name;
    std::vector<DailyRewardItemDto> Items;
};
struct PackageDto {
    int Id = 0;
    int Step = 0;
    RewardPackageDto RewardPackage;
};
struct DailyRewardSetDto {
    int Id = 0;
    std::vector<PackageDto> Packages;
};
struct DailyRewardDefinitionDto {
    int Id = 0;
    std::string Name;
    int NumberOfSteps = 0;
    bool IsResettable = false;
    bool HasRandomRewardSets = false;
    std::string Type;
};
struct DailyRewardDto {
    int Id = 0;
    int LastStep = 0;
    std::optional<int64_t> LastStepUpdateTime;
    DailyRewardSetDto DailyRewardSet;
    DailyRewardDefinitionDto DailyRewardDefinition;
};

// The reply's array of tracks. Missing keys leave zero, false or empty; a present key of the
// wrong type (or a reply that is no array) makes the whole reply unreadable: false, with the
// offending key in `error`.
bool ReadDailyRewardDtos(const Foundation::Json& reply, std::vector<DailyRewardDto>& out, std::string& error);

struct DailyRewardDataGetterResponse {
    std::vector<DailyRewardDto> dailyRewardDto;
};
struct DailyRewardClaimResponse {
    std::vector<DailyRewardDto> dailyRewardDto;
};

}  // namespace Controller::Runtime::Application::Data

namespace Frameworks::Runtime::Main {

using namespace Controller::Runtime::Application::Data;

class DailyRewardDataGetterRequest : public GeneralPurposeMainServerRequest<DailyRewardDataGetterResponse> {
public:
    DailyRewardDataGetterRequest() : GeneralPurposeMainServerRequest(true, "NaN") {}
    std::string GetLink() override { return "/api/daily_reward/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

// A GET that changes state: never cached, one key per player action.
class DailyRewardClaimRequest : public GeneralPurposeMainServerRequest<DailyRewardClaimResponse> {
public:
    DailyRewardClaimRequest();
    std::string GetLink() override { return "/api/daily_reward/claim/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

}  // namespace Frameworks::Runtime::Main

namespace Controller {

using namespace Controller::Runtime::Application::Data;
using namespace Entities::Runtime::Main;

class DailyRewardAdapter {
public:
    DailyRewardAdapter();
    // Installs nothing itself. Stores DailyRewardLastClaimTime: the latest time over the
    // tracks that carry one, or empty when none does. A track of an unknown type is skipped
    // with a warning.
    TrackList MapDailyRewards(const std::vector<DailyRewardDto>& dtos);
    static bool IsRewardItemOfType(const std::string& itemName, const std::string& typeName);
    // One reply item, or null when it maps to nothing.
    static std::shared_ptr<const RewardItem> MapItem(const DailyRewardItemDto& item);

private:
    std::map<std::string, DailyRewardType> _dailyRewardTypeMappings;
};

}  // namespace Controller

namespace Frameworks::Runtime::Main {

using namespace Entities::Runtime::Main;

namespace Service {

class DailyRewardDataGetterRequestService : public Foundation::IService {
public:
    virtual void SendDailyRewardDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
};

class DailyRewardDataGetterRequestServiceImplementation : public DailyRewardDataGetterRequestService {
public:
    DailyRewardDataGetterRequestServiceImplementation();
    // The tracks are installed before onSuccess runs.
    void SendDailyRewardDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void InitializeDailyReward(const DailyRewardDataGetterResponse& response);

private:
    std::shared_ptr<Controller::Runtime::Application::Service::DailyRewardInitializerService> _dailyRewardInitializerService;
    Controller::DailyRewardAdapter _dailyRewardAdapter;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class DailyRewardDataGetterRequestServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Service

class DailyRewardClaimRequestHandler {
public:
    virtual ~DailyRewardClaimRequestHandler() = default;
};

// Sends the one claim request of a claim and reports it to analytics on success
// ("Monthly" for the milestone, "Weekly" for the streak).
class DailyRewardClaimRequestHandlerImplementation : public UseCases::Runtime::Application::Ports::ClaimDailyRewardPackageOutputPort,
                                                     public DailyRewardClaimRequestHandler {
public:
    static constexpr const char* AlreadyClaimedCode = "daily_reward_already_claimed";
    void HandleSuccessfulDailyRewardClaim(TrackKind kind, PackageReadAccess package,
                                          std::function<void(UseCases::Runtime::Application::Ports::ClaimOutcome)> done) override;
    // The analytics type text of a track.
    static std::string TypeText(TrackKind kind) { return kind == TrackKind::Milestone ? "Monthly" : "Weekly"; }

private:
    void SendAnalyticsEvents();
    TrackKind _dailyRewardType = TrackKind::Streak;
    PackageReadAccess _claimedDailyRewardPackageReadAccess;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Frameworks::Runtime::Main

}  // namespace Features::DailyRewardFeature::Scripts
