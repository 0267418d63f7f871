/*
 * Builds and runs the card of a limited-time shop offer, from downloading its pictures to deciding
 * whether it can be bought. A loader turns the picture addresses of an ALOModel into a sprite
 * collection, with null for what is absent or failed. The presenter's Setup takes model and
 * collection, fills the view section by section, then picks a state from the clock, the period and
 * the stock: not started, running, sold out or finished. Countdowns are callbacks which the view
 * runs once a second, and one that runs out makes the presenter choose the state again. The
 * controller merely binds the two buttons to presenter callbacks.
 */
#include "meta/economy/AdvancedOfferCard.h"

#include <algorithm>
#include <cctype>

#include "foundation/AssetManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/economy/ShopTiles.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"
#include "server/ImageLoadManager.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::Shop::AdvancedLimitedOffer {

using Platform::Debug;
namespace Ui = Platform::Ui;

namespace {

// True for an empty string too, since all_of over no characters holds. The lambda takes unsigned
// char because isspace is undefined for negative values, which bytes of non-ASCII text can be
// where char is signed.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// A null sprite leaves the widget's current texture in place, so a picture that was absent or
// failed to load never blanks a themed image.
void SetTexture(Ui::Image* image, const Texture& sprite) {
    if (image && sprite) image->texture = sprite;
}

}  // namespace

// ---- sprites ----

std::string& ALOSpriteLoadSystem::DefaultMockUrl() {
    // One string shared by every loader. It is returned by mutable reference, so a caller can
    // replace it, and the change applies from the next ProvideSprite call on.
    static std::string url = "https://example.com/";
    return url;
}

// A caller may inject its own loader; an empty one is replaced by the game's image manager.
ALOSpriteLoadSystem::ALOSpriteLoadSystem(Loader loader) : imageLoader(std::move(loader)) {
    if (!imageLoader)
        imageLoader = [](const std::string& url, std::function<void(Texture)> done, std::function<void()> fail) {
            // The manager is looked up at each download, not at construction, so the loader can be
            // created before the manager exists. Without a manager the failure callback runs at
            // once and the picture counts as null.
            auto images = ::ImageLoadManager::Find();
            if (!images) return fail();
            images->LoadImage(url, std::move(done), false, std::move(fail));
        };
}

// Collects the twelve pictures of an offer and reports once, when the last has been answered.
// Absent addresses are answered inside this call, so for a model without pictures onComplete runs
// before LoadAllSprites returns.
void ALOSpriteLoadSystem::LoadAllSprites(const ALOModel& m, std::function<void(const ALOSpriteCollection&)> onComplete) {
    struct Pending {
        ALOSpriteCollection collection;
        // Must equal the number of entries in urls and slots. With a larger count the report would
        // never come; with a smaller one it would come while pictures are still outstanding.
        int count = 12;
        bool completed = false;
        std::function<void(const ALOSpriteCollection&)> onComplete;
    };
    // Shared by the twelve callbacks, which keeps the half-filled collection alive after this
    // function has returned. They hold neither the model nor this loader.
    auto pending = std::make_shared<Pending>();
    pending->onComplete = std::move(onComplete);
    using Url = std::optional<std::string>;
    const Url none;
    // Gives an empty address when the optional model part is missing; otherwise the getter runs
    // and checks the deeper optional parts itself.
    auto url = [&](const auto& part, auto get) -> Url { return part ? get(*part) : none; };
    const auto& theme = m.ThemeInfo;
    const Url urls[12] = {
        url(theme, [](auto& t) { return t.Background ? t.Background->ImageUrl : Url(); }),
        url(theme, [](auto& t) { return t.Background ? t.Background->FadeImageUrl : Url(); }),
        url(theme, [](auto& t) { return t.Portrait ? t.Portrait->ImageUrl : Url(); }),
        url(m.Reward, [](auto& r) { return r.RewardImage ? r.RewardImage->ImageUrl : Url(); }),
        url(m.Period, [](auto& p) { return p.PeriodBadgeStyle ? p.PeriodBadgeStyle->BadgeImageUrl : Url(); }),
        url(m.Payment, [](auto& p) { return p.PriceButton ? p.PriceButton->ImageUrl : Url(); }),
        url(m.Payment, [](auto& p) { return p.Discount ? p.Discount->BadgeImageUrl : Url(); }),
        url(m.TimeLimit, [](auto& t) { return t.Timer && t.Timer->Background ? t.Timer->Background->ImageUrl : Url(); }),
        url(m.TimeLimit, [](auto& t) { return t.Timer && t.Timer->Title ? t.Timer->Title->ImageUrl : Url(); }),
        url(m.QuantityLimit, [](auto& q) { return q.Counter ? q.Counter->ImageUrl : Url(); }),
        url(m.HelpInfo, [](auto& h) { return h.InfoImage ? h.InfoImage->ImageUrl : Url(); }),
        url(m.SupporterInfo, [](auto& s) { return s.SupporterImageUrl; }),
    };
    // Parallel to urls: the same index names the address and the member that receives its picture.
    // Index 3, for example, pairs the reward's ImageUrl with RewardSprite. Insert or reorder
    // entries in both tables together.
    Texture ALOSpriteCollection::* const slots[12] = {
        &ALOSpriteCollection::BackgroundSprite,      &ALOSpriteCollection::BackgroundFadeSprite, &ALOSpriteCollection::PortraitSprite,
        &ALOSpriteCollection::RewardSprite,          &ALOSpriteCollection::PeriodBadgeSprite,    &ALOSpriteCollection::PriceButtonSprite,
        &ALOSpriteCollection::DiscountBadgeSprite,   &ALOSpriteCollection::TimerBackgroundSprite, &ALOSpriteCollection::TimerTitleSprite,
        &ALOSpriteCollection::CounterBackgroundSprite, &ALOSpriteCollection::HelpInfoSprite,    &ALOSpriteCollection::SupporterInfoSprite,
    };
    for (int i = 0; i < 12; ++i) {
        // A separate flag for each picture, so that a loader answering twice for one address
        // cannot use up the count of another.
        auto answered = std::make_shared<bool>(false);
        const std::string shown = urls[i].value_or("");
        ProvideSprite(urls[i], [pending, answered, slot = slots[i], shown](Texture sprite) {
            // One answer per picture: a repeated or late one changes nothing.
            if (*answered || pending->completed) return;
            *answered = true;
            // Null is stored and counted like a real picture, so a failed download delays nothing
            // and only leaves its slot empty.
            pending->collection.*slot = std::move(sprite);
            Debug::Log("[ALOSpriteLoadSystem] Loading sprites from " + shown + " downloaded");
            if (--pending->count <= 0) {
                // Set before the callback runs, so an answer that arrives during the callback is
                // already ignored.
                pending->completed = true;
                if (pending->onComplete) pending->onComplete(pending->collection);
            }
        });
    }
}

// Answers null at once, without a download, for a missing, empty or whitespace-only address and
// for one that contains the mock URL anywhere. The mock URL is tested for emptiness first because
// find reports an empty text inside every string, which would reject every address.
void ALOSpriteLoadSystem::ProvideSprite(const std::optional<std::string>& imageUrl, std::function<void(Texture)> onComplete) {
    if (!imageUrl || imageUrl->empty() || Blank(*imageUrl) ||
        (!DefaultMockUrl().empty() && imageUrl->find(DefaultMockUrl()) != std::string::npos)) {
        onComplete(nullptr);
        return;
    }
    DownloadSpriteFromUrl(*imageUrl, std::move(onComplete));
}

// Joins requests for the same address: the first caller starts the download and later ones only
// queue their callback until it ends. Two slots with one address therefore share a single texture.
void ALOSpriteLoadSystem::DownloadSpriteFromUrl(const std::string& imageUrl, std::function<void(Texture)> onComplete) {
    auto& waiting = (*inFlight)[imageUrl];
    waiting.push_back(std::move(onComplete));
    // More than one entry means a download for this address is already under way, and its finish
    // will serve this callback too.
    if (waiting.size() > 1) return;
    // Captures the pointer to the table rather than this object, so an answer does not go through
    // the loader itself. Success and failure both end here, failure with a null texture.
    auto finish = [flights = inFlight, imageUrl](Texture texture) {
        auto it = flights->find(imageUrl);
        if (it == flights->end()) return;  // answered already
        // The callbacks are moved out and the entry is erased before any of them runs. A callback
        // that asks for the same address again then starts a fresh download instead of joining a
        // list that is being emptied.
        auto callbacks = std::move(it->second);
        flights->erase(it);
        for (auto& cb : callbacks)
            if (cb) cb(texture);
    };
    // A loader may answer before this call returns, which erases the map entry; the reference
    // named waiting must not be used from here on.
    imageLoader(imageUrl, finish, [finish, imageUrl] {
        Debug::LogWarning("Failed to download image from URL: " + imageUrl);
        finish(nullptr);
    });
}

// ---- view ----

ALOView::ALOView(std::string name) : Widget(std::move(name)) {
    // The card has two faces, the offer and the spinner, as sibling widgets; SetLoadingMode and
    // ShowOfferDetail swap them. Everything that belongs to the offer is added under offerDetail
    // so that one switch covers it.
    offerDetail = &Add<Widget>("OfferDetail");
    loadingMode = &Add<Widget>("LoadingMode");
    loadingImage = &loadingMode->Add<Ui::Image>("LoadingImage");
    auto& d = *offerDetail;
    backgroundImage = &d.Add<Ui::Image>("BackgroundImage");
    backgroundFadeImage = &d.Add<Ui::Image>("BackgroundFadeImage");
    portraitImage = &d.Add<Ui::Image>("PortraitImage");
    titleText = &d.Add<Ui::Text>("TitleText");
    offerRibbonBadgeImage = &d.Add<Ui::Image>("OfferRibbonBadgeImage");
    offerRibbonTextField = &offerRibbonBadgeImage->Add<Ui::Text>("OfferRibbonText");
    rewardImageParent = &d.Add<Widget>("RewardImageParent");
    rewardCustomImage = &rewardImageParent->Add<Ui::Image>("RewardCustomImage");
    rewardPlaqueImage = &rewardImageParent->Add<Ui::Image>("RewardPlaqueImage");
    rewardFrameImage = &rewardImageParent->Add<Ui::Image>("RewardFrameImage");
    rewardStickerImage = &rewardImageParent->Add<Ui::Image>("RewardStickerImage");
    rewardSpineParent = &d.Add<Widget>("RewardSpineParent");
    rewardStickerSpine = &rewardSpineParent->Add<Ui::SkeletonGraphic>("RewardStickerSpine");
    rewardAvatarSpine = &rewardSpineParent->Add<Ui::SkeletonGraphic>("RewardAvatarSpine");
    rewardAmountGroup = &d.Add<Widget>("RewardAmount");
    rewardAmountText = &rewardAmountGroup->Add<Ui::Text>("RewardAmountText");
    periodsImage = &d.Add<Ui::Image>("PeriodsImage");
    periodTextField = &periodsImage->Add<Ui::Text>("PeriodText");
    // A second name for the same widget: the picture that carries the period text is also its
    // badge. Changing one changes the other, as with discountBadgeImage below.
    periodBadgeImage = periodsImage;
    priceButton = &d.Add<Ui::Button>("PriceButton");
    freePriceMode = &priceButton->Add<Widget>("FreePriceMode");
    normalPriceMode = &priceButton->Add<Widget>("NormalPriceMode");
    priceNormalText = &normalPriceMode->Add<Ui::Text>("PriceNormalText");
    normalCurrencyImage = &normalPriceMode->Add<Ui::Image>("NormalCurrencyImage");
    normalCurrencyText = &normalPriceMode->Add<Ui::Text>("NormalCurrencyText");
    discountPriceMode = &priceButton->Add<Widget>("DiscountPriceMode");
    priceBeforeDiscountText = &discountPriceMode->Add<Ui::Text>("PriceBeforeDiscountText");
    priceAfterDiscountText = &discountPriceMode->Add<Ui::Text>("PriceAfterDiscountText");
    discountCurrencyImage = &discountPriceMode->Add<Ui::Image>("DiscountCurrencyImage");
    discountCurrencyText = &discountPriceMode->Add<Ui::Text>("DiscountCurrencyText");
    buttonDiscountBadge = &priceButton->Add<Ui::Image>("ButtonDiscountBadge");
    buttonDiscountTextField = &buttonDiscountBadge->Add<Ui::Text>("ButtonDiscountText");
    discountBadgeImage = buttonDiscountBadge;
    afterBuyPriceButton = &d.Add<Ui::Button>("AfterBuyPriceButton");
    // This button only shows that the offer has been bought. It replaces the price modes visually
    // and gets no click listener here.
    afterBuyPriceButton->interactable = false;
    nextOfferBackgroundImage = &d.Add<Ui::Image>("NextOfferBackground");
    waitForNextSpecialOfferTextField = &nextOfferBackgroundImage->Add<Ui::Text>("WaitForNextSpecialOfferText");
    timeUntilNextNonDeterminedPeriodOfferTitleTextField = &nextOfferBackgroundImage->Add<Ui::Text>("NonDeterminedTitle");
    timeUntilNextNonDeterminedPeriodOfferDescriptionTextField =
        &timeUntilNextNonDeterminedPeriodOfferTitleTextField->Add<Ui::Text>("NonDeterminedDescription");
    determinedNextOfferGroup = &nextOfferBackgroundImage->Add<Widget>("DeterminedNextOffer");
    timeUntilNextDeterminedPeriodOfferTitleTextField = &determinedNextOfferGroup->Add<Ui::Text>("DeterminedTitle");
    timeUntilNextDeterminedPeriodOfferTextField = &determinedNextOfferGroup->Add<Ui::Text>("DeterminedRemaining");
    nextOfferBackgroundImage->SetActive(false);
    remainingTimeGroup = &d.Add<Widget>("RemainingTime");
    timerBackgroundImage = &remainingTimeGroup->Add<Ui::Image>("TimerBackgroundImage");
    timerTitleImage = &remainingTimeGroup->Add<Ui::Image>("TimerTitleImage");
    remainingTimeTitleTextField = &remainingTimeGroup->Add<Ui::Text>("RemainingTimeTitle");
    remainingTimeTextField = &remainingTimeGroup->Add<Ui::Text>("RemainingTimeText");
    reviewStoreTextField = &d.Add<Ui::Text>("ReviewStoreText");
    reviewStoreTextField->SetActive(false);
    remainingQuantityGroup = &d.Add<Widget>("RemainingQuantity");
    counterBackgroundImage = &remainingQuantityGroup->Add<Ui::Image>("CounterBackgroundImage");
    remainingQuantityText = &remainingQuantityGroup->Add<Ui::Text>("RemainingQuantityText");
    soldOutImage = &d.Add<Ui::Image>("SoldOutImage");
    soldOutImage->SetActive(false);
    helpButton = &d.Add<Ui::Button>("HelpButton");
    helpInfoImage = &helpButton->Add<Ui::Image>("HelpInfoImage");
    supportImage = &d.Add<Ui::Image>("SupportImage");
    supportImage->SetActive(false);
    // The pictures that SetAvailable darkens. Texts, badges and buttons are not in the list and
    // keep their colours when the offer is unavailable.
    unavailableAffectsImage = {backgroundImage, portraitImage, rewardCustomImage, rewardStickerImage, rewardFrameImage, rewardPlaqueImage};
    for (auto* t : {titleText, offerRibbonTextField, periodTextField, remainingTimeTitleTextField, waitForNextSpecialOfferTextField,
                    reviewStoreTextField, remainingQuantityText, normalCurrencyText, discountCurrencyText})
        t->rightToLeft = true;

    // The spinner: a full turn in a second, eased in and out, forever.
    Ui::TweenRunner::Main().Rotate(*loadingImage, {0, 0, 360}, 1.0)->SetEase(Ui::Ease::InOutBack).SetLoops(-1, Ui::LoopType::Restart);
    // The single pulse behind the countdowns, started once with the view. The view is passed as a
    // parameter rather than captured, because a coroutine copies its parameters into its frame,
    // while captures would stay in the temporary lambda and dangle after the first suspension.
    StartRoutine([](ALOView* self) -> Platform::Routine {
        for (;;) {
            self->RunUiTicks();
            co_await Platform::WaitForSeconds(1);
        }
    }(this));
}

void ALOView::SetLoadingMode() { offerDetail->SetActive(false), loadingMode->SetActive(true); }
void ALOView::ShowOfferDetail() { offerDetail->SetActive(true), loadingMode->SetActive(false); }
void ALOView::SetTitle(const std::string& text) { titleText->SetText(text); }
void ALOView::SetOfferRibbon(bool show, const std::string& text) {
    offerRibbonBadgeImage->SetActive(show);
    offerRibbonTextField->SetText(text);
}

// Unlike the themed pictures, the texture is assigned even when null. A client-side sprite id
// therefore comes with a null texture, which clears a picture downloaded for an earlier model.
void ALOView::SetRewardCustomImage(const std::string& sprite, Texture texture) {
    rewardImageParent->SetActive(true), rewardSpineParent->SetActive(false), rewardStickerSpine->SetActive(false);
    rewardPlaqueImage->SetActive(false), rewardCustomImage->SetActive(true), rewardFrameImage->SetActive(false);
    rewardCustomImage->spriteId = sprite;
    rewardCustomImage->texture = std::move(texture);
    rewardCustomImage->color.a = 1;
}
void ALOView::SetRewardStickerImage(const std::string& sprite) {
    rewardImageParent->SetActive(true), rewardSpineParent->SetActive(false), rewardStickerImage->SetActive(true);
    rewardPlaqueImage->SetActive(false), rewardCustomImage->SetActive(false), rewardFrameImage->SetActive(false);
    rewardStickerImage->spriteId = sprite;
    rewardStickerImage->color.a = 1;
}
void ALOView::SetRewardFrameImage(const std::string& sprite) {
    rewardImageParent->SetActive(true), rewardSpineParent->SetActive(false), rewardStickerImage->SetActive(false);
    rewardPlaqueImage->SetActive(false), rewardCustomImage->SetActive(false), rewardFrameImage->SetActive(true);
    rewardFrameImage->spriteId = sprite;
    rewardFrameImage->color.a = 1;
}
void ALOView::SetRewardPlaqueImage(const std::string& sprite) {
    rewardImageParent->SetActive(true), rewardSpineParent->SetActive(false), rewardStickerImage->SetActive(false);
    rewardPlaqueImage->SetActive(true), rewardCustomImage->SetActive(false), rewardFrameImage->SetActive(false);
    rewardPlaqueImage->spriteId = sprite;
    rewardPlaqueImage->color.a = 1;
}
// Shows a sticker as a looping skeleton animation in place of a still image. The animation is set
// here and once more a frame later by ApplyAnimation, which also makes the parent visible again.
void ALOView::SetRewardStickerSpine(const std::string& data, const std::string& animation) {
    rewardSpineParent->SetActive(true), rewardCustomImage->SetActive(false), rewardAvatarSpine->SetActive(false);
    rewardStickerSpine->SetActive(true), rewardPlaqueImage->SetActive(false), rewardFrameImage->SetActive(false);
    rewardStickerSpine->skeletonName = data;
    rewardStickerSpine->SetAnimation(0, animation, true);
    ApplyAnimation(*rewardStickerSpine, animation);
}
void ALOView::SetRewardAvatarSpine(const std::string& data, const std::string& animation) {
    rewardSpineParent->SetActive(true), rewardCustomImage->SetActive(false), rewardAvatarSpine->SetActive(true);
    rewardStickerSpine->SetActive(false), rewardPlaqueImage->SetActive(false), rewardFrameImage->SetActive(false);
    rewardAvatarSpine->skeletonName = data;
    rewardAvatarSpine->SetAnimation(0, animation, true);
    ApplyAnimation(*rewardAvatarSpine, animation);
}
void ALOView::ApplyAnimation(Ui::SkeletonGraphic& skeleton, const std::string& animation) {
    // Hidden for a frame so that the first pose drawn is the animation's.
    rewardSpineParent->SetActive(false);
    // Skeleton and animation name are passed as parameters so that they live in the coroutine's
    // frame; the string is copied because the caller's may be gone by the next frame.
    StartRoutine([](ALOView* self, Ui::SkeletonGraphic* s, std::string a) -> Platform::Routine {
        co_await Platform::NextFrame{};
        s->SetAnimation(0, a, true);
        self->rewardSpineParent->SetActive(true);
    }(this, &skeleton, animation));
}
void ALOView::SetRewardAmount(bool has, const std::string& text) {
    rewardAmountGroup->SetActive(has);
    rewardAmountText->SetText(text);
}
void ALOView::SetPeriod(bool isPeriodic, const std::string& text) {
    periodsImage->SetActive(isPeriodic);
    periodTextField->SetText(text);
}
// Free, normal, discount and already-bought are four exclusive looks. Each setter switches its own
// on and the other three off, so they can be called in any order and the last call wins.
void ALOView::SetFreeMode() {
    discountPriceMode->SetActive(false), normalPriceMode->SetActive(false), afterBuyPriceButton->SetActive(false);
    freePriceMode->SetActive(true);
}
void ALOView::SetNormalMode(const std::string& price) {
    normalPriceMode->SetActive(true), discountPriceMode->SetActive(false), afterBuyPriceButton->SetActive(false);
    freePriceMode->SetActive(false);
    priceNormalText->SetText(price);
}
void ALOView::SetAlreadyBoughtMode() {
    discountPriceMode->SetActive(false), normalPriceMode->SetActive(false), freePriceMode->SetActive(false);
    afterBuyPriceButton->SetActive(true);
}
// The badge text is written even when the badge is hidden. The price texts are taken as they come,
// already formatted by the presenter.
void ALOView::SetDiscountMode(const std::string& before, const std::string& after, const std::string& badge, bool showBadge) {
    discountPriceMode->SetActive(true), normalPriceMode->SetActive(false), freePriceMode->SetActive(false);
    afterBuyPriceButton->SetActive(false);
    buttonDiscountTextField->SetText(badge);
    buttonDiscountBadge->SetActive(showBadge);
    priceBeforeDiscountText->SetText(before);
    priceAfterDiscountText->SetText(after);
}
// Sets the unit for the normal and the discount look together, so the currency can be chosen
// before the price mode is known. Unit text and currency icon exclude each other.
void ALOView::SetPriceWithMonetaryUnit(const std::string& unit) {
    normalCurrencyImage->SetActive(false), discountCurrencyImage->SetActive(false);
    normalCurrencyText->SetActive(true), discountCurrencyText->SetActive(true);
    normalCurrencyText->SetText(unit), discountCurrencyText->SetText(unit);
}
void ALOView::SetPriceWithCurrencyIcon(const std::string& sprite) {
    normalCurrencyImage->spriteId = discountCurrencyImage->spriteId = sprite;
    normalCurrencyImage->SetActive(true), discountCurrencyImage->SetActive(true);
    normalCurrencyText->SetActive(false), discountCurrencyText->SetActive(false);
}
void ALOView::SetPriceButtonInteractable(bool on) { priceButton->interactable = on; }
// Halves the brightness of the listed pictures when off, 1.0 to 0.5 in each channel. The whole
// colour is overwritten with alpha 1, so any other tint or transparency on them is lost.
void ALOView::SetAvailable(bool on) {
    const float x = on ? 1.0f : 0.5f;
    for (auto* image : unavailableAffectsImage) image->color = Ui::Color{x, x, x, 1};
}
void ALOView::SetSoldOut(bool on) { soldOutImage->SetActive(on); }
// Replaces the remaining-time group by a message; SetTimeLimit does the reverse. The two are never
// left visible together by these setters.
void ALOView::SetCheckOutStore(const std::string& text) {
    remainingTimeGroup->SetActive(false);
    reviewStoreTextField->SetText(text);
    reviewStoreTextField->SetActive(true);
}
// First of three exclusive looks of the next-offer panel: a plain waiting text, a title with a
// description, or a title with a countdown. An empty text keeps the wording already there.
void ALOView::SetWaitForNextOffer(const std::string& text) {
    nextOfferBackgroundImage->SetActive(true), waitForNextSpecialOfferTextField->SetActive(true);
    timeUntilNextNonDeterminedPeriodOfferTitleTextField->SetActive(false), determinedNextOfferGroup->SetActive(false);
    if (!text.empty()) waitForNextSpecialOfferTextField->SetText(text);
}
// Only the title is switched on, as the description is its child widget and is shown with it.
void ALOView::SetTimeUntilNextOfferNonDetermined(const std::string& title, const std::string& description) {
    nextOfferBackgroundImage->SetActive(true), waitForNextSpecialOfferTextField->SetActive(false);
    determinedNextOfferGroup->SetActive(false), timeUntilNextNonDeterminedPeriodOfferTitleTextField->SetActive(true);
    timeUntilNextNonDeterminedPeriodOfferTitleTextField->SetText(title);
    timeUntilNextNonDeterminedPeriodOfferDescriptionTextField->SetText(description);
}
void ALOView::SetTimeUntilNextOfferDetermined(const std::string& title, const std::string& remaining) {
    nextOfferBackgroundImage->SetActive(true), waitForNextSpecialOfferTextField->SetActive(false);
    timeUntilNextNonDeterminedPeriodOfferTitleTextField->SetActive(false), determinedNextOfferGroup->SetActive(true);
    timeUntilNextDeterminedPeriodOfferTitleTextField->SetText(title);
    timeUntilNextDeterminedPeriodOfferTextField->SetText(remaining);
}
void ALOView::SetTimeLimit(const std::string& title, const std::string& remaining) {
    remainingTimeGroup->SetActive(true), reviewStoreTextField->SetActive(false);
    remainingTimeTitleTextField->SetText(title);
    remainingTimeTextField->SetText(remaining);
}
// With announce off the stock is only called limited and the number is withheld, as before the
// offer starts. With announce on, 0 gives the unavailable text and 5 gives "5" followed by the
// words for items left.
void ALOView::SetQuantityLimit(bool show, int remaining, bool announce) {
    remainingQuantityGroup->SetActive(show);
    if (!show) return;
    if (!announce) remainingQuantityText->SetText("به تعداد محدود");
    else if (remaining == 0) remainingQuantityText->SetText("ناموجود");
    else remainingQuantityText->SetText(" " + std::to_string(remaining) + " عدد باقی مانده ");
}
void ALOView::ShowHelpButton(bool on) { helpButton->SetActive(on); }
void ALOView::ActivateSupporter(Texture sprite) {
    supportImage->SetActive(true);
    SetTexture(supportImage, sprite);
}
void ALOView::SetPortraitImage(Texture s) { SetTexture(portraitImage, s); }
void ALOView::SetBackgroundImage(Texture s) { SetTexture(backgroundImage, s); }
void ALOView::SetBackgroundFadeImage(Texture s) { SetTexture(backgroundFadeImage, s); }
void ALOView::SetPeriodBadgeImage(Texture s) { SetTexture(periodsImage, s); }
void ALOView::SetDiscountBadgeImage(Texture s) { SetTexture(buttonDiscountBadge, s); }
void ALOView::SetTimerBackgroundImage(Texture s) { SetTexture(timerBackgroundImage, s); }
void ALOView::SetTimerTitleImage(Texture s) { SetTexture(timerTitleImage, s); }
void ALOView::SetCounterBackgroundImage(Texture s) { SetTexture(counterBackgroundImage, s); }
void ALOView::SetHelpInfoImage(Texture s) { SetTexture(helpInfoImage, s); }
void ALOView::AddForUiTick(std::function<void()> action) { timeUpdateFunc.push_back(std::move(action)); }
void ALOView::ClearUiTicks() { timeUpdateFunc.clear(); }
void ALOView::RunUiTicks() {
    // A tick may replace the ticks (a countdown at zero decides the state again).
    const auto ticks = timeUpdateFunc;
    // The copy also keeps a running callback alive when it clears the list. Callbacks cleared
    // during this pass still finish it, so an old one may run one last time, and new ones start
    // with the next pass.
    for (const auto& tick : ticks)
        if (tick) tick();
}

// ---- controller ----

void ALOController::OnUserClickForPurchase(std::function<void()> action) {
    // Adds a listener without removing earlier ones, so a second call would make one click fire
    // twice. The presenter calls it once, from its constructor.
    if (priceButton) priceButton->onClick.AddListener(std::move(action));
}
void ALOController::OnUserClickForHelp(std::function<void()> action) {
    if (helpButton) helpButton->onClick.AddListener(std::move(action));
}

// ---- presenter ----

ALOPresenter::ALOPresenter(std::string name) : Widget(std::move(name)) {
    view = &Add<ALOView>("ALOView");
    controller = std::make_unique<ALOController>(view->priceButton, view->helpButton);
    view->SetLoadingMode();
    // Bound once here and not in Setup, so setting the card up again does not stack listeners. The
    // lambda reads model and callback at click time and so follows the latest Setup.
    controller->OnUserClickForPurchase([this] {
        // Checked besides the button's interactable flag: no purchase is passed on without a
        // model, after buying, or while an earlier purchase is still pending.
        if (!model || bought_ || inFlight_ || !onPurchaseButtonClicked) return;
        onPurchaseButtonClicked(model);
    });
    controller->OnUserClickForHelp([this] { OpenHelpInfoPopup(); });
}

// Keeps the model by pointer and writes to it later (bought flag, time limit, reward sprite), so
// it must outlive the card or be replaced by another Setup.
void ALOPresenter::Setup(ALOModel* m, std::function<void(ALOModel*)> onClicked, ALOSpriteCollection sprites) {
    model = m;
    onPurchaseButtonClicked = std::move(onClicked);
    spriteCollection = std::move(sprites);
    // Has to be set before Render, whose last step uses it to decide whether the price button can
    // be pressed. A model without payment data counts as not bought.
    bought_ = model && model->Payment && model->Payment->HasBought;
    Render();
    RemoveLoadingMode();
}

void ALOPresenter::GoOnLoadingMode() { view->SetLoadingMode(); }
void ALOPresenter::RemoveLoadingMode() { view->ShowOfferDetail(); }

void ALOPresenter::SetBoughtMode() {
    bought_ = true;
    // Recorded in the model as well, so a later Setup with the same model comes up as bought.
    if (model && model->Payment) model->Payment->HasBought = true;
    view->SetPriceButtonInteractable(false);
    view->SetAlreadyBoughtMode();
}

void ALOPresenter::SetPurchaseInFlight(bool inFlight) {
    inFlight_ = inFlight;
    // The end of a purchase does not by itself free the button: the offer must also be running and
    // not yet bought. A countdown may have closed the offer while the purchase was pending.
    view->SetPriceButtonInteractable(!inFlight && !bought_ && purchasable_);
}

// DecideState comes last because it has the final word on the price button and on the darkening of
// the pictures.
void ALOPresenter::Render() {
    if (!model) return;
    SetupHelp();
    SetupTitle();
    SetupRibbon();
    SetupOfferPayment();
    SetupReward();
    SetupPeriod();
    SetupTheme();
    SetupSupporter();
    DecideState();
}

void ALOPresenter::SetupHelp() { view->ShowHelpButton(model->HelpInfo && model->HelpInfo->ShowHelpButton); }

void ALOPresenter::OpenHelpInfoPopup() {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    if (!message) return;
    // The model's own texts are used only when it asks to overwrite the defaults; otherwise the
    // general limited-offer title and message appear.
    const bool own = model && model->HelpInfo && model->HelpInfo->OverwriteHelpTexts;
    message->Setup(own ? model->HelpInfo->InfoTitleText : TitleLimitedOfferInfo, own ? model->HelpInfo->InfoDescriptionText : MessageLimitedOfferInfo);
}

void ALOPresenter::SetupTitle() { view->SetTitle(model->Title ? model->Title->TitleText : std::string()); }

void ALOPresenter::SetupRibbon() {
    view->SetOfferRibbon(model->RibbonInfo && model->RibbonInfo->ShowOfferRibbon, model->RibbonInfo ? model->RibbonInfo->OfferRibbonText : "");
}

// The first match wins: bought, discounted, free, normal. A discounted offer is thus shown with
// its two prices even if NormalPrice is 0. Without payment data the price area stays as it is.
void ALOPresenter::SetupOfferPayment() {
    if (!model->Payment) return;
    const auto& p = *model->Payment;
    SetCurrency(p.Currency);
    if (p.HasBought) {
        view->SetPriceButtonInteractable(false);
        view->SetAlreadyBoughtMode();
    } else if (p.HasDiscount) {
        SetDiscountInfo();
    } else if (p.NormalPrice == 0) {
        view->SetFreeMode();
    } else {
        view->SetNormalMode(FormatPrice(p.NormalPrice));
    }
}

// Hard currency shows a unit text, other currencies an icon. Other changes neither, leaving what
// the view showed before.
void ALOPresenter::SetCurrency(CurrencyType type) {
    if (type == CurrencyType::HardCurrency) view->SetPriceWithMonetaryUnit(GetHardCurrencyMonetaryUnit());
    else if (type != CurrencyType::Other) view->SetPriceWithCurrencyIcon(GetCurrencyIcon(type));
}

std::string ALOPresenter::GetCurrencyIcon(CurrencyType type) {
    if (type == CurrencyType::Coin) return "Currency/coin";
    if (type == CurrencyType::Gem) return "Currency/gem";
    return "";
}

void ALOPresenter::SetDiscountInfo() {
    const auto& p = *model->Payment;
    view->SetDiscountMode(FormatPrice(p.PriceBeforeDiscount), FormatPrice(p.PriceAfterDiscount), std::to_string(p.DiscountPercentage),
                          p.ShowDiscountBadgeOnButton);
}

// Zero becomes the word for free, so a discount down to 0 reads as free in the discount look too.
std::string ALOPresenter::FormatPrice(int64_t price) { return price == 0 ? FreeText() : FormatN0(price); }

// Two sources: the client's own assets, looked up by type and id, or the downloaded picture. An
// unknown asset type, or a sticker that is not found, leaves the previous picture; the other types
// fall back to an empty sprite id.
void ALOPresenter::SetupReward() {
    if (!model->Reward) return;
    auto& r = *model->Reward;
    if (r.SetFromClient) {
        auto assets = Foundation::ServiceLocator::TryFind<Foundation::AssetManager>();
        if (r.AssetType == "avatar") {
            auto a = assets ? assets->avatarAssetManager.GetOrDefaultAvatarAsset(r.AssetId) : nullptr;
            r.RewardSpriteInternal = a ? a->sprite : "";
            view->SetRewardCustomImage(r.RewardSpriteInternal, nullptr);
        } else if (r.AssetType == "sticker") {
            auto s = assets ? assets->stickerAssetManager.GetSingleAssetOfType<Foundation::StickerAsset>(r.AssetId) : nullptr;
            // Animated stickers need a skeleton and an animation name; the remaining ones are
            // drawn as a still sprite.
            if (s && s->GetSuitableType() == Foundation::StickerTypes::Spine) view->SetRewardStickerSpine(s->skeletonData, s->animationName);
            else if (s) view->SetRewardStickerImage(s->sprite);
        } else if (r.AssetType == "frame") {
            auto f = assets ? assets->userFrameAssetManager.GetOrDefaultUserFrameAsset(r.AssetId) : nullptr;
            r.RewardSpriteInternal = f ? f->sprite : "";
            view->SetRewardFrameImage(r.RewardSpriteInternal);
        } else if (r.AssetType == "nameplate") {
            auto n = assets ? assets->namePlaqueAssetManager.GetOrDefaultAvatarAsset(r.AssetId) : nullptr;
            view->SetRewardPlaqueImage(n ? n->sprite : "");
        }
    } else {
        // Here the address is only recorded in the model. What is drawn is the texture loaded
        // beforehand, passed with an empty sprite id.
        r.RewardSpriteInternal = r.RewardImage ? r.RewardImage->ImageUrl.value_or("") : "";
        view->SetRewardCustomImage("", spriteCollection.RewardSprite);
    }
    view->SetRewardAmount(r.HasAmount, r.AmountText);
}

void ALOPresenter::SetupPeriod() {
    // Current turn and total, such as "2/5" for the second of five.
    if (model->Period && model->Period->IsPeriodic)
        view->SetPeriod(true, std::to_string(model->Period->CurrentPeriod) + "/" + std::to_string(model->Period->PeriodsCount));
}

void ALOPresenter::SetupTheme() {
    // Only an explicit default theme skips the pictures. Without theme data they are still
    // applied, and null ones change nothing.
    if (model->ThemeInfo && model->ThemeInfo->UseDefaultTheme) return;
    const auto& s = spriteCollection;
    view->SetPortraitImage(s.PortraitSprite);
    view->SetBackgroundImage(s.BackgroundSprite);
    view->SetBackgroundFadeImage(s.BackgroundFadeSprite);
    view->SetPeriodBadgeImage(s.PeriodBadgeSprite);
    view->SetDiscountBadgeImage(s.DiscountBadgeSprite);
    view->SetTimerBackgroundImage(s.TimerBackgroundSprite);
    view->SetTimerTitleImage(s.TimerTitleSprite);
    view->SetCounterBackgroundImage(s.CounterBackgroundSprite);
    view->SetHelpInfoImage(s.HelpInfoSprite);
}

void ALOPresenter::SetupSupporter() {
    if (model->SupporterInfo && model->SupporterInfo->IsSupporterActive) view->ActivateSupporter(spriteCollection.SupporterInfoSprite);
}

// The one clock for the state checks and countdowns. Start and end times must share its unit,
// seconds, since differences are formatted as seconds.
int64_t ALOPresenter::GetCurrentTime() { return Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc()); }

// Days, hours, minutes and seconds, two digits at least: 93784 is 1 day, 2 hours, 3 minutes and 4
// seconds, giving "01:02:03:04". Days are not wrapped and can grow longer. Negative spans show as
// zeros, so a late tick prints no minus sign.
std::string ALOPresenter::FormatTimeStampToDateTime(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(seconds / 86400),
                  static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// Finished for good: the end has passed and no further turn follows. An offer without period data
// counts as being on its last turn. The end second itself still belongs to the offer.
bool ALOPresenter::ShouldOfferDisable() const {
    const int64_t now = GetCurrentTime();
    const bool lastTurn = !model->Period || model->Period->CurrentPeriod == model->Period->PeriodsCount;
    return model->TimeLimit && now > model->TimeLimit->OfferEndTime && lastTurn;
}

// True when this turn is over or its limited stock is 0. A stock of 0 counts only if the offer is
// marked as limited in quantity.
bool ALOPresenter::IsOfferSoldOut() const {
    const bool ended = model->TimeLimit && GetCurrentTime() > model->TimeLimit->OfferEndTime;
    const bool none = model->QuantityLimit && model->QuantityLimit->IsLimitedQuantitiesOffer && model->QuantityLimit->RemainingQuantity == 0;
    return ended || none;
}

// Chooses the card's state afresh, on Render and whenever a start or end countdown runs out. Old
// ticks are dropped first, so countdowns of the previous state cannot write over the new one.
void ALOPresenter::DecideState() {
    view->ClearUiTicks();
    purchasable_ = false;
    // The state handlers read TimeLimit without checking it, so a missing one is filled with its
    // defaults here.
    if (!model->TimeLimit) model->TimeLimit.emplace();
    // Must precede the sold-out test, which is also true for a finished offer. Past its end, turn
    // 5 of 5 stops here as finished, while turn 2 of 5 goes on to sold out and may announce the
    // next turn.
    if (ShouldOfferDisable()) return HandleFinishedOfferCondition();
    if (IsOfferSoldOut()) return HandleSoldOutCondition();
    view->SetAvailable(true);
    view->SetSoldOut(false);
    if (GetCurrentTime() < model->TimeLimit->OfferStartTime) HandlePreStartTimerUi();
    else SetCurrentOfferRemainingTimeProcessAndQuantity();
}

void ALOPresenter::HandleFinishedOfferCondition() {
    const auto& t = *model->TimeLimit;
    view->SetCheckOutStore(t.checkOutStoreText);
    view->SetWaitForNextOffer(t.WaitForNextSpecialOfferText);
    view->SetAvailable(false);
    view->SetSoldOut(true);
    view->SetPriceButtonInteractable(false);
}

// Covers a turn that has ended as well as one whose stock is gone. The next-offer panel then tells
// whether and when another turn comes.
void ALOPresenter::HandleSoldOutCondition() {
    view->SetAvailable(false);
    view->SetSoldOut(true);
    view->SetPriceButtonInteractable(false);
    SetNextOfferRemainingTimeProcess();
    view->SetCheckOutStore(model->TimeLimit->checkOutStoreText);
}

void ALOPresenter::SetNextOfferRemainingTimeProcess() {
    const auto& t = *model->TimeLimit;
    const bool periodic = model->Period && model->Period->IsPeriodic;
    const bool lastTurn = !model->Period || model->Period->CurrentPeriod == model->Period->PeriodsCount;
    const std::string title = model->Period ? model->Period->NextPeriodTitle : "";
    // Nothing more to announce for a one-time offer or the last turn, so the general waiting text
    // is used. Past this test model->Period is known to exist, which the last branch relies on.
    if (!periodic || lastTurn) {
        view->SetWaitForNextOffer(t.WaitForNextSpecialOfferText);
    } else if (t.IsNextOfferStartTimeDeclared) {
        // The title is captured by value because the tick outlives this function. The times are
        // read from the model on each run.
        auto tick = [this, title] {
            const int64_t left = model->TimeLimit->NextOfferStartTime - GetCurrentTime();
            view->SetTimeUntilNextOfferDetermined(title, FormatTimeStampToDateTime(left));
        };
        // Run once by hand so the panel has its text immediately rather than at the next
        // one-second pulse.
        tick();
        view->AddForUiTick(tick);
    } else {
        view->SetTimeUntilNextOfferNonDetermined(title, model->Period->NextPeriodNotDeclaredText);
    }
}

// Darkens the card again after DecideState has brightened it, and blocks buying until the start.
// Limited stock is mentioned without its number.
void ALOPresenter::HandlePreStartTimerUi() {
    const bool limited = model->QuantityLimit && model->QuantityLimit->IsLimitedQuantitiesOffer;
    view->SetQuantityLimit(limited, model->QuantityLimit ? model->QuantityLimit->RemainingQuantity : 0, false);
    view->SetAvailable(false);
    view->SetPriceButtonInteractable(false);
    // At exactly the start second left is 0 and the tick hands over; DecideState tests now <
    // start, so it then takes the running branch and does not return here.
    auto tick = [this] {
        const int64_t left = model->TimeLimit->OfferStartTime - GetCurrentTime();
        // The start has come: the card runs its decision again.
        if (left <= 0) return DecideState();
        view->SetTimeLimit("شروع:", FormatTimeStampToDateTime(left));
    };
    tick();
    view->AddForUiTick(tick);
}

void ALOPresenter::SetCurrentOfferRemainingTimeProcessAndQuantity() {
    const bool limited = model->QuantityLimit && model->QuantityLimit->IsLimitedQuantitiesOffer;
    view->SetQuantityLimit(limited, model->QuantityLimit ? model->QuantityLimit->RemainingQuantity : 0, true);
    view->SetAvailable(true);
    // The only place that opens the offer for buying; DecideState withdraws it first on each new
    // decision. SetPurchaseInFlight reads it when a purchase ends.
    purchasable_ = true;
    view->SetPriceButtonInteractable(!bought_ && !inFlight_);
    HandleOfferTimer();
}

// Draws the remaining time at once and then refreshes it each second.
void ALOPresenter::HandleOfferTimer() {
    view->SetTimeLimit("زمان باقیمانده:", FormatTimeStampToDateTime(model->TimeLimit->OfferEndTime - GetCurrentTime()));
    view->AddForUiTick([this] {
        const int64_t left = model->TimeLimit->OfferEndTime - GetCurrentTime();
        // Strictly below zero, matching the strict comparison in the end checks. With an end of
        // 1000, at 1000 the card shows zeros and is still open; at 1001 left is -1 and DecideState
        // moves on to finished or sold out.
        if (left < 0) return DecideState();
        view->SetTimeLimit("زمان باقیمانده:", FormatTimeStampToDateTime(left));
    });
}

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer
