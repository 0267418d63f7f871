#pragma once
// Extra speech time on the match screen: the pulsing recharge button beside the local seat,
// the purchase popup with its currency buttons, and the purchase itself.
//
//   RechargeSpeechTime/Content (button), RechargeSpeechTime/Content/TimeAmount
//   Popup_RequestExtraSpeechTime/Content/Seconds, Content/Bar (fill) + Content/Bar/Dividers,
//   Content/LastChance, Content/Inventory/<name>, Content/Buttons/<name>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match/screen/InGameItemConsumer.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

struct CountableCurrency {
    std::string Name;
    int64_t Amount = 0;
};

struct ExtraTimeUIData {
    int PurchasedExtraTimeCount = 0;
    int RechargeSpeechTimeTotalLimitAmount = 0;
    std::optional<MatchItemDto> ExtraSpeakMatchItemDto;
    int ExtraSpeakTimeAmount = 0;
};

struct ConfirmExtraTimePurchaseUIData {
    std::vector<CountableCurrency> MyInventoryCurrencies;
    std::vector<MatchItemCost> MatchItemCosts;
    int ExtraTimeAmount = 0;
    int RemainingRechargeCount = 0;
    int RechargeSpeechTimeTotalLimitAmount = 0;
    std::function<void(const MatchItemCurrency&)> RequestToPurchaseExtraTime;
    bool DoIReachLastChanceToPurchaseExtraTime = false;
};

class Popup_RequestExtraSpeechTime : public MatchPopup {
public:
    static inline const std::string CouponName = "Speak10_ExtraTime_Coupon";

    explicit Popup_RequestExtraSpeechTime(std::string name = "Popup_RequestExtraSpeechTime");

    Popup_RequestExtraSpeechTime* Setup(const ConfirmExtraTimePurchaseUIData& uiData,
                                        const Foundation::CurrenciesImageConfig& images);
    // False when there is no button of that currency.
    bool SetPurchaseButtonIntractableStatus(const std::string& currencyName, bool status);
    void SetActivationForLastChanceToBuyExtraTimeText(bool state) { lastChance_->SetActive(state); }
    void ClosePopup() { Close(nullptr, ManagerCloseDelay); }
    // After a failed purchase the buttons take their earlier states again.
    void EnablePurchaseButtons();

    Platform::Ui::Button* PurchaseButton(const std::string& currencyName) const;
    const std::map<std::string, Platform::Ui::Button*>& PurchaseButtons() const { return buttons_; }
    Platform::Ui::Image& Bar() const { return *bar_; }
    Platform::Ui::Widget& Dividers() const { return *dividers_; }
    Platform::Ui::Widget& Inventory() const { return *inventory_; }
    Platform::Ui::Text& Seconds() const { return *seconds_; }
    Platform::Ui::Widget& LastChance() const { return *lastChance_; }

private:
    Platform::Ui::Text* seconds_;
    Platform::Ui::Image* bar_;
    Platform::Ui::Widget* dividers_;
    Platform::Ui::Widget* lastChance_;
    Platform::Ui::Widget* inventory_;
    Platform::Ui::Widget* buttonRow_;
    std::map<std::string, Platform::Ui::Button*> buttons_;
    std::map<std::string, bool> wanted_;
    bool pressed_ = false;
};

class RechargeSpeechTimeOptionsPresenter : public Platform::Ui::Widget {
public:
    static inline const std::string SecondsSuffix = " ثانیه";

    explicit RechargeSpeechTimeOptionsPresenter(std::string name = "RechargeSpeechTime");

    // minPlayers: the match type's smallest table (offline, the seat count).
    void Setup(const ExtraTimeUIData& extraTimeUIData, const Foundation::CurrenciesImageConfig& images, int minPlayers,
               std::function<void(const MatchItemCurrency&)> requestPurchaseRechargeSpeechTime);
    void TurnOnRechargeSpeechTimeButton();
    void TurnOffRechargeSpeechTimeButton() { content_->SetActive(false); }
    void OnRechargeSpeechTimeVoiceChatButtonPressed();

    // The purchase popup of the last press, if open.
    Popup_RequestExtraSpeechTime* OpenPopup() const;
    bool CanShowCoinOption() const;
    ConfirmExtraTimePurchaseUIData BuildPurchaseData() const;

    float scaleFactor = 1.2f;
    double duration = 0.5;
    Platform::Ui::Vector2 defaultPlayersStartLocation{0, 0}, sixPlayersStartLocation{-40, 0},
        eightPlayersStartLocation{-80, 0}, tenPlayersStartLocation{-120, 0};
    Platform::Ui::Button& content() const { return *content_; }
    Platform::Ui::Text& timeAmount() const { return *timeAmount_; }

private:
    std::optional<MatchItemCurrency> HeldCoupon() const;
    int64_t WalletAmount(const std::string& name) const;

    Platform::Ui::Button* content_;
    Platform::Ui::Text* timeAmount_;
    int limit_ = 0;
    int purchased_ = 0;
    std::optional<MatchItemDto> item_;
    Foundation::CurrenciesImageConfig images_;
    std::function<void(const MatchItemCurrency&)> request_;
    std::weak_ptr<void> popupLife_;
    Popup_RequestExtraSpeechTime* popup_ = nullptr;
    bool pulsing_ = false;
};

// The manager's purchase of one extra speech time: on success the wallet is set from the
// reply when it carries the amount, else lowered by the price computed before the new count
// is stored; then the local seat's recharge runs. A failure changes nothing.
void RequestPurchaseRechargeSpeechTime(InGameItemConsumer& consumer, const MatchItemCurrency& currency,
                                       std::function<void(const MatchItemCurrency&)> seatRecharge,
                                       std::function<void(const std::string&)> onFailure = nullptr);

}  // namespace BoardGame::Kovra::Screen
