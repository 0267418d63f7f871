/*
 * Carries an advanced offer from the server's reply to the shop card and to the purchase. A
 * request's JSON reply goes into a response class, which reads it into plain records. The manager
 * keeps the resulting list, and the adapter then completes each offer's own model in place. The
 * converter works from the package instead and leaves the model alone. The offers are held by
 * shared pointer, so a model filled for one holder is seen filled by the others.
 */
#pragma once
// Advanced limited offers: scheduled shop packages with their own display description. The
// wire records are read by key (keys not listed ignored, a null leaves the default, a value of
// the wrong type makes that offer unreadable); `ALOModel` is the card's description, read from
// the package's "image" object, whose client fields are never read or written. The adapter fills
// those client fields; the converter makes the plain `ShopPackage` the purchase flow sells.
//
// One bad offer never hides the others: the reader skips it with a log.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/ShopRecords.h"

namespace Features::LayerThree::Shop::AdvancedLimitedOffer {

// The payment currency of an offer.
enum class CurrencyType { Coin = 0, Gem = 1, Other = 2, HardCurrency = 3 };
// A CurrencyType name read ignoring case.
std::optional<CurrencyType> ParseCurrencyType(const std::string& name);

// ---- display model ----
struct ImageElement {
    // Optional, so that a missing or null URL stays distinct from one sent as an empty text.
    std::optional<std::string> ImageUrl;
    // The visitor gets the key with a mutable reference to the field, so one listing can serve
    // both filling the field and writing it out. A new wire field needs an entry here as well as
    // its declaration, or no visitor sees it.
    template <class V> void Visit(V& v) { v("image_url", ImageUrl); }
};
struct BackgroundElement {
    std::optional<std::string> ImageUrl, FadeImageUrl;
    // The comma operator runs these calls left to right, so a visitor meets the keys in the order
    // listed.
    template <class V> void Visit(V& v) { v("image_url", ImageUrl), v("fade_image_url", FadeImageUrl); }
};
// Kept apart from ImageElement because its key is badge_image_url. Swapping one type for the other
// compiles, but the picture would then be looked up under the wrong key.
struct BadgeElement {
    std::optional<std::string> BadgeImageUrl;
    template <class V> void Visit(V& v) { v("badge_image_url", BadgeImageUrl); }
};
using TitledElement = ImageElement;
using PriceButtonElement = ImageElement;
using DiscountElement = BadgeElement;
// Background here is a TitledElement, so it takes image_url alone. The fade picture exists only in
// BackgroundElement, which the theme uses.
struct DisplayBar {
    std::optional<TitledElement> Title, Background;
    template <class V> void Visit(V& v) { v("title", Title), v("background", Background); }
};

struct ALOThemeInfo {
    bool UseDefaultTheme = false;
    // 0 is also what a missing key leaves, so the id means something only together with
    // UseDefaultTheme.
    int DefaultThemeId = 0;
    std::optional<BackgroundElement> Background;
    std::optional<ImageElement> Portrait;
    template <class V> void Visit(V& v) {
        v("use_default_theme", UseDefaultTheme), v("default_theme_id", DefaultThemeId), v("background", Background), v("portrait", Portrait);
    }
};
struct ALOTitleInfo {
    std::string TitleText;
    template <class V> void Visit(V& v) { v("title", TitleText); }
};
struct ALORewardInfo {
    // Despite its name, SetFromClient is a wire field: it is passed to the visitor below, as
    // HasAmount is.
    bool SetFromClient = false, HasAmount = false;
    std::string AmountText;
    // This and the next line's fields are left out of Visit, so nothing in the reply can set them.
    // Adding them there would change the wire format.
    std::string RewardSpriteInternal;  // client: the picture shown (a sprite's name or address)
    std::string AssetType, AssetId;    // client
    std::optional<ImageElement> RewardImage;
    template <class V> void Visit(V& v) {
        v("set_from_client", SetFromClient), v("has_amount", HasAmount), v("amount_text", AmountText), v("reward_image", RewardImage);
    }
};
// The period counters do not come with this object. They are filled from the OfferTurn that sits
// beside the package in the response, while the texts and the badge are read from here.
struct ALOPeriodInfo {
    bool IsPeriodic = false;  // client
    int CurrentPeriod = 0, PeriodsCount = 0;  // client
    std::string NextPeriodTitle, NextPeriodNotDeclaredText;
    std::optional<BadgeElement> PeriodBadgeStyle;
    template <class V> void Visit(V& v) {
        v("next_period_title", NextPeriodTitle), v("next_period_not_declared_text", NextPeriodNotDeclaredText),
            v("period_badge_style", PeriodBadgeStyle);
    }
};
struct ALOPaymentInfo {
    bool HasBought = false;                         // client
    std::string Sku;                                // client
    // Coin is the value 0 and the default, so a model that has not been adapted yet looks like a
    // coin offer. Fill the payment part before reading it.
    CurrencyType Currency = CurrencyType::Coin;     // client (the Part's CurrencyType)
    int64_t NormalPrice = 0;                        // client
    bool HasDiscount = false, ShowDiscountBadgeOnButton = false;  // client
    int DiscountPercentage = 0;
    std::optional<PriceButtonElement> PriceButton;
    std::optional<DiscountElement> Discount;
    // The price before the discount is sent by the server, while the price after it is filled in
    // by the client. Only the former belongs in Visit, although the two sit side by side.
    int64_t PriceBeforeDiscount = 0;
    int64_t PriceAfterDiscount = 0;  // client
    template <class V> void Visit(V& v) {
        v("discount_percentage", DiscountPercentage), v("price_button_style", PriceButton), v("discount_badge_style", Discount),
            v("price_before_discount", PriceBeforeDiscount);
    }
};
struct ALOTimeLimitInfo {
    std::string checkOutStoreText;
    // 64 bits, because Unix seconds pass the 32-bit limit of 2,147,483,647 in January 2038.
    int64_t OfferStartTime = 0, OfferEndTime = 0, NextOfferStartTime = 0;  // client, Unix seconds
    // Tells a real next start from the untouched default: NextOfferStartTime is 0 in a fresh
    // object, so read this flag before the time.
    bool IsNextOfferStartTimeDeclared = false;                            // client
    std::string WaitForNextSpecialOfferText;
    std::optional<DisplayBar> Timer;
    template <class V> void Visit(V& v) {
        v("check_out_store_text", checkOutStoreText), v("wait_for_next_special_offer_text", WaitForNextSpecialOfferText),
            v("timer_style", Timer);
    }
};
// A RemainingQuantity of 0 is also the unfilled default, so check IsLimitedQuantitiesOffer before
// treating it as a count.
struct ALOQuantityLimitInfo {
    bool IsLimitedQuantitiesOffer = false;  // client
    int RemainingQuantity = 0;              // client
    std::optional<TitledElement> Counter;
    template <class V> void Visit(V& v) { v("counter_style", Counter); }
};
// The flag and the text are read independently, so a text can be present while the flag is false.
// The flag decides whether the ribbon shows.
struct ALORibbonInfo {
    bool ShowOfferRibbon = false;
    std::string OfferRibbonText;
    template <class V> void Visit(V& v) { v("show_offer_ribbon", ShowOfferRibbon), v("offer_ribbon_text", OfferRibbonText); }
};
struct ALOHelpInfo {
    bool ShowHelpButton = false, OverwriteHelpTexts = false;
    std::string InfoTitleText, InfoDescriptionText;
    std::optional<ImageElement> InfoImage;
    template <class V> void Visit(V& v) {
        v("show_help_button", ShowHelpButton), v("overwrite_help_texts", OverwriteHelpTexts), v("info_title_text", InfoTitleText),
            v("info_description_text", InfoDescriptionText), v("info_style", InfoImage);
    }
};
// Only the picture is read from the display object. The wire's has_supporter and support_type
// belong to the package itself, outside this model.
struct ALOSupporterInfo {
    bool IsSupporterActive = false;  // client
    std::string SupporterType;       // client
    std::optional<std::string> SupporterImageUrl;
    template <class V> void Visit(V& v) { v("supporter_image_url", SupporterImageUrl); }
};

// Each part is optional, so a part that was not sent differs from one sent with default values.
// Code that fills client fields has to check or create the part first, as dereferencing an empty
// optional is undefined behaviour.
struct ALOModel {
    std::optional<ALOThemeInfo> ThemeInfo;
    std::optional<ALOTitleInfo> Title;
    std::optional<ALORewardInfo> Reward;
    std::optional<ALOPeriodInfo> Period;
    std::optional<ALOPaymentInfo> Payment;
    std::optional<ALOTimeLimitInfo> TimeLimit;
    std::optional<ALOQuantityLimitInfo> QuantityLimit;
    std::optional<ALORibbonInfo> RibbonInfo;
    std::optional<ALOHelpInfo> HelpInfo;
    std::optional<ALOSupporterInfo> SupporterInfo;
    // The keys are spelled out rather than derived from the members, and some differ, such as
    // title_info for Title. Renaming a member therefore leaves the wire format as it is, and
    // changing a key breaks reading.
    template <class V> void Visit(V& v) {
        v("theme_info", ThemeInfo), v("title_info", Title), v("reward_info", Reward), v("period_info", Period), v("payment_info", Payment),
            v("time_limit_info", TimeLimit), v("quantity_limit_info", QuantityLimit), v("ribbon_info", RibbonInfo), v("help_info", HelpInfo),
            v("supporter_info", SupporterInfo);
    }
    // The model's keys without the client fields (absent parts as null).
    Foundation::Json ToJson() const;
    // Nothing when the object or a value of it has the wrong type (`error` says which).
    static std::optional<ALOModel> Read(const Foundation::Json& j, std::string* error = nullptr);
};

// ---- wire records ----
struct AssetId {
    std::string Id;
    template <class V> void Visit(V& v) { v("id", Id); }
};
// Id is text here but a number in Unit. The two are not interchangeable, since a value of the
// wrong type makes the whole offer unreadable.
struct Currency {
    std::optional<std::string> Id;  // a text holding an int
    int Type = 0;
    std::string Name;
    int Priority = 0;
    std::optional<AssetId> Image;
    template <class V> void Visit(V& v) { v("id", Id), v("type", Type), v("name", Name), v("priority", Priority), v("image", Image); }
};
struct Unit {
    int Id = 0;
    std::string Uuid;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime;
    int Type = 0;
    std::string Name;
    int Priority = 0;
    // The key image has three shapes in these records: plain text here, an object with an id in
    // Currency, and the whole display model in the package.
    std::string Image;
    template <class V> void Visit(V& v) {
        v("id", Id), v("uuid", Uuid), v("is_active", IsActive), v("updated_time", UpdatedTime), v("created_time", CreatedTime),
            v("type", Type), v("name", Name), v("priority", Priority), v("image", Image);
    }
};
// Currency and unit are both optional and independent, so an item may carry either, both or
// neither. Test each one before use.
struct OfferItem {
    std::optional<Currency> currency;
    std::string Name;
    int Amount = 0;
    float Price = 0, DisplayAmount = 0, DisplayPrice = 0, DisplayDiscount = 0;
    std::optional<Unit> unit;
    template <class V> void Visit(V& v) {
        v("currency", currency), v("name", Name), v("amount", Amount), v("price", Price), v("display_amount", DisplayAmount),
            v("display_price", DisplayPrice), v("display_discount", DisplayDiscount), v("unit", unit);
    }
};
struct OfferTurn {
    int TotalOffers = 0, Turn = 0;
    template <class V> void Visit(V& v) { v("total_offers", TotalOffers), v("turn", Turn); }
};
struct AdvancedOfferShopPackage {
    int Id = 0;
    std::optional<std::string> Badge;
    // A float holds every whole number exactly up to 16,777,216; 16,777,217 would be rounded to
    // that same value. The payment model keeps its prices as int64_t, so moving a price there is a
    // conversion.
    float Price = 0, Discount = 0, DisplayPrice = 0;
    std::string ExpiredAt, StartTime, TypeDisplayValue;
    bool HasSupporter = false;
    std::vector<OfferItem> Items;
    std::string Uuid, Name;
    int Priority = 0;
    bool OneOff = false;
    std::optional<ALOModel> AloModel;
    std::string AdjustEventId, SupportType;
    int Type = 0;
    std::string Sku;
    // Optional, so that a count that was not sent can be told from a count of 0.
    std::optional<int> Count;
    // A missing cohort list and an empty one look the same here, as both give an empty vector.
    // Market below keeps them apart, because an offer without a market list is skipped when the
    // offers are read. The key is the singular cohort.
    std::vector<int> Cohorts;
    std::optional<std::vector<int>> Market;
    template <class V> void Visit(V& v) {
        v("id", Id), v("badge", Badge), v("price", Price), v("discount", Discount), v("display_price", DisplayPrice),
            v("expired_at", ExpiredAt), v("start_time", StartTime), v("type_display_value", TypeDisplayValue),
            v("has_supporter", HasSupporter), v("items", Items), v("uuid", Uuid), v("name", Name), v("priority", Priority),
            v("one_off", OneOff), v("image", AloModel), v("adjust_event_id", AdjustEventId), v("support_type", SupportType),
            v("type", Type), v("sku", Sku), v("count", Count), v("cohort", Cohorts), v("market", Market);
    }
};
struct AdvancedOfferResponse {
    int Id = 0;
    // Optional texts, so a time that was not sent reaches ValidateTimeField as missing rather than
    // as an empty string. NextOfferTime is a plain string, where missing and empty are the same.
    std::optional<std::string> StartOfferAt, EndOfferAt;
    int TotalUseLimit = 0, PerPlayerUseLimit = 0;
    // Offers in the manager's fetched list have a package, as the list reader drops those without
    // one. A record obtained straight from Read may still lack it.
    std::optional<AdvancedOfferShopPackage> advancedOfferShopPackage;
    std::string NextOfferTime;
    std::optional<OfferTurn> offerTurn;
    template <class V> void Visit(V& v) {
        v("id", Id), v("start_offer_at", StartOfferAt), v("end_offer_at", EndOfferAt), v("total_use_limit", TotalUseLimit),
            v("per_player_use_limit", PerPlayerUseLimit), v("advanced_offer_shop_package", advancedOfferShopPackage),
            v("next_offer_time", NextOfferTime), v("offer_turn", offerTurn);
    }
    static std::optional<AdvancedOfferResponse> Read(const Foundation::Json& j, std::string* error = nullptr);
};
struct PurchasedAdvancedLimitedOffer {
    int AdvancedOfferScheduleId = 0, Count = 0;
    template <class V> void Visit(V& v) { v("advanced_offer_schedule_id", AdvancedOfferScheduleId), v("count", Count); }
};

using OfferList = std::vector<std::shared_ptr<AdvancedOfferResponse>>;

// ---- replies ----
// The offers sold in `targetMarketTypeCode`; an unreadable offer, or one without a package or
// market list, is skipped with a log.
class GetAllAdvancedLimitedOffersResponse {
public:
    // The market filter runs while the reply is read, so the list holds one market's offers.
    // Showing another market needs a new response object built with its code.
    GetAllAdvancedLimitedOffersResponse(const Foundation::Json& reply, int targetMarketTypeCode);
    // Refers to a member, so copy the list if it must outlive this response. Copying duplicates
    // the shared pointers, not the offers.
    const OfferList& GetAllAdvancedLimitedOfferResponses() const { return offers; }
    // Separates a shop with no offers from a reply of the wrong shape, since the offer list is
    // empty in both cases.
    bool IsArray() const { return isArray; }

private:
    OfferList offers;
    bool isArray = false;
};
// The records; nothing when the reply is not an array (the cache then stays as it was).
class GetPurchasedAdvancedLimitedOffersRecordsResponse {
public:
    explicit GetPurchasedAdvancedLimitedOffersRecordsResponse(const Foundation::Json& reply);
    const std::optional<std::vector<PurchasedAdvancedLimitedOffer>>& GetPurchasedAdvancedLimitedOffersFromServer() const { return records; }

private:
    // Has three states: no value for a reply that is not an array, an empty vector for a player
    // with no records, and a filled vector. Test the optional before its contents.
    std::optional<std::vector<PurchasedAdvancedLimitedOffer>> records;
};

class GetAdvancedLimitedOfferPackageRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/api/shop/package/shop/advanced-offer";
    explicit GetAdvancedLimitedOfferPackageRequest(int targetMarketTypeCode)
        : EconomyRequest(HTTPRequestType::GET, Path), targetMarketTypeCode(targetMarketTypeCode) {
        SetHandleError(false);
    }
    // Kept on the request because the base is given only the method and the path. The response
    // constructor needs the same code to filter the offers.
    int targetMarketTypeCode;
};
class GetPurchasedAdvancedLimitedOffersRecordsRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/api/player/advanced-offer-record";
    GetPurchasedAdvancedLimitedOffersRecordsRequest() : EconomyRequest(HTTPRequestType::GET, Path) { SetHandleError(false); }
};

// ---- adapter and converter ----
// Adapting errors: the argument errors and the format error of the Part's messages.
struct AdapterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Derives from AdapterError, so a handler for AdapterError catches it too. To treat a format error
// differently, put its handler first.
struct FormatError : AdapterError {
    using AdapterError::AdapterError;
};

// Holds no state: each step takes the response as const and writes to the model passed beside it.
// That model lives inside the same response, so the const does not mean the offer stays unchanged.
// The purchase state comes in as hasBought because the offer record has no field for it, so a
// later purchase shows only after adapting again.
class AdvancedOfferResponseAdapter {
public:
    // The offer's own model, filled in place (throws AdapterError).
    static ALOModel& AdaptResponseData(AdvancedOfferResponse* response, bool hasBought);
    // The returned reference points into the response's package, so it lasts only as long as that
    // response and its package are kept.
    static ALOModel& ValidateResponse(AdvancedOfferResponse* response);
    static void PopulateRewardInfo(const AdvancedOfferResponse& response, ALOModel& model);
    static void PopulatePaymentInfo(const AdvancedOfferResponse& response, ALOModel& model, bool hasBought);
    static void SetBasicPaymentInfo(const AdvancedOfferShopPackage& package, ALOPaymentInfo& payment, bool hasBought);
    static void SetPriceInfo(const AdvancedOfferShopPackage& package, ALOPaymentInfo& payment);
    static void SetCurrencyType(const AdvancedOfferShopPackage& package, ALOPaymentInfo& payment);
    static void PopulatePeriodInfo(const AdvancedOfferResponse& response, ALOModel& model);
    static void SetPeriodTurnInfo(const std::optional<OfferTurn>& turn, ALOPeriodInfo& period);
    static void PopulateTimeLimitInfo(const AdvancedOfferResponse& response, ALOModel& model);
    // Takes the optional text, while ParseTimeField takes a plain string. A time that may be
    // missing is therefore validated before it is unwrapped and parsed.
    static void ValidateTimeField(const std::optional<std::string>& value, const std::string& fieldName);
    static int64_t ParseTimeField(const std::string& value, const std::string& fieldName);
    static void SetNextOfferTimeInfo(const std::string& nextOfferTime, ALOTimeLimitInfo& timeLimit);
    static void PopulateQuantityLimitInfo(const AdvancedOfferResponse& response, ALOModel& model);
    // Gets the total limit alone; the per-player limit is not passed in.
    static void SetQuantityLimitValues(int totalUseLimit, ALOQuantityLimitInfo& quantity);
    static void PopulateSupporterInfo(const AdvancedOfferResponse& response, ALOModel& model);
};

class AdvancedOfferShopPackageAdapter {
public:
    // Throws AdapterError for a null package.
    static ShopPackage ToShopPackage(const AdvancedOfferShopPackage* advancedPackage);
    // The result is the economy's CurrencyName, not the CurrencyType declared above that the card
    // uses. The currency may be absent, so the empty optional is a valid argument.
    static CurrencyName ConvertToCurrencyType(const std::optional<Currency>& currency);
};

// ---- the manager ----
class AdvancedLimitedOfferManager : public Foundation::IService {
public:
    using Action = std::function<void()>;
    static constexpr const char* BoughtOffersDatabaseId = "BoughtOffers";

    void GetAllAdvancedLimitedOffersFromServer(Action onShopRequestComplete, Action onShopRequestFail, bool mustShowLoadOverlay);
    void GetAllPurchasedAdvancedLimitedOffersFromServer(Action onShopRequestComplete, Action onShopRequestFail, bool mustShowLoadOverlay);
    // Null until the first successful fetch.
    const std::optional<OfferList>& GetAdvancedLimitedOffers() const { return advancedOfferResponses; }
    // False both before the first successful fetch and after a fetch that brought no offers. Use
    // GetAdvancedLimitedOffers to tell the two apart.
    bool IsThereAnyAdvancedLimitedOffer() const { return advancedOfferResponses && !advancedOfferResponses->empty(); }
    void SaveToBoughtOfferId(const AdvancedOfferResponse& offer);
    bool IsOfferBought(const AdvancedOfferResponse& offer) const;
    void HandleResponse(const GetPurchasedAdvancedLimitedOffersRecordsResponse& response);
    // No value and an empty list are different arguments: the first means the ids are not known,
    // the second that there are none.
    void UpdateCache(const std::optional<std::vector<int>>& boughtPackageIds);
    // Replaces the whole list. Even an empty one counts as fetched: the getter then holds a value,
    // while IsThereAnyAdvancedLimitedOffer stays false.
    void SetOffersForTest(OfferList list) { advancedOfferResponses = std::move(list); }

private:
    std::optional<OfferList> advancedOfferResponses;
};

class AdvancedLimitedOfferManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer
