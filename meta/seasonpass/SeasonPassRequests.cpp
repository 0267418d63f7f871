/*
 * Talks to the server and the store for the season pass: it fetches the season, claims rewards,
 * buys the subscription and raises the analytics events. A fetch chains three requests, list, then
 * detail, then player status, and stores each reply in a member; once the last is in,
 * InitializeFromReplies builds the model and pages from them. Having no season counts as a
 * successful fetch, while an unreadable detail or status reply is an error. Claims and purchases
 * are single steps that report their result through a callback.
 */
#include "meta/seasonpass/SeasonPassRequests.h"

#include <chrono>

#include "foundation/BasicEventManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopPurchase.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "platform/core/Debug.h"

namespace Features::SeasonPass {

namespace {

// An invalid node becomes JSON null, which the list reader takes as no season.
Json ToJson(const Foundation::JsonNode& node) { return node.IsValid() ? node.ToJson() : Json(nullptr); }

void Propagate(const Foundation::GameEvent& e, const void* sender) {
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) events->Propagate(e, sender);
}

}  // namespace

// Null, an empty array, an unreadable reply and a season without an id all give an empty response,
// meaning no season. A filled seasonPassDto therefore has an id, which the fetch dereferences
// without asking.
SeasonPassDataGetterResponse ReadSeasonPassListReply(const Json& reply) {
    SeasonPassDataGetterResponse out;
    if (reply.is_null() || (reply.is_array() && reply.empty())) return out;
    SeasonPassDto dto;
    std::string error;
    if (!ReadSeasonPassDto(reply, dto, error)) {
        Platform::Debug::LogWarning("[SeasonPass]: the season reply could not be read (" + error + "); no season is running");
        return out;
    }
    if (!dto.id) return out;
    out.seasonPassDto = std::move(dto);
    return out;
}

// Unlike the list, this reply is asked for only when a season exists, so one that can't be read
// throws instead of passing for no season.
SeasonPassDetailDataGetterResponse ReadSeasonPassDetailReply(const Json& reply) {
    SeasonPassDetailDataGetterResponse out;
    std::string error;
    if (!ReadSeasonPassDetailDto(reply, out.seasonPassDetailDto, error))
        throw std::runtime_error("[SeasonPass]: the season detail reply could not be read: " + error);
    return out;
}

SeasonPassPlayerStatusDataGetterResponse ReadSeasonPassStatusReply(const Json& reply) {
    SeasonPassPlayerStatusDataGetterResponse out;
    std::string error;
    if (!ReadSeasonPassPlayerStatusDto(reply, out.seasonPassPlayerStatusDto, error))
        throw std::runtime_error("[SeasonPass]: the season status reply could not be read: " + error);
    return out;
}

void SeasonPassDataGetterRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(ReadSeasonPassListReply(ToJson(response)));
}
// The reply is parsed before Succeed is entered, so a reply that makes the reader throw never
// reaches the success callback. The status request below works the same way.
void SeasonPassDetailDataGetterRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(ReadSeasonPassDetailReply(ToJson(response)));
}
void SeasonPassPlayerStatusDataGetterRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(ReadSeasonPassStatusReply(ToJson(response)));
}

// ---- the fetch ----

void SeasonPassDataGetterRequestServiceImplementation::SendSeasonPassDetailDataGetterRequest(int seasonPassId, Action onSuccess,
                                                                                             Action onFailure) {
    // The reply may come after this service is gone; alive_ has then expired, and the success path
    // ends without storing the reply or calling onSuccess.
    std::weak_ptr<int> alive = alive_;
    auto request = std::make_shared<SeasonPassDetailDataGetterRequest>(seasonPassId);
    request->SendRequest(
        [this, alive, onSuccess](const SeasonPassDetailDataGetterResponse& r) {
            if (alive.expired()) return;
            detail_ = r;
            if (onSuccess) onSuccess();
        },
        [onFailure](const std::string&) {
            // Uses nothing of this object, so it needs no alive check and can still report a
            // failure after the service is gone.
            if (onFailure) onFailure();
        });
}

void SeasonPassDataGetterRequestServiceImplementation::SendSeasonPassPlayerStatusDataGetterRequest(int seasonPassId, Action onSuccess,
                                                                                                   Action onFailure) {
    std::weak_ptr<int> alive = alive_;
    auto request = std::make_shared<SeasonPassPlayerStatusDataGetterRequest>(seasonPassId);
    request->SendRequest(
        [this, alive, onSuccess](const SeasonPassPlayerStatusDataGetterResponse& r) {
            if (alive.expired()) return;
            // Must be set before onSuccess, because the fetch builds the season from status_
            // within that call.
            status_ = r;
            if (onSuccess) onSuccess();
        },
        [onFailure](const std::string&) {
            if (onFailure) onFailure();
        });
}

// Runs the whole fetch. onSuccess means that either no season is running or the model and pages
// are built; onFailure means that a request or the build failed. If the service is destroyed on
// the way, a late successful reply calls neither.
void SeasonPassDataGetterRequestServiceImplementation::SendSeasonPassDataGetterRequest(Action onSuccess, Action onFailure) {
    // These wrappers take the check for an empty callback out of the nested steps, which copy them
    // by value because they may run after this call has returned.
    auto fail = [onFailure] {
        if (onFailure) onFailure();
    };
    auto succeed = [onSuccess] {
        if (onSuccess) onSuccess();
    };
    std::weak_ptr<int> alive = alive_;
    auto request = std::make_shared<SeasonPassDataGetterRequest>();
    request->SendRequest(
        [this, alive, succeed, fail](const SeasonPassDataGetterResponse& r) {
            if (alive.expired()) return;
            list_ = r;
            // No season ends the fetch here as a success, with no detail or status request and no
            // call to InitializeFromReplies.
            if (!r.seasonPassDto) return succeed();
            const int id = int(*r.seasonPassDto->id);
            SendSeasonPassDetailDataGetterRequest(
                id,
                [this, alive, id, succeed, fail] {
                    if (alive.expired()) return;
                    SendSeasonPassPlayerStatusDataGetterRequest(
                        id,
                        [this, alive, succeed, fail] {
                            if (alive.expired()) return;
                            // Only the build is inside the try. succeed() stays outside, so an
                            // exception from the caller's own callback is not logged as a failed
                            // build or answered with fail() as well.
                            try {
                                InitializeFromReplies();
                            } catch (const std::exception& e) {
                                Platform::Debug::LogError(std::string("[SeasonPass]: the season could not be built: ") + e.what());
                                return fail();
                            }
                            succeed();
                        },
                        fail);
                },
                fail);
        },
        [fail](const std::string&) { fail(); });
}

// Turns the three stored replies into the model and the page records, then hands them over. It
// throws when a reply or the season itself is missing, so the fetch calls it last.
void SeasonPassDataGetterRequestServiceImplementation::InitializeFromReplies() {
    if (!IsAllDataCollected() || !list_->seasonPassDto) throw SeasonPassConversionError("the replies are incomplete");
    const SeasonPassDto& season = *list_->seasonPassDto;
    SeasonPassDataAdapter adapter;
    // Everything is built before anything is replaced, so a failure changes nothing.
    auto model = adapter.Convert(detail_->seasonPassDetailDto, season, status_->seasonPassPlayerStatusDto);
    const ConfigDto& config = *season.seasonPass->config;
    const DateTime finish = model->GetFinishDateTime();
    // Counts back in 24-hour steps: a finish on 30 June at 12:00 with a day count of 3 gives a
    // reminder on 27 June at 12:00.
    const DateTime reminder = finish - std::chrono::hours(24) * config.endNoticePage.dayCountBeforeEnd;
    auto mainPage = adapter.CreateSeasonPassMainPageDto(config.mainPage.titleImageURL, config.mainPage.headerBannerURL, reminder,
                                                        config.mainPage.premiumPurchaseButtonText);
    auto subscriptionPage = adapter.CreateSubscriptionPageDto(config, season.plans);
    auto introPage = adapter.CreateSeasonPassIntroPageDto(config.introPage.titleImageURL, config.introPage.panelImageURL,
                                                          config.introPage.description, finish);
    auto tutorialPage = adapter.CreateSeasonPassTutorialPageDto(config);
    auto endNotice = adapter.CreateSeasonPassEndNoticePageDto(config.endNoticePage.titleImageURL, config.endNoticePage.panelImageURL,
                                                              config.endNoticePage.description, finish);
    auto initializer = Foundation::ServiceLocator::Find<SeasonPassInitializerService>();
    initializer->Initialize(model);
    // The page data is optional: without uiData_ the model has still been handed over above.
    if (uiData_)
        uiData_->Initialize(std::move(mainPage), std::move(subscriptionPage), std::move(introPage), std::move(tutorialPage),
                            std::move(endNotice), model->GetStartDateTime(), finish, config.currencyImageURL,
                            season.seasonPass->name, config.metaIconImageURL, config.seasonPassMetaIconTitle);
}

// ---- claim ----

void SeasonPassClaimRequesterImplementation::SendSeasonPassClaimerRequest(int seasonPassId, int itemId, std::function<void()> onSuccess,
                                                                          std::function<void(const std::string&)> onFailure) {
    auto request = std::make_shared<SeasonPassClaimerRequest>(seasonPassId, itemId);
    request->SendRequest(
        [onSuccess](const SeasonPassClaimerResponse&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const std::string& text) {
            // Passes on the code decoded from the failure text, which RequestToClaimReward
            // compares.
            if (onFailure) onFailure(MainServerRequest::DecodeFailure(text).code);
        });
}

void SeasonPassClaimRequesterImplementation::RequestToClaimReward(SubscriptionKind, int seasonPassID, int rewardID,
                                                                  std::function<void(ClaimReply)> done) {
    // The kind is not sent; the season and reward ids name the item. An already claimed reward has
    // its own result, so the caller can tell it from other failures, and any other code becomes
    // Failure. done is called unchecked and must not be empty.
    SendSeasonPassClaimerRequest(
        seasonPassID, rewardID, [done] { done(ClaimReply::Success); },
        [done](const std::string& code) { done(code == "reward_already_claimed" ? ClaimReply::AlreadyClaimed : ClaimReply::Failure); });
}

// ---- subscribe ----

void SeasonPassStorePurchaseFlow::Purchase(const ShopPackage& package, std::function<void(const std::string&)> onPurchaseSuccess,
                                           std::function<void()> onPurchaseFail) {
    namespace Shop = Features::LayerThree::Shop;
    const int price = static_cast<int>(package.price), id = static_cast<int>(package.id);
    // The handler takes lists, and gets one-element ones describing just this package; the same
    // sku, price and id are passed again to name what is bought.
    Shop::ShopPurchaseFlowHandler flow({package.sku}, {price}, Shop::ShopManager::MarketType(), {id});
    flow.Purchase(std::make_shared<Shop::PaymentVerification::DefaultPurchaseVerifierRequest>(), package.sku, price,
                  std::move(onPurchaseSuccess), std::move(onPurchaseFail), id);
}

void SubscribeRequesterImplementation::RequestToSubscribe(SubscriptionKind kind, std::function<void(bool)> done) {
    const auto* pageDto = uiData_ ? &uiData_->GetSeasonPassSubscriptionPageDto() : nullptr;
    // Without page data the iterator is only a placeholder of the right type. The test below asks
    // for pageDto first, so the placeholder is never compared.
    auto it = pageDto ? pageDto->GetSubscriptionsPriceMap().find(kind) : decltype(pageDto->GetSubscriptionsPriceMap().end()){};
    if (!pageDto || it == pageDto->GetSubscriptionsPriceMap().end() || !flow_) {
        // Reached without page data, a package for this kind or a purchase flow. done(false) then
        // runs before this call returns, so callers must be ready for an immediate answer.
        Platform::Debug::LogError("[seasonPass]: Purchase Failed");
        return done(false);
    }
    // The package of this purchase; a later purchase replaces it (the subscriber allows one at a time).
    package_ = it->second;
    // A copy for the callbacks, so the success event reports the package bought here even after
    // package_ has been replaced.
    const ShopPackage package = *package_;
    flow_->Purchase(
        package,
        [this, package, done](const std::string& sku) {
            // The purchase event is raised before done(true), ahead of whatever the caller does on
            // success.
            Propagate(Features::Global::MicroEvents::SeasonPassSubscriptionPurchaseSuccess(double(package.price), sku,
                                                                                           package.adjustEventId, false),
                      this);
            done(true);
        },
        [done] {
            Platform::Debug::Log("[seasonPass]: Purchase Failed");
            done(false);
        });
}

// ---- analytics ----

void SeasonPassRewardClaimAnalyticsEventSender::NotifySucceedRewardClaim(SubscriptionKind kind, const std::string& seasonPassName,
                                                                         int tierStep) {
    Propagate(SeasonPassClaimRewardEvent(seasonPassName, tierStep, kind), this);
}

void SeasonPassSubscriptionAnalyticsEventSender::NotifySucceedSubscription(SubscriptionKind kind, const std::string& seasonPassName,
                                                                           const SeasonPassSubscriptionData&) {
    // The subscription data is not part of the event; only the season's name and the kind go out.
    Propagate(SeasonPassSubscriptionEvent(seasonPassName, kind), this);
}

}  // namespace Features::SeasonPass
