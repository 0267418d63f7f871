/*
 * Prints the advanced offers as their cards show them, then the limited offers and the wallet, and
 * can buy one advanced offer. Services are installed only where missing, then each server request
 * is made in turn, with Wait running the main loop until its callback answers. Purchases are
 * loaded before the offers, because each card is built with its bought state. The cards that could
 * be built are kept by offer id, and a purchase picks from them, updates its card and prints the
 * wallet again for comparison.
 */
#include "app/MetaOffers.h"

#include "app/MetaShop.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <functional>

#include "foundation/ServiceLocator.h"
#include "meta/economy/AdvancedOfferCard.h"
#include "meta/economy/AdvancedOffers.h"
#include "meta/economy/LimitedOffers.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopPurchase.h"
#include "meta/economy/WalletFeature.h"
#include "platform/core/Loop.h"
#include "platform/io/HttpClient.h"

namespace App {

namespace {

namespace Shop = Features::LayerThree::Shop;
namespace Alo = Features::LayerThree::Shop::AdvancedLimitedOffer;
using Features::PlayerAssets::Wallet::WalletFeatureInitializer;

// Returns whether the condition holds at the end, so a false result means that the time ran out
// first. Callers that can go on without the answer ignore it.
bool Wait(const std::function<bool()>& done, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

// Success and failure raise the same flag: a failed refresh still prints, with the amounts the
// container already holds.
void PrintWallet(std::ostream& out) {
    bool done = false;
    if (auto refresh = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>()) {
        refresh->SendInventoryDataGetterRequest([&] { done = true; }, [&] { done = true; });
        Wait([&] { return done; });
    }
    out << "wallet:";
    for (const auto& c : WalletFeatureInitializer::Installed()->Container().RetrieveAllCurrencies()) out << " " << c->GetName() << " " << c->GetAmount();
    out << "\n";
}

const char* CurrencyText(Alo::CurrencyType t) {
    switch (t) {
        case Alo::CurrencyType::Coin: return "coin";
        case Alo::CurrencyType::Gem: return "gem";
        case Alo::CurrencyType::HardCurrency: return "toman";
        default: return "other";
    }
}

// What the card shows, in one line.
std::string CardLine(const Alo::ALOPresenter& card) {
    const auto& v = card.View();
    // A sold-out image is decided first, then an enabled price button, then the after-buy button,
    // and "coming soon" is what remains. The vaguer "ended or sold out" is used when the review
    // text shows without a remaining time.
    std::string state = v.soldOutImage->ActiveSelf() ? (v.reviewStoreTextField->ActiveSelf() && !v.remainingTimeGroup->ActiveSelf() ? "ended or sold out" : "sold out")
                        : v.priceButton->interactable ? "on sale"
                        : v.afterBuyPriceButton->ActiveSelf() ? "bought"
                                                               : "coming soon";
    // Overrules the chain above, where the sold-out image and the price button are tested earlier:
    // a card with both the sold-out image and the after-buy button reads "bought".
    if (v.afterBuyPriceButton->ActiveSelf()) state = "bought";
    // The first active mode wins. A discounted card with the texts 80 and 100 prints "80 (was
    // 100)"; with no active mode the price is "-".
    std::string price = v.freePriceMode->ActiveSelf()       ? "free"
                        : v.discountPriceMode->ActiveSelf() ? v.priceAfterDiscountText->GetText() + " (was " + v.priceBeforeDiscountText->GetText() + ")"
                        : v.normalPriceMode->ActiveSelf()   ? v.priceNormalText->GetText()
                                                            : "-";
    std::string line = state + ", " + price;
    if (v.remainingQuantityGroup->ActiveSelf()) line += ", quantity:" + v.remainingQuantityText->GetText();
    if (v.remainingTimeGroup->ActiveSelf()) line += ", " + v.remainingTimeTitleTextField->GetText() + " " + v.remainingTimeTextField->GetText();
    // Period may be null, so it is tested before its flag is read.
    if (card.Model()->Period && card.Model()->Period->IsPeriodic) line += ", turn " + v.periodTextField->GetText();
    return line;
}

}  // namespace

// A buyScheduleId of zero or less only lists. The result is 0 after a listing or a successful
// purchase, and 1 when the offers fail to load, the id is not shown or the purchase does not
// succeed.
int RunOffersRoad(const std::string& mainServer, int buyScheduleId, std::ostream& out, std::ostream& err) {
    auto http = std::make_shared<Platform::HttpClient>();
    PayAtTheServersMarket(mainServer, http);
    // Each manager is looked for first, so one that is already registered keeps its loaded state.
    if (!Foundation::ServiceLocator::TryFind<Shop::ShopManager>()) Shop::ShopManager_ServiceInstaller().Install();
    if (!Foundation::ServiceLocator::TryFind<Alo::AdvancedLimitedOfferManager>()) Alo::AdvancedLimitedOfferManager_ServiceInstaller().Install();
    if (!Foundation::ServiceLocator::TryFind<Shop::LimitedOffer::LimitedOfferManager>())
        Shop::LimitedOffer::LimitedOfferManager_ServiceInstaller().Install();
    auto shop = Foundation::ServiceLocator::Find<Shop::ShopManager>();
    auto manager = Foundation::ServiceLocator::Find<Alo::AdvancedLimitedOfferManager>();
    bool done = false, ok = false;
    // Failure is tolerated here, as both callbacks only end the wait; the offers' own request
    // below has to succeed.
    manager->GetAllPurchasedAdvancedLimitedOffersFromServer([&] { done = true; }, [&] { done = true; }, false);
    Wait([&] { return done; });
    done = false;
    // Only success sets ok, which separates a failed answer from a good one; a timeout is caught
    // by Wait.
    manager->GetAllAdvancedLimitedOffersFromServer([&] { ok = done = true; }, [&] { done = true; }, false);
    if (!Wait([&] { return done; }) || !ok) {
        err << "pardavel: the advanced offers were not loaded\n";
        return 1;
    }
    // The cards are added under this widget while the map below keeps bare pointers to them, so it
    // has to last until the last CardLine.
    Platform::Ui::Widget root("Offers");
    Alo::OfferList offers = manager->GetAdvancedLimitedOffers().value_or(Alo::OfferList{});
    // A stable sort keeps the manager's order among equal priorities: for priorities 2, 1, 1 the
    // two 1s come first, in the order they had.
    std::stable_sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) {
        return a->advancedOfferShopPackage->Priority < b->advancedOfferShopPackage->Priority;
    });
    std::map<int, std::pair<Alo::ALOPresenter*, std::shared_ptr<Alo::AdvancedOfferResponse>>> cards;
    for (const auto& offer : offers) {
        // An offer that throws while it is adapted or set up is reported and skipped without
        // losing the others. It never enters cards, so it cannot be bought either.
        try {
            auto& model = Alo::AdvancedOfferResponseAdapter::AdaptResponseData(offer.get(), manager->IsOfferBought(*offer));
            auto& card = root.Add<Alo::ALOPresenter>("Card" + std::to_string(offer->Id));
            card.Setup(&model, nullptr, {});
            cards[offer->Id] = {&card, offer};
            out << "offer " << offer->Id << " (" << offer->advancedOfferShopPackage->Name << ", " << CurrencyText(model.Payment->Currency)
                << "): " << CardLine(card) << "\n";
        } catch (const std::exception& e) {
            out << "offer " << offer->Id << ": left out (" << e.what() << ")\n";
        }
    }
    auto limited = Foundation::ServiceLocator::Find<Shop::LimitedOffer::LimitedOfferManager>();
    done = false;
    limited->GetAllLimitedOffersFromServer([&] { done = true; }, [&] { done = true; }, false);
    Wait([&] { return done; });
    // A list that was not loaded counts as empty and prints nothing.
    for (const auto& p : limited->GetLimitedOffers().value_or(std::vector<Shop::ShopPackage>{}))
        out << "limited " << p.id() << " (" << p.packageName() << "): " << p.price()
            << (p.items().front().unitName() == int(Shop::CurrencyName::Coin) ? " coin" : " gem") << ", " << p.count() << " left, "
            << p.offerStartTime() << " to " << p.offerEndTime() << "\n";
    PrintWallet(out);
    if (buyScheduleId <= 0) return 0;

    // Searches the advanced offers only; the id of a limited offer is not found here.
    auto it = cards.find(buyScheduleId);
    if (it == cards.end()) {
        err << "pardavel: no advanced offer " << buyScheduleId << " is shown\n";
        return 1;
    }
    // Copies the pair, so the shared pointer keeps the offer alive for the package reference
    // below.
    auto [card, offer] = it->second;
    const auto& package = *offer->advancedOfferShopPackage;
    bool finished = false, succeeded = false;
    // Hard currency goes through the purchase flow handler, which is prepared before the request;
    // other currencies are paid without cash. That path sends the package's id, not the offer id
    // the user typed.
    if (card->Model()->Payment->Currency == Alo::CurrencyType::HardCurrency) {
        shop->PreparePurchaseFlowHandler();
        shop->RequestToPurchaseAdvancedLimitedOffer(package, [&](const std::string&) { finished = succeeded = true; }, [&] { finished = true; });
    } else {
        shop->PurchaseWithoutCash(std::make_shared<Shop::AdvancedLimitedOfferPurchaseWithoutCashRequest>(), [&](int) { finished = succeeded = true; },
                                  [&] { finished = true; }, package.Id, false);
    }
    // Gets 120 seconds instead of the usual 30; if they pass, the line below says "not answered"
    // and the result is 1.
    Wait([&] { return finished; }, 120);
    if (succeeded) {
        // Records the purchase in the manager and on the card before CardLine reads the card
        // again.
        manager->SaveToBoughtOfferId(*offer);
        card->SetBoughtMode();
    }
    out << "purchase " << buyScheduleId << ": " << (!finished ? "not answered" : succeeded ? "succeeded" : "failed") << "; card: " << CardLine(*card)
        << "\n";
    PrintWallet(out);
    return succeeded ? 0 : 1;
}

}  // namespace App
