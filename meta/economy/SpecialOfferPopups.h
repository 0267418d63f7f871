#pragma once
// The special-offer and starter-pack popups: fetched again on opening, their contents as item
// views with dividers, the prices, a countdown, and the purchase through the store flow. The
// starter pack is the twin with its own fetch, window and event.
//
//   <Popup>/Content/OfferBackground, PopupTitle,
//   ItemsParent/SpecialOfferSingleItem<n>/{Background, Count, ItemsHolder/<icon or views>},
//   ItemsDivider/Divider<n>, Days, Hours, Minutes, RealValue, DiscountedValue, BuyButton
#include <memory>
#include <optional>
#include <string>

#include "meta/economy/ShopPurchase.h"
#include "meta/economy/SpecialOffers.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::LayerThree::SpecialOffer {

enum class SpecialOfferItemType { Gem = 0, Coin = 1, Sticker = 2, Avatar = 3, Default = 4 };

struct SpecialOfferSingleItemData {
    SpecialOfferItemType itemType = SpecialOfferItemType::Default;
    int count = 0;
    std::vector<std::string> nonCurrencyIds;
};

// One content line: a currency icon, or one small view per avatar or sticker, which take turns
// sliding up through the view when there are several.
class SpecialOfferSingleItem : public Platform::Ui::Widget, public Platform::RoutineHost {
public:
    static constexpr float CarouselDistance = 200;
    static constexpr double SlideSeconds = 0.4, ShowSeconds = 5.2;
    explicit SpecialOfferSingleItem(std::string name);
    void Setup(const SpecialOfferSingleItemData& data);
    const SpecialOfferSingleItemData& Data() const { return singleItemData; }
    Platform::Ui::Text& CountText() const { return *count_; }
    Platform::Ui::Widget& ItemsHolder() const { return *holder_; }
    // The background's name: "GoldBackArt" for coins, "BlueBackArt" for the others.
    const std::string& BackgroundArt() const { return background_->spriteId; }
    // The avatar or sticker views in carousel order.
    const std::vector<Platform::Ui::Widget*>& Views() const { return views_; }

private:
    Platform::Ui::Image* background_;
    Platform::Ui::Text* count_;
    Platform::Ui::Widget* holder_;
    std::vector<Platform::Ui::Widget*> views_;
    SpecialOfferSingleItemData singleItemData;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class Popup_SpecialOffer : public BasePopup, public Platform::RoutineHost {
public:
    static constexpr const char* TimeEndedText = "زمان خرید بسته ویژه به پابان رسیده است.";
    static constexpr const char* LoadFailedText = "خطا در دریافت اطلاعات";
    // starterPack: the twin popup of the starter pack.
    explicit Popup_SpecialOffer(std::string name = "Popup_SpecialOffer", bool starterPack = false);
    ~Popup_SpecialOffer() override;
    void Setup();
    void Purchase();
    void ClosePopup();
    // Days, hours and minutes of a remaining time, as the countdown shows them.
    static std::array<int64_t, 3> Split(int64_t seconds);

    Platform::Ui::Widget& ItemsParent() const { return *itemsParent; }
    Platform::Ui::Widget& ItemsDivider() const { return *itemsDivider; }
    Platform::Ui::Button& BuyButton() const { return *buyButton; }
    Platform::Ui::Text &Days() const { return *days; }
    Platform::Ui::Text &Hours() const { return *hours; }
    Platform::Ui::Text &Minutes() const { return *minutes; }
    Platform::Ui::Text& RealValue() const { return *realValue; }
    Platform::Ui::Text& DiscountedValue() const { return *discountedValue; }
    Platform::Ui::Image& Background() const { return *background; }

private:
    void OnFetched();
    void ShowTimeEnded();
    void BuildItems(const SpecialOfferData& d);
    void Fill(const SpecialOfferData& d);
    void Finished();
    bool starterPack_;
    Platform::Ui::Text *popupTitle, *days, *hours, *minutes, *realValue, *discountedValue, *middleDescriptionText;
    Platform::Ui::Widget *itemsParent, *itemsDivider;
    Platform::Ui::Image* background;
    Platform::Ui::Button* buyButton;
    std::optional<SpecialOfferData> specialOfferData;
    std::unique_ptr<Features::LayerThree::Shop::ShopPurchaseFlowHandler> purchaseFlowHandler;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class Popup_StarterPack : public Popup_SpecialOffer {
public:
    explicit Popup_StarterPack(std::string name = "Popup_StarterPack") : Popup_SpecialOffer(std::move(name), true) {}
};

// Puts the offers' manager and these popups in the main page's offer slots.
void FillMainPageOfferSlots();

}  // namespace Features::LayerThree::SpecialOffer
