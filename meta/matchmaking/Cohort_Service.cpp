/*
 * Fetches the player's cohort from the server and stores its name and random match type in the
 * DataManager. FetchCohort starts a request whose reply is decoded, reduced to a CohortConfig and
 * cached. The caller then gets one of two callbacks: success once the values are stored, failure
 * when no config arrived or there is no DataManager to hold it.
 */
#include "meta/matchmaking/Cohort_Service.h"

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "platform/core/Debug.h"

namespace Features::Matchmaking::Cohort {

namespace Fields = Foundation::DataFields;

// Only a reply that is not an object is rejected. Missing fields take the defaults given here, and
// array entries that are not objects are skipped, so one bad entry does not lose the rest.
std::optional<CommonCohortConfigResponseData> CommonCohortConfigResponseData::Decode(const Foundation::JsonNode& reply) {
    if (!reply.IsObject()) return std::nullopt;
    CommonCohortConfigResponseData r;
    r.Name = reply.GetString("name", "");
    r.UUID = reply.GetString("uuid", "");
    r.ID = reply.GetLong("id", 0);
    for (const auto& e : reply.GetJsonArray("json_config")) {
        if (!e.IsObject()) continue;
        JsonConfigMatchTypeData d;
        d.Id = e.GetLong("id", 0);
        d.Uuid = e.GetString("uuid", "");
        d.IsActive = e.GetBoolean("is_active", false);
        d.UpdatedTime = e.GetString("updated_time", "");
        d.CreatedTime = e.GetString("created_time", "");
        d.Name = e.GetString("name", "");
        d.Config.RandomMatchTypeName = e.GetJsonNode("config").GetString("random_match_type_name", "");
        d.MinClientVersion = e.GetInt("min_client_version", 0);
        d.MaxClientVersion = e.GetInt("max_client_version", 0);
        r.CohortJsonConfig.push_back(std::move(d));
    }
    return r;
}

CohortConfig CohortConfig::Adapt(const CommonCohortConfigResponseData& reply) {
    CohortConfig c;
    c.cohortData = {reply.Name, reply.UUID, reply.ID};
    // The first entry named random_match wins and later ones are not looked at. Without such an
    // entry the type name is left as constructed, and Cache deals with an empty one.
    for (const auto& e : reply.CohortJsonConfig)
        if (e.Name == "random_match") {
            c.RandomMatchTypeName = e.Config.RandomMatchTypeName;
            break;
        }
    return c;
}

void GetCommonCohortConfigRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    auto reply = CommonCohortConfigResponseData::Decode(response);
    if (!reply) {
        Platform::Debug::LogError("[Cohort_Service]: the cohort reply is not an object");
        return;  // returning without a success fails the request
    }
    Succeed(CohortConfig::Adapt(*reply));
}

void CommonCohortInputConfigRetrieverRetriever::SendRequest(std::function<void()> onRetrieved) {
    // The callbacks capture this, so the caller must keep the retriever alive until the outcome,
    // as RetrieveCohortConfig does.
    auto request = std::make_shared<GetCommonCohortConfigRequest>();
    request->SendRequest(
        [this, onRetrieved](const CohortConfig& config) {
            config_ = config;
            isRetrieved_ = true;
            if (onRetrieved) onRetrieved();
        },
        [this, onRetrieved](const std::string&) {
            // A failure also counts as retrieved but leaves config_ untouched. onRetrieved carries
            // no result, so the caller learns the outcome from Config().
            isRetrieved_ = true;
            if (onRetrieved) onRetrieved();
        });
}

void CohortConfigRetriever::RetrieveCohortConfig(std::function<void(std::optional<CohortConfig>)> done) {
    // The retriever lives until its request has an outcome (the request keeps itself alive).
    auto retriever = std::make_shared<CommonCohortInputConfigRetrieverRetriever>();
    retriever->SendRequest([retriever, done] {
        if (done) done(retriever->Config());
    });
}

bool CommonCohortConfigCacher::Cache(const CohortConfig& config) {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return false;
    std::string name = config.RandomMatchTypeName;
    // Falls back in two stages: with "A" stored, an empty name writes "A" back; with nothing
    // stored either, the default type is written.
    if (name.empty()) {
        // An empty name would break the random match's fallback: keep what is stored.
        name = data->GetFieldOfType<Fields::RandomMatchTypeName>().value;
        if (name.empty()) name = CohortConfig::GetDefaultRandomMatchType();
        Platform::Debug::LogWarning("[Cohort_Service]: the cohort names no random match type; keeping " + name);
    }
    data->SetValueForFieldOfType<Fields::RandomMatchTypeName>(name);
    // An empty cohort name is stored as DEF, whatever was stored before, unlike the match type
    // above.
    data->SetValueForFieldOfType<Fields::CohortName>(config.cohortData.Name.empty() ? std::string("DEF")
                                                                                    : config.cohortData.Name);
    return true;
}

// The temporary retriever is gone when this statement ends, which is fine because
// RetrieveCohortConfig captures only its own shared retriever and the callback.
void Cohort_Service::FetchCohort(std::function<void()> onSucced, std::function<void()> onFailed) {
    // No capture of the service: a reply may come after the locator let it go.
    CohortConfigRetriever().RetrieveCohortConfig([onSucced, onFailed](std::optional<CohortConfig> config) {
        // The order matters: config is dereferenced only after the check that it holds a value.
        if (!config || !CommonCohortConfigCacher().Cache(*config)) {
            if (onFailed) onFailed();
            return;
        }
        if (onSucced) onSucced();
    });
}

}  // namespace Features::Matchmaking::Cohort
