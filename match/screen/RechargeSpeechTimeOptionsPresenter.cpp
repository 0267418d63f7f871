/*
 * Runs the purchase of extra speech time, from the pulsing button to the wallet update. A press
 * rereads the purchase count, builds the price data for the next purchase and opens a popup with
 * one button per price. A press there sends the chosen currency to the request function given to
 * Setup. RequestPurchaseRechargeSpeechTime asks the consumer to buy and, on success, adjusts the
 * wallet before recharging the seat. The purchase count and the limit together decide whether
 * anything is offered.
 */
#include "match/screen/RechargeSpeechTimeOptionsPresenter.h"


#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

namespace {

using Foundation::CurrencyKey;

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

template <class Field>
int64_t Read() {
    auto data = Data();
    // Without a data manager every field reads as 0, so callers need no null test of their own.
    return data ? static_cast<int64_t>(data->GetFieldOfType<Field>().value) : 0;
}

}  // namespace

// ---- popup ----

Popup_RequestExtraSpeechTime::Popup_RequestExtraSpeechTime(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    seconds_ = &c.Add<Platform::Ui::Text>("Seconds");
    bar_ = &c.Add<Platform::Ui::Image>("Bar");
    bar_->SetHorizontalFill();
    dividers_ = &bar_->Add("Dividers");
    lastChance_ = &c.Add("LastChance");
    inventory_ = &c.Add("Inventory");
    buttonRow_ = &c.Add("Buttons");
}

// Rows, dividers and buttons are appended to what is already there, so it expects a newly opened
// popup.
Popup_RequestExtraSpeechTime* Popup_RequestExtraSpeechTime::Setup(const ConfirmExtraTimePurchaseUIData& d,
                                                                  const Foundation::CurrenciesImageConfig& images) {
    for (const auto& cur : d.MyInventoryCurrencies) {
        auto& row = inventory_->Add(CurrencyKey(cur.Name));
        row.Add<Platform::Ui::Text>("Amount", std::to_string(cur.Amount));
        row.Add<Platform::Ui::Image>("Image", images.GetSprite(cur.Name));
        // Coupons are counted without the wallet's plus button.
        row.Add("Plus").SetActive(CurrencyKey(cur.Name).find("coupon") == std::string::npos);
    }
    const int total = d.RechargeSpeechTimeTotalLimitAmount;
    // The cast keeps the fraction: 3 left of 4 fills 0.75. A limit of 0 gives an empty bar instead
    // of a division by zero.
    bar_->SetFillAmount(total > 0 ? static_cast<float>(d.RemainingRechargeCount) / static_cast<float>(total) : 0.f);
    // Dividers go between steps, so a limit of 4 makes 3 of them and a limit of 1 makes none.
    for (int i = 0; i + 1 < total; ++i) dividers_->Add("Divider_" + std::to_string(i));
    seconds_->SetText(std::to_string(d.ExtraTimeAmount) + RechargeSpeechTimeOptionsPresenter::SecondsSuffix);
    for (const auto& cost : d.MatchItemCosts) {
        const std::string key = CurrencyKey(cost.Currency.name);
        auto& b = buttonRow_->Add<Platform::Ui::Button>(key);
        b.Add<Platform::Ui::Text>("currencyAmountText", std::to_string(cost.PriceAmount));
        b.Add<Platform::Ui::Image>("currencyImage", images.GetSprite(cost.Currency.name));
        // The listener can run after the caller's data is gone, so the request and the currency
        // are copied into it.
        auto request = d.RequestToPurchaseExtraTime;
        MatchItemCurrency currency = cost.Currency;
        b.onClick.AddListener([this, request, currency] {
            // One purchase per popup: the others stay off until this one fails.
            if (pressed_) return;
            // The flag is set and the buttons are turned off before the request goes out, so if a
            // failure re-enables them during that call, the result is not overwritten.
            pressed_ = true;
            for (auto& [name, button] : buttons_) button->interactable = false;
            if (request) request(currency);
            ClosePopup();
        });
        buttons_[key] = &b;
        // A button starts out allowed; SetPurchaseButtonIntractableStatus changes this once the
        // balance has been compared.
        wanted_[key] = true;
    }
    SetActivationForLastChanceToBuyExtraTimeText(d.DoIReachLastChanceToPurchaseExtraTime);
    SetActive(true);
    return this;
}

Platform::Ui::Button* Popup_RequestExtraSpeechTime::PurchaseButton(const std::string& currencyName) const {
    auto it = buttons_.find(CurrencyKey(currencyName));
    return it == buttons_.end() ? nullptr : it->second;
}

// The wish is stored apart from the button's present state, so a status set while a purchase is
// pending takes effect when EnablePurchaseButtons runs. False means there is no button for that
// currency, and nothing is changed.
bool Popup_RequestExtraSpeechTime::SetPurchaseButtonIntractableStatus(const std::string& currencyName, bool status) {
    auto* b = PurchaseButton(currencyName);
    if (!b) return false;
    wanted_[CurrencyKey(currencyName)] = status;
    b->interactable = status && !pressed_;
    return true;
}

void Popup_RequestExtraSpeechTime::EnablePurchaseButtons() {
    pressed_ = false;
    // Restores the stored wish instead of turning everything on, so a button the player cannot
    // afford stays off.
    for (auto& [name, button] : buttons_) button->interactable = wanted_[name];
}

// ---- button ----

RechargeSpeechTimeOptionsPresenter::RechargeSpeechTimeOptionsPresenter(std::string name) : Widget(std::move(name)) {
    content_ = &Add<Platform::Ui::Button>("Content");
    timeAmount_ = &content_->Add<Platform::Ui::Text>("TimeAmount");
    content_->onClick.AddListener([this] { OnRechargeSpeechTimeVoiceChatButtonPressed(); });
    // Stays hidden until TurnOnRechargeSpeechTimeButton finds a purchase left.
    content_->SetActive(false);
}

void RechargeSpeechTimeOptionsPresenter::Setup(const ExtraTimeUIData& d, const Foundation::CurrenciesImageConfig& images,
                                               int minPlayers,
                                               std::function<void(const MatchItemCurrency&)> request) {
    // The seat layouts go by upper bounds: 6 or fewer, then 7 and 8, then 9 and more.
    const auto& start = minPlayers <= 6 ? sixPlayersStartLocation
                        : minPlayers <= 8 ? eightPlayersStartLocation
                                          : tenPlayersStartLocation;
    // Shifts the widget from its present x by the gap between the layouts: a default x of 10 and a
    // start x of 4 move it 6 to the left.
    Rect().anchoredPosition.x -= defaultPlayersStartLocation.x - start.x;
    images_ = images;
    request_ = std::move(request);
    purchased_ = static_cast<int>(Read<Foundation::DataFields::PurchasedExtraTimeCount>());
    limit_ = d.RechargeSpeechTimeTotalLimitAmount;
    item_ = d.ExtraSpeakMatchItemDto;
    timeAmount_->SetText(std::to_string(d.ExtraSpeakTimeAmount) + SecondsSuffix);
    // The tween loops without end, so it is started once. Another one would take its base scale
    // from a button already in mid-pulse.
    if (!pulsing_) {
        pulsing_ = true;
        auto s = content_->Rect().localScale;
        auto pulse = Platform::Ui::TweenRunner::Main().Scale(*content_, {s.x * scaleFactor, s.y * scaleFactor, s.z}, duration);
        pulse->SetLoops(-1, Platform::Ui::LoopType::Yoyo).SetEase(Platform::Ui::Ease::InOutSine);
    }
}

void RechargeSpeechTimeOptionsPresenter::TurnOnRechargeSpeechTimeButton() {
    // Read again because the count may have changed since Setup.
    purchased_ = static_cast<int>(Read<Foundation::DataFields::PurchasedExtraTimeCount>());
    // Shown only while a purchase is left.
    content_->SetActive(limit_ > purchased_);
}

// The flag alone is enough. Otherwise the wins and losses on both sides are added up and must
// reach the threshold: with a threshold of 5, four matches hide coins and five show them. With no
// data manager both sides are 0 and coins are shown.
bool RechargeSpeechTimeOptionsPresenter::CanShowCoinOption() const {
    using namespace Foundation::DataFields;
    if (Read<ShouldShowCoinPurchaseOption>()) return true;
    const int64_t played = Read<PlayerWinsAsLiberal>() + Read<PlayerWinsAsFascist>() + Read<PlayerLosesAsLiberal>() +
                           Read<PlayerLosesAsFascist>();
    return played >= Read<MaxMatchCountNotToShowCoinPurchaseOption>();
}

int64_t RechargeSpeechTimeOptionsPresenter::WalletAmount(const std::string& name) const {
    auto wallet = Foundation::ServiceLocator::TryFind<Foundation::IWalletCurrencyRetrieverService>();
    // -1 marks an unknown balance, apart from a real 0, and is too small to pay any price.
    return wallet ? wallet->GetCurrencyAmount(name) : -1;
}

std::optional<MatchItemCurrency> RechargeSpeechTimeOptionsPresenter::HeldCoupon() const {
    if (!item_ || !item_->ConsumableMatchItemToken) return std::nullopt;
    // Below 1 covers both an empty balance and the -1 of a missing wallet.
    if (WalletAmount(item_->ConsumableMatchItemToken->name) < 1) return std::nullopt;
    return item_->ConsumableMatchItemToken;
}

// Offers either the coupon alone or the listed prices for the next purchase. The result owns
// copies of what it needs, including the request function.
ConfirmExtraTimePurchaseUIData RechargeSpeechTimeOptionsPresenter::BuildPurchaseData() const {
    ConfirmExtraTimePurchaseUIData d;
    // Prices are numbered from 1 by purchase, so after two purchases the entries with Index 3
    // apply.
    const int index = purchased_ + 1;
    const auto coupon = HeldCoupon();
    if (coupon) {
        // The balance is read under the token's own name but listed under CouponName, the same
        // name the cost uses, so the popup's button and the later affordability check can be
        // matched.
        d.MyInventoryCurrencies.push_back({Popup_RequestExtraSpeechTime::CouponName, WalletAmount(coupon->name)});
        d.MatchItemCosts.push_back({0, {0, Popup_RequestExtraSpeechTime::CouponName, "coupon"}, 1, index});
    } else if (item_) {
        const bool coin = CanShowCoinOption();
        for (const auto& c : item_->Costs) {
            if (c.Index != index) continue;
            const std::string name = CurrencyKey(c.Currency.name);
            if (!coin && name == "coin") continue;
            d.MatchItemCosts.push_back(c);
        }
        // Balances are listed in a separate pass, so a coin balance still appears when the coin
        // price was left out above. Only coin and gem are looked up in the wallet; other
        // currencies carry -1.
        for (const auto& c : item_->Costs) {
            if (c.Index != index) continue;
            const std::string name = CurrencyKey(c.Currency.name);
            d.MyInventoryCurrencies.push_back({name, name == "coin" || name == "gem" ? WalletAmount(name) : -1});
        }
    }
    d.ExtraTimeAmount = item_ ? item_->Amount : 0;
    d.RemainingRechargeCount = limit_ - purchased_;
    d.RechargeSpeechTimeTotalLimitAmount = limit_;
    const int remaining = d.RemainingRechargeCount;
    auto request = request_;
    // The remaining count is fixed when the data is built, and capturing by value lets the popup
    // call this without reaching back into the presenter.
    d.RequestToPurchaseExtraTime = [remaining, request](const MatchItemCurrency& currency) {
        if (remaining > 0 && request) request(currency);
    };
    d.DoIReachLastChanceToPurchaseExtraTime = remaining == 1;
    return d;
}

void RechargeSpeechTimeOptionsPresenter::OnRechargeSpeechTimeVoiceChatButtonPressed() {
    // Refreshes the count first, since both the limit test and the price index in
    // BuildPurchaseData depend on it.
    purchased_ = static_cast<int>(Read<Foundation::DataFields::PurchasedExtraTimeCount>());
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!item_ || limit_ - purchased_ <= 0 || !popups) {
        content_->SetActive(false);
        return;
    }
    const auto d = BuildPurchaseData();
    popup_ = popups->OpenPopup<Popup_RequestExtraSpeechTime>();
    // popup_ is a raw pointer to a popup that can close by itself; the token lets OpenPopup tell
    // whether it still exists.
    popupLife_ = popup_->LifeToken();
    popup_->Setup(d, images_);
    // Both amounts start at -1, so a currency with no price is never affordable and one with no
    // listed balance fails against a price of 0 or more. A balance equal to the price is enough:
    // 50 against 50 passes.
    auto enough = [&](const std::string& name) {
        int64_t have = -1, price = -1;
        for (const auto& c : d.MyInventoryCurrencies)
            if (CurrencyKey(c.Name) == CurrencyKey(name)) have = c.Amount;
        for (const auto& c : d.MatchItemCosts)
            if (CurrencyKey(c.Currency.name) == CurrencyKey(name)) price = c.PriceAmount;
        return price >= 0 && have >= price;
    };
    // With a coupon held, its button is the only one built, so coin and gem are skipped.
    if (HeldCoupon()) {
        popup_->SetPurchaseButtonIntractableStatus(Popup_RequestExtraSpeechTime::CouponName,
                                                   enough(Popup_RequestExtraSpeechTime::CouponName));
        return;
    }
    // A currency without a price at this index has no button: nothing to set.
    if (CanShowCoinOption()) popup_->SetPurchaseButtonIntractableStatus("coin", enough("coin"));
    popup_->SetPurchaseButtonIntractableStatus("gem", enough("gem"));
}

Popup_RequestExtraSpeechTime* RechargeSpeechTimeOptionsPresenter::OpenPopup() const {
    // Tests the token before handing out the pointer, so a destroyed popup comes back as null.
    return popupLife_.expired() ? nullptr : popup_;
}

// Buys through the consumer and reports the outcome by callback. With no item, onFailure is called
// at once and no request is made; otherwise it is passed on to the consumer.
void RequestPurchaseRechargeSpeechTime(InGameItemConsumer& consumer, const MatchItemCurrency& currency,
                                       std::function<void(const MatchItemCurrency&)> seatRecharge,
                                       std::function<void(const std::string&)> onFailure) {
    const auto* item = consumer.GetExtraSpeachMatchItem();
    if (!item) {
        if (onFailure) onFailure("no extra speech item");
        return;
    }
    // The price of this purchase, read before the consumer stores the new count.
    const int price = consumer.GetCurrentExtraTimeCostAmount(currency.id);
    consumer.RequestPurchaseExtraSpeechTime(
        item->Id, currency.id,
        [currency, price, seatRecharge](const MatchItemPurchasingData& reply) {
            auto withdrawer = Foundation::ServiceLocator::TryFind<Foundation::IWalletWithdrawerService>();
            if (withdrawer) {
                // A balance in the reply replaces the local one outright. Without it the price
                // read earlier is subtracted: a reply of 120 sets 120, while no amount and a price
                // of 30 withdraws 30.
                if (reply.wallet_amount)
                    withdrawer->SetCurrencyAmount(currency.name, *reply.wallet_amount);
                else
                    withdrawer->Withdraw(currency.name, price);
            }
            // Runs after the wallet step, and also when no withdrawer service was found.
            if (seatRecharge) seatRecharge(currency);
        },
        onFailure);
}

}  // namespace BoardGame::Kovra::Screen
