#pragma once
// The shop page of the main menu, its tabs and section scrolling.
//
//   Shop_Page/ComingSoonText
//   Shop_Page/Tabs/Content/<id>Tab/{Icon, Effect, TabOn, TabOff}
//   Shop_Page/Scroll/Content/Layout/
//       LimitedOfferSection/{ShopCategory, InfoButton, Packages, AdvancedOffers}
//       CoinSection/Packages, GemSection/Packages, StickerSection/Packages,
//       AvatarSection/Packages (avatar, frame and plaque tiles, in that order),
//       SpecialRewardSection/{CoinVideoAd, GemVideoAd}
//
// Tiles call back with the id of their package; the page looks it up in the list the tile was
// made from (shop packages, limited offers or advanced offers), never across lists or by sku.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "meta/economy/AdManager.h"
#include "meta/economy/ShopPreview.h"
#include "meta/economy/ShopRecords.h"
#include "meta/economy/ShopTiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "ui/SinglePageController.h"

namespace Features::LayerThree::Shop {

class ShopManager;

enum class ShopSections { Discount = 0, Coin = 1, Gem = 2, Sticker = 3, CosmeticOffer = 4, SpecialReward = 5 };

// ---- tabs ----

struct ShopTabDto {
    std::string id;
    std::string icon;
    bool isActive = true;
};

class NavigateShopPageSection;
class HandleTabSelection;

class SetupTab : public Platform::Ui::Widget {
public:
    static constexpr const char* LIMITED_OFFER_SECTION_ID = "Discount";
    explicit SetupTab(std::string name);
    void Execute(const std::string& icon, const std::string& tabID, bool isActive);
    Platform::Ui::Image* icon;
    Platform::Ui::Widget* effect;
};

class SelectTab : public Platform::Ui::Button {
public:
    static constexpr const char* LIMITED_OFFER_SECTION_ID = "Discount";
    explicit SelectTab(std::string name, HandleTabSelection* selection = nullptr);
    void Select();
    void Deselect();
    void ActiveStatus(bool canSelect) { interactable = canSelect; }
    void Execute();
    bool IsSelected() const { return tabOn->ActiveSelf(); }

    std::string sectionId;
    Platform::Ui::Widget *tabOn, *tabOff;

private:
    HandleTabSelection* _handleTabSelection;
};

class HandleTabSelection {
public:
    explicit HandleTabSelection(NavigateShopPageSection* navigate = nullptr) : _navigateShopPageSection(navigate) {}
    void Add(SelectTab* tab) { _allTabs.push_back(tab); }
    // Deselects every tab, then selects the first without scrolling.
    void Start();
    void Execute(SelectTab* tab);
    SelectTab* Current() const { return _currentTab; }
    const std::vector<SelectTab*>& Tabs() const { return _allTabs; }

private:
    SelectTab* _currentTab = nullptr;
    std::vector<SelectTab*> _allTabs;
    NavigateShopPageSection* _navigateShopPageSection;
};

// Scrolls the page to a section: its top from the active panels above it, over the span the
// content can scroll, clamped; animated with an out-back ease.
class NavigateShopPageSection {
public:
    static constexpr double ScrollSeconds = 0.5;
    NavigateShopPageSection(Platform::Ui::ScrollList* scroll, Platform::Ui::VerticalLayoutGroup* content)
        : scroll(scroll), contentVerticalLayoutGroup(content) {}
    // False (nothing scrolls, no sound) when no active panel carries the id.
    bool Execute(const std::string& sectionId);
    void SetShopTabs(std::vector<ShopTabDto> tabs) { shopTabs = std::move(tabs); }
    // The normalized position the last Execute aimed at.
    std::optional<float> LastTarget() const { return lastTarget_; }
    const std::map<std::string, float>& SectionTops() const { return _sectionsTopYPosition; }

    Platform::Ui::ScrollList* scroll;
    Platform::Ui::VerticalLayoutGroup* contentVerticalLayoutGroup;
    std::vector<Platform::Ui::Widget*> panels;
    std::vector<ShopTabDto> shopTabs;

private:
    std::map<std::string, float> _sectionsTopYPosition;
    std::optional<float> lastTarget_;
};

// Builds the tabs from its list and follows whether limited offers exist (the discount tab).
class SetupShopTabs : public Platform::Ui::Widget, public Foundation::EventListener {
public:
    SetupShopTabs(std::string name, std::vector<ShopTabDto> tabs, NavigateShopPageSection* navigate);
    ~SetupShopTabs() override;
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
    void SetLimitedOffersExist(bool isActive);
    HandleTabSelection& Selection() { return selection_; }
    SelectTab* TabOf(const std::string& id) const;

    std::vector<ShopTabDto> shopTabs;
    Platform::Ui::Widget* content;

private:
    HandleTabSelection selection_;
    // The manager it registered with, unregistered from even once it has left the locator.
    std::weak_ptr<Foundation::BasicEventManager> events_;
};

// ---- the page ----

class Shop_Page;

// The advanced-limited-offer section, made by the offers feature for each package build.
class ShopPageAdvancedOffers {
public:
    virtual ~ShopPageAdvancedOffers() = default;
    virtual void PrepareAdvancedLimitedOffers() = 0;
    virtual void Refresh() = 0;
    virtual void CleanUp() = 0;
    // The offers as packages, once the server's data is there (empty before).
    virtual std::vector<ShopPackage> OffersAsShopPackages() const = 0;
};

class Shop_Page : public SinglePageController {
public:
    using IdCallback = ShopCosmeticItemPresenter::IdCallback;
    // A limited-offer tile of a kind ("sticker", "avatar", "frame", "nameplate") under parent;
    // null for none. Unset: the shop's own cosmetic and sticker tiles.
    using LimitedOfferTileFactory = std::function<Platform::Ui::Widget*(Platform::Ui::Widget& parent, const std::string& kind,
                                                                        const ShopPackage& offer, IdCallback onPurchase, bool owned)>;
    using AdvancedOffersFactory = std::function<std::unique_ptr<ShopPageAdvancedOffers>(Shop_Page& page)>;
    static LimitedOfferTileFactory& LimitedOfferTiles();
    static AdvancedOffersFactory& AdvancedOffers();

    enum class PackageList { Shop, Limited, Advanced };
    static constexpr const char* LimitedOfferDefaultTitle = "پیشنهاد ویژه";
    static constexpr const char* PurchaseResultTitle = "نتیجه خرید";
    static constexpr const char* AlreadyOwnedText = "این بسته در بایگانی شما موجود است";

    explicit Shop_Page(std::string name = "Shop_Page");
    ~Shop_Page() override;

    void PrepareState(std::function<void()> done) override;
    void OnBeforeStateChange(std::function<void()> ready) override;
    void OnBackButtonPressed() override;
    void GoToSection() override;

    void RequestToPurchaseAPackage(int packageId);
    void RequestToPurchaseWithoutCashShopPackage(PackageList list, const std::string& id);
    void OnRequestToPurchaseAPackageWithoutCash(const ShopPackage& package);
    void PurchaseWithoutCashSuccessful(int id);
    void PurchseWithoutCashUnsuccessful();
    void OnPurchaseSuccess(const std::string& sku);
    void OnPurchaseFail();
    void OnClickLimitedOfferInfo();
    void RefreshLimitedOfferPackages();
    void RefreshPackagesStatus();
    void OnGetShopPackagesRequestSucceed();
    void OnGetShopPackagesRequestFail();
    void OnGetLimitedOffersRequestSucceed();
    void OnGetLimitedOffersRequestFail() {}

    bool DataCached() const { return dataCached; }
    const std::vector<ShopPackage>& PackagesData() const { return packagesData; }
    const std::vector<ShopPackage>& LimitedOffersData() const { return limitedOffersData; }
    const std::vector<Platform::Ui::Widget*>& PackagesPresenters() const { return packagesPresenters; }
    const std::vector<Platform::Ui::Widget*>& LimitedOfferPackagePresenters() const { return limitedOfferPackagePresenters; }
    ShopPageAdvancedOffers* AdvancedOfferAdapter() const { return aloShopPageAdapter.get(); }
    Popup_CosmeticPurchasePreview* OpenPreview() const;
    int LayoutRefreshes() const { return layoutRefreshes_; }

    Platform::Ui::Text* comingSoonText;
    Platform::Ui::ScrollList* scroll;
    Platform::Ui::VerticalLayoutGroup* layoutGroupComponent;
    Platform::Ui::Widget *limitedOfferSection, *limitedOfferPackagesParent, *advancedOffersParent;
    Platform::Ui::Button* limitedOfferInfoButton;
    ShopCategory* limitedOfferCategory;
    Platform::Ui::Widget *coinSection, *coinPackagesParent, *gemSection, *gemPackagesParent;
    Platform::Ui::Widget *stickerSection, *stickerPackagesParent, *avatarSection, *avatarPackagesParent;
    // The rewarded-video tiles; the page sets up only the coin tile.
    Platform::Ui::Widget* specialRewardSection;
    Features::LayerOne::Advertisement::CoinAdPresenter* coinAdPresenter;
    Features::LayerOne::Advertisement::GemAdPresenter* gemAdPresenter;
    SetupShopTabs* tabs;
    std::unique_ptr<NavigateShopPageSection> NavigateShopPageSectionComponent;

private:
    Platform::Ui::Widget* AddSection(const std::string& name, Platform::Ui::Widget** parent);
    void BuildPackageTile(const ShopPackage& package);
    void SortCosmeticChildren();
    void StartLayoutRefresh();
    bool Owned(const ShopPackage& package) const;
    const std::vector<ShopPackage>* ListOf(PackageList list, std::vector<ShopPackage>& advanced) const;

    std::shared_ptr<ShopManager> _shopManager;
    std::vector<ShopPackage> packagesData, limitedOffersData;
    std::vector<Platform::Ui::Widget*> packagesPresenters, limitedOfferPackagePresenters;
    std::unique_ptr<ShopPageAdvancedOffers> aloShopPageAdapter;
    bool dataCached = false;
    // The store purchase started here: its package, looked up by id when it began.
    std::optional<ShopPackage> storePurchase_, withoutCashPurchase_;
    Popup_CosmeticPurchasePreview* preview_ = nullptr;
    std::weak_ptr<void> previewLife_;
    int layoutRefreshes_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The reward result popup of a bought package.
void ShowPackageReward(const ShopPackage& package);

// A button that opens the shop at its section from anywhere in the menus.
class NavigateToShopSection : public Platform::Ui::Button {
public:
    explicit NavigateToShopSection(std::string name, ShopSections section = ShopSections::Discount);
    ShopSections targetSection;
};

// The tabs of the page, in the panels' order.
const std::vector<ShopTabDto>& DefaultShopTabs();

}  // namespace Features::LayerThree::Shop
