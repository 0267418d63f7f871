#pragma once
// The season pass's traffic with the main server: the four requests under /api/season_pass/,
// the data getter that chains list -> detail -> status at start-up and builds the model and
// the UI data, the claim requester, the subscribe requester and the two analytics events.
//
// Every fetch ends in exactly one callback. No running season (a list reply that is null,
// [], an object without "id", or unreadable, the last with a warning) is a success without a
// model. A season without "season_pass" or "config", a detail without levels, or an unreadable
// detail or status reply fails the fetch; model and UI data stay as they were.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ServiceLocator.h"
#include "meta/seasonpass/SeasonPassData.h"
#include "meta/seasonpass/SeasonPassModel.h"
#include "meta/seasonpass/SeasonPassUIData.h"
#include "meta/startup/AnalyticsEvents.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::SeasonPass {

struct SeasonPassDataGetterResponse {
    std::optional<SeasonPassDto> seasonPassDto;  // empty: no season running
    const std::optional<SeasonPassDto>& GetSeasonPassDto() const { return seasonPassDto; }
};
struct SeasonPassDetailDataGetterResponse {
    SeasonPassDetailDto seasonPassDetailDto;
    const SeasonPassDetailDto& GetSeasonPassDetailDto() const { return seasonPassDetailDto; }
};
struct SeasonPassPlayerStatusDataGetterResponse {
    SeasonPassPlayerStatusDto seasonPassPlayerStatusDto;
    const SeasonPassPlayerStatusDto& GetSeasonPassPlayerStatusDto() const { return seasonPassPlayerStatusDto; }
};
struct SeasonPassClaimerResponse {};

// The reply readers, shared with the fuzz target. The list reader never fails (an unreadable
// reply is no season, with a warning); the other two throw std::runtime_error.
SeasonPassDataGetterResponse ReadSeasonPassListReply(const Json& reply);
SeasonPassDetailDataGetterResponse ReadSeasonPassDetailReply(const Json& reply);
SeasonPassPlayerStatusDataGetterResponse ReadSeasonPassStatusReply(const Json& reply);

class SeasonPassDataGetterRequest : public GeneralPurposeMainServerRequest<SeasonPassDataGetterResponse> {
public:
    SeasonPassDataGetterRequest() : GeneralPurposeMainServerRequest(true, "NaN") {}
    std::string GetLink() override { return "/api/season_pass/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

class SeasonPassDetailDataGetterRequest : public GeneralPurposeMainServerRequest<SeasonPassDetailDataGetterResponse> {
public:
    explicit SeasonPassDetailDataGetterRequest(int seasonPassId) : GeneralPurposeMainServerRequest(true, "NaN"), id_(seasonPassId) {}
    std::string GetLink() override { return "/api/season_pass/" + std::to_string(id_); }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    int id_;
};

class SeasonPassPlayerStatusDataGetterRequest : public GeneralPurposeMainServerRequest<SeasonPassPlayerStatusDataGetterResponse> {
public:
    explicit SeasonPassPlayerStatusDataGetterRequest(int seasonPassId)
        : GeneralPurposeMainServerRequest(true, "NaN"), id_(seasonPassId) {}
    std::string GetLink() override { return "/api/season_pass/" + std::to_string(id_) + "/my-status/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    int id_;
};

// A POST without body; it carries one Idempotency-Key for all its sends.
class SeasonPassClaimerRequest : public GeneralPurposeMainServerRequest<SeasonPassClaimerResponse> {
public:
    SeasonPassClaimerRequest(int seasonPassId, int id) : GeneralPurposeMainServerRequest(true, "NaN"), id_(id), seasonPassId_(seasonPassId) {
        UseIdempotencyKey();
    }
    std::string GetLink() override {
        return "/api/season_pass/" + std::to_string(seasonPassId_) + "/reward/" + std::to_string(id_) + "/claim/";
    }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void ManageSucceedResponse(const Foundation::JsonNode&) override { Succeed({}); }

private:
    int id_;
    int seasonPassId_;
};

class SeasonPassDataGetterRequestService : public Foundation::IService {
public:
    using Action = std::function<void()>;
    virtual void SendSeasonPassDetailDataGetterRequest(int seasonPassId, Action onSuccess, Action onFailure) = 0;
    virtual void SendSeasonPassDataGetterRequest(Action onSuccess, Action onFailure) = 0;
    virtual void SendSeasonPassPlayerStatusDataGetterRequest(int seasonPassId, Action onSuccess, Action onFailure) = 0;
};

class SeasonPassDataGetterRequestServiceImplementation : public SeasonPassDataGetterRequestService {
public:
    explicit SeasonPassDataGetterRequestServiceImplementation(std::shared_ptr<SeasonPassUIDataInitializer> uiData)
        : uiData_(std::move(uiData)) {}
    void SendSeasonPassDetailDataGetterRequest(int seasonPassId, Action onSuccess, Action onFailure) override;
    void SendSeasonPassDataGetterRequest(Action onSuccess, Action onFailure) override;
    void SendSeasonPassPlayerStatusDataGetterRequest(int seasonPassId, Action onSuccess, Action onFailure) override;
    bool IsAllDataCollected() const { return list_ && detail_ && status_; }
    void SetSeasonPassDataGetterResponse(SeasonPassDataGetterResponse r) { list_ = std::move(r); }
    void SetSeasonPassDetailDataGetterResponse(SeasonPassDetailDataGetterResponse r) { detail_ = std::move(r); }
    void SetSeasonPassPlayerStatusDataGetterResponse(SeasonPassPlayerStatusDataGetterResponse r) { status_ = std::move(r); }
    // Builds the model and the UI data from the three held replies (step 5 of the fetch). Throws.
    void InitializeFromReplies();

private:
    std::shared_ptr<SeasonPassUIDataInitializer> uiData_;
    std::optional<SeasonPassDataGetterResponse> list_;
    std::optional<SeasonPassDetailDataGetterResponse> detail_;
    std::optional<SeasonPassPlayerStatusDataGetterResponse> status_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class SeasonPassClaimRequesterImplementation : public SeasonPassClaimRewardRequesterSecondaryPort {
public:
    void RequestToClaimReward(SubscriptionKind kind, int seasonPassID, int rewardID, std::function<void(ClaimReply)> done) override;
    void SendSeasonPassClaimerRequest(int seasonPassId, int itemId, std::function<void()> onSuccess,
                                      std::function<void(const std::string& code)> onFailure);
};

// The store purchase of a package (the shop's purchase flow implements it).
class SeasonPassPurchaseFlow {
public:
    virtual ~SeasonPassPurchaseFlow() = default;
    // Exactly one of the callbacks runs.
    virtual void Purchase(const ShopPackage& package, std::function<void(const std::string& sku)> onPurchaseSuccess,
                          std::function<void()> onPurchaseFail) = 0;
};

// The shop's store purchase flow, verified by the main server like every real-money purchase.
class SeasonPassStorePurchaseFlow : public SeasonPassPurchaseFlow {
public:
    void Purchase(const ShopPackage& package, std::function<void(const std::string& sku)> onPurchaseSuccess,
                  std::function<void()> onPurchaseFail) override;
};

class SubscribeRequesterImplementation : public SeasonPassSubscribeRequesterSecondaryPort {
public:
    SubscribeRequesterImplementation(std::shared_ptr<SeasonPassUIDataRetriever> uiData, std::shared_ptr<SeasonPassPurchaseFlow> flow)
        : uiData_(std::move(uiData)), flow_(std::move(flow)) {}
    void RequestToSubscribe(SubscriptionKind kind, std::function<void(bool)> done) override;
    void SetPurchaseFlow(std::shared_ptr<SeasonPassPurchaseFlow> flow) { flow_ = std::move(flow); }

private:
    std::shared_ptr<SeasonPassUIDataRetriever> uiData_;
    std::shared_ptr<SeasonPassPurchaseFlow> flow_;
    std::optional<ShopPackage> package_;
};

// ---- analytics ----

struct SeasonPassClaimRewardEvent : Foundation::Event<SeasonPassClaimRewardEvent> {
    static constexpr std::string_view FullName = "Features.SeasonPass.SeasonPassClaimRewardEvent";
    SeasonPassClaimRewardEvent(const std::string& seasonPassName, int tierStep, SubscriptionKind kind)
        : CustomId(seasonPassName + ":" + KindName(kind) + ":" + std::to_string(tierStep)) {}
    std::string CustomId;
    bool HasValue = false;
    float Value = 0;
};
struct SeasonPassSubscriptionEvent : Foundation::Event<SeasonPassSubscriptionEvent> {
    static constexpr std::string_view FullName = "Features.SeasonPass.SeasonPassSubscriptionEvent";
    SeasonPassSubscriptionEvent(const std::string& seasonPassName, SubscriptionKind kind)
        : CustomId(seasonPassName + ":" + KindName(kind)) {}
    std::string CustomId;
    bool HasValue = false;
    float Value = 0;
};

class SeasonPassRewardClaimAnalyticsEventSender : public SeasonPassSucceedRewardClaimNotifierSecondaryPort {
public:
    void NotifySucceedRewardClaim(SubscriptionKind kind, const std::string& seasonPassName, int tierStep) override;
};
class SeasonPassSubscriptionAnalyticsEventSender : public SeasonPassSucceedSubscriptionNotifierSecondaryPort {
public:
    void NotifySucceedSubscription(SubscriptionKind kind, const std::string& seasonPassName,
                                   const SeasonPassSubscriptionData& data) override;
};

}  // namespace Features::SeasonPass
