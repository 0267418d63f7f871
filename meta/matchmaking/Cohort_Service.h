#pragma once
// The player's cohort and the match type the random-match button starts for it, fetched at
// start-up and kept in the RandomMatchTypeName and CohortName data fields.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::Matchmaking::Cohort {

struct CohortJsonConfig {
    std::string RandomMatchTypeName;
};

struct JsonConfigMatchTypeData {
    int64_t Id = 0;
    std::string Uuid;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime, Name;
    CohortJsonConfig Config;
    int MinClientVersion = 0, MaxClientVersion = 0;
};

// The reply, read with declared snake_case keys: {"name","uuid","id","json_config":[...]}.
struct CommonCohortConfigResponseData {
    std::string Name, UUID;
    int64_t ID = 0;
    std::vector<JsonConfigMatchTypeData> CohortJsonConfig;
    // Never throws; a reply that is not an object gives nullopt.
    static std::optional<CommonCohortConfigResponseData> Decode(const Foundation::JsonNode& reply);
};

struct CohortData {
    std::string Name, UUID;
    int64_t ID = 0;
};

struct CohortConfig {
    CohortData cohortData;
    // Empty when the reply named no usable "random_match" entry.
    std::string RandomMatchTypeName;
    static constexpr const char* DefaultRandomMatchType = "simple_8players";
    static CohortConfig Defualt() { return {{"DEF", "", 0}, DefaultRandomMatchType}; }
    static std::string GetDefaultRandomMatchType() { return DefaultRandomMatchType; }
    static CohortConfig Adapt(const CommonCohortConfigResponseData& reply);
};

class GetCommonCohortConfigRequest : public GeneralPurposeMainServerRequest<CohortConfig> {
public:
    GetCommonCohortConfigRequest() : GeneralPurposeMainServerRequest(true) {}
    std::string GetLink() override { return "/api/common/cohort"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

// Sends the request; success keeps the adapted configuration, failure keeps none.
class CommonCohortInputConfigRetrieverRetriever {
public:
    void SendRequest(std::function<void()> onRetrieved);
    bool IsResponseReceived() const { return isRetrieved_; }
    const std::optional<CohortConfig>& Config() const { return config_; }

private:
    bool isRetrieved_ = false;
    std::optional<CohortConfig> config_;
};

class CohortConfigRetriever {
public:
    // Answers once the request has an outcome: the configuration, or nullopt.
    void RetrieveCohortConfig(std::function<void(std::optional<CohortConfig>)> done);
};

class CommonCohortConfigCacher {
public:
    // Stores the type name (the stored one, else the default, when the reply gave none) and
    // the cohort name. False without a data manager.
    bool Cache(const CohortConfig& config);
};

class Cohort_Service : public Foundation::IService {
public:
    void FetchCohort(std::function<void()> onSucced, std::function<void()> onFailed);
};

class Cohort_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { RegisterService(std::make_shared<Cohort_Service>(), "Cohort_Service"); }
};

}  // namespace Features::Matchmaking::Cohort
