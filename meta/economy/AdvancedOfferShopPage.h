#pragma once
// The advanced limited offers in the shop page's limited-offer section: records, then offers;
// one card per offer in priority order, under the section's advanced-offer parent, made from
// the layout of the offer's theme id; a tap sends the offer to the store flow (real money), buys
// it at once (free) or opens the purchase preview (coins or gems). Each offer is adapted and
// built inside a boundary: a failing offer is logged and left out, the following ones are built.
// A purchase is matched among the advanced offers only, since it came from their card.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "meta/economy/AdvancedOfferCard.h"
#include "meta/economy/AdvancedOffers.h"
#include "meta/economy/ShopPage.h"
#include "platform/core/Routine.h"

namespace Features::LayerThree::Shop::AdvancedLimitedOffer {

class ALO_Shop_Page_Adapter : public ShopPageAdvancedOffers, public Platform::RoutineHost {
public:
    // A card layout: makes the card under parent.
    using Layout = std::function<ALOPresenter&(Platform::Ui::Widget& parent)>;
    // The card layouts, listed by theme id.
    static const std::vector<Layout>& CardLayouts();

    ALO_Shop_Page_Adapter(Platform::Ui::Widget* limitedOfferSection, std::vector<Layout> layouts,
                          Platform::Ui::VerticalLayoutGroup* layoutGroupComponent, std::shared_ptr<ShopManager> shopManager,
                          Shop_Page* shopPage);
    ~ALO_Shop_Page_Adapter() override;

    void PrepareAdvancedLimitedOffers() override;
    void Refresh() override { RefreshAdvancedLimitedOffers(); }
    void CleanUp() override { Cleanup(); }
    std::vector<ShopPackage> OffersAsShopPackages() const override;

    void RefreshAdvancedLimitedOffers();
    void Cleanup();
    const OfferList& GetAdvancedLimitedOfferServerData() const { return advancedLimitedOfferServerData; }
    const std::map<ALOModel*, std::shared_ptr<AdvancedOfferResponse>>& GetALOModelToResponseCollection() const {
        return aloModelToAloResponseCollection;
    }
    const std::map<ALOModel*, ALOPresenter*>& Presenters() const { return advancedLimitedOfferPresenters; }
    // The cards in the order shown.
    std::vector<ALOPresenter*> Cards() const;

    void OnAdvancedLimitedOfferButtonPressed(ALOModel* model);
    bool CanUserBuyAdvancedLimitedOffer(const AdvancedOfferResponse& offer) const;
    void PurchaseWithInGameCurrency(ALOModel* model);
    void PurchaseWithoutCashAdvancedLimitedOfferSuccessful(int id);
    void PurchaseWithoutCashAdvancedLimitedOfferFailed();
    void OnPurchaseAdvancedLimitedOfferSuccess(const std::string& sku);
    void OnPurchaseAdvancedLimitedOfferFailed();

private:
    void FetchOffers();
    void BuildCards();
    // Each card's object (an error is logged and the others go on).
    void DestroyCards();
    void RebuildLayout();
    ALOModel* FindAloModel(int packageId) const;
    void TryToUpdatePresenter(ALOModel* model);
    void SetInFlight(ALOModel* model, bool inFlight);

    OfferList advancedLimitedOfferServerData;
    std::map<ALOModel*, ALOPresenter*> advancedLimitedOfferPresenters;
    std::map<ALOModel*, std::shared_ptr<AdvancedOfferResponse>> aloModelToAloResponseCollection;
    std::shared_ptr<ShopManager> shopManager;
    Platform::Ui::Widget* limitedOfferSection;
    Platform::Ui::Widget* cardsParent;
    std::vector<Layout> layouts;
    Platform::Ui::VerticalLayoutGroup* layoutGroupComponent;
    Shop_Page* shopPage;
    ALOSpriteLoadSystem sprites;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Makes the shop page build its advanced offers with this adapter.
void InstallShopPageAdvancedOffers();

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer
