/*
 * Holds two unrelated jobs: asking the player for a store rating, and passing the server's
 * currency records on to Flurry. For the rating, a flag in memory says a prompt is due and a
 * stored preference says never to ask again; the popup's buttons write that preference through
 * RateAppHandler. For the records, CollectData sends the request, Decode checks the reply, and
 * ProcessRawData turns each record into the parameters of one event.
 */
#include "meta/startup/RateAppHandler.h"

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/FlurryPayloadBuilder.h"
#include "meta/startup/StoreFunctionalityManagers.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "platform/vendor/AnalyticsClients.h"

namespace Features::LayerThree::FlurryDataCollector {

namespace Fields = Foundation::DataFields;

// Needs both a win in this process and no stored 1. The default of -1 makes a preference that was
// never written count as "may ask".
bool RateAppHandler::MustShowRatePopup() const {
    return mustShowRatePopup && Platform::Preferences().GetInt(prefsKey, -1) != 1;
}

// Passing false stores nothing, so the prompt stays possible.
void RateAppHandler::TagThatRateWasShown(bool mustNeverShowAgain) {
    if (mustNeverShowAgain) Platform::Preferences().SetInt(prefsKey, 1);
}

// The buttons are created under ContentRoot and the pointers here do not own them. The listeners
// capture this, so the popup has to stay at the address where it was built.
Popup_RateApp::Popup_RateApp(std::string name) : BasePopup(std::move(name)) {
    now_ = &ContentRoot().Add<Platform::Ui::Button>("VoteNowButton");
    later_ = &ContentRoot().Add<Platform::Ui::Button>("VoteLaterButton");
    never_ = &ContentRoot().Add<Platform::Ui::Button>("VoteNeverButton");
    now_->onClick.AddListener([this] { OnVoteNowButtonPressed(); });
    later_->onClick.AddListener([this] { OnVoteLaterButtonPressed(); });
    never_->onClick.AddListener([this] { OnVoteNeverButtonPressed(); });
}

void Popup_RateApp::Setup() { SetActive(true); }

void Popup_RateApp::OnVoteNowButtonPressed() {
    // Closing takes a moment, and a second press in that time would ask the store for a rating
    // again. The other two handlers have the same guard.
    if (IsClosing()) return;
    if (auto meta = Foundation::ServiceLocator::TryFind<Core::ApplicationMetaData::ApplicationMetaDataContainer>())
        if (auto store = LayerTwo::MarketsUtilities::StoreFunctionalityManagerFor(meta->GetMarketType(), meta->GetPackageName()))
            store->RequestRating();
    // Runs even when no metadata or store manager was found, and does not wait for the store's
    // outcome: pressing the button is enough to stop further prompts.
    if (auto rate = Foundation::ServiceLocator::TryFind<RateAppHandler>()) rate->TagThatRateWasShown(true);
    Close(nullptr, 0.1);
}

// Leaves the preference alone, so the player can be asked again.
void Popup_RateApp::OnVoteLaterButtonPressed() {
    if (IsClosing()) return;
    Close(nullptr, 0.1);
}

void Popup_RateApp::OnVoteNeverButtonPressed() {
    if (IsClosing()) return;
    // Stores the same 1 as a vote does, so the preference means "do not ask again" and not that a
    // rating was given.
    if (auto rate = Foundation::ServiceLocator::TryFind<RateAppHandler>()) rate->TagThatRateWasShown(true);
    Close(nullptr, 0.1);
}

// All or nothing: one record with a number where text is expected, such as 50 instead of "50",
// rejects the whole reply. An empty array is valid and gives an empty list.
std::optional<GetFlurryDataResponseData> GetFlurryDataResponseData::Decode(const Foundation::JsonNode& reply) {
    if (!reply.IsArray()) return std::nullopt;
    GetFlurryDataResponseData r;
    for (const auto& e : reply) {
        if (!e.IsObject()) return std::nullopt;
        const char* keys[] = {"currency", "amount", "resourceZone", "createdAt", "sessionNumber", "totalAmount"};
        for (const char* k : keys)
            if (!e[k].IsString()) return std::nullopt;
        r.sinkAndSourceDatas.emplace_back(e.GetString("currency"), e.GetString("amount"), e.GetString("resourceZone"),
                                          e.GetString("createdAt"), e.GetString("sessionNumber"), e.GetString("totalAmount"));
    }
    return r;
}

void GetFlurryDataRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    // Logged before decoding, so a reply that is refused can still be seen in the log.
    Platform::Debug::Log("FLURRY RESPONSE ~~~~ \n" + response.ToJsonPrettyPrintString());
    auto decoded = GetFlurryDataResponseData::Decode(response);
    if (!decoded) {
        Platform::Debug::LogError("[ServerSideFlurryDataCollector]: the reply is not a list of records; nothing sent");
        return;
    }
    Succeed(*decoded);
}

std::vector<ServerSideFlurryDataCollector::ParameterMap> ServerSideFlurryDataCollector::ProcessRawData(
    const std::vector<SinkAndSourceData>& records) {
    std::vector<ParameterMap> maps;
    // Taken once before the loop, so all events of one reply carry the same player statistics.
    const std::string userStats = AnalyticsEventManager::FlurryPayloadBuilder().UserStatsJson();
    for (const auto& r : records) {
        ParameterMap m;
        m["createdAt"] = r.CreatedAt;
        m["sessionNumber"] = r.SessionNumber;
        m["userStats"] = userStats;
        // Event parameters are flat text pairs, so nested groups are packed as JSON text. The
        // values remain strings inside it: an amount of "50" is written with its quotes.
        m["inventory"] = Foundation::Json{{"currencyTotalAmount", r.TotalAmount}}.dump();
        m["resourceStats"] =
            Foundation::Json{{"currency", r.Currency}, {"amount", r.Amount}, {"resourceZone", r.ResourceZone}}.dump();
        maps.push_back(std::move(m));
    }
    return maps;
}

void ServerSideFlurryDataCollector::CollectData() {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    const int session = data ? data->GetFieldOfType<Fields::SessionNumber>().value : 0;
    // Session 10 goes on, while 12 leaves a remainder of 2 and stops. A missing DataManager counts
    // as session 0 and goes on. The -1 that AuthDataResponseDeserializer stores for a reply
    // without a session number gives -1 here, so it stops.
    if (session % 5 != 0) return;
    auto request = std::make_shared<GetFlurryDataRequest>();
    request->SendRequest(
        [](const GetFlurryDataResponseData& reply) {
            for (const auto& m : ProcessRawData(reply.sinkAndSourceDatas)) Platform::Vendor::FlurryClient::LogEvent("sink_source", m);
        },
        [](const std::string&) {
            Platform::Debug::LogError("[ServerSideFlurryDataCollector]: ERROR SENDING FLURRY DATA RECEIVED FROM SERVER.");
        });
}

}  // namespace Features::LayerThree::FlurryDataCollector
