/*
 * Carries what happened in the game to analytics as small event objects, each identified by its
 * FullName and some with extra data. That data is a colon-joined text read through CustomId, with
 * an optional number beside it, or the fields of a purchase, an advertisement or a reward.
 * CustomIdEvent types store their text when built, while the cooldown and win-side events compute
 * theirs at each call and so follow later changes. Macros stamp out types of the same shape, which
 * ties the C++ identifier to the reported name.
 */
#pragma once
// The analytics event classes: plain events whose type name is the whole message, and
// custom-design events whose CustomId the design-event configuration appends to its name.
// Events that other areas raise and already define (the match's win and lose events, the
// result-page and sticker events, ResourceChangedEvent) are not repeated here.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/GameEvents.h"

namespace Features::Global::MicroEvents {

// The text and optional number an event adds to its name. HasValue separates a real zero from no
// number at all, so a type that overrides Value must override HasValue as well, or it still
// reports having none.
class ICustomDesignAnalytics {
public:
    virtual ~ICustomDesignAnalytics() = default;
    // Returned by value, so an implementation may build the text on the fly, and a copy already
    // taken is not changed by a later SetCustomId.
    virtual std::string CustomId() const = 0;
    virtual bool HasValue() const { return false; }
    // A float holds every whole number exactly only up to 16777216; a count of 16777217 would come
    // back as 16777216.
    virtual float Value() const { return 0; }
};

// An event whose CustomId is the text it was built with.
template <typename Derived>
struct CustomIdEvent : ::Foundation::Event<Derived>, ICustomDesignAnalytics {
    // The empty default lets a derived type fill customId_ in its own constructor body, as
    // SimpleMatchMakingAttempt and NewEconomyEvent do. Being explicit, it keeps a plain string
    // from turning into an event unnoticed.
    explicit CustomIdEvent(std::string customId = "") : customId_(std::move(customId)) {}
    std::string CustomId() const override { return customId_; }

protected:
    // Protected rather than private because derived constructors and the SetCustomId methods
    // assign it after this base is built.
    std::string customId_;
};

// Name becomes both the struct and the tail of FullName, so BuyCoinEvent reports
// "Features.Global.MicroEvents.BuyCoinEvent" and renaming the type changes the name its
// configurations are found by. The inherited constructor allows BuyCoinEvent() with an empty id as
// well as one built from a text.
#define PV_CUSTOM_ID_EVENT(Name)                                                               \
    struct Name : CustomIdEvent<Name> {                                                        \
        static constexpr std::string_view FullName = "Features.Global.MicroEvents." #Name;     \
        using CustomIdEvent::CustomIdEvent;                                                    \
    };

// App and sign-up funnel.
PV_FIELDLESS_EVENT(FirstAppOpenHappened, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(AppOpenHappened, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(AppLoadHappened, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(IntroPageFunnel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(EnterPhoneNumberFunnel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(EnterOTPFunnel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(SelectAvatarForSignupFunnel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(EnterNameForSignupFunnel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(SplashLoadingFunnel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(AgeRangePopupFunnel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnStartLoadingBar, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnFinishLoadingBar, "Features.Global.MicroEvents")
// Matchmaking.
PV_FIELDLESS_EVENT(MatchmakingStarted, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchmakingCanceled, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchmakingCanceledByNakama, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchmakingCanceledAfterStart, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchmakingUnsuccessful, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchmakingSuccessful, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(PlayedFreeMatch, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnMatchStartButtonPressed, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnRadicalMatchStartButtonPressed, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnMatchmakingCoolDownFinished, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(CooldownEndedByTime, "Features.Global.MicroEvents")
// Match.
PV_FIELDLESS_EVENT(MatchRejoined, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchStart, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchCanceled, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchFinished, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(FirstMatchOfDay, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(SecondMatchOfDay, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ThirdMatchOfDay, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(UserIsUsingHeadphones, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(UserIsUsingSpeakers, "Features.Global.MicroEvents")
// Pages.
PV_FIELDLESS_EVENT(VisitTextTutorialPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitVideoTutorialPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitShopPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitReportProblemPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitMatchHistoryPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitInboxPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitLeaderboardPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitRulesPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitLuckyWheel, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitSocialPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitGiftCodePage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(VisitSettingPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ReportProblemSendButtonPressed, "Features.Global.MicroEvents")
// Shop.
PV_FIELDLESS_EVENT(ShopPurchaseHappened, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseHappened, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseCoinTotal, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseCoin1, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseCoin2, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseCoin3, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseCoin4, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseCoin5, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseGemTotal, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseGem1, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseGem2, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseGem3, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseGem4, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseGem5, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopFirstPurchaseGem6, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ShopPurchaseFailEvent, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(BuyCoinAfterNotEnoughCredit, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(FirstPurchaseFlag, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(SuccessPurchaseFlag, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnGamePlayCurrencyShopButtonClicked, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(FreeRewardPopupOpened, "Features.Global.MicroEvents")
// Social, profile and rewards.
PV_FIELDLESS_EVENT(SocialRemoveFriend, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(SocialStartChat, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OpenOtherUserProfile, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnChangeName, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnSendMessageInChatAfterGame, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnReceiveLuckywheelReward, "Features.Global.MicroEvents")

// Events built from their CustomId.
PV_CUSTOM_ID_EVENT(MatchmakingCanceledByNakamaInSession)
PV_CUSTOM_ID_EVENT(MatchmakingCanceledWithSpentTime)
PV_CUSTOM_ID_EVENT(MatchmakingSuccessfulWithSpentTime)
PV_CUSTOM_ID_EVENT(MatchFinishedWithSpentTime)
PV_CUSTOM_ID_EVENT(MatchMakedInSession)
PV_CUSTOM_ID_EVENT(AvatarPurchaseSuccess)
PV_CUSTOM_ID_EVENT(StickerPurchaseSuccess)
PV_CUSTOM_ID_EVENT(SocialAddFriend)
PV_CUSTOM_ID_EVENT(ReportReason)
PV_CUSTOM_ID_EVENT(VisitLeaderboardType)
PV_CUSTOM_ID_EVENT(OnGettingDataError)
PV_CUSTOM_ID_EVENT(NotEnoughCredit)
PV_CUSTOM_ID_EVENT(BuyCoinEvent)
// Never given a CustomId.
PV_CUSTOM_ID_EVENT(SocialFriendlyMatch)

// "<DesiredMatchTypeName>:<status>"; the id may be set later.
struct SimpleMatchMakingAttempt : CustomIdEvent<SimpleMatchMakingAttempt> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.SimpleMatchMakingAttempt";
    // Reads the match type once, here: with "simple_8players" stored, the status "Started" gives
    // "simple_8players:Started". A later change of the stored type does not reach an event already
    // built.
    explicit SimpleMatchMakingAttempt(const std::string& status);
    // Replaces the whole id, match type prefix included, so the caller must supply both parts to
    // keep the "type:status" layout.
    void SetCustomId(std::string id) { customId_ = std::move(id); }
};

// Derives from the interface directly instead of CustomIdEvent because its id is one of two fixed
// texts picked from a flag. With (2, true) it reports "RefreshedMoreThanThreeHoursRemainingTime"
// and the value 2.
struct OnMatchmakingCoolDownRefreshed : ::Foundation::Event<OnMatchmakingCoolDownRefreshed>, ICustomDesignAnalytics {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.OnMatchmakingCoolDownRefreshed";
    OnMatchmakingCoolDownRefreshed(int refreshCount, bool remainingTimeIsMoreThanThreeHours)
        : refreshCount(refreshCount), moreThanThreeHours(remainingTimeIsMoreThanThreeHours) {}
    // The three-hour comparison is the caller's; this only turns its result into text.
    std::string CustomId() const override {
        return moreThanThreeHours ? "RefreshedMoreThanThreeHoursRemainingTime" : "RefreshedLessThanThreeHoursRemainingTime";
    }
    // True even for a refresh count of 0, which is thus reported as a number and not as a missing
    // value.
    bool HasValue() const override { return true; }
    float Value() const override { return float(refreshCount); }
    // CustomId and Value read these fields at each call, so changing one after construction
    // changes what the event reports.
    int refreshCount;
    bool moreThanThreeHours;
};

struct ReturnAndPlayFreeGame : CustomIdEvent<ReturnAndPlayFreeGame> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.ReturnAndPlayFreeGame";
    // The id is the bare decimal number: 3 days gives "3", with no prefix or unit.
    explicit ReturnAndPlayFreeGame(int days) : CustomIdEvent(std::to_string(days)) {}
};

struct NewEconomyEvent : CustomIdEvent<NewEconomyEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.NewEconomyEvent";
    // The flag picks the table and prefix, the count picks the entry. Counts 1 to 3 have a text
    // for a refreshed match, 0 to 3 for one that was not refreshed.
    NewEconomyEvent(bool isRefreshedAndPlayedMatch, int customActionCount);
};

struct DailyRewardEvent : CustomIdEvent<DailyRewardEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.DailyRewardEvent";
    // Joins four parts in a fixed order: ("Coin", 3, "setA", "gold") gives "Coin:Day_3:setA:gold".
    // The parts are not escaped, so a colon inside one reads as an extra level and an empty one
    // leaves two colons side by side.
    DailyRewardEvent(const std::string& dailyRewardType, int packageClaimDay, const std::string& rewardSetId,
                     const std::string& packageName)
        : CustomIdEvent(dailyRewardType + ":Day_" + std::to_string(packageClaimDay) + ":" + rewardSetId + ":" + packageName) {}
};

// The id is the win reason alone. The win-side events at the end of this header put the match mode
// and the side before the reason.
struct WinEvent : CustomIdEvent<WinEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.WinEvent";
    explicit WinEvent(std::string winReason) : CustomIdEvent(std::move(winReason)) {}
    // Whoever has already read CustomId keeps the old text, so set the id before the event is
    // handed on.
    void SetCustomId(std::string id) { customId_ = std::move(id); }
};

// Three parts, as in "ProviderA:Lobby:Lost". All three arguments are strings, so the compiler does
// not notice when two of them are swapped.
struct NetworkConnectionStatus : CustomIdEvent<NetworkConnectionStatus> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.NetworkConnectionStatus";
    NetworkConnectionStatus(const std::string& networkProvider, const std::string& connectionPoint, const std::string& status)
        : CustomIdEvent(networkProvider + ":" + connectionPoint + ":" + status) {}
};

struct MatchConnectionAction : CustomIdEvent<MatchConnectionAction> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.MatchConnectionAction";
    // A missing action and an empty one both end as an empty CustomId, so a reader of the event
    // cannot tell them apart.
    explicit MatchConnectionAction(std::optional<std::string> action = std::nullopt)
        : CustomIdEvent(action.value_or("")) {}
};

// Text and number travel apart: (true, "Liberal", 2) gives the id "Bought:Liberal" and the value
// 2. The count is never part of the id, so events with different counts share one id.
struct WinningSideByExtraTime : CustomIdEvent<WinningSideByExtraTime> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.WinningSideByExtraTime";
    // "NotNought" is the text the analytics already holds.
    WinningSideByExtraTime(bool bought, const std::string& side, int boughtCounts)
        : CustomIdEvent(std::string(bought ? "Bought" : "NotNought") + ":" + side), boughtCounts(boughtCounts) {}
    // Holds for the not-bought case too, where the given count is still reported, 0 included.
    bool HasValue() const override { return true; }
    float Value() const override { return float(boughtCounts); }
    int boughtCounts;
};

// The number sits between the side and the reason: ("Liberal", 4, "NoCredit") gives
// "Liberal:4:NoCredit".
struct FailedRecharge : CustomIdEvent<FailedRecharge> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.FailedRecharge";
    FailedRecharge(const std::string& side, int governmentNumber, const std::string& reason)
        : CustomIdEvent(side + ":" + std::to_string(governmentNumber) + ":" + reason) {}
};

// Same layout as FailedRecharge, but the last part names the currency instead of a reason. The
// argument types are identical, so only the chosen type tells the two outcomes apart.
struct SuccessRecharge : CustomIdEvent<SuccessRecharge> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.SuccessRecharge";
    SuccessRecharge(const std::string& side, int governmentNumber, const std::string& currencyName)
        : CustomIdEvent(side + ":" + std::to_string(governmentNumber) + ":" + currencyName) {}
};

// The emote comes first and the place second, so ("Wave", "Shop") gives "Wave:Shop".
struct SendEmote : CustomIdEvent<SendEmote> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.SendEmote";
    SendEmote(const std::string& emoteName, const std::string& boughtPlace) : CustomIdEvent(emoteName + ":" + boughtPlace) {}
};

// Purchases.
struct PurchaseFields {
    // Stored as given, with no check for negative, infinite or NaN values; IsUsablePrice is the
    // test to make before whole-number arithmetic.
    double Price = 0;
    std::string Sku;
    bool IsFirstPurchase = false;
    // The constructors below fill this struct by position. Both ids are strings, so swapping these
    // two fields, or adding a string before them, would still compile and put the id in the wrong
    // place.
    std::string AdjustEventID;
    std::string AdtraceEventID;
};

// Purchase events do not implement ICustomDesignAnalytics; their data is reached through the
// PurchaseFields base, which is the same for every purchase type here.
struct ShopPurchaseSuccessEvent : ::Foundation::Event<ShopPurchaseSuccessEvent>, PurchaseFields {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.ShopPurchaseSuccessEvent";
    // For a purchase without an attribution id: both id fields stay empty.
    ShopPurchaseSuccessEvent(double price, std::string sku, bool isFirstPurchase)
        : PurchaseFields{price, std::move(sku), isFirstPurchase, "", ""} {}
    // The Adjust id comes before the first-purchase flag here but after it in PurchaseFields,
    // hence the changed order in the initializer. AdtraceEventID stays empty and can be set on the
    // object afterwards.
    ShopPurchaseSuccessEvent(double price, std::string sku, std::string adjustEventID, bool isFirstPurchase)
        : PurchaseFields{price, std::move(sku), isFirstPurchase, std::move(adjustEventID), ""} {}
};

// Has only the four-argument form, so a caller without an Adjust id must pass an empty string.
// AdtraceEventID starts empty, as in ShopPurchaseSuccessEvent.
#define PV_PURCHASE_EVENT(Name)                                                                 \
    struct Name : ::Foundation::Event<Name>, PurchaseFields {                                   \
        static constexpr std::string_view FullName = "Features.Global.MicroEvents." #Name;      \
        Name(double price, std::string sku, std::string adjustEventID, bool isFirstPurchase)    \
            : PurchaseFields{price, std::move(sku), isFirstPurchase, std::move(adjustEventID), ""} {} \
    };
PV_PURCHASE_EVENT(SpecialOfferPurchaseSuccess)
PV_PURCHASE_EVENT(SeasonPassSubscriptionPurchaseSuccess)

// Rewarded advertisements.
enum class AdPlace { LuckyWheel = 0, ShopCoinAd = 1, ShopGemAd = 2 };
enum class AdStatus { Request = 0, Ready = 1, Complete = 2, Incomplete = 3 };

// One advertisement's place and how far it has got. The Event base is instantiated for this type,
// not for the types derived from it, which is why each of those overrides TypeName.
struct GameAdEvent : ::Foundation::Event<GameAdEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.GameAdEvent";
    GameAdEvent(AdPlace place, AdStatus status) : place(place), status(status) {}
    // Lets one object serve several steps, for example Request and then Complete. No order is
    // enforced, so any status may follow any other.
    void SetStatus(AdStatus s) { status = s; }
    AdPlace place;
    AdStatus status;
};

// Place is the bare enumerator, pasted after AdPlace::, so ShopGemAd becomes AdPlace::ShopGemAd.
// The TypeName override is needed because FullName is static: hiding it in the derived struct does
// not by itself change what a virtual call through the base returns.
#define PV_AD_EVENT(Name, Place)                                                           \
    struct Name : GameAdEvent {                                                            \
        static constexpr std::string_view FullName = "Features.Global.MicroEvents." #Name; \
        explicit Name(AdStatus status) : GameAdEvent(AdPlace::Place, status) {}            \
        std::string_view TypeName() const override { return FullName; }                    \
    };
PV_AD_EVENT(GameShopCoinAdEvent, ShopCoinAd)
PV_AD_EVENT(GameShopGemAdEvent, ShopGemAd)
PV_AD_EVENT(GameLuckyWheelAdEvent, LuckyWheel)

struct GameShopAdEvent : GameAdEvent {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.GameShopAdEvent";
    // Takes no arguments and starts as a requested coin advertisement; a later status goes in
    // through SetStatus.
    GameShopAdEvent() : GameAdEvent(AdPlace::ShopCoinAd, AdStatus::Request) {}
    std::string_view TypeName() const override { return FullName; }
};

enum class EditProfileItemType { None = 0, Avatar = 1, Frame = 2, Plaque = 3, Background = 4 };

// The previewed cosmetic is the cosmetics feature's; only its id travels here.
struct EditProfilePreviewUpdated : ::Foundation::Event<EditProfilePreviewUpdated> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.EditProfilePreviewUpdated";
    // Takes the id by value and moves it in, so the event owns its text and does not depend on the
    // caller's string staying alive.
    EditProfilePreviewUpdated(EditProfileItemType type, std::string assetModelId)
        : editProfileItemType(type), assetModel(std::move(assetModelId)) {}
    EditProfileItemType editProfileItemType;
    std::string assetModel;
};

// A plain base outside the Event template, so the free-reward events share one field while each
// keeps its own event type.
struct FreeRewardsEvent {
    int type = 0;
};
// FreeRewardsEvent{t} also fills by position, so type must stay the first field of that struct.
// The number is stored unchecked.
#define PV_FREE_REWARD_EVENT(Name)                                                          \
    struct Name : ::Foundation::Event<Name>, FreeRewardsEvent {                             \
        static constexpr std::string_view FullName = "Features.Global.MicroEvents." #Name;  \
        explicit Name(int t) : FreeRewardsEvent{t} {}                                       \
    };
PV_FREE_REWARD_EVENT(FreeRewardTelegramClicked)
PV_FREE_REWARD_EVENT(FreeRewardInstaClicked)
PV_FREE_REWARD_EVENT(FreeRewardTelegramClaimSuccess)
PV_FREE_REWARD_EVENT(FreeRewardInstaClaimSuccess)

#define PV_SECONDS_EVENT(Name)                                                              \
    struct Name : ::Foundation::Event<Name> {                                               \
        static constexpr std::string_view FullName = "Features.Global.MicroEvents." #Name;  \
        explicit Name(int s) : seconds(s) {}                                                \
        int seconds;                                                                        \
    };
PV_SECONDS_EVENT(DurationMicroEvent)
PV_SECONDS_EVENT(MatchmakingResultCalculatedForFlurry)

// Base of the season pass's events.
struct GameMicroEvent : ::Foundation::Event<GameMicroEvent> {
    // A type derived from this one needs its own FullName and a TypeName override to be reported
    // under its own name, as the advertisement events have.
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.GameMicroEvent";
};

}  // namespace Features::Global::MicroEvents

namespace Features::Managers::__Game_Design_Events {

// "Radical8", "Simple8", "Simple6" or the stored DesiredMatchTypeName itself; "NotFound" when
// it cannot be read.
std::string MatchModeForDesignEvent();

// Side must be a string literal, since it is joined to the colons around it at compile time. The
// match mode is looked up at each CustomId call, not at construction: with "simple_6players"
// stored, FascistWinEvent("Policy") gives "Simple6:FascistWin:Policy", and after the stored type
// changes the same object gives another prefix. If the type cannot be read, the id starts with
// "NotFound".
#define PV_WIN_SIDE_EVENT(Name, Side)                                                                 \
    struct Name : ::Foundation::Event<Name>, ::Features::Global::MicroEvents::ICustomDesignAnalytics { \
        static constexpr std::string_view FullName = "Features.Managers.__Game_Design_Events." #Name;  \
        explicit Name(std::string winReason) : reason(std::move(winReason)) {}                        \
        std::string CustomId() const override { return MatchModeForDesignEvent() + ":" Side ":" + reason; } \
        std::string reason;                                                                           \
    };
PV_WIN_SIDE_EVENT(FascistWinEvent, "FascistWin")
PV_WIN_SIDE_EVENT(LiberalWinEvent, "LiberalWin")
PV_WIN_SIDE_EVENT(RadicalWinEvent, "RadicalWin")

PV_FIELDLESS_EVENT(RechargeRequest, "Features.Managers.__Game_Design_Events")

}  // namespace Features::Managers::__Game_Design_Events
