/*
 * Lets a player throw an emote during a match: pressing the seat's option opens a popup of emotes
 * with prices, and picking one pays for it and shows it. The option reads the wallet and match
 * items when the popup opens, and the popup turns the rows into buttons. A press travels back
 * through the request stored in that data, which consumes the item before the seat's content is
 * told, and then the bubble closes. The popup hangs on the canvas rather than under the seat, so
 * these callbacks carry life tokens and test them before touching a widget.
 */
#include "meta/economy/EmoteScreens.h"

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/screen/InGameItemConsumer.h"
#include "match/screen/PlayerInfoPresenter.h"
#include "meta/economy/MatchItemFeature.h"
#include "meta/economy/PlayerAssets.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace Features::Economy::Emote {

namespace Screen = BoardGame::Kovra::Screen;
namespace WalletControllers = Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers;
namespace Items = Features::MatchItem::Controllers::Runtime;
using Platform::Ui::Ease;
using Platform::Ui::TweenRunner;
using Tarvesk::InMatchItem::Runtime::Domain::Entities::Application::MatchItemType;

namespace {

// The widget's position on the screen root: its own and its ancestors' offsets.
Platform::Ui::Vector2 ScreenPosition(const Platform::Ui::Widget& w) {
    Platform::Ui::Vector2 at{0, 0};
    // The walk starts at the widget itself and adds plain offsets, ignoring scale: a widget at
    // (10, 5) in a parent at (200, 40), itself at the origin of the root, gives (210, 45).
    for (const Platform::Ui::Widget* p = &w; p; p = p->Parent()) at = at + p->Rect().anchoredPosition;
    return at;
}

// The result becomes the popup's widget name. A position outside the four cases gives null, which
// makes OpenSelectEmotePopup open nothing.
const char* TemplateName(Screen::BoardRelatedPosition position) {
    switch (position) {
        case Screen::BoardRelatedPosition::UpperLeft: return "popupUpperLeft";
        case Screen::BoardRelatedPosition::UpperRight: return "popupUpperRight";
        case Screen::BoardRelatedPosition::LowerLeft: return "popupLowerLeft";
        case Screen::BoardRelatedPosition::LowerRight: return "popupLowerRight";
    }
    return nullptr;
}

}  // namespace

WalletCurrencyPresentation::WalletCurrencyPresentation(std::string name)
    : Widget(std::move(name)), currencyAmountText(Add<Platform::Ui::Text>("currencyAmountText")),
      currencyImage(Add<Platform::Ui::Image>("currencyImage")) {}

void WalletCurrencyPresentation::Setup(int currencyAmount, std::string currencySprite, bool) {
    currencyAmountText.SetText(std::to_string(currencyAmount));
    currencyImage.spriteId = std::move(currencySprite);
}

EmotePurchaseButtonPresentation::EmotePurchaseButtonPresentation(std::string name)
    : Button(std::move(name)), emoteImage(Add<Platform::Ui::Image>("emoteImage")),
      currencyAmountText(Add<Platform::Ui::Text>("currencyAmountText")),
      currencyImage(Add<Platform::Ui::Image>("currencyImage")) {}

void EmotePurchaseButtonPresentation::Setup(const std::string& emoteName, int currencyAmount, std::string currencySprite,
                                            std::string emoteSprite, std::function<void(const std::string&)> action) {
    currencyAmountText.SetText(std::to_string(currencyAmount));
    currencyImage.spriteId = std::move(currencySprite);
    emoteImage.spriteId = std::move(emoteSprite);
    // Clears the action of an earlier Setup; otherwise a button set up twice would send two
    // requests for one press.
    onClick.RemoveAllListeners();
    // The name is captured by value because the parameter is a reference that may be gone by the
    // time of the press. An empty action leaves the button without a listener.
    if (action) onClick.AddListener([action, emoteName] { action(emoteName); });
}

// The members are built in the order the class declares them, so bubble has to stay declared ahead
// of the handler and the two parents that are made from it.
Popup_SelectEmote::Popup_SelectEmote(std::string name)
    : Widget(std::move(name)), bubble(Add("bubble")), bubbleHandler(bubble),
      emotePurchaseButtonPresentationParent(bubble.Add("emotePurchaseButtonPresentationParent")),
      inventoryCurrenciesPresentationParent(bubble.Add("inventoryCurrenciesPresentationParent")) {}

// Fills a newly made popup: views and buttons are added without removing earlier ones, so a second
// call on the same popup would show them twice.
Popup_SelectEmote& Popup_SelectEmote::Setup(const SelectEmoteUIData& data, const Foundation::CurrenciesImageConfig& images) {
    _currenciesImageConfig = images;
    bubbleHandler.OpenMessageBubble();
    for (const auto& currency : data.MyInventoryCurrencies) {
        if (!currency) continue;
        auto& view = inventoryCurrenciesPresentationParent.Add<WalletCurrencyPresentation>(currency->GetName());
        view.Setup(currency->GetAmount(), images.GetSprite(currency->GetName()), false);
    }
    for (const auto& emote : data.Emotes) {
        // A row has no currency when the emote has neither a held coupon nor a base cost; it gets
        // no button, and the loop goes on to the next row.
        if (!emote.EmoteReadAccess || !emote.FinalCurrencyForPurchasing) continue;
        const std::string name = emote.EmoteReadAccess->GetName();
        // Without a repository the config is null at the first priced row, so the popup shows
        // currencies but no emotes.
        auto config = emotePresentationConfigRepository ? emotePresentationConfigRepository->FindEmotePresentationConfig(name)
                                                        : nullptr;
        // The list ends at the first emote nobody can show.
        if (!config) break;
        // The row does not say whether its currency is the coupon, so this is worked out by
        // comparing keys. A coupon purchase shows 1, since one coupon pays for one emote; a tier
        // price of 50 gems shows 50.
        const bool coupon = emote.EmoteReadAccess->GetCouponCurrencyReadAccess() &&
                            Foundation::CurrencyKey(emote.EmoteReadAccess->GetCouponCurrencyReadAccess()->GetName()) ==
                                Foundation::CurrencyKey(emote.FinalCurrencyForPurchasing->GetName());
        auto& button = emotePurchaseButtonPresentationParent.Add<EmotePurchaseButtonPresentation>(name);
        auto request = data.RequestToSendEmote;
        std::weak_ptr<void> alive = LifeToken();
        // The request is copied into the button's action, so the data passed to Setup may be
        // destroyed once the popup is filled. On a press the request runs first, and the bubble is
        // closed whether or not the payment went through.
        button.Setup(name, coupon ? 1 : emote.FinalCurrencyForPurchasing->GetAmount(),
                     images.GetSprite(emote.FinalCurrencyForPurchasing->GetName()), config->EmoteIcon(),
                     [this, alive, request](const std::string& emoteName) {
                         if (request) request(emoteName);
                         if (!alive.expired()) bubbleHandler.CloseBubbleInstantly();
                     });
        // Keyed the same way as the lookup in PurchaseButton, so the case of a name does not
        // matter. If two names share a key, the later button takes the entry.
        _emotesPurchaseButton[Foundation::CurrencyKey(name)] = &button;
    }
    return *this;
}

Popup_SelectEmote& Popup_SelectEmote::SetPurchaseButtonIntractableStatus(const std::string& emoteName, bool state) {
    if (auto* button = PurchaseButton(emoteName)) button->interactable = state;
    return *this;
}

EmotePurchaseButtonPresentation* Popup_SelectEmote::PurchaseButton(const std::string& emoteName) const {
    auto it = _emotesPurchaseButton.find(Foundation::CurrencyKey(emoteName));
    return it == _emotesPurchaseButton.end() ? nullptr : it->second;
}

// The icon is the content's own image, and the button is a child of that content. Presses open
// nothing until ActiveEmoteOption has been called, because the flag starts false.
PlayerEmoteOption::PlayerEmoteOption(std::string name)
    : ContentOption(std::move(name)), button(content->Add<Platform::Ui::Button>("button")) {
    iconImage = &content->image;
    button.onClick.AddListener([this] { OpenSelectEmotePopup(); });
}

void PlayerEmoteOption::ActiveEmoteOption() {
    _isEmoteOptionActive = true;
    content->SetDim(false);
}

// The flag is what blocks the popup, as OpenSelectEmotePopup reads it on each press; dimming just
// shows that state to the player.
void PlayerEmoteOption::DeactiveEmoteOption() {
    _isEmoteOptionActive = false;
    content->SetDim(true);
}

// Shrinks the icon to nothing, swaps the sprite while it cannot be seen, then grows it to scale 3.
// With the default duration of 1 second, each half takes 0.5. An emote without a config leaves the
// current icon alone.
void PlayerEmoteOption::SetEmoteOptionIcon(const std::string& emoteName) {
    auto config = emotePresentationConfigRepository ? emotePresentationConfigRepository->FindEmotePresentationConfig(emoteName)
                                                    : nullptr;
    if (!config || !iconImage) return;
    auto& runner = TweenRunner::Main();
    auto* icon = iconImage;
    const double half = emoteOptionIconChangingDuration / 2;
    auto shrink = runner.Scale(*icon, {0, 0, 0}, half);
    shrink->SetEase(Ease::OutQuad);
    auto grow = runner.Scale(*icon, {3, 3, 3}, half);
    grow->SetEase(Ease::InQuad);
    const std::string sprite = config->EmoteIcon();
    std::weak_ptr<void> alive = icon->LifeToken();
    auto sequence = runner.NewSequence();
    // Runs between the two tweens, possibly after the icon has been destroyed, so the token is
    // tested before the raw pointer is used.
    sequence->Append(shrink).AppendCallback([icon, alive, sprite] {
        if (!alive.expired()) icon->spriteId = sprite;
    });
    sequence->Append(grow);
    sequence->SetTarget(alive);
}

// A missing wallet or item service leaves its list empty instead of failing, so the popup can
// still open with less in it.
SelectEmoteUIData PlayerEmoteOption::BuildSelectEmoteUIData() {
    SelectEmoteUIData data;
    auto wallet = Foundation::ServiceLocator::TryFind<WalletControllers::WalletCurrencyRetrieverService>();
    auto items = Foundation::ServiceLocator::TryFind<Items::MatchItemRetrieverService>();
    if (wallet)
        for (const auto& currency : wallet->RetrieveAllCurrencies()) {
            // A null currency gets an empty key, which matches neither name, so it is dropped here
            // without a separate test.
            const std::string key = currency ? Foundation::CurrencyKey(currency->GetName()) : std::string();
            if (key == "coin" || key == "gem") data.MyInventoryCurrencies.push_back(currency);
        }
    if (items)
        for (const auto& emote : items->Container().RetrieveMatchItemsWithReadAccess(MatchItemType::Emote)) {
            auto coupon = emote->GetCouponCurrencyReadAccess();
            auto held = coupon && wallet ? wallet->RetrieveCurrencyWithReadAccess(coupon->GetName()) : nullptr;
            EmoteUIData row{emote, nullptr};
            // One held coupon is enough to replace the tier price: with 2 coupons the row carries
            // the coupon, with 0 it carries the base cost's currency. With neither, the currency
            // stays null and the popup skips the row.
            if (held && held->GetAmount() >= 1) row.FinalCurrencyForPurchasing = coupon;
            else if (auto cost = emote->GetCurrentBaseCost()) row.FinalCurrencyForPurchasing = cost->GetCurrency();
            data.Emotes.push_back(std::move(row));
        }
    std::weak_ptr<void> alive = LifeToken();
    data.RequestToSendEmote = [this, alive](const std::string& name) {
        // Looked up at the press, not when the popup opens, so the service in use at that moment
        // takes the payment.
        auto consume = Foundation::ServiceLocator::TryFind<Items::MatchItemConsumeService>();
        // Paid first: an emote the wallet could not pay for is never thrown.
        if (!consume || !consume->Consume(name)) {
            Platform::Debug::LogWarning("[Emote]: " + name + " was not paid; nothing is thrown");
            return;
        }
        if (!alive.expired()) content->OnSelectEmote(name);
    };
    return data;
}

Popup_SelectEmote* PlayerEmoteOption::OpenSelectEmotePopup() {
    if (!_isEmoteOptionActive) return nullptr;
    auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    Platform::Ui::Widget* canvas = stack ? stack->Canvas() : nullptr;
    const char* templateName = TemplateName(content->GetBoardRelatedPosition());
    if (!canvas || !templateName) return nullptr;
    // Added to the canvas, so the popup is not destroyed along with the seat; the position is
    // therefore worked out from this option's ancestors.
    auto& popup = canvas->Add<Popup_SelectEmote>(templateName);
    popup.Rect().anchoredPosition = ScreenPosition(*this);
    // Must be set before Setup, which looks up each emote's config through it and would otherwise
    // add no buttons.
    popup.emotePresentationConfigRepository = emotePresentationConfigRepository;
    SelectEmoteUIData data = BuildSelectEmoteUIData();
    popup.Setup(data, playerCurrenciesImageConfig);
    auto enough = Foundation::ServiceLocator::TryFind<WalletControllers::WalletCurrencyAmountCheckerService>();
    auto wallet = Foundation::ServiceLocator::TryFind<WalletControllers::WalletCurrencyRetrieverService>();
    for (const auto& row : data.Emotes) {
        const auto& emote = row.EmoteReadAccess;
        auto coupon = emote->GetCouponCurrencyReadAccess();
        auto held = coupon && wallet ? wallet->RetrieveCurrencyWithReadAccess(coupon->GetName()) : nullptr;
        auto cost = emote->GetCurrentBaseCost();
        auto price = cost ? cost->GetCurrency() : nullptr;
        // A held coupon is enough by itself, whatever the price. Otherwise the wallet must cover
        // the tier price: at 50 gems with 40 held and no coupon, the button is shown but cannot be
        // pressed. Without the checker service, coupons alone enable a button.
        const bool canPay = (held && held->GetAmount() >= 1) ||
                            (price && enough && enough->DoIHaveEnoughCurrency(price->GetName(), price->GetAmount()));
        popup.SetPurchaseButtonIntractableStatus(emote->GetName(), canPay);
    }
    return &popup;
}

// Icons given to the factory win. The fallback is looked up for each seat as it is added, so the
// item service need not exist when the factory is made.
void EmoteOptionFactory::AddEmoteOption(Screen::PlayerInfoPresenter& seat,
                                        std::shared_ptr<const BoardGame::Logic::EmotePresentationConfigRepository> repository) {
    auto& option = seat.AddOption<PlayerEmoteOption>();
    option.emotePresentationConfigRepository = std::move(repository);
    option.playerCurrenciesImageConfig = images_;
    // The currency icons are the match screen's item service's, when the session has one.
    if (option.playerCurrenciesImageConfig.images.empty())
        if (auto consumer = Foundation::ServiceLocator::TryFind<Screen::InGameItemConsumer>())
            option.playerCurrenciesImageConfig = consumer->GetCurrenciesImageConfig();
}

}  // namespace Features::Economy::Emote
