/*
 * Decides which of three buttons the random-match entry shows: free, paid or counting down.
 * OnShown puts up the paid button at once, then EvaluateState asks for the cooldown and the cost
 * in turn, and Decide picks from both answers. During a cooldown a routine repaints the timer; its
 * finished event, or the refreshed event after a payment, leads back to EvaluateState. Decide, the
 * routine and OnEvent share the countdown flag, so the order in which they set and clear it
 * matters.
 */
#include "meta/matchmaking/RandomMatchmakingEntryPresenter.h"

#include <cstdio>

#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "meta/economy/WalletServices.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "ui/OfflineNotificationHandlerNewEconomy.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Foundation::ServiceLocator;

namespace {

std::shared_ptr<Foundation::DataManager> Data() { return ServiceLocator::TryFind<Foundation::DataManager>(); }

// The wallet after a refresh: the profile's wallet route, read into the wallet service.
class WalletRequest : public GeneralPurposeMainServerRequest<Json> {
public:
    WalletRequest() : GeneralPurposeMainServerRequest(true) { SetHandleError(false); }
    std::string GetLink() override { return "/api/player/wallet/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response.ToJson()); }
};

// Runs the continuation after success and after failure alike, so the caller goes on even if it
// has to work with the old balances.
void RefreshWallet(std::function<void()> then) {
    auto request = std::make_shared<WalletRequest>();
    request->SendRequest(
        [then](const Json& reply) {
            if (auto wallet = ServiceLocator::TryFind<Features::Economy::WalletInitializerService>()) {
                std::vector<Features::Economy::CurrencyImplementation> currencies;
                if (reply.contains("wallet") && reply["wallet"].is_array())
                    for (const auto& c : reply["wallet"]) {
                        Features::Economy::CurrencyImplementation ci;
                        if (!c.is_object() || !c.contains("currency") || !c["currency"].is_object()) continue;
                        Foundation::JsonSerializer::ReadOptional(c["currency"], "id", ci.id);
                        Foundation::JsonSerializer::ReadOptional(c["currency"], "name", ci.name);
                        Foundation::JsonSerializer::ReadOptional(c, "amount", ci.amount);
                        currencies.push_back(ci);
                    }
                wallet->InitializeCurrencies(std::move(currencies));
            }
            Foundation::EventManager::PropagateIfRegistered(Manager::Events::WalletDataWasUpdated());
            if (then) then();
        },
        [then](const std::string&) {
            if (then) then();
        });
}

}  // namespace

MatchmakingButtonPresentation::MatchmakingButtonPresentation(std::string name) : Widget(std::move(name)) {
    button = &Add<Platform::Ui::Button>("Button");
    // One listener is attached here and reads onClick_ at each press, so calling Setup again
    // replaces the action instead of adding a second one.
    button->onClick.AddListener([this] {
        if (onClick_) onClick_();
    });
}

void MatchmakingButtonPresentation::Setup(const MatchmakingEntryDTO&, std::function<void()> onClick) { onClick_ = std::move(onClick); }

MatchmakingEntryWithCostPresentation::MatchmakingEntryWithCostPresentation(std::string name)
    : MatchmakingButtonPresentation(std::move(name)) {
    entryCostText = &Add<Platform::Ui::Text>("EntryCost");
}

// Any other kind of record still sets the click action but leaves the price text unchanged. An
// amount of 100 shows as "x100".
void MatchmakingEntryWithCostPresentation::Setup(const MatchmakingEntryDTO& dto, std::function<void()> onClick) {
    MatchmakingButtonPresentation::Setup(dto, std::move(onClick));
    if (auto* cost = dynamic_cast<const MatchMakingEntryCost*>(&dto)) entryCostText->SetText("x" + std::to_string(cost->Amount));
}

MatchmakingCooldownPresentation::MatchmakingCooldownPresentation(std::string name) : MatchmakingButtonPresentation(std::move(name)) {
    timerIcon = &Add("TimerIcon");
    timerText = &Add<Platform::Ui::Text>("Timer");
    refreshCostText = &Add<Platform::Ui::Text>("RefreshCost");
}

void MatchmakingCooldownPresentation::Setup(const MatchmakingEntryDTO& dto, std::function<void()> onClick) {
    MatchmakingButtonPresentation::Setup(dto, std::move(onClick));
    if (auto* cooldown = dynamic_cast<const MatchmakingCooldownData*>(&dto))
        refreshCostText->SetText("x" + std::to_string(cooldown->MatchTypeData.RefreshCost ? cooldown->MatchTypeData.RefreshCost->Amount : 0));
}

RandomMatchmakingEntryPresenter::RandomMatchmakingEntryPresenter(std::string name) : Widget(std::move(name)) {
    freePresentation = &Add<FreeMatchmakingPresentation>("Free");
    costPresentation = &Add<MatchmakingEntryWithCostPresentation>("WithCost");
    matchmakingCooldownPresentation = &Add<MatchmakingCooldownPresentation>("Cooldown");
    MatchmakingButtonPresentations = {freePresentation, costPresentation, matchmakingCooldownPresentation};
    if (auto events = ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
}

// Unregisters so that the event manager keeps no pointer to a dead widget. Pending callbacks test
// whether alive_ has expired, which happens when the members are destroyed after this body.
RandomMatchmakingEntryPresenter::~RandomMatchmakingEntryPresenter() {
    *alive_ = false;
    if (auto events = ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

void RandomMatchmakingEntryPresenter::HideAll() {
    for (auto* p : MatchmakingButtonPresentations) p->SetActive(false);
}

// The paid button at the default price stands in until the answers arrive, since EvaluateState can
// return before the server has replied.
void RandomMatchmakingEntryPresenter::OnShown() {
    HideAll();
    costPresentation->SetActive(true);
    costPresentation->Setup(MatchMakingEntryCost::Default(), [this] { OnMatchmakingPress(); });
    // Covers what EvaluateState throws before it returns, such as for missing services; a reply
    // that comes later runs outside this block.
    try {
        EvaluateState();
    } catch (const std::exception& e) {
        HideAll();
        costPresentation->SetActive(true);
        costPresentation->Setup(MatchMakingEntryCost::Default(), [this] { OnMatchmakingPress(); });
        Platform::Debug::LogError(std::string("[RandomMatchmakingEntryPresenter]: ") + e.what());
    }
}

void RandomMatchmakingEntryPresenter::EvaluateState() {
    auto data = Data();
    auto cooldowns = ServiceLocator::TryFind<MatchmakingCooldownDataService>();
    auto costs = ServiceLocator::TryFind<MatchmakaingEntryDataService>();
    if (!data || !cooldowns || !costs) throw std::runtime_error("the entry services are not installed");
    int player = 0;
    try {
        // An ID that is empty or not a number leaves the player at 0, and the request is still
        // made.
        player = std::stoi(data->GetFieldOfType<Fields::ID>().value);
    } catch (const std::exception&) {
    }
    // The lambdas hold the presenter as a raw pointer, so this weak pointer has to be tested
    // before they use it. The cost service and the data manager are captured as shared pointers
    // and last until the reply.
    std::weak_ptr<bool> alive = alive_;
    cooldowns->GetCoolDownData(player, data->GetFieldOfType<Fields::NormalMatchTypeID>().value,
                               [this, alive, costs, data](MatchmakingCooldownData cooldown) {
                                   if (alive.expired()) return;
                                   costs->GetEntryCost(data->GetFieldOfType<Fields::MatchTypeID>().value, [this, alive, cooldown](MatchMakingEntryCost cost) {
                                       if (!alive.expired()) Decide(cooldown, cost);
                                   });
                               });
}

// Once the join time has come, a cost of 0 gives the free button and a cost above 0 the paid one.
// Before that the cooldown shows whatever the cost: a join time of 12:00 seen at 11:50 with cost
// 100 gives the countdown. A negative cost after the join time falls through to the last branch,
// the paid button.
void RandomMatchmakingEntryPresenter::Decide(const MatchmakingCooldownData& cooldown, const MatchMakingEntryCost& cost) {
    lastCooldown = cooldown;
    lastEntryCost = cost;
    HideAll();
    const auto now = Foundation::Utility::GetDateTimeUtc();
    auto matchmaking = [this] { OnMatchmakingPress(); };
    if (now >= cooldown.AvailableJoinTime && cost.Amount == 0) {
        freePresentation->SetActive(true);
        freePresentation->Setup(cost, matchmaking);
    } else if (now >= cooldown.AvailableJoinTime && cost.Amount > 0) {
        costPresentation->SetActive(true);
        costPresentation->Setup(cost, matchmaking);
    } else if (now < cooldown.AvailableJoinTime) {
        // Set before StartRoutine because Countdown reads it; a countdown that is already running
        // picks up the new time on its next pass.
        availableTime = cooldown.AvailableJoinTime;
        refreshCost = cooldown.MatchTypeData.RefreshCost.value_or(Cost{});
        isRefreshable = cooldown.MatchTypeData.IsRefreshable;
        // Ends the effect of an earlier refresh: the next successful matchmaking counts as not
        // refreshed, and the cooldown analytics below do not return early.
        if (auto data = Data()) data->SetValueForFieldOfType<Fields::IsRefreshedCoolDown>(false);
        // Decide can run again during a cooldown, and the flag then keeps it from starting a
        // second countdown.
        if (!isCooldownActive) {
            isCooldownActive = true;
            StartRoutine(Countdown());
        }
        matchmakingCooldownPresentation->SetActive(true);
        matchmakingCooldownPresentation->Setup(cooldown, [this] { OnRefreshPress(); });
        matchmakingCooldownPresentation->SetCoolDownTimer(
            CountdownText(std::chrono::duration_cast<std::chrono::seconds>(availableTime - now).count()));
    } else {
        costPresentation->SetActive(true);
        costPresentation->Setup(cost, matchmaking);
    }
    // Skipped for a match that costs something. It has to follow the branches above, since one of
    // them clears the refresh flag that this call tests first.
    if (cost.Amount <= 0) analytics.SendMatchmakingCoolDownEvents(cooldown);
    if (auto handler = ServiceLocator::TryFind<OfflineNotificationHandlerNewEconomy>())
        handler->HandleNotification({cooldown.MatchTypeData.Id, cooldown.AvailableJoinTimeTimeStamp});
    ++evaluations;
}

// 3725 seconds give "01:02:05". Hours are not folded into days, so 90000 seconds give "25:00:00",
// and a negative rest shows as zero.
std::string RandomMatchmakingEntryPresenter::CountdownText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return buf;
}

Platform::Routine RandomMatchmakingEntryPresenter::Countdown() {
    while (isCooldownActive) {
        const auto now = Foundation::Utility::GetDateTimeUtc();
        if (now >= availableTime) {
            // Cleared before the event, because handling it can lead to Decide, which starts a new
            // countdown only when the flag is false.
            isCooldownActive = false;
            Foundation::EventManager::PropagateIfRegistered(Micro::OnMatchmakingCoolDownFinished(), this);
            co_return;
        }
        // The cast drops fractions, so the timer reads 00:00:00 during the last second before the
        // event.
        matchmakingCooldownPresentation->SetCoolDownTimer(
            CountdownText(std::chrono::duration_cast<std::chrono::seconds>(availableTime - now).count()));
        // The flag is tested after each wake, so clearing it elsewhere lets the routine end
        // without raising the finished event.
        co_await Platform::WaitForSeconds(0.02);
    }
}

void RandomMatchmakingEntryPresenter::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (e.Is<Micro::OnMatchmakingCoolDownFinished>()) {
        HideAll();
        EvaluateState();
    } else if (e.Is<Micro::OnMatchmakingCoolDownRefreshed>()) {
        std::weak_ptr<bool> alive = alive_;
        isCooldownActive = false;
        // The wallet comes first, so that OnRefreshPress checks an up-to-date balance if the new
        // evaluation shows a cooldown again.
        RefreshWallet([this, alive] {
            if (alive.expired()) return;
            HideAll();
            EvaluateState();
        });
    }
}

void RandomMatchmakingEntryPresenter::OnMatchmakingPress() {
    // Comes first so that the days away are reported before the start event goes out.
    analytics.OnMatchmaking();
    if (auto service = ServiceLocator::TryFind<MatchmakingEntryMatchMakeService>()) service->RequestForMatchMaking();
}

void RandomMatchmakingEntryPresenter::OnRefreshPress() {
    auto wallet = ServiceLocator::TryFind<Features::Economy::WalletInitializerService>();
    // Tested from left to right, so the wallet is used only after its null test. The balance is
    // the client's copy; the server can still answer not_enough_credits, which opens the same
    // popup.
    if (!isRefreshable || !wallet || !wallet->DoIHaveEnoughCurrency("Coin", refreshCost.Amount)) {
        ShowNotEnoughCreditPopup();
        return;
    }
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (auto data = Data()) data->SetValueForFieldOfType<Fields::NotEnoughCreditPopupShowed>(1);
    if (!popups) return;
    popups->CloseAllPopups();
    auto* popup = popups->OpenPopup<Popup_Message>();
    if (!popup) return;
    popup->Setup("همین الان بازی کن!", "مطعمنی میخوای همین الان بازی کنی ؟", "اره", Popup_Message::DefaultTitle,
                 [] {
                     // Captures nothing of the presenter and looks its services up at the press,
                     // so it does not depend on the presenter still being there. No completion is
                     // passed: a successful refresh comes back as the refreshed event, which
                     // OnEvent handles.
                     if (auto data = Data())
                         if (auto refresh = ServiceLocator::TryFind<MatchmakingCooldownRefreshService>())
                             refresh->RequestForRefreshCooldown(data->GetFieldOfType<Fields::NormalMatchTypeID>().value);
                 },
                 [popups] {
                     // Asks the manager for the popup at the press instead of keeping the pointer
                     // from above; null means there is none left to close.
                     if (auto* top = popups->GetPopup<Popup_Message>()) popups->ClosePopup(top, 0.1);
                 });
    popup->TitleText().SetText("همین الان بازی کن!");
}

}  // namespace Features::LayerThree::MatchJoinFlow
