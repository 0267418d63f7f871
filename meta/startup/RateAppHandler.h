#pragma once
// Asks a winner to rate the app in the store of the build's market, and forwards the main
// server's currency records to the analytics service every fifth session.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "ui/BasePopup.h"

namespace Features::LayerThree::FlurryDataCollector {

class RateAppHandler : public Foundation::IService {
public:
    static constexpr const char* prefsKey = "has_rated_before";
    // A win: ask on the next main-page visit of this process.
    void TagToShowRatePopup() { mustShowRatePopup = true; }
    bool MustShowRatePopup() const;
    void TagThatRateWasShown(bool mustNeverShowAgain);
    bool mustShowRatePopup = false;
};

class RateAppHandler_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { RegisterService(std::make_shared<RateAppHandler>(), "RateAppHandler"); }
};

class Popup_RateApp : public BasePopup {
public:
    explicit Popup_RateApp(std::string name = "Popup_RateApp");
    void Setup();
    void OnVoteNowButtonPressed();
    void OnVoteLaterButtonPressed();
    void OnVoteNeverButtonPressed();
    Platform::Ui::Button& VoteNowButton() const { return *now_; }
    Platform::Ui::Button& VoteLaterButton() const { return *later_; }
    Platform::Ui::Button& VoteNeverButton() const { return *never_; }

private:
    Platform::Ui::Button* now_;
    Platform::Ui::Button* later_;
    Platform::Ui::Button* never_;
};

struct SinkAndSourceData {
    SinkAndSourceData(std::string currency, std::string amount, std::string resourceZone, std::string createdAt,
                      std::string sessionNumber, std::string totalAmount)
        : Currency(std::move(currency)), Amount(std::move(amount)), ResourceZone(std::move(resourceZone)),
          CreatedAt(std::move(createdAt)), SessionNumber(std::move(sessionNumber)), TotalAmount(std::move(totalAmount)) {}
    std::string Currency, Amount, ResourceZone, CreatedAt, SessionNumber, TotalAmount;
};

struct GetFlurryDataResponseData {
    std::vector<SinkAndSourceData> sinkAndSourceDatas;
    // Nullopt for a reply that is not an array of objects with string members.
    static std::optional<GetFlurryDataResponseData> Decode(const Foundation::JsonNode& reply);
};

class GetFlurryDataRequest : public GeneralPurposeMainServerRequest<GetFlurryDataResponseData> {
public:
    GetFlurryDataRequest() : GeneralPurposeMainServerRequest(true) {}
    std::string GetLink() override { return "/api/player/flurry/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

class ServerSideFlurryDataCollector {
public:
    using ParameterMap = std::map<std::string, std::string>;
    // Every fifth session (0, 5, 10, ...): fetches the records and logs each as "sink_source".
    static void CollectData();
    static std::vector<ParameterMap> ProcessRawData(const std::vector<SinkAndSourceData>& records);
};

}  // namespace Features::LayerThree::FlurryDataCollector
