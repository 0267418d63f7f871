/*
 * Brings the advanced limited offers onto the shop page and carries a tap on a card through
 * payment to its bought state. Data flows from the offer manager into a sorted list, then into one
 * model and one card per offer. Two maps share the model's address as key: the card map is filled
 * when a card is created, the response map only after the pictures have arrived and the card's
 * set-up has succeeded. Purchase results find their way back through these maps, by model, package
 * id or sku. Server, picture and purchase callbacks hold a weak token of the adapter and do
 * nothing once it has expired.
 */
#include "meta/economy/AdvancedOfferShopPage.h"

#include <algorithm>
#include <charconv>

#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopPreview.h"
#include "meta/economy/WalletFeature.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Screen.h"
#include "platform/ui/Layout.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::Shop::AdvancedLimitedOffer {

using Platform::Debug;
namespace Ui = Platform::Ui;

namespace {

// Can be null, so callers test it before opening or querying a popup.
auto* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

void Propagate(const Foundation::GameEvent& e) { Foundation::EventManager::PropagateIfRegistered(e, nullptr); }

// Without a popup manager, or when the popup does not open, the text is dropped silently.
void Message(const std::string& text) {
    auto* popups = Popups();
    if (auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr)
        message->Setup(MessagePopupTitleAndContentContainer::title_ShopPurchase, text);
}

// Looked up afresh at each use instead of being kept; null means no manager is registered, and
// callers test for that.
std::shared_ptr<AdvancedLimitedOfferManager> Manager() { return Foundation::ServiceLocator::TryFind<AdvancedLimitedOfferManager>(); }

// True for an empty string too. The unsigned char parameter matters: isspace is undefined for
// negative values, which the bytes of non-ASCII UTF-8 names would give where char is signed.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

// The position in this list is the theme id that BuildCards looks up, so reordering the entries
// changes the look of existing offers. With three entries ids 0 to 2 are valid; an offer with
// theme 3 is left out with a logged error.
const std::vector<ALO_Shop_Page_Adapter::Layout>& ALO_Shop_Page_Adapter::CardLayouts() {
    // Three themes: the plain card, the wide portrait card and the chest card.
    static const std::vector<Layout> layouts = {
        [](Ui::Widget& parent) -> ALOPresenter& { return parent.Add<ALOPresenter>("ALOCard_Plain"); },
        [](Ui::Widget& parent) -> ALOPresenter& {
            auto& card = parent.Add<ALOPresenter>("ALOCard_Portrait");
            card.View().portraitImage->Rect().localScale = {1.2f, 1.2f, 1};
            return card;
        },
        [](Ui::Widget& parent) -> ALOPresenter& {
            auto& card = parent.Add<ALOPresenter>("ALOCard_Chest");
            card.View().offerRibbonBadgeImage->spriteId = "ALO/ribbon_chest";
            return card;
        },
    };
    return layouts;
}

ALO_Shop_Page_Adapter::ALO_Shop_Page_Adapter(Ui::Widget* section, std::vector<Layout> cardLayouts, Ui::VerticalLayoutGroup* layoutGroup,
                                             std::shared_ptr<ShopManager> manager, Shop_Page* page)
    : shopManager(std::move(manager)), limitedOfferSection(section), layouts(std::move(cardLayouts)), layoutGroupComponent(layoutGroup),
      shopPage(page) {
    // The page's own container comes first, then the section's second child, and the section
    // itself when it has fewer than two children. With neither a page container nor a section this
    // stays null.
    cardsParent = page && page->advancedOffersParent ? page->advancedOffersParent
                  : section && section->ChildCount() > 1 ? &section->Child(1)
                                                         : section;
}

// The cards live in the page's widget tree and the adapter keeps plain pointers to them, so they
// have to be removed here; otherwise they could stay on the page with tap handlers that lead
// nowhere.
ALO_Shop_Page_Adapter::~ALO_Shop_Page_Adapter() {
    *alive_ = false;
    Cleanup();
}

void ALO_Shop_Page_Adapter::PrepareAdvancedLimitedOffers() {
    auto manager = Manager();
    if (!manager) return;
    // The weak token expires with the adapter, so a late server answer does not touch a destroyed
    // object through the captured this.
    std::weak_ptr<bool> alive = alive_;
    auto next = [this, alive] {
        if (alive.lock()) FetchOffers();
    };
    // The same continuation serves success and failure: the offers are requested only after the
    // purchased list has answered, but a failed answer does not keep the shop empty.
    manager->GetAllPurchasedAdvancedLimitedOffersFromServer(next, next, true);
}

// Skips the purchased-offers request and goes straight to the offer list.
void ALO_Shop_Page_Adapter::RefreshAdvancedLimitedOffers() { FetchOffers(); }

void ALO_Shop_Page_Adapter::FetchOffers() {
    auto manager = Manager();
    if (!manager) return;
    std::weak_ptr<bool> alive = alive_;
    manager->GetAllAdvancedLimitedOffersFromServer(
        [this, alive] {
            if (!alive.lock()) return;
            auto m = Manager();
            // An empty answer ends here, before BuildCards, so cards already on the page stay as
            // they are.
            if (!m || !m->IsThereAnyAdvancedLimitedOffer()) {
                Debug::LogError("there is no Advanced Limited Offer Available ");
                return;
            }
            // The adapter works on its own copy of the list, because BuildCards sorts it in place.
            advancedLimitedOfferServerData = *m->GetAdvancedLimitedOffers();
            BuildCards();
        },
        [] { Debug::LogError("error fetch advanced limited offers!"); }, true);
}

// Each card has its own try, so one that fails to go does not stop the others. The map is cleared
// in either case, which also makes picture callbacks still on their way find no entry and return.
void ALO_Shop_Page_Adapter::DestroyCards() {
    for (auto& [model, card] : advancedLimitedOfferPresenters) {
        try {
            if (card && card->Parent()) card->Parent()->DestroyChild(*card);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[ALO_Shop_Page_Adapter]: a card could not be destroyed: ") + e.what());
        }
    }
    advancedLimitedOfferPresenters.clear();
}

void ALO_Shop_Page_Adapter::Cleanup() {
    DestroyCards();
    aloModelToAloResponseCollection.clear();
}

// Reads the widget tree, not the card map, so the result follows the on-screen child order. The
// cast skips children that are not offer cards.
std::vector<ALOPresenter*> ALO_Shop_Page_Adapter::Cards() const {
    std::vector<ALOPresenter*> out;
    if (!cardsParent) return out;
    for (size_t i = 0; i < cardsParent->ChildCount(); ++i)
        if (auto* card = dynamic_cast<ALOPresenter*>(&cardsParent->Child(i))) out.push_back(card);
    return out;
}

void ALO_Shop_Page_Adapter::BuildCards() {
    DestroyCards();
    // The previous list's models went with it.
    aloModelToAloResponseCollection.clear();
    if (!advancedLimitedOfferServerData.empty() && limitedOfferSection) limitedOfferSection->SetActive(true);
    // Lower priority numbers come first, and an offer without a package counts as 0. The stable
    // sort keeps the received order among equals: priorities 5, 0, 5 become 0, 5, 5 with the two
    // fives in their old order.
    std::stable_sort(advancedLimitedOfferServerData.begin(), advancedLimitedOfferServerData.end(), [](const auto& a, const auto& b) {
        const int pa = a && a->advancedOfferShopPackage ? a->advancedOfferShopPackage->Priority : 0;
        const int pb = b && b->advancedOfferShopPackage ? b->advancedOfferShopPackage->Priority : 0;
        return pa < pb;
    });
    std::weak_ptr<bool> alive = alive_;
    for (const auto& offer : advancedLimitedOfferServerData) {
        // One offer's fault leaves that offer out; the following ones are built.
        try {
            ALOModel& model = AdvancedOfferResponseAdapter::AdaptResponseData(offer.get(), !CanUserBuyAdvancedLimitedOffer(*offer));
            const int theme = model.ThemeInfo ? model.ThemeInfo->DefaultThemeId : 0;
            // Checked before the card is created, so an unknown theme leaves no empty card behind.
            // The throw lands in the catch below, which logs the offer and goes on with the next.
            if (theme < 0 || theme >= int(layouts.size()))
                throw AdapterError("offer " + std::to_string(offer->Id) + ": no card layout " + std::to_string(theme));
            ALOPresenter& card = layouts[size_t(theme)](*cardsParent);
            // Must be registered before the pictures are requested, because the callback looks the
            // model up here and gives up when it is missing.
            advancedLimitedOfferPresenters[&model] = &card;
            RebuildLayout();
            ALOModel* key = &model;
            sprites.LoadAllSprites(model, [this, alive, key, card = &card, offer](const ALOSpriteCollection& collection) {
                if (!alive.lock()) return;
                auto it = advancedLimitedOfferPresenters.find(key);
                // Both model and card must still match; after a rebuild this answer belongs to a
                // card that may no longer exist, so the pointer is compared but not used.
                if (it == advancedLimitedOfferPresenters.end() || it->second != card) return;  // rebuilt meanwhile
                try {
                    card->Setup(key, [this, alive](ALOModel* tapped) {
                        if (alive.lock()) OnAdvancedLimitedOfferButtonPressed(tapped);
                    }, collection);
                    // Only now does a tap have an effect: the press handler ignores a model
                    // without an entry here.
                    aloModelToAloResponseCollection[key] = offer;
                } catch (const std::exception& e) {
                    // A card that failed half-way is taken out of both maps before it is
                    // destroyed, so no later lookup returns a dangling pointer.
                    aloModelToAloResponseCollection.erase(key);
                    advancedLimitedOfferPresenters.erase(key);
                    if (card->Parent()) card->Parent()->DestroyChild(*card);
                    Debug::LogError(std::string("[ALO_Shop_Page_Adapter]: a card's set-up failed: ") + e.what());
                }
                RebuildLayout();
            });
        } catch (const std::exception& e) {
            Debug::LogError("[ALO_Shop_Page_Adapter]: offer " + std::to_string(offer ? offer->Id : 0) + " left out: " + e.what());
        }
    }
}

void ALO_Shop_Page_Adapter::RebuildLayout() {
    // The adapter is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while captures would die with this temporary lambda before the routine resumes on
    // the next frame.
    StartRoutine([](ALO_Shop_Page_Adapter* self) -> Platform::Routine {
        co_await Platform::NextFrame{};
        auto* group = self->layoutGroupComponent;
        // The group is off while the scale changes, then rebuilt once and switched on again.
        if (group) group->enabled = false;
        const int width = Platform::Screen::Width();
        // Tall screens shrink the section: 1080 by 2400 gives 2.22 and is scaled, 1080 by 1920
        // gives 1.78 and is not. The scale is assigned, not multiplied, so repeated calls do not
        // shrink it further. The width test avoids a division by zero.
        if (self->limitedOfferSection && width > 0 && double(Platform::Screen::Height()) / width >= 1.8)
            self->limitedOfferSection->Rect().localScale = {0.85f, 0.85f, 0.85f};
        if (group) {
            Ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
            group->enabled = true;
        }
    }(this));
}

// False as soon as one avatar or sticker of the package is already owned, even if its other items
// are not; otherwise the manager's record of bought offers decides. Without a wallet the ownership
// test is skipped, and without a manager the offer counts as not bought.
bool ALO_Shop_Page_Adapter::CanUserBuyAdvancedLimitedOffer(const AdvancedOfferResponse& offer) const {
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Find();
    if (offer.advancedOfferShopPackage && wallet) {
        using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetImplementation;
        using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetType;
        for (const auto& item : offer.advancedOfferShopPackage->Items) {
            if (!item.currency || item.currency->Name.empty() || Blank(item.currency->Name)) continue;
            const std::string name = Lower(item.currency->Name);
            const bool avatar = name.find("avatar") != std::string::npos, sticker = name.find("sticker") != std::string::npos;
            if (!avatar && !sticker) continue;
            // Ownership by the asset's id, as the shop's tiles test it (never by its picture's id).
            int id = 0;
            const std::string text = item.currency->Id.value_or("");
            auto r = std::from_chars(text.data(), text.data() + text.size(), id);
            // The whole text must be a number: "42" is looked up, while "42a", an empty id or one
            // too large for int skips the item, which then does not block the purchase.
            if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) continue;
            auto asset = std::dynamic_pointer_cast<AssetImplementation>(wallet->Inventory().FindAsset(id));
            // The type has to agree as well, so an asset of another kind under the same id does
            // not count as owned.
            if (asset && asset->GetAssetType() == (avatar ? AssetType::Avatar : AssetType::Sticker)) return false;
        }
    }
    auto manager = Manager();
    return !(manager && manager->IsOfferBought(offer));
}

// An offer that cannot be converted is logged and left out, so the result can be shorter than the
// offer list and positions need not match.
std::vector<ShopPackage> ALO_Shop_Page_Adapter::OffersAsShopPackages() const {
    std::vector<ShopPackage> out;
    for (const auto& offer : advancedLimitedOfferServerData) {
        try {
            out.push_back(AdvancedOfferShopPackageAdapter::ToShopPackage(offer && offer->advancedOfferShopPackage ? &*offer->advancedOfferShopPackage
                                                                                                                  : nullptr));
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[ALO_Shop_Page_Adapter]: ") + e.what());
        }
    }
    return out;
}

// The model serves only as a lookup key and is not dereferenced, so calling this after the card
// has gone does nothing.
void ALO_Shop_Page_Adapter::SetInFlight(ALOModel* model, bool inFlight) {
    auto it = advancedLimitedOfferPresenters.find(model);
    if (it != advancedLimitedOfferPresenters.end() && it->second) it->second->SetPurchaseInFlight(inFlight);
}

// Chooses one of three ways: hard currency goes to the shop manager's purchase request, a price of
// zero is bought at once, and other prices first open a preview that asks for confirmation.
void ALO_Shop_Page_Adapter::OnAdvancedLimitedOfferButtonPressed(ALOModel* model) {
    auto it = aloModelToAloResponseCollection.find(model);
    if (it == aloModelToAloResponseCollection.end() || !model->Payment) return;
    const auto& package = *it->second->advancedOfferShopPackage;
    std::weak_ptr<bool> alive = alive_;
    if (model->Payment->Currency == CurrencyType::HardCurrency) {
        if (!shopManager) return;
        // Switched off before the request, so that a callback running at once can switch the
        // button on again; the other order would leave it off.
        SetInFlight(model, true);
        shopManager->RequestToPurchaseAdvancedLimitedOffer(
            package,
            [this, alive, model](const std::string& sku) {
                if (!alive.lock()) return;
                SetInFlight(model, false);
                OnPurchaseAdvancedLimitedOfferSuccess(sku);
            },
            [this, alive, model] {
                if (!alive.lock()) return;
                SetInFlight(model, false);
                OnPurchaseAdvancedLimitedOfferFailed();
            });
        return;
    }
    // With a normal price of 500 discounted to 350 the preview gets 350; discounted to 0, the
    // offer is bought directly without a preview.
    const int64_t price = model->Payment->HasDiscount ? model->Payment->PriceAfterDiscount : model->Payment->NormalPrice;
    if (price == 0) return PurchaseWithInGameCurrency(model);
    auto* popups = Popups();
    auto* preview = popups ? popups->OpenPopup<Popup_CosmeticPurchasePreview>() : nullptr;
    if (!preview) return;
    // A model without reward data yields a default one; the const reference keeps that temporary
    // alive until the function ends.
    const auto& reward = model->Reward ? *model->Reward : ALORewardInfo{};
    preview->SetupAdvancedLimitedOffer(
        AdvancedOfferShopPackageAdapter::ToShopPackage(&package), float(price),
        [this, alive, model, preview, life = preview->LifeToken()] {
            // The purchase looks the model up again, so a confirmation given after the cards were
            // removed buys nothing. The preview is closed only if its life token shows it still
            // exists, since it may have gone in the meantime.
            if (!alive.lock()) return;
            PurchaseWithInGameCurrency(model);
            if (!life.expired()) preview->ClosePopup();
        },
        Lower(reward.AssetType), !reward.SetFromClient, reward.RewardSpriteInternal);
}

void ALO_Shop_Page_Adapter::PurchaseWithInGameCurrency(ALOModel* model) {
    auto it = aloModelToAloResponseCollection.find(model);
    if (it == aloModelToAloResponseCollection.end() || !shopManager) return;
    SetInFlight(model, true);
    std::weak_ptr<bool> alive = alive_;
    shopManager->PurchaseWithoutCash(
        std::make_shared<AdvancedLimitedOfferPurchaseWithoutCashRequest>(),
        [this, alive, model](int id) {
            if (!alive.lock()) return;
            SetInFlight(model, false);
            PurchaseWithoutCashAdvancedLimitedOfferSuccessful(id);
        },
        [this, alive, model] {
            if (!alive.lock()) return;
            SetInFlight(model, false);
            PurchaseWithoutCashAdvancedLimitedOfferFailed();
        },
        it->second->advancedOfferShopPackage->Id, true);
}

// Finds only offers whose card finished its set-up; null otherwise.
ALOModel* ALO_Shop_Page_Adapter::FindAloModel(int packageId) const {
    for (const auto& [model, response] : aloModelToAloResponseCollection)
        if (response && response->advancedOfferShopPackage && response->advancedOfferShopPackage->Id == packageId) return model;
    return nullptr;
}

// Accepts the null that FindAloModel may return: it is not in the map, so it ends in the log line.
void ALO_Shop_Page_Adapter::TryToUpdatePresenter(ALOModel* model) {
    auto it = advancedLimitedOfferPresenters.find(model);
    if (it == advancedLimitedOfferPresenters.end() || !it->second) {
        Debug::LogError("[ALO_Shop_Page_Adapter]: no card to put into bought mode");
        return;
    }
    it->second->SetBoughtMode();
}

void ALO_Shop_Page_Adapter::PurchaseWithoutCashAdvancedLimitedOfferSuccessful(int id) {
    using namespace Features::Global::MicroEvents;
    // The purchase came from an advanced offer's card: matched among those only.
    if (ALOModel* model = FindAloModel(id)) {
        auto response = aloModelToAloResponseCollection[model];
        const ShopPackage bought = AdvancedOfferShopPackageAdapter::ToShopPackage(&*response->advancedOfferShopPackage);
        if (auto manager = Manager()) manager->SaveToBoughtOfferId(*response);
        const CurrencyType paid = model->Payment ? model->Payment->Currency : CurrencyType::Other;
        // Reports what was spent, and the loop below what was gained: a package of 500 coins for
        // 100 gems sends a gem sink of 100 and a coin source of 500. Other currencies send no
        // sink.
        if (paid == CurrencyType::Coin || paid == CurrencyType::Gem)
            Propagate(ResourceChangedEvent(GAResourceFlowType::Sink, paid == CurrencyType::Coin ? ResourceCurrencyType::Coin : ResourceCurrencyType::Gem,
                                           float(bought.price()), "Shop", bought.packageType()));
        for (const auto& item : bought.items()) {
            // Coin and gem must match the whole name, avatar and sticker only a part of it, so
            // "avatar_gold" counts as an avatar. The comparison is on the lower-cased name.
            const std::string name = Lower(item.itemName());
            if (name == "coin" || name == "gem")
                Propagate(ResourceChangedEvent(GAResourceFlowType::Source, name == "coin" ? ResourceCurrencyType::Coin : ResourceCurrencyType::Gem,
                                               item.amount(), "Shop", bought.packageType()));
            else if (name.find("avatar") != std::string::npos) Propagate(AvatarPurchaseSuccess(bought.sku()));
            else if (name.find("sticker") != std::string::npos) Propagate(StickerPurchaseSuccess(bought.sku()));
        }
        const auto& items = response->advancedOfferShopPackage->Items;
        const std::string first = items.size() == 1 && items[0].currency ? Lower(items[0].currency->Name) : "";
        // The reward display is for a single item whose reward is marked as set from the client
        // and is neither coupon nor sticker; everything else gets the plain success message.
        if (model->Reward && model->Reward->SetFromClient && items.size() == 1 && first.find("coupon") == std::string::npos &&
            first.find("sticker") == std::string::npos)
            ShowPackageReward(bought);
        else
            Message(MessagePopupTitleAndContentContainer::message_ShopPurchaseSuccessful);
        TryToUpdatePresenter(model);
    }
    // Outside the block above, so the page refreshes its packages even when no card matches the
    // id.
    if (shopPage) shopPage->RefreshPackagesStatus();
}

void ALO_Shop_Page_Adapter::PurchaseWithoutCashAdvancedLimitedOfferFailed() {
    // A server error code already showed its own message; one message is enough.
    auto* popups = Popups();
    if (popups && popups->GetPopup<Popup_Message>()) return;
    Message(MessagePopupTitleAndContentContainer::message_ShopPurchaseFailed);
}

// Searches the offer list, not the card maps, so a paid offer is recorded as bought even if its
// card is missing; the card update then only logs. The first matching sku ends the search, and an
// unknown sku does nothing.
void ALO_Shop_Page_Adapter::OnPurchaseAdvancedLimitedOfferSuccess(const std::string& sku) {
    for (const auto& offer : advancedLimitedOfferServerData) {
        if (!offer || !offer->advancedOfferShopPackage) continue;
        const ShopPackage bought = AdvancedOfferShopPackageAdapter::ToShopPackage(&*offer->advancedOfferShopPackage);
        if (bought.sku() != sku) continue;
        if (auto manager = Manager()) manager->SaveToBoughtOfferId(*offer);
        TryToUpdatePresenter(FindAloModel(offer->advancedOfferShopPackage->Id));
        if (shopManager) shopManager->HandlePackageAnalyticsEvents(bought);
        const auto& items = offer->advancedOfferShopPackage->Items;
        const std::string first = !items.empty() && items[0].currency ? Lower(items[0].currency->Name) : "";
        // An empty package also takes the message branch, since its item count is not 1. Unlike
        // the in-game currency path, a single sticker is shown as a reward here.
        if (items.size() != 1 || first.find("coupon") != std::string::npos)
            Message(MessagePopupTitleAndContentContainer::message_ShopPurchaseSuccessful);
        else
            ShowPackageReward(bought);
        return;
    }
}

void ALO_Shop_Page_Adapter::OnPurchaseAdvancedLimitedOfferFailed() { Message(MessagePopupTitleAndContentContainer::message_ShopPurchaseFailed); }

// Only stores a factory. The shop manager is looked up when the factory runs for a page, and may
// be null then; the purchase methods check for that.
void InstallShopPageAdvancedOffers() {
    Shop_Page::AdvancedOffers() = [](Shop_Page& page) -> std::unique_ptr<ShopPageAdvancedOffers> {
        return std::make_unique<ALO_Shop_Page_Adapter>(page.limitedOfferSection, ALO_Shop_Page_Adapter::CardLayouts(),
                                                       page.layoutGroupComponent, Foundation::ServiceLocator::TryFind<ShopManager>(), &page);
    };
}

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer
