/*
 * Runs rewarded videos from the shop tile to the claimed reward, and shows on the tiles when the
 * next one may be watched. A click asks the server for a permit, then the advertisement handler
 * plays the video, then the reward is claimed for the tile's package; each way this can end has
 * its own callback. AdManager keeps the packages and the waiting time, which the tiles read from
 * it through the service locator. Replies come late, so they check a life token before touching
 * the manager or tile. The packages must have been fetched, which a startup task does, before a
 * tile can be set up.
 */
#include "meta/economy/AdManager.h"

#include <algorithm>
#include <cctype>

#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "meta/economy/WalletFeature.h"
#include "meta/startup/AdvertisementHandler.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"
#include "ui/ArabicToEnglishConvertor.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::LayerOne::Advertisement {

namespace {

namespace Micro = Features::Global::MicroEvents;
namespace Rewards = Features::Economy::Rewards;
using Texts = MessagePopupTitleAndContentContainer;

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::shared_ptr<AdvertisementHandler> Handler() { return Foundation::ServiceLocator::TryFind<AdvertisementHandler>(); }

// Calling an empty std::function throws, so going through here makes a callback optional.
void Call(const AdAction& a) {
    if (a) a();
}

// The wallet feature must already be installed, since the result of Installed() is used directly.
// An unknown currency counts as 0.
int Amount(const char* name) {
    auto c = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed()->Container().FindCurrency(name);
    return c ? c->GetAmount() : 0;
}

}  // namespace

AdPackage::AdPackage(int id, std::string name, std::string packageType, std::string priority, float weight, std::string imageId,
                     std::vector<ShopItem> items)
    : id_(id),
      name_(std::move(name)),
      packageType_(std::move(packageType)),
      priority_(std::move(priority)),
      weight_(weight),
      imageId_(std::move(imageId)),
      items_(std::move(items)) {
    // Keeps items_ from being empty, so code that reads a package's item finds one, with zero
    // amounts if need be. It reads the members because the parameters have been moved from by now.
    if (items_.empty()) items_.emplace_back(0, 0, imageId_, name_, id_, 0);
}

// ---- the manager ----

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::StoreTimeLeft(const Rewards::VideoState& state) {
    if (state.available) {
        // A value of -1 means a video can be watched now: the tile's countdown loop runs while the
        // time is above zero, so it goes straight to the ready look.
        timespanUntilNextAvailableAd = std::chrono::seconds(-1);
        return;
    }
    // Both times must be UTC. The cast drops fractions, so 89.7 seconds become 89; a next time
    // already in the past gives zero or less, which the tiles treat as ready.
    timespanUntilNextAvailableAd = std::chrono::duration_cast<std::chrono::seconds>(Foundation::Utility::GetDateTime(state.nextTime) -
                                                                                    Foundation::Utility::GetDateTimeUtc());
}

void AdManager::UpdateAdTime(AdAction onComplete) {
    std::weak_ptr<int> life = life_;
    // The failure callback is null, so after a failed request the old waiting time stays and
    // onComplete is not called.
    videos_.CanWatch(
        [this, life, onComplete](const Rewards::VideoState& s) {
            if (life.expired()) return;
            StoreTimeLeft(s);
            Call(onComplete);
        },
        nullptr);
}

void AdManager::ShowAd(int packageId, AdAction onAdNotAllowed, AdAction onAdNotAvailable, AdAction onAdWatchedSuccessfully,
                       AdAction /*onAdWatchFailGenerally*/, AdAction onAdNotSeenCompletely, AdAction onRewardNotClaimedProperly) {
    auto overlay = LoadingOverlay::Find();
    // The token names this one request to the overlay. Both the answer and the error path call
    // stop, or the overlay would stay up. The 0 used without an overlay goes nowhere, as stop
    // tests the overlay first.
    const auto token = overlay ? overlay->StartShowingLoadingOverlay(LoadingOverlayMessages::LoadingVideoAdInProgress) : 0;
    auto stop = [overlay, token] {
        if (overlay) overlay->StopShowingLoadingOverlay(token);
    };
    std::weak_ptr<int> life = life_;
    videos_.CanWatch(
        [=, this](const Rewards::VideoState& s) {
            // Comes before the life check because the overlay has to close even if the manager is
            // gone.
            stop();
            if (life.expired()) return;
            if (!s.available) {
                // Stored before the callback runs, because the tile starts its countdown from the
                // manager's remaining time inside that callback.
                StoreTimeLeft(s);
                return Call(onAdNotAllowed);
            }
            rewardPackageId = s.id;
            Platform::Debug::Log("rewardPackageId : " + std::to_string(rewardPackageId));
            auto handler = Handler();
            if (!handler) return Call(onAdNotAvailable);
            handler->ShowAdIfAvailable(
                AdType::Shop,
                [=, this] {
                    // If the manager is gone when the video ends, no claim is sent and the caller
                    // hears nothing.
                    if (life.expired()) return;
                    // The claim goes to the tile's package; the permit's id is only logged.
                    ClaimVideoAdReward(
                        packageId,
                        [=, this] {
                            if (life.expired()) return;
                            rewardPackageId = -1;
                            // The next video is requested as soon as this claim succeeds, ahead of
                            // the caller's callback, to give it time to load.
                            PrepareAdIfItsOkay();
                            Call(onAdWatchedSuccessfully);
                        },
                        onRewardNotClaimedProperly);
                },
                onAdNotSeenCompletely, onAdNotAvailable);
        },
        [stop, onAdNotAvailable](const std::string&) {
            // A failed permit request is reported like a missing video; the error text is not
            // passed on.
            stop();
            Call(onAdNotAvailable);
        });
}

void AdManager::ClaimVideoAdReward(int packageId, AdAction onSuccess, AdAction onFail) {
    videos_.Claim(
        packageId,
        [onSuccess](const Foundation::JsonNode& reply) {
            // The wallet took the reply's totals; the granted items only feed the analytics.
            int coin = 0, gem = 0;
            // Amounts are added up per currency, with case ignored: items of 50 "Coin" and 20
            // "coin" make one coin event of 70. Other currencies are left out, and a missing
            // amount counts as 0.
            for (const auto& item : reply["items"]) {
                const std::string name = Lower(item["currency"].GetString("name"));
                if (name == "coin") coin += item.GetInt("amount", 0);
                if (name == "gem") gem += item.GetInt("amount", 0);
            }
            using Foundation::EventManager;
            using Features::Global::MicroEvents::GAResourceFlowType;
            using Features::Global::MicroEvents::ResourceCurrencyType;
            // A total of zero sends no event, so a coin reward does not report an empty gem gain.
            if (coin > 0)
                EventManager::PropagateIfRegistered(
                    Micro::ResourceChangedEvent(GAResourceFlowType::Source, ResourceCurrencyType::Coin, float(coin), "Shop", "Advertisement"),
                    nullptr);
            if (gem > 0)
                EventManager::PropagateIfRegistered(
                    Micro::ResourceChangedEvent(GAResourceFlowType::Source, ResourceCurrencyType::Gem, float(gem), "Shop", "Advertisement"),
                    nullptr);
            // Sent after each successful claim, whatever was counted above, and ahead of
            // onSuccess, so listeners to the profile hear of it before the caller does.
            EventManager::PropagateIfRegistered(Manager::Events::UserProfileWasUpdated(), nullptr);
            Platform::Debug::Log("[AdManager]: video reward claimed; coin " + std::to_string(Amount("coin")) + ", gem " +
                                 std::to_string(Amount("gem")));
            Call(onSuccess);
        },
        [onFail](const std::string& text) {
            // The reason goes to the log alone; onFail carries no text.
            Platform::Debug::LogWarning("[AdManager]: the video reward was not claimed: " + text);
            Call(onFail);
        });
}

void AdManager::GetVideoRewardPackageInfo(AdAction onComplete, AdAction onFail) {
    std::weak_ptr<int> life = life_;
    videos_.Packages(
        [this, life, onComplete](const std::vector<Rewards::VideoPackage>& list) {
            if (life.expired()) return;
            // The old packages are dropped when a new list arrives, not when it is requested, so a
            // failed request leaves them in place. A kind that is absent from the new list ends up
            // empty, and its tile is then not set up.
            coinAdPackage.reset();
            gemAdPackage.reset();
            for (const auto& p : list) {
                const std::string type = Lower(p.currency);
                // The slot choice below knows two kinds and takes whatever is not "coin" as gem,
                // so other currencies must be turned away here.
                if (type != "coin" && type != "gem") continue;
                auto& slot = type == "coin" ? coinAdPackage : gemAdPackage;
                if (slot) continue;  // the first of each kind
                slot.emplace(p.id, p.name, p.currency, p.priority, p.weight, p.imageId,
                             std::vector<ShopItem>{ShopItem(float(p.amount), float(p.amount), p.imageId, p.name, p.id, p.unitName)});
            }
            Call(onComplete);
        },
        [onFail](const std::string&) { Call(onFail); });
}

void AdManager::PrepareAdIfItsOkay() {
    if (auto h = Handler()) h->PrepareAd(AdType::Shop);
}

void AdManager::PrepareAdForLuckywheelIfItsOkay() {
    if (auto h = Handler()) h->PrepareAd(AdType::LuckyWheel);
}

bool AdManager::IsAdAvailable() {
    auto h = Handler();
    // Without a handler the answer is false, the same as when no video is ready.
    return h && h->IsAdAvailable(AdType::Shop);
}

bool AdManager::IsLuckywheelAdAvailable() {
    auto h = Handler();
    return h && h->IsAdAvailable(AdType::LuckyWheel);
}

void AdManager::ShowLuckyWheelAd(AdAction onAdNotAvailable, AdAction onAdWatchedSuccessfully, AdAction onAdNotSeenCompletely) {
    auto h = Handler();
    if (!h) return Call(onAdNotAvailable);
    std::weak_ptr<int> life = life_;
    h->ShowAdIfAvailable(
        AdType::LuckyWheel,
        [this, life, onAdWatchedSuccessfully] {
            // The wheel path claims no reward here; that is left to the caller. The manager's life
            // decides just whether the next video is loaded, so the caller is told of a finished
            // video even when the manager is gone.
            if (!life.expired()) PrepareAdForLuckywheelIfItsOkay();
            Call(onAdWatchedSuccessfully);
        },
        onAdNotSeenCompletely, onAdNotAvailable);
}

void AdManager::RegisterStartupTask() {
    Features::Core::Startup::GameStartupSequentialTaskExecutor::SetTask("GetVideoRewardPackageAmount", [](auto onComplete, auto onFail) {
        // Looked up when the task runs, not when it is registered, so the manager may be installed
        // after this call. If there is none by then, the task fails.
        auto ads = Foundation::ServiceLocator::TryFind<AdManager>();
        if (!ads) return onFail();
        ads->GetVideoRewardPackageInfo(onComplete, onFail);
    });
}

void AdManager_ServiceInstaller::Install() {
    auto service = std::make_shared<AdManager>();
    service->PrepareAdIfItsOkay();
    service->PrepareAdForLuckywheelIfItsOkay();
    RegisterService(service);
    Platform::Debug::Log("[ServiceInstallers]: Installed service: [AdManagerService]");
}

// ---- the tiles ----

AdPresenter::AdPresenter(std::string name) : Widget(std::move(name)) {
    button_ = &Add<Platform::Ui::Button>("Button");
    nextAvailableAdText = &Add<Platform::Ui::Text>("NextAvailableAdText");
    shopVideoPackageAmount = &Add<Platform::Ui::Text>("Amount");
    auto& icon = Add<Platform::Ui::Image>("Icon", "Images/VideoAd");
    // Keeps a pointer to the icon next to its two sprite names, so the ready and waiting looks can
    // swap sprites in a loop without knowing the images.
    dynamicImagesInDisableAndEnableModes.push_back({&icon, "Images/VideoAd", "Images/VideoAd-disabled"});
    adsCountBadge = &Add<Platform::Ui::Widget>("AdsCountBadge");
    adsCountTextComponent = &adsCountBadge->Add<Platform::Ui::Text>("AdsCountText");
    button_->onClick.AddListener([this] { OnClick(); });
}

// The countdown works on a raw pointer to this tile, so it has to be stopped before the tile goes
// away.
AdPresenter::~AdPresenter() { Platform::StopAllRoutines(this); }

std::string AdPresenter::TimeText(std::chrono::seconds left) {
    return Features::LayerTwo::LuckyWheel::Popup_LuckyWheelPresenter::CountdownText(left);
}

bool AdPresenter::IsCountdownRunning() const { return Platform::RoutineScheduler::Main().IsRunning(countdown_); }

void AdPresenter::ReadAdsCount() {
    if (auto ads = Foundation::ServiceLocator::TryFind<AdManager>()) adsCount = ads->AdsCount();
}

void AdPresenter::Stop() {
    if (countdown_) Platform::StopRoutine(countdown_);
    // Clearing the handle makes a second Stop do nothing.
    countdown_ = {};
}

void AdPresenter::BaseSetup(AdPlacement placement, int id) {
    packageId = id;
    SetActive(true);
    ReadAdsCount();
    // A tile may be set up again while its old countdown is running; that one must end before the
    // new waiting time arrives.
    Stop();
    if (auto ads = Foundation::ServiceLocator::TryFind<AdManager>()) {
        // The server's answer can come after the tile was destroyed, so the callback holds a weak
        // token and tests it before using this.
        std::weak_ptr<void> alive = LifeToken();
        ads->UpdateAdTime([this, alive] {
            if (alive.expired()) return;
            if (auto a = Foundation::ServiceLocator::TryFind<AdManager>()) StartCountdown(a->GetTimeRemaining());
        });
        ads->PrepareAdIfItsOkay();
    }
    adPlacement = placement;
}

void AdPresenter::NotReadyLook() {
    adsCountBadge->SetActive(false);
    for (auto& i : dynamicImagesInDisableAndEnableModes)
        if (i.adImageComponent) i.adImageComponent->spriteId = i.disabledSprite;
}

void AdPresenter::ReadyLook() {
    adsCountBadge->SetActive(true);
    for (auto& i : dynamicImagesInDisableAndEnableModes)
        if (i.adImageComponent) i.adImageComponent->spriteId = i.enabledSprite;
}

void AdPresenter::StartCountdown(std::chrono::seconds left) {
    // Ensures that at most one countdown of this tile writes the labels, since each start replaces
    // the one before.
    Stop();
    Platform::Debug::Log("NEXT AD: " + TimeText(left));
    NotReadyLook();
    // The lambda captures nothing and gets the tile and the time as parameters, because a
    // coroutine copies its parameters into its own frame. Captures would belong to the temporary
    // lambda and dangle after the first wait.
    countdown_ = Platform::StartRoutine(this, [](AdPresenter* self, std::chrono::seconds left) -> Platform::Routine {
        while (left.count() > 0) {
            const std::string text = TimeText(left);
            self->nextAvailableAdText->SetText(text);
            // One tile's countdown also writes the label of its siblings, so they show the same
            // time. Empty entries and the tile itself are skipped.
            for (auto* s : self->siblingPresenters)
                if (s && s != self) s->nextAvailableAdText->SetText(text);
            co_await Platform::WaitForSeconds(1);
            // Time is counted by the waits and not read from the clock: a start value of 90 takes
            // 90 waits of one second. A value of zero or less skips the loop and shows the tile as
            // ready at once.
            left -= std::chrono::seconds(1);
        }
        self->ReadyLook();
        self->ReadAdsCount();
        self->nextAvailableAdText->SetText(WatchText);
        self->adsCountTextComponent->SetText(ArabicToEnglishConvertor::NumEn2Fa("x " + std::to_string(self->adsCount)));
        for (auto* s : self->siblingPresenters)
            if (s && s != self) s->nextAvailableAdText->SetText("x " + std::to_string(self->adsCount));
        self->mustShowAdTimer = false;
    }(this, left));
}

void AdPresenter::Propagate(Micro::AdStatus status) {
    // A place other than ShopGemAd is reported as a coin ad.
    if (Place() == Micro::AdPlace::ShopGemAd) Foundation::EventManager::PropagateIfRegistered(Micro::GameShopGemAdEvent(status), this);
    else Foundation::EventManager::PropagateIfRegistered(Micro::GameShopCoinAdEvent(status), this);
}

void AdPresenter::Outcome(const char* title, const char* text) {
    // Without a popup manager, or if the popup does not open, the message is dropped and the rest
    // of the flow goes on.
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* popup = popups->OpenPopup<Popup_Message>()) popup->Setup(title, text);
}

void AdPresenter::OnClick() {
    if (adPlacement != AdPlacement::Shop) return;
    Propagate(Micro::AdStatus::Request);
    auto ads = Foundation::ServiceLocator::TryFind<AdManager>();
    // The count is read again from the server's answer; only a claimed video uses one up.
    auto notAvailable = [this] {
        ReadAdsCount();
        Outcome(Texts::title_AdNotAvailable, Texts::message_AdNotAvailable);
    };
    // Tested before ShowAd, so the server is not asked for a permit when there is no video to
    // play. The callback is used without a guard here because the tile is still in its own click
    // handler.
    if (!ads || !ads->IsAdAvailable()) return notAvailable();
    Propagate(Micro::AdStatus::Ready);
    std::weak_ptr<void> alive = LifeToken();
    // Wraps the callbacks handed to ShowAd so that they do nothing once the tile is gone; the
    // video and the claim can outlast the shop page.
    auto guarded = [alive](std::function<void()> f) {
        return [alive, f] {
            if (!alive.expired()) f();
        };
    };
    // The callbacks share one type and are told apart by position: not allowed, not available,
    // watched, general failure, not seen to the end, reward not claimed. A swapped pair would
    // compile and show the wrong message.
    ads->ShowAd(
        packageId,
        guarded([this] {
            ReadAdsCount();
            // The refusal has just stored the waiting time in the manager, so the countdown can
            // start without another request.
            if (auto a = Foundation::ServiceLocator::TryFind<AdManager>()) StartCountdown(a->GetTimeRemaining());
            mustShowAdTimer = true;
            Outcome(Texts::title_AdNotAvailable, Texts::message_AdRecentlyWatched);
        }),
        guarded(notAvailable),
        guarded([this, alive] {
            // ShowAd calls this after the claim has succeeded, so Complete stands for a granted
            // reward and not just for a video that was played.
            Propagate(Micro::AdStatus::Complete);
            ReadAdsCount();
            if (auto a = Foundation::ServiceLocator::TryFind<AdManager>())
                a->UpdateAdTime([this, alive] {
                    if (alive.expired()) return;
                    if (auto m = Foundation::ServiceLocator::TryFind<AdManager>()) StartCountdown(m->GetTimeRemaining());
                });
            Outcome(Texts::title_AdRewarded, Texts::message_AdRewarded);
        }),
        nullptr,
        guarded([this] {
            ReadAdsCount();
            Propagate(Micro::AdStatus::Incomplete);
            Outcome(Texts::title_AdNotSeenCompletely, Texts::message_AdNotSeenCompletely);
        }),
        guarded([this] {
            // The video was seen but the claim failed. This shares its title with the unfinished
            // video, has its own message, and sends no Incomplete event.
            ReadAdsCount();
            Outcome(Texts::title_AdNotSeenCompletely, Texts::message_AdRewardNotClaimed);
        }));
}

namespace {

// Steps 1, 3 and 4 of a tile's set-up around the base set-up.
template <class Tile>
void SetupTile(Tile& tile, AdPlacement placement, const std::optional<AdPackage>& package, auto base) {
    // Without a package the tile is left as it was: it is not activated, and no waiting time is
    // requested.
    if (!package) return;
    base(placement, package->Id());
    // The amount is cut to a whole number, so 50.0 is shown as "X 50", with the digits converted
    // to Persian.
    tile.shopVideoPackageAmount->SetText(ArabicToEnglishConvertor::NumEn2Fa("X " + std::to_string(int(package->Item().amount()))));
}

}  // namespace

void CoinAdPresenter::Setup(AdPlacement placement, int) {
    auto ads = Foundation::ServiceLocator::TryFind<AdManager>();
    if (!ads) return;
    // The package's own id is used, so the int argument of Setup is ignored. The lambda is made
    // inside the member, so the free template needs no access of its own to BaseSetup.
    SetupTile(*this, placement, ads->CoinAdPackage(), [this](AdPlacement p, int id) { BaseSetup(p, id); });
}

void GemAdPresenter::Setup(AdPlacement placement, int) {
    auto ads = Foundation::ServiceLocator::TryFind<AdManager>();
    if (!ads) return;
    SetupTile(*this, placement, ads->GemAdPackage(), [this](AdPlacement p, int id) { BaseSetup(p, id); });
}

}  // namespace Features::LayerOne::Advertisement
