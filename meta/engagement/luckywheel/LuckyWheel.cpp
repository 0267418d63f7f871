/*
 * Runs a prize wheel from the server replies to the closing popup. The manager fetches the reward
 * packages and the time of the next spin, and the popup copies them in its Setup, fills the slices
 * and counts down. A tap on the spin button passes through a rewarded video, then a spin request
 * whose reply names the won package. That package's index in the id list picks the slice and so
 * the angle the wheel turns to. Server and ad callbacks arrive later, so they test a weak life
 * token before they touch the object that started them.
 */
#include "meta/engagement/luckywheel/LuckyWheel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "match/screen/PresenterUtility.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/startup/AdvertisementHandler.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::LayerTwo::LuckyWheel {

namespace {

namespace Micro = Features::Global::MicroEvents;
using Texts = MessagePopupTitleAndContentContainer;

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

// Shows nothing when there is no popup manager or the popup can't be opened, so callers need no
// check of their own.
void Message(const char* title, const char* text) {
    if (auto* p = Popups())
        if (auto* popup = p->OpenPopup<Popup_Message>()) popup->Setup(title, text);
}

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // bytes of non-ASCII text.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Foundation::DateTime FromUnix(const Foundation::JsonNode& node) {
    int64_t seconds = 0;
    // A missing or non-integer time throws rather than becoming 0, since 0 would be a moment in
    // 1970 and make the spin look due.
    if (!node.TryGetInt64(seconds)) throw std::runtime_error("next_spin_time: expected seconds since 1970");
    return Foundation::Utility::GetDateTime(seconds);
}

}  // namespace

// ---- replies ----

GetRewardsPopupLuckyWheelResponseData::GetRewardsPopupLuckyWheelResponseData(const Foundation::JsonNode& reply) {
    // The four lists run in parallel: index i describes the same package in each of them, and the
    // popup later uses that index as the slice number.
    if (!reply.IsObject()) throw std::runtime_error("lucky wheel: the reply is not an object");
    luckywheelId = reply.GetInt("id", 0);
    for (const auto& p : reply.GetJsonArray("reward_packages")) {
        // Skipped before anything is pushed, so a malformed entry shortens the four lists together
        // and they stay aligned.
        if (!p.IsObject()) continue;
        rewardsList.push_back(p.GetInt("id", 0));
        rewardsImageIdList.push_back(p["image"].IsObject() ? p["image"].GetString("id") : std::string());
        const auto items = p.GetJsonArray("items");
        // Only the first item of a package is read. Items of 50 Gem and 10 Coin give amount 50 and
        // name "Gem"; a package without items gives 0 and an empty name, which still fills its
        // place in the lists.
        const auto first = items.Count() > 0 ? items[0] : Foundation::JsonNode();
        rewardsAmountList.push_back(first.IsObject() ? first.GetInt("amount", 0) : 0);
        const auto currency = first.IsObject() ? first["currency"] : Foundation::JsonNode();
        rewardsNameList.push_back(currency.IsObject() ? currency.GetString("name") : std::string());
    }
}

GetSingleClaimedRewardPopupLuckyWheelResponseData::GetSingleClaimedRewardPopupLuckyWheelResponseData(const Foundation::JsonNode& reply) {
    if (!reply.IsObject()) throw std::runtime_error("lucky wheel spin: the reply is not an object");
    // A reply without a reward is valid: claimedReward stays -1 and nextAvailableSpin stays empty,
    // which the popup takes as nothing won.
    if (!reply.ContainsKey("reward")) return;
    const auto reward = reply["reward"];
    claimedReward = reward.IsObject() ? reward.GetInt("id", 0) : 0;
    // Required once a reward is named: FromUnix throws when the time is unreadable, and then no
    // response object comes out of this reply.
    nextAvailableSpin = FromUnix(reply["next_spin_time"]);
}

GetNextAvailableSpinTimePopupLuckyWheelResponseData::GetNextAvailableSpinTimePopupLuckyWheelResponseData(const Foundation::JsonNode& reply) {
    if (!reply.IsArray()) throw std::runtime_error("next spin: the reply is not a list");
    // An empty list means no spin is recorded, so the current time is used; by the time the popup
    // subtracts the clock, nothing is left to wait for. Otherwise the first entry decides.
    nextAvailableSpin = reply.Count() == 0 ? Foundation::Utility::GetDateTimeUtc() : FromUnix(reply[0]["next_spin_time"]);
}

GetSingleClaimedRewardPopupLuckyWheelRequest::GetSingleClaimedRewardPopupLuckyWheelRequest(int32_t wheelId)
    : GeneralPurposeMainServerRequest(true, "NaN"), wheelId_(wheelId) {
    // The spin goes out as a GET, which HTTP caches may answer from a stored reply; no-store keeps
    // an old prize from being served as a new one.
    SetHandleError(false);
    UseIdempotencyKey();
    AppendHeader("Cache-Control", "no-store");
}

// ---- the manager ----

std::chrono::seconds LuckyWheelManager::GetNextSpinTimeSpan() const {
    // Despite its name, timespanUntilNextAvailableSpin holds a moment, not a duration; the span is
    // worked out here at the time of the call. The cast truncates toward zero, so less than a
    // second left counts as 0, which is due.
    return std::chrono::duration_cast<std::chrono::seconds>(timespanUntilNextAvailableSpin - Foundation::Utility::GetDateTimeUtc());
}

void LuckyWheelManager::GetRewardsFromServer(std::function<void()> onComplete, std::function<void()> onFail, bool) {
    // The request can outlive the manager. The lambdas hold this weak pointer and write to members
    // only while life_ still exists.
    std::weak_ptr<int> life = life_;
    auto request = std::make_shared<GetRewardsPopupLuckyWheelRequest>();
    request->SendRequest(
        [this, life, onComplete](const GetRewardsPopupLuckyWheelResponseData& r) {
            if (!life.expired()) {
                rewardsListId = r.rewardsList;
                rewardsAmountList = r.rewardsAmountList;
                rewardsImageIdList = r.rewardsImageIdList;
                rewardsNameList = r.rewardsNameList;
                luckyWheelId = r.luckywheelId;
                // Starts a second request and does not wait for it: onComplete below can run
                // before the next spin time has arrived.
                GetNextAvailableSpinTimeFromServer();
            }
            if (onComplete) onComplete();
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        });
}

// onDone runs after success and after failure alike, so it says only that the request is over. On
// failure the earlier time is kept.
void LuckyWheelManager::GetNextAvailableSpinTimeFromServer(std::function<void()> onDone) {
    std::weak_ptr<int> life = life_;
    auto request = std::make_shared<GetNextAvailableSpinTimePopupLuckyWheelRequest>();
    request->SendRequest(
        [this, life, onDone](const GetNextAvailableSpinTimePopupLuckyWheelResponseData& r) {
            if (!life.expired()) timespanUntilNextAvailableSpin = r.nextAvailableSpin;
            if (onDone) onDone();
        },
        [onDone](const std::string&) {
            if (onDone) onDone();
        });
}

void LuckyWheelManager::GetSingleClaimedRewardFromServer(std::function<void()> onComplete, std::function<void()> onFail) {
    // The overlay may be absent, hence the checks. The token ties the later stop call to this
    // start call, and both outcomes must make it or the overlay would stay up.
    auto overlay = LoadingOverlay::Find();
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : 0;
    std::weak_ptr<int> life = life_;
    // The wheel id comes from the last rewards reply; it is 0 until one has arrived, so the
    // rewards must be fetched before a spin.
    auto request = std::make_shared<GetSingleClaimedRewardPopupLuckyWheelRequest>(luckyWheelId);
    request->SendRequest(
        [this, life, overlay, token, onComplete](const GetSingleClaimedRewardPopupLuckyWheelResponseData& r) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            // Checked after the overlay is stopped, so the overlay goes away even when the manager
            // is gone. In that case onComplete is not called.
            if (life.expired()) return;
            claimedRewardId = r.claimedReward;
            // A reply that named no reward carries no time either, and the stored moment stays as
            // it was.
            if (r.nextAvailableSpin) timespanUntilNextAvailableSpin = *r.nextAvailableSpin;
            if (onComplete) onComplete();
        },
        [overlay, token, onFail](const std::string&) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (onFail) onFail();
        });
}

// Registers the manager with the services, where the popup looks it up by type.
void LuckyWheelManager_ServiceInstaller::Install() { RegisterService(std::make_shared<LuckyWheelManager>()); }

// ---- the ad gate ----

void LuckywheelAdPresenter::Setup(AdPlacement placement, std::function<void()> onWatched, std::function<void()> onStopped) {
    adPlacement = placement;
    onWatchedVideoSuccessfully = std::move(onWatched);
    using namespace Features::LayerOne::Advertisement;
    auto ads = Foundation::ServiceLocator::TryFind<AdvertisementHandler>();
    const AdType type = placement == AdPlacement::LuckyWeel ? AdType::LuckyWheel : AdType::Shop;
    const bool wheel = placement == AdPlacement::LuckyWeel;
    auto event = [wheel](Micro::AdStatus status) {
        if (wheel) Propagate(Micro::GameLuckyWheelAdEvent(status), nullptr);
    };
    // Shared by two cases: no ad when asked, and ShowAdIfAvailable finding none after the check
    // had passed.
    auto notAvailable = [onStopped] {
        Message(Texts::title_AdNotAvailable, Texts::message_AdNotAvailable);
        if (onStopped) onStopped();
    };
    if (ads) ads->PrepareAd(type);
    event(Micro::AdStatus::Request);
    if (!ads || !ads->IsAdAvailable(type)) return notAvailable();
    event(Micro::AdStatus::Ready);
    // A local copy, so the ad callback neither reads this presenter later nor picks up the action
    // of a newer Setup.
    auto watched = onWatchedVideoSuccessfully;
    ads->ShowAdIfAvailable(
        type,
        [event, watched] {
            event(Micro::AdStatus::Complete);
            if (watched) watched();
        },
        [event, onStopped] {
            event(Micro::AdStatus::Incomplete);
            Message(Texts::title_AdNotSeenCompletely, Texts::message_AdNotSeenCompletely);
            if (onStopped) onStopped();
        },
        notAvailable);
}

// ---- the marker and slices ----

void MarkerCollisionSoundPresenter::Setup() {
    // Detection stays off for 0.1 after Setup, while the marker is put in place and activated, and
    // comes on only if the widget still lives.
    canDetect = false;
    Rect().anchoredPosition = {0, 190};
    SetActive(true);
    std::weak_ptr<void> alive = LifeToken();
    Foundation::RunAfterDelayFor(this, 0.1, [this, alive] {
        if (!alive.expired()) canDetect = true;
    });
}

RewardPackagePresenter::RewardPackagePresenter(std::string name) : Widget(std::move(name)) {
    rewardAmount = &Add<Platform::Ui::Text>("Amount");
    textOnly = &Add<Platform::Ui::Text>("TextOnly");
    rewardImage = &Add<Platform::Ui::Image>("Image");
}

// ---- the wheel popup ----

Popup_LuckyWheelPresenter::Popup_LuckyWheelPresenter(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    header = &c.Add<Platform::Ui::Widget>("Header");
    lights = &c.Add<Platform::Ui::Image>("Lights");
    nextAvailableSpinTimeText = &c.Add<Platform::Ui::Text>("NextSpinText");
    spinButton = &c.Add<Platform::Ui::Button>("SpinButton");
    spinButton->onClick.AddListener([this] { OnSpinMarkerClick(); });
    c.Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { ClosePopup(); });
    marker = &c.Add<MarkerCollisionSoundPresenter>("Marker");
    wheel = &c.Add<Platform::Ui::Widget>("Wheel");
    // Slice i shows package i of the reply. Eight slices of 45 degrees make the full circle, which
    // is the step SpinAngle uses, so a change to Slices needs a change there too.
    for (int i = 0; i < Slices; ++i) rewardsPackageList.push_back(&wheel->Add<RewardPackagePresenter>("Slice_" + std::to_string(i)));
}

std::string Popup_LuckyWheelPresenter::CountdownText(std::chrono::seconds left) {
    // Negative time is shown as 00:00:00. Hours are not wrapped at a day: 93784 seconds give 26
    // hours, 184 seconds over, so 3 minutes and 4 seconds, shown as 26:03:04.
    const long long total = std::max<long long>(0, left.count());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total % 3600 / 60, total % 60);
    return buf;
}

// Brings the popup back to its starting state, so the same object can be opened again after a
// turn. It must run after the manager has its data, because the popup works on copies taken here
// and does not see later replies.
void Popup_LuckyWheelPresenter::Setup() {
    lights->SetActive(true);
    spinButton->SetActive(true);
    // Spin shrinks the button to nothing, so a reopened popup would have no visible button without
    // this.
    spinButton->Rect().localScale = {1, 1, 1};
    // OnTurnCompleted sets this to 1 and then ignores further calls; without the reset the next
    // turn would never finish.
    doTweenLoopBreaker = 0;
    isSpinning = false;
    busy_ = false;
    rewardsListId.clear(), rewardsAmountList.clear(), rewardsImageIdList.clear(), rewardsNameList.clear();
    const auto scale = BoardGame::Kovra::Screen::PresenterUtility::CalcPresenterScale(50, -195);
    header->Rect().sizeDelta.x = scale.width;
    auto manager = Foundation::ServiceLocator::TryFind<LuckyWheelManager>();
    if (manager) {
        rewardsListId = manager->GetRewardsListId();
        rewardsAmountList = manager->GetRewardsAmountList();
        rewardsImageIdList = manager->GetRewardsImageIdList();
        rewardsNameList = manager->GetRewardsNameList();
        luckyWheelId = manager->GetLuckyWheelId();
        nextSpinTime = manager->GetNextSpinTimeSpan();
    }
    // Slices beyond the reply keep what the layout gave them.
    for (size_t i = 0; i < rewardsPackageList.size() && i < rewardsAmountList.size(); ++i) {
        auto* slice = rewardsPackageList[i];
        slice->rewardAmount->SetText("x " + std::to_string(rewardsAmountList[i]));
        slice->textOnly->SetText(LuckyWheelStaticTexts::Empty);
        if (i < rewardsImageIdList.size()) slice->rewardImage->spriteId = rewardsImageIdList[i];
    }
    OnOpenAction([this] { marker->Setup(); }, 0);
    // Makes a tick still waiting from an earlier Setup stop when it wakes. Otherwise two
    // countdowns would run at once and take two seconds off for each second passed.
    ++countdownGeneration_;
    Tick(true);
}

// The first call shows the time as it stands; later ones take a second off. With 2 seconds left it
// shows 00:00:02, then 00:00:01, then the spin label, allows the spin and schedules no further
// tick.
void Popup_LuckyWheelPresenter::Tick(bool first) {
    if (!first) {
        canSpinTheWheel = false;
        nextSpinTime -= std::chrono::seconds(1);
    }
    if (nextSpinTime.count() <= 0) {
        canSpinTheWheel = true;
        nextAvailableSpinTimeText->SetText(LuckyWheelStaticTexts::Spin);
        return;
    }
    nextAvailableSpinTimeText->SetText(CountdownText(nextSpinTime));
    Wait(1.0, [this, generation = countdownGeneration_] {
        if (generation == countdownGeneration_) Tick(false);
    });
}

void Popup_LuckyWheelPresenter::OnSpinMarkerClick() {
    // busy_ covers the time of the video and the request, when isSpinning is still false.
    if (isSpinning || busy_ || !canSpinTheWheel) return;
    busy_ = true;
    // The back button stays off until Stopped or OnTurnCompleted gives it back, so a path that
    // ends early has to go through Stopped or the popup stays locked.
    DisableBackButton();
    std::weak_ptr<void> alive = LifeToken();
    luckywheelAdPresenter.Setup(
        AdPlacement::LuckyWeel,
        [this, alive] {
            if (!alive.expired()) OnVideoWatched();
        },
        [this, alive] {
            if (!alive.expired()) Stopped();
        });
}

// The common exit for a video not watched, a failed request, a missing manager or a prize no slice
// can show. The player can then tap again if the countdown allows it.
void Popup_LuckyWheelPresenter::Stopped() {
    busy_ = false;
    backButtonWorks = true;
}

void Popup_LuckyWheelPresenter::OnVideoWatched() {
    auto manager = Foundation::ServiceLocator::TryFind<LuckyWheelManager>();
    if (!manager) return Stopped();
    std::weak_ptr<void> alive = LifeToken();
    manager->GetSingleClaimedRewardFromServer(
        [this, alive, manager] {
            if (alive.expired()) return;
            const int32_t id = manager->GetClaimedRewardId();
            // -1 means the reply named no reward, so there is nothing to turn to.
            if (id == -1) return Stopped();
            // The position found is the slice index. With ids 11, 12, 13 and a win of 13 it is 2,
            // and the wheel ends at 2 * 45 + 1822 = 1912. If an id occurs twice, the first slice
            // is used.
            auto it = std::find(rewardsListId.begin(), rewardsListId.end(), id);
            if (it == rewardsListId.end()) {
                // Granted, but no slice shows it: the wallet shows the prize instead of a turn.
                Platform::Debug::LogWarning("[LuckyWheel]: the spin won package " + std::to_string(id) + ", which no slice holds");
                // With the wallet service present, the event is raised from the inventory
                // request's first callback, so listeners update after fresh data was asked for;
                // without the service it is raised at once.
                if (auto refresh = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>())
                    refresh->SendInventoryDataGetterRequest([] { Propagate(Manager::Events::WalletDataWasUpdated(), nullptr); }, [] {});
                else
                    Propagate(Manager::Events::WalletDataWasUpdated(), nullptr);
                Stopped();
                ClosePopup();
                return;
            }
            Propagate(Micro::OnReceiveLuckywheelReward(), this);
            // Kept for the end of the turn, when OnTurnCompleted looks up the prize again by this
            // id.
            protectedClaimedRewardId = id;
            Spin(int(it - rewardsListId.begin()));
        },
        [this, alive] {
            if (!alive.expired()) Stopped();
        });
}

void Popup_LuckyWheelPresenter::Spin(int sliceIndex) {
    auto& tweens = Platform::Ui::TweenRunner::Main();
    tweens.Scale(*spinButton, {0, 0, 0}, 2);
    // From here ClosePopup does nothing until OnTurnCompleted clears the flag, so the player can't
    // close the wheel before the prize is shown.
    isSpinning = true;
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::LuckywheelSpinStart, 0.7f);
    // The angle includes five full turns: slice 0 ends at 1822, which is 1800 + 22, and slice 3 at
    // 1957.
    tweens.Rotate(*wheel, {0, 0, SpinAngle(sliceIndex)}, 4)->SetEase(animationCurve).OnComplete([this] { OnTurnCompleted(); });
}

void Popup_LuckyWheelPresenter::OnTurnCompleted() {
    if (doTweenLoopBreaker != 0) return;
    // Must come before the ClosePopup call below, which returns at once while this is set.
    isSpinning = false;
    auto it = std::find(rewardsListId.begin(), rewardsListId.end(), protectedClaimedRewardId);
    if (it != rewardsListId.end()) {
        const size_t i = size_t(it - rewardsListId.begin());
        // The name, amount and image lists are checked on their own, so a shorter list gives an
        // empty or zero value instead of a read past its end.
        const std::string name = i < rewardsNameList.size() ? rewardsNameList[i] : std::string();
        const int amount = i < rewardsAmountList.size() ? rewardsAmountList[i] : 0;
        const std::string image = i < rewardsImageIdList.size() ? rewardsImageIdList[i] : std::string();
        if (auto* p = Popups())
            if (auto* result = p->OpenPopup<Engagement::Popup_RewardResult>()) result->Setup(name, amount, image);
        const std::string lower = Lower(name);
        // Only coins and gems are reported as income, whatever the case of the name: "Coin" and
        // "COIN" both match. Other prizes still get the result popup but raise no event.
        if (lower == "coin" || lower == "gem")
            Propagate(Micro::ResourceChangedEvent(Micro::GAResourceFlowType::Source,
                                                       lower == "coin" ? Micro::ResourceCurrencyType::Coin : Micro::ResourceCurrencyType::Gem,
                                                       float(amount), "Lucky Wheel", "Lucky Wheel"),
                      this);
    }
    busy_ = false;
    backButtonWorks = true;
    ClosePopup();
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::LuckywheelSpinWin);
    // Set last; from now on a repeated completion call returns at the top and can't show or report
    // the prize twice.
    doTweenLoopBreaker = 1;
}

void Popup_LuckyWheelPresenter::ClosePopup() {
    // Serves the close button as well as the code paths above, so a tap during the turn is ignored
    // here.
    if (isSpinning) return;
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::ClosePopup);
    marker->Clear();
    Close(nullptr, 0.1);
}

// ---- the claim popup (no road opens it) ----

Popup_ClaimLuckyWheelReward::Popup_ClaimLuckyWheelReward(std::string name) : BasePopup(std::move(name)) {
    rewardImage = &ContentRoot().Add<Platform::Ui::Image>("RewardImage");
    rewardAmount = &ContentRoot().Add<Platform::Ui::Text>("RewardAmount");
    ContentRoot().Add<Platform::Ui::Button>("ConfirmButton").onClick.AddListener([this] { OnConfirmClick(); });
}

void Popup_ClaimLuckyWheelReward::Setup(const std::string& rewardImageId, int amount, std::function<void()> confirm, bool, bool) {
    rewardAmount->SetText(std::to_string(amount));
    rewardImage->spriteId = rewardImageId;
    // Stored for OnConfirmClick; a new Setup replaces the action of the one before.
    onConfirm = std::move(confirm);
}

// The action is not run here but handed to Close together with the 0.1 delay.
void Popup_ClaimLuckyWheelReward::OnConfirmClick() { Close(onConfirm, 0.1); }

}  // namespace Features::LayerTwo::LuckyWheel
