/*
 * Shows a special offer or a starter pack, from a fresh fetch to the finished purchase. Setup asks
 * the offer manager for the offer, OnFetched keeps a copy and checks its sale window, BuildItems
 * lays out the contents, and Fill sets the prices, starts the countdown and makes the handler that
 * Purchase needs. Replies, confirmations and routines can come after the popup is gone, so they
 * hold a weak pointer to its alive_ and test it before touching the popup. FillMainPageOfferSlots
 * gives the main page its way to the offers and their popups.
 */
#include "meta/economy/SpecialOfferPopups.h"

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/StickerItemPresenter.h"
#include "foundation/Utility.h"
#include "match/screen/InventoryStickerContainer.h"
#include "meta/economy/ShopManager.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "meta/matchmaking/MainPageServices.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "server/ImageLoadManager.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::SpecialOffer {

using Platform::Debug;
namespace MainPage = Features::LayerThree::MainPage;

namespace {

void Propagate(const Foundation::GameEvent& e) { Foundation::EventManager::PropagateIfRegistered(e, nullptr); }

// Returns null when there is no popup manager or the message does not open. In that case onConfirm
// does not run either, so whatever waits for the player's confirmation does not happen.
Popup_Message* Message(const std::string& text, const std::string& confirm, std::function<void()> onConfirm) {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    if (message) message->Setup(Popup_Message::DefaultTitle, text, confirm, Popup_Message::DefaultTitle, std::move(onConfirm), nullptr,
                                nullptr, 0, true);
    return message;
}

// Counts down by its own one-second waits, not by the clock. The loop condition tests alive again
// after each wait, before popup is used. With nothing remaining at the start the three texts are
// left untouched, and in the last minute all three show 0.
Platform::Routine Countdown(Popup_SpecialOffer* popup, int64_t remaining, std::weak_ptr<int> alive) {
    while (remaining > 0 && !alive.expired()) {
        const auto parts = Popup_SpecialOffer::Split(remaining);
        popup->Days().SetText(std::to_string(parts[0]));
        popup->Hours().SetText(std::to_string(parts[1]));
        popup->Minutes().SetText(std::to_string(parts[2]));
        co_await Platform::WaitForSeconds(1);
        --remaining;
    }
}

std::shared_ptr<SpecialOfferManager> OfferManager() { return Foundation::ServiceLocator::TryFind<SpecialOfferManager>(); }

}  // namespace

// ---- item view ----

SpecialOfferSingleItem::SpecialOfferSingleItem(std::string name) : Widget(std::move(name)) {
    background_ = &Add<Platform::Ui::Image>("Background");
    count_ = &Add<Platform::Ui::Text>("Count");
    holder_ = &Add<Platform::Ui::Widget>("ItemsHolder");
}

namespace {
Platform::Routine Carousel(std::vector<Platform::Ui::Widget*> views, std::weak_ptr<int> alive) {
    using Item = SpecialOfferSingleItem;
    auto& tweens = Platform::Ui::TweenRunner::Main();
    for (;;)
        for (auto* view : views) {
            if (alive.expired()) co_return;
            view->Rect().anchoredPosition = {0, -Item::CarouselDistance};
            tweens.Move(*view, {0, 0}, Item::SlideSeconds);
            // The wait starts together with the slide in, so the view rests in the middle for 5.2
            // - 0.4 = 4.8 seconds.
            co_await Platform::WaitForSeconds(Item::ShowSeconds);
            if (alive.expired()) co_return;
            // Set to the exact middle first, so the slide out does not depend on where the slide
            // in ended.
            view->Rect().anchoredPosition = {0, 0};
            tweens.Move(*view, {0, Item::CarouselDistance}, Item::SlideSeconds);
            co_await Platform::WaitForSeconds(Item::SlideSeconds);
            if (alive.expired()) co_return;
            // Back below the view, where the next round expects it; the next view starts only now,
            // so two never slide at once.
            view->Rect().anchoredPosition = {0, -Item::CarouselDistance};
        }
}
}  // namespace

void SpecialOfferSingleItem::Setup(const SpecialOfferSingleItemData& data) {
    // Has to come before DestroyChildren: a carousel from an earlier Setup holds pointers to the
    // old views, and alive_ would not stop it, as the item itself lives on.
    StopAllRoutines();
    singleItemData = data;
    background_->spriteId = data.itemType == SpecialOfferItemType::Coin ? "GoldBackArt" : "BlueBackArt";
    holder_->DestroyChildren();
    views_.clear();
    const Platform::Ui::Vector2 below{0, -CarouselDistance};
    switch (data.itemType) {
        case SpecialOfferItemType::Gem:
        case SpecialOfferItemType::Coin: {
            const bool gem = data.itemType == SpecialOfferItemType::Gem;
            // A currency icon is not put in views_, so it keeps this position and the placing at
            // the end passes it by.
            auto& icon = holder_->Add<Platform::Ui::Image>("CurrencyItem", gem ? "gemArt" : "coinArt");
            icon.Rect().anchoredPosition = {0, 35};
            break;
        }
        case SpecialOfferItemType::Sticker: {
            auto stickers = Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Screen::InventoryStickerContainer>();
            int n = 0;
            for (const auto& id : data.nonCurrencyIds) {
                auto sticker = stickers ? stickers->GetSticker(id) : std::nullopt;
                // An id without a sticker gets the Default kind, for which no view is made. The
                // check on view below therefore also guards the use of *sticker.
                const auto kind = sticker ? sticker->GetSuitableType() : Foundation::StickerTypes::Default;
                Foundation::StickerItemPresenter* view = nullptr;
                // The number counts ids, not views: if the second of three stickers is left out,
                // the others are named Sticker0 and Sticker2.
                const std::string name = "Sticker" + std::to_string(n++);
                if (kind == Foundation::StickerTypes::Spine) view = &holder_->Add<Foundation::StickerSpineItemPresenter>(name);
                else if (kind == Foundation::StickerTypes::Sprite) view = &holder_->Add<Foundation::StickerSpriteItemPresenter>(name);
                if (!view) {
                    Debug::LogWarning("[special offer]: no sticker " + id + "; left out");
                    continue;
                }
                view->ShowStickerAsset(*sticker);
                view->ApplyItemLayout();
                view->Rect().anchoredPosition = below;
                views_.push_back(view);
            }
            break;
        }
        case SpecialOfferItemType::Avatar: {
            int n = 0;
            for (const auto& id : data.nonCurrencyIds) {
                auto& view = holder_->Add<Engagement::ProfilePresenter>("ProfilePicture" + std::to_string(n++));
                // Avatars and stickers all start below the middle; the end of Setup or the
                // carousel brings them in.
                view.Rect().anchoredPosition = below;
                view.Rect().localScale = {0.4f, 0.4f, 1};
                Engagement::OwnProfileData look;
                look.avatar = id;
                view.Setup(look, false, false);
                views_.push_back(&view);
            }
            break;
        }
        case SpecialOfferItemType::Default: return;  // nothing, and no count
    }
    count_->SetText("X" + std::to_string(data.count));
    // A lone view is put in the middle for good. Several stay below until the carousel fetches
    // them one by one, in the order of the ids.
    if (views_.size() == 1) views_.front()->Rect().anchoredPosition = {0, 0};
    else if (views_.size() > 1) StartRoutine(Carousel(views_, alive_));
}

// ---- popup ----

Popup_SpecialOffer::Popup_SpecialOffer(std::string name, bool starterPack) : BasePopup(std::move(name)), starterPack_(starterPack) {
    auto& root = ContentRoot();
    background = &root.Add<Platform::Ui::Image>("OfferBackground");
    popupTitle = &root.Add<Platform::Ui::Text>("PopupTitle");
    itemsParent = &root.Add<Platform::Ui::Widget>("ItemsParent");
    itemsDivider = &root.Add<Platform::Ui::Widget>("ItemsDivider");
    middleDescriptionText = &root.Add<Platform::Ui::Text>("MiddleDescriptionText");
    days = &root.Add<Platform::Ui::Text>("Days");
    hours = &root.Add<Platform::Ui::Text>("Hours");
    minutes = &root.Add<Platform::Ui::Text>("Minutes");
    realValue = &root.Add<Platform::Ui::Text>("RealValue");
    discountedValue = &root.Add<Platform::Ui::Text>("DiscountedValue");
    buyButton = &root.Add<Platform::Ui::Button>("BuyButton");
    buyButton->onClick.AddListener([this] { Purchase(); });
    root.Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { ClosePopup(); });
    // The texts with words or a currency name run right to left; the three countdown numbers keep
    // the default direction.
    for (auto* t : {popupTitle, middleDescriptionText, realValue, discountedValue}) t->rightToLeft = true;
}

Popup_SpecialOffer::~Popup_SpecialOffer() = default;

// Each remainder drops the larger units first, and left-over seconds are cut off. 93784 seconds
// give 1 day, then 7384 / 3600 = 2 hours, then 184 / 60 = 3 minutes, with 4 seconds dropped.
std::array<int64_t, 3> Popup_SpecialOffer::Split(int64_t seconds) {
    return {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60};
}

// Call it after the popup is opened. Without a manager it goes straight on to OnFetched, which
// finds no offer and shows the ended message. A failed fetch builds nothing: its message closes
// the popup once confirmed.
void Popup_SpecialOffer::Setup() {
    auto manager = OfferManager();
    if (!manager) return OnFetched();
    std::weak_ptr<int> alive = alive_;
    auto done = [this, alive] {
        if (!alive.expired()) OnFetched();
    };
    auto failed = [this, alive] {
        if (alive.expired()) return;
        Message(LoadFailedText, Popup_Message::DefaultTitle, [this, alive] {
            if (!alive.expired()) Close(nullptr, 0.1);
        });
    };
    if (starterPack_) manager->GetStarterPackItemsRequest(done, failed, true);
    else manager->GetSpecialOfferItemsRequest(done, failed, true);
}

void Popup_SpecialOffer::OnFetched() {
    auto manager = OfferManager();
    // Kept as the popup's own copy, so a later fetch by the manager does not change what is shown
    // and bought here.
    specialOfferData = manager ? (starterPack_ ? manager->GetStarterPackData() : manager->GetSpecialOfferData()) : std::nullopt;
    // No offer any more counts as ended.
    if (!specialOfferData) return ShowTimeEnded();
    // The starter pack's window is judged by the startup code, the special offer's by its end
    // time. An offer whose end equals the current second is already over.
    const bool onSale = starterPack_ ? Features::Core::Startup::StarterPackWindow::CheckStarterPackTimer()
                                     : specialOfferData->expireAt > Foundation::Utility::GetCurrentUnixTime();
    // An ended offer gets no item views, but Fill still sets its texts and prices behind the
    // message.
    if (!onSale) ShowTimeEnded();
    else BuildItems(*specialOfferData);
    Fill(*specialOfferData);
}

void Popup_SpecialOffer::ShowTimeEnded() {
    std::weak_ptr<int> alive = alive_;
    Message(TimeEndedText, Popup_Message::DefaultTitle, [this, alive] {
        if (alive.expired()) return;
        // The event goes out before the popup closes, and only once the player has confirmed.
        Finished();
        Close(nullptr, 0.1);
    });
}

// Sent after a purchase and also when the offer has ended, so a listener cannot take this event
// alone as proof of a sale.
void Popup_SpecialOffer::Finished() {
    if (starterPack_) Propagate(MainPage::StarterPackPurchaseSucceeded{});
    else Propagate(MainPage::OccasionalSpecialOfferPurchaseSucceeded{});
}

// Clears both parents first, so filling again does not double the rows. Coins and gems appear only
// with an amount above 0; all avatars share one row, and so do all stickers. An offer of 500 coins
// and two avatars gives a coin row "X500", an avatar row "X2" and one divider.
void Popup_SpecialOffer::BuildItems(const SpecialOfferData& d) {
    itemsParent->DestroyChildren();
    itemsDivider->DestroyChildren();
    std::vector<SpecialOfferSingleItemData> views;
    if (d.coinAmount > 0) views.push_back({SpecialOfferItemType::Coin, d.coinAmount, {}});
    if (d.gemAmount > 0) views.push_back({SpecialOfferItemType::Gem, d.gemAmount, {}});
    if (!d.avatarIds.empty()) views.push_back({SpecialOfferItemType::Avatar, int(d.avatarIds.size()), d.avatarIds});
    if (!d.stickerIds.empty()) views.push_back({SpecialOfferItemType::Sticker, int(d.stickerIds.size()), d.stickerIds});
    for (size_t i = 0; i < views.size(); ++i) itemsParent->Add<SpecialOfferSingleItem>("SpecialOfferSingleItem" + std::to_string(i)).Setup(views[i]);
    // Starts at 1 because dividers stand between rows: four rows get three, and one or no row gets
    // none.
    for (size_t i = 1; i < views.size(); ++i) itemsDivider->Add<Platform::Ui::Widget>("Divider" + std::to_string(i));
}

void Popup_SpecialOffer::Fill(const SpecialOfferData& d) {
    // The offer's picture when it has one; a failed load leaves the image as it was.
    if (auto loader = ImageLoadManager::Find(); loader && !d.backgroundUrl.empty()) {
        // The picture may arrive after the popup is gone, so the callback tests the image's own
        // life token before writing to the bare pointer.
        std::weak_ptr<void> life = background->LifeToken();
        auto* image = background;
        loader->LoadImage(
            d.backgroundUrl,
            [life, image](ImageLoadManager::Texture texture) {
                if (!life.expired() && texture) image->texture = std::move(texture);
            },
            false);
    }
    if (!d.popupTitle.empty()) popupTitle->SetText(d.popupTitle);
    if (!d.popupMiddleDiscription.empty()) middleDescriptionText->SetText(d.popupMiddleDiscription);
    // The cast drops any fraction, so the price is shown as a whole number.
    realValue->SetText(std::to_string(static_cast<int64_t>(d.realValue)) + " تومان");
    discountedValue->SetText(std::to_string(d.Price()) + " تومان");
    // Read stores the same number in both fields, so the kind of offer decides which one has
    // meaning: the starter pack's is already a length of time, the special offer's is a moment. An
    // end at 1000600 with the clock at 1000000 leaves 600 seconds, shown as 0 days, 0 hours, 10
    // minutes.
    const int64_t remaining = starterPack_ ? d.remainingTime : d.expireAt - Foundation::Utility::GetCurrentUnixTime();
    // Stops the countdown of an earlier Fill; otherwise two would write to the same texts.
    StopAllRoutines();
    StartRoutine(Countdown(this, remaining, alive_));
    purchaseFlowHandler = std::make_unique<Features::LayerThree::Shop::ShopPurchaseFlowHandler>(
        std::vector<std::string>{d.sku}, std::vector<int>{d.Price()}, Features::LayerThree::Shop::ShopManager::MarketType(),
        std::vector<int>{d.OfferIdAsInt()});
}

void Popup_SpecialOffer::Purchase() {
    // Does nothing until Fill has run, since that is where the handler is made.
    if (!specialOfferData || !purchaseFlowHandler) return;
    Debug::Log("[special offer]: Request to purchase a package");
    // Blocks a second purchase while this one runs. Of the two outcomes, only failure turns the
    // button on again.
    buyButton->interactable = false;
    // The callbacks carry this copy, so the events report the offer that was bought even if
    // specialOfferData changes meanwhile.
    const SpecialOfferData d = *specialOfferData;
    std::weak_ptr<int> alive = alive_;
    purchaseFlowHandler->Purchase(
        std::make_shared<Features::LayerThree::Shop::PaymentVerification::DefaultPurchaseVerifierRequest>(), d.sku, d.Price(),
        [this, alive, d](const std::string&) {
            // The refresh is separate: the purchase counts as done whatever it answers.
            if (auto wallet = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>())
                wallet->SendInventoryDataGetterRequest([] { Propagate(Manager::Events::UserProfileWasUpdated{}); }, nullptr);
            // Tested only after the wallet refresh, so the new balance is fetched even when the
            // popup is already gone.
            if (alive.expired()) return;
            // The events and the closing of the popups wait for the player to confirm this
            // message, not just for the payment.
            Message(MessagePopupTitleAndContentContainer::message_ShopPurchaseSuccessful, "تائید", [this, alive, d] {
                using namespace Features::Global::MicroEvents;
                if (alive.expired()) return;
                buyButton->interactable = false;
                Finished();
                Propagate(SpecialOfferPurchaseSuccess(d.Price(), d.sku, d.adjustEventId, false));
                if (d.coinAmount > 0)
                    Propagate(ResourceChangedEvent(GAResourceFlowType::Source, ResourceCurrencyType::Coin, float(d.coinAmount), "Special Offer",
                                                   d.packageType));
                if (d.gemAmount > 0)
                    Propagate(ResourceChangedEvent(GAResourceFlowType::Source, ResourceCurrencyType::Gem, float(d.gemAmount), "Special Offer",
                                                   d.packageType));
                Debug::Log("[special offer]: Purchase Completed");
                // Comes last, as it closes this popup along with the others.
                if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllPopups(0);
            });
        },
        [this, alive] {
            Debug::Log("[special offer]: Purchase Failed");
            if (alive.expired()) return;
            Message(MessagePopupTitleAndContentContainer::message_ShopPurchaseFailed, Popup_Message::DefaultTitle, nullptr);
            buyButton->interactable = true;
        },
        specialOfferData->packageId);
}

void Popup_SpecialOffer::ClosePopup() {
    // There is no handler yet if the player closes the popup before the offer has arrived.
    if (purchaseFlowHandler) purchaseFlowHandler->RemoveMarketCallbacks();
    Close(nullptr, 0.1);
}

// The slots look the manager up at each call, so they can be filled before it is registered.
void FillMainPageOfferSlots() {
    auto& slots = MainPage::MainPageOfferSlots::Current();
    auto offer = [](bool starter) -> std::optional<MainPage::OfferData> {
        auto m = OfferManager();
        // No manager gives nullopt, while a manager without an offer gives an empty OfferData, so
        // the main page can tell the two apart.
        if (!m) return std::nullopt;
        const auto& d = starter ? m->GetStarterPackData() : m->GetSpecialOfferData();
        return d ? MainPage::OfferData{d->iconTitle, d->presenterUrl} : MainPage::OfferData{};
    };
    slots.isSpecialOfferAvailable = [] { auto m = OfferManager(); return m ? std::optional<bool>(m->IsSpecialOfferAvailable()) : std::nullopt; };
    slots.isStarterPackAvailable = [] { auto m = OfferManager(); return m ? std::optional<bool>(m->IsStarterPackAvailable()) : std::nullopt; };
    slots.specialOffer = [offer] { return offer(false); };
    slots.starterPack = [offer] { return offer(true); };
    auto open = [](bool starter) -> Popup_SpecialOffer* {
        auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
        if (!OfferManager() || !popups) return nullptr;
        Popup_SpecialOffer* popup = starter ? popups->OpenPopup<Popup_StarterPack>() : popups->OpenPopup<Popup_SpecialOffer>();
        // Opening alone shows no offer; Setup starts the fetch, so the popup is returned before
        // its contents arrive.
        if (popup) popup->Setup();
        return popup;
    };
    slots.openSpecialOfferPopup = [open]() -> Foundation::Page* { return open(false); };
    slots.openStarterPackPopup = [open]() -> BasePopup* { return open(true); };
}

}  // namespace Features::LayerThree::SpecialOffer
