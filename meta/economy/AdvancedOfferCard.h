#pragma once
// The card of one advanced limited offer: the presenter decides what the card shows from the
// offer's model, the view owns the widgets and the one-second tick, the controller wires the two
// buttons; the sprite loader fetches the twelve theme pictures first. The clock is the
// server-corrected UTC one. A countdown that reaches zero runs the state decision again, so an
// open card moves from before its start to running to finished (no text shows negative parts).
//
//   ALOCard/OfferDetail/...   the filled card (titles, reward, price modes, timers, stock, help)
//   ALOCard/LoadingMode/LoadingImage   the spinner
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/economy/AdvancedOffers.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/Widget.h"

namespace Features::LayerThree::Shop::AdvancedLimitedOffer {

using Texture = std::shared_ptr<const Platform::Ui::Texture2D>;

struct ALOSpriteCollection {
    Texture BackgroundSprite, BackgroundFadeSprite, PortraitSprite, RewardSprite, PeriodBadgeSprite, PriceButtonSprite,
        DiscountBadgeSprite, TimerBackgroundSprite, TimerTitleSprite, CounterBackgroundSprite, HelpInfoSprite, SupporterInfoSprite;
};

class ALOSpriteLoadSystem {
public:
    // How a picture is fetched; the default is the image download service without its indicator.
    using Loader = std::function<void(const std::string& url, std::function<void(Texture)> done, std::function<void()> fail)>;
    // The placeholder that authoring leaves in empty image fields (a setting).
    static std::string& DefaultMockUrl();

    explicit ALOSpriteLoadSystem(Loader imageLoader = {});
    // onComplete runs once, after the last of the twelve answers (late or repeated answers change nothing).
    void LoadAllSprites(const ALOModel& model, std::function<void(const ALOSpriteCollection&)> onComplete);
    void ProvideSprite(const std::optional<std::string>& imageUrl, std::function<void(Texture)> onComplete);
    void DownloadSpriteFromUrl(const std::string& imageUrl, std::function<void(Texture)> onComplete);

private:
    Loader imageLoader;
    // One download per address at a time: the cards of a page share their theme pictures.
    std::shared_ptr<std::map<std::string, std::vector<std::function<void(Texture)>>>> inFlight =
        std::make_shared<std::map<std::string, std::vector<std::function<void(Texture)>>>>();
};

class ALOView : public Platform::Ui::Widget, public Platform::RoutineHost {
public:
    explicit ALOView(std::string name = "ALOView");
    void SetLoadingMode();
    void ShowOfferDetail();
    void SetTitle(const std::string& text);
    void SetOfferRibbon(bool show, const std::string& text);
    void SetRewardCustomImage(const std::string& sprite, Texture texture);
    void SetRewardStickerImage(const std::string& sprite);
    void SetRewardFrameImage(const std::string& sprite);
    void SetRewardPlaqueImage(const std::string& sprite);
    void SetRewardStickerSpine(const std::string& data, const std::string& animation);
    void SetRewardAvatarSpine(const std::string& data, const std::string& animation);
    void SetRewardAmount(bool has, const std::string& text);
    void SetPeriod(bool isPeriodic, const std::string& text);
    void SetFreeMode();
    void SetNormalMode(const std::string& price);
    void SetAlreadyBoughtMode();
    void SetDiscountMode(const std::string& priceBefore, const std::string& priceAfter, const std::string& badgeText, bool showBadge);
    void SetPriceWithMonetaryUnit(const std::string& unit);
    void SetPriceWithCurrencyIcon(const std::string& sprite);
    void SetPriceButtonInteractable(bool on);
    void SetAvailable(bool on);
    void SetSoldOut(bool on);
    void SetCheckOutStore(const std::string& text);
    void SetWaitForNextOffer(const std::string& text);
    void SetTimeUntilNextOfferNonDetermined(const std::string& title, const std::string& description);
    void SetTimeUntilNextOfferDetermined(const std::string& title, const std::string& remaining);
    void SetTimeLimit(const std::string& title, const std::string& remaining);
    void SetQuantityLimit(bool show, int remaining, bool announce);
    void ShowHelpButton(bool on);
    void ActivateSupporter(Texture sprite);
    void SetPortraitImage(Texture s), SetBackgroundImage(Texture s), SetBackgroundFadeImage(Texture s), SetPeriodBadgeImage(Texture s),
        SetDiscountBadgeImage(Texture s), SetTimerBackgroundImage(Texture s), SetTimerTitleImage(Texture s),
        SetCounterBackgroundImage(Texture s), SetHelpInfoImage(Texture s);
    void AddForUiTick(std::function<void()> action);
    void ClearUiTicks();
    // One tick now (the routine also runs one at once and then every second).
    void RunUiTicks();

    Widget *offerDetail, *loadingMode;
    Platform::Ui::Image* loadingImage;
    Platform::Ui::Text *titleText, *offerRibbonTextField;
    Platform::Ui::Image* offerRibbonBadgeImage;
    Widget *rewardImageParent, *rewardSpineParent;
    Platform::Ui::SkeletonGraphic *rewardStickerSpine, *rewardAvatarSpine;
    Platform::Ui::Image *rewardCustomImage, *rewardPlaqueImage, *rewardFrameImage, *rewardStickerImage;
    Widget* rewardAmountGroup;
    Platform::Ui::Text* rewardAmountText;
    Platform::Ui::Image* periodsImage;
    Platform::Ui::Text* periodTextField;
    Widget *freePriceMode, *normalPriceMode, *discountPriceMode;
    Platform::Ui::Text *priceNormalText, *normalCurrencyText, *priceBeforeDiscountText, *priceAfterDiscountText, *discountCurrencyText,
        *buttonDiscountTextField;
    Platform::Ui::Image *normalCurrencyImage, *discountCurrencyImage, *buttonDiscountBadge;
    Platform::Ui::Button *priceButton, *afterBuyPriceButton, *helpButton;
    Platform::Ui::Image* nextOfferBackgroundImage;
    Platform::Ui::Text *waitForNextSpecialOfferTextField, *timeUntilNextNonDeterminedPeriodOfferTitleTextField,
        *timeUntilNextNonDeterminedPeriodOfferDescriptionTextField, *timeUntilNextDeterminedPeriodOfferTitleTextField,
        *timeUntilNextDeterminedPeriodOfferTextField;
    Widget* determinedNextOfferGroup;
    Platform::Ui::Text *remainingTimeTextField, *remainingTimeTitleTextField, *reviewStoreTextField, *remainingQuantityText;
    Widget *remainingTimeGroup, *remainingQuantityGroup;
    Platform::Ui::Image* soldOutImage;
    std::vector<Platform::Ui::Image*> unavailableAffectsImage;
    Platform::Ui::Image *portraitImage, *backgroundImage, *backgroundFadeImage, *periodBadgeImage, *discountBadgeImage, *timerBackgroundImage,
        *timerTitleImage, *counterBackgroundImage, *helpInfoImage, *supportImage;
    std::vector<std::function<void()>> timeUpdateFunc;

private:
    void ApplyAnimation(Platform::Ui::SkeletonGraphic& skeleton, const std::string& animation);
};

class ALOController {
public:
    ALOController(Platform::Ui::Button* priceButton, Platform::Ui::Button* helpButton) : priceButton(priceButton), helpButton(helpButton) {}
    void OnUserClickForPurchase(std::function<void()> action);
    void OnUserClickForHelp(std::function<void()> action);
    Platform::Ui::Button *priceButton, *helpButton;
};

class ALOPresenter : public Platform::Ui::Widget {
public:
    static constexpr const char* TitleLimitedOfferInfo = "پیشنهاد ویژه";
    static constexpr const char* MessageLimitedOfferInfo =
        "این پیشنهاد ویژه به تعداد محدود در بازی قرار دارد و بعد از اینکه تعدادش تمام شود، دیگر در دسترس قرار نمی گیرد!\nکاملا خاص و منحصربفرد !";

    explicit ALOPresenter(std::string name = "ALOCard");
    void Setup(ALOModel* model, std::function<void(ALOModel*)> onPurchaseButtonClicked, ALOSpriteCollection spriteCollection);
    void GoOnLoadingMode();
    void RemoveLoadingMode();
    void SetBoughtMode();
    // The price button is off while its purchase is in flight.
    void SetPurchaseInFlight(bool inFlight);

    void Render();
    void SetupHelp();
    void SetupTitle();
    void SetupRibbon();
    void SetupOfferPayment();
    void SetupReward();
    void SetupPeriod();
    void SetupTheme();
    void SetupSupporter();
    // The state decision (before start, running, sold out, finished).
    void DecideState();
    bool ShouldOfferDisable() const;
    void HandleFinishedOfferCondition();
    bool IsOfferSoldOut() const;
    void HandleSoldOutCondition();
    void SetCurrentOfferRemainingTimeProcessAndQuantity();
    void SetNextOfferRemainingTimeProcess();
    void HandlePreStartTimerUi();
    void HandleOfferTimer();
    void OpenHelpInfoPopup();
    static int64_t GetCurrentTime();
    static std::string FormatTimeStampToDateTime(int64_t seconds);
    static std::string GetCurrencyIcon(CurrencyType type);
    void SetCurrency(CurrencyType type);
    void SetDiscountInfo();
    static std::string FormatPrice(int64_t price);
    static std::string FreeText() { return "رایگان"; }
    static std::string GetHardCurrencyMonetaryUnit() { return "تومان"; }

    ALOModel* Model() const { return model; }
    ALOView& View() const { return *view; }
    const ALOSpriteCollection& Sprites() const { return spriteCollection; }

private:
    ALOModel* model = nullptr;
    ALOView* view;
    std::unique_ptr<ALOController> controller;
    ALOSpriteCollection spriteCollection;
    std::function<void(ALOModel*)> onPurchaseButtonClicked;
    bool bought_ = false, inFlight_ = false, purchasable_ = false;
};

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer
