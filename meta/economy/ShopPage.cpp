/*
 * Builds the shop screen and carries a purchase from tile to result. PrepareState asks ShopManager
 * for limited offers and packages; their success callbacks copy the lists and rebuild the tiles,
 * then schedule a layout refresh. A tap on a coin or gem tile starts a store purchase, while
 * cosmetic tiles open a preview whose confirmation spends from the wallet. Tabs and panels are
 * matched by position, and that pairing drives the scrolling. Callbacks that may outlive the page
 * hold a weak life token and do nothing once the page is gone.
 */
#include "meta/economy/ShopPage.h"

#include <algorithm>
#include <cctype>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/WalletFeature.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/Ease.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::Shop {

namespace Fields = Foundation::DataFields;
using Platform::Debug;
using Platform::Ui::Widget;

namespace {
void Propagate(const Foundation::GameEvent& e) { Foundation::EventManager::PropagateIfRegistered(e, nullptr); }
auto* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }
void PlaySound(SoundType sound) {
    if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(sound);
}
bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
// Returns null when there is no popup manager or the popup did not open; the message is then
// dropped.
Popup_Message* Message(const std::string& title, const std::string& text) {
    auto* popups = Popups();
    auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    if (message) message->Setup(title, text);
    return message;
}
}  // namespace

// ---- tabs ----

const std::vector<ShopTabDto>& DefaultShopTabs() {
    // The order must match the `panels` list in the Shop_Page constructor, because navigation
    // pairs the two by index.
    static const std::vector<ShopTabDto> tabs = {{"Discount", "tab_discount", true},
                                                 {"Coin", "tab_coin", true},
                                                 {"Gem", "tab_gem", true},
                                                 {"Sticker", "tab_sticker", true},
                                                 {"CosmeticOffer", "tab_cosmetic", true},
                                                 {"SpecialReward", "tab_special_reward", true}};
    return tabs;
}

SetupTab::SetupTab(std::string name) : Widget(std::move(name)) {
    icon = &Add<Platform::Ui::Image>("Icon");
    effect = &Add<Widget>("Effect");
    effect->SetActive(false);
}

// Renames the widget to `tabID`. SetupShopTabs::SetLimitedOffersExist later finds it by that name,
// so the "Tab" suffix must be the same in both places. The effect shows on inactive tabs.
void SetupTab::Execute(const std::string& iconSprite, const std::string& tabID, bool isActive) {
    icon->spriteId = iconSprite;
    effect->SetActive(!isActive);
    SetName(tabID);
}

SelectTab::SelectTab(std::string name, HandleTabSelection* selection) : Button(std::move(name)), _handleTabSelection(selection) {
    tabOn = &Add<Widget>("TabOn");
    tabOff = &Add<Widget>("TabOff");
    Deselect();
    onClick.AddListener([this] { Execute(); });
    // Tabs join the selection as they are constructed, so creation order decides which one Start
    // selects.
    if (_handleTabSelection) _handleTabSelection->Add(this);
}

void SelectTab::Select() {
    tabOn->SetActive(true);
    tabOff->SetActive(false);
}

void SelectTab::Deselect() {
    tabOn->SetActive(false);
    tabOff->SetActive(true);
}

void SelectTab::Execute() {
    if (_handleTabSelection) _handleTabSelection->Execute(this);
}

// Run once all tabs have been added. It marks the first one as current without scrolling, since
// the page has no tiles yet.
void HandleTabSelection::Start() {
    for (auto* tab : _allTabs) tab->Deselect();
    _currentTab = _allTabs.empty() ? nullptr : _allTabs.front();
    if (_currentTab) _currentTab->Select();
}

void HandleTabSelection::Execute(SelectTab* tab) {
    if (!tab) return;
    // Deselecting comes first so that tapping the current tab again leaves it on. Such a tap still
    // scrolls back to its section.
    if (_currentTab) _currentTab->Deselect();
    _currentTab = tab;
    tab->Select();
    if (_navigateShopPageSection) _navigateShopPageSection->Execute(tab->sectionId);
}

// Scrolls to a section and returns false if it has no tab, is hidden, or the scroll parts are
// missing. Offsets are measured afresh on each call, because tiles and hidden sections change the
// heights.
bool NavigateShopPageSection::Execute(const std::string& sectionId) {
    _sectionsTopYPosition.clear();
    const float spacing = contentVerticalLayoutGroup ? contentVerticalLayoutGroup->spacing : 0;
    float sum = 0;
    for (size_t i = 0; i < panels.size() && i < shopTabs.size(); ++i) {
        // A hidden panel takes no room in the sum and gets no entry, so navigating to it fails
        // instead of landing on its neighbour.
        if (!panels[i] || !panels[i]->ActiveInHierarchy()) continue;
        // With spacing 40, a visible 500-high coin section starts at 0 and the gem section after
        // it at 540.
        _sectionsTopYPosition[shopTabs[i].id] = sum;
        sum += panels[i]->Size().y + spacing;
    }
    auto found = _sectionsTopYPosition.find(sectionId);
    if (found == _sectionsTopYPosition.end() || !scroll || !contentVerticalLayoutGroup) return false;
    const float content = contentVerticalLayoutGroup->Size().y;
    const float viewport = scroll->Size().y;
    // All of the content fits: there is nothing to scroll and the top is shown.
    const float span = content - viewport;
    // Position 1 is the top and 0 the bottom. With content 2400, viewport 1600 and a section at
    // 540, the span is 800 and the target 1 - 540 / 800 = 0.325. A section at 1280 would give -0.6
    // and is clamped to 0, the end of the list.
    const float target = span > 0 ? std::clamp(1 - found->second / span, 0.f, 1.f) : 1.f;
    lastTarget_ = target;
    auto& tweens = Platform::Ui::TweenRunner::Main();
    // Stops a scroll still running from an earlier tap; otherwise two tweens would write the same
    // position.
    tweens.Kill(*scroll);
    // The tween's functions capture the list pointer and not `this`, and the tween is bound to the
    // list's life token.
    auto* list = scroll;
    tweens.To<float>([list] { return list->NormalizedPosition().y; }, [list](float y) { list->SetVerticalNormalizedPosition(y); }, target,
                     ScrollSeconds)
        ->SetEase(Platform::Ui::Ease::OutBack)
        .SetTarget(scroll->LifeToken());
    PlaySound(SoundType::switchTab);
    return true;
}

SetupShopTabs::SetupShopTabs(std::string name, std::vector<ShopTabDto> tabs, NavigateShopPageSection* navigate)
    : Widget(std::move(name)), shopTabs(std::move(tabs)), selection_(navigate) {
    content = &Add<Widget>("Content");
    for (const auto& dto : shopTabs) {
        // The SelectTab constructor adds itself to selection_, so the loop needs no separate call
        // for that.
        auto& tab = content->Add<SelectTab>(dto.id + "Tab", &selection_);
        tab.ActiveStatus(dto.isActive);
        tab.sectionId = dto.id;
        tab.Add<SetupTab>("Setup").Execute(dto.icon, dto.id + "Tab", dto.isActive);
    }
    // Navigation needs the same tab list to translate a panel index into a section id; without it
    // no section would be found.
    if (navigate) navigate->SetShopTabs(shopTabs);
    selection_.Start();
    auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>();
    // Remembered only when registration succeeded, so the destructor does not unregister a
    // listener that was never accepted. The weak pointer also covers an event manager that is
    // destroyed first.
    if (events && events->Register(this)) events_ = events;
}

SetupShopTabs::~SetupShopTabs() {
    if (auto events = events_.lock()) events->UnRegister(this);
}

void SetupShopTabs::OnEvent(const Foundation::GameEvent& gameEvent, const void*) {
    if (auto* e = gameEvent.As<LimitedOfferExistEvent>()) SetLimitedOffersExist(e->isActive);
}

SelectTab* SetupShopTabs::TabOf(const std::string& id) const {
    for (auto* tab : selection_.Tabs())
        if (tab->sectionId == id) return tab;
    return nullptr;
}

// Shows or hides the limited-offer tab, and sets its effect to the opposite state just as
// SetupTab::Execute does. Repeating the call with the same value changes nothing, which matters
// because the page calls it directly and also sends the event that leads here.
void SetupShopTabs::SetLimitedOffersExist(bool isActive) {
    auto* tab = TabOf(SelectTab::LIMITED_OFFER_SECTION_ID);
    if (!tab) return;
    tab->ActiveStatus(isActive);
    if (auto* setup = tab->Find<SetupTab>(std::string(SetupTab::LIMITED_OFFER_SECTION_ID) + "Tab")) setup->effect->SetActive(!isActive);
}

// ---- the page ----

Shop_Page::LimitedOfferTileFactory& Shop_Page::LimitedOfferTiles() {
    static LimitedOfferTileFactory factory;
    return factory;
}

// Also empty by default; the page then has no advanced-offer adapter, and the places that use one
// test for null.
Shop_Page::AdvancedOffersFactory& Shop_Page::AdvancedOffers() {
    static AdvancedOffersFactory factory;
    return factory;
}

// Creates two nested groups: the returned outer section is what gets shown or hidden, and the
// inner row written to `*parent` is where tiles go.
Widget* Shop_Page::AddSection(const std::string& name, Widget** parent) {
    auto& section = layoutGroupComponent->Add<Platform::Ui::VerticalLayoutGroup>(name);
    section.contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    auto& packages = section.Add<Platform::Ui::HorizontalLayoutGroup>("Packages");
    packages.contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    *parent = &packages;
    // Stays hidden until BuildPackageTile places a package of this kind, so an empty section
    // leaves no gap.
    section.SetActive(false);
    return &section;
}

// Builds the whole widget tree before any data is known. The order in which sections are added to
// the layout group is their order on screen, and it must agree with `panels`, since offsets are
// summed in that order.
Shop_Page::Shop_Page(std::string name) : SinglePageController(std::move(name)) {
    comingSoonText = &Add<Platform::Ui::Text>("ComingSoonText");
    comingSoonText->SetActive(false);
    scroll = &Add<Platform::Ui::ScrollList>("Scroll");
    scroll->Rect().sizeDelta = {1080, 1600};
    layoutGroupComponent = &scroll->Content().Add<Platform::Ui::VerticalLayoutGroup>("Layout");
    layoutGroupComponent->contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    layoutGroupComponent->spacing = 40;
    limitedOfferSection = &layoutGroupComponent->Add<Platform::Ui::VerticalLayoutGroup>("LimitedOfferSection");
    limitedOfferSection->contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    limitedOfferCategory = &limitedOfferSection->Add<ShopCategory>("ShopCategory");
    limitedOfferInfoButton = &limitedOfferSection->Add<Platform::Ui::Button>("InfoButton");
    limitedOfferInfoButton->onClick.AddListener([this] { OnClickLimitedOfferInfo(); });
    auto& limited = limitedOfferSection->Add<Platform::Ui::HorizontalLayoutGroup>("Packages");
    limited.contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    limitedOfferPackagesParent = &limited;
    auto& advanced = limitedOfferSection->Add<Platform::Ui::VerticalLayoutGroup>("AdvancedOffers");
    advanced.contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    advancedOffersParent = &advanced;
    limitedOfferSection->SetActive(false);
    coinSection = AddSection("CoinSection", &coinPackagesParent);
    gemSection = AddSection("GemSection", &gemPackagesParent);
    stickerSection = AddSection("StickerSection", &stickerPackagesParent);
    avatarSection = AddSection("AvatarSection", &avatarPackagesParent);
    specialRewardSection = &layoutGroupComponent->Add<Platform::Ui::HorizontalLayoutGroup>("SpecialRewardSection");
    specialRewardSection->contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    coinAdPresenter = &specialRewardSection->Add<Features::LayerOne::Advertisement::CoinAdPresenter>("CoinVideoAd");
    gemAdPresenter = &specialRewardSection->Add<Features::LayerOne::Advertisement::GemAdPresenter>("GemVideoAd");
    NavigateShopPageSectionComponent = std::make_unique<NavigateShopPageSection>(scroll, layoutGroupComponent);
    // Index by index these belong to DefaultShopTabs: limitedOfferSection is 0 for "Discount", and
    // avatarSection is 4 for "CosmeticOffer". A new section needs an entry at the same place in
    // both lists.
    NavigateShopPageSectionComponent->panels = {limitedOfferSection, coinSection, gemSection, stickerSection, avatarSection,
                                                specialRewardSection};
    // Comes after the navigation object, because the tabs' constructor hands its list over to it.
    tabs = &Add<SetupShopTabs>("Tabs", DefaultShopTabs(), NavigateShopPageSectionComponent.get());
}

Shop_Page::~Shop_Page() {
    *alive_ = false;
    if (aloShopPageAdapter) aloShopPageAdapter->CleanUp();
}

// Picks one of four paths: the coming-soon text, an error log, a full fetch, or a fresh purchase
// handler for tiles that are already there. The "Discount" target forces a fetch even when data is
// cached, so offers are current when the player is sent to them.
void Shop_Page::PrepareState(std::function<void()> done) {
    if (!_shopManager) _shopManager = Foundation::ServiceLocator::TryFind<ShopManager>();
    if (!ShopManager::IsInCorrectTimeZone() && ShopManager::IsMarketHilla()) {
        comingSoonText->SetActive(true);
        comingSoonText->Rect().anchoredPosition = {0, 0};
    } else if (!_shopManager) {
        Debug::LogError("[Shop]: no shop manager; the page stays as it is");
    } else if (!dataCached || targetSection == "Discount") {
        isFocused = true;
        // The callbacks may run after the page is destroyed. They hold this weak token, and lock()
        // returns null once the page's own token is gone.
        std::weak_ptr<bool> alive = alive_;
        _shopManager->GetAllLimitedOffersFromServer(
            [this, alive] {
                if (alive.lock()) OnGetLimitedOffersRequestSucceed();
            },
            [this, alive] {
                if (alive.lock()) OnGetLimitedOffersRequestFail();
            },
            true);
        _shopManager->GetShopPackagesRequest(
            [this, alive] {
                if (alive.lock()) OnGetShopPackagesRequestSucceed();
            },
            [this, alive] {
                if (alive.lock()) OnGetShopPackagesRequestFail();
            },
            true);
        Propagate(Features::Global::MicroEvents::VisitShopPage{});
    } else {
        // The old handler's market callbacks must go before PreparePurchaseFlowHandler replaces
        // the handler; afterwards it can no longer be reached from here.
        _shopManager->RestPurchaseFlowHandlerConfigs();
        _shopManager->PreparePurchaseFlowHandler();
    }
    // Runs on every path and does not wait for the fetches, so the page may still be empty at this
    // point.
    if (done) done();
}

void Shop_Page::OnBeforeStateChange(std::function<void()> ready) {
    _shopManager = Foundation::ServiceLocator::TryFind<ShopManager>();
    isFocused = false;
    if (aloShopPageAdapter) {
        // The adapter cleans up while it still exists, and is dropped after that.
        aloShopPageAdapter->CleanUp();
        aloShopPageAdapter.reset();
    }
    coinAdPresenter->Stop();
    if (ready) ready();
}

void Shop_Page::OnBackButtonPressed() { Propagate(GoToHomeEvent{}); }

void Shop_Page::GoToSection() { NavigateShopPageSectionComponent->Execute(targetSection); }

// Looks only at the first item, so a package of several items counts as owned once the player has
// that one. With no items or no wallet the answer is no.
bool Shop_Page::Owned(const ShopPackage& package) const {
    if (package.items().empty()) return false;
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Find();
    return wallet && wallet->Inventory().FindAsset(package.items().front().currencyID()) != nullptr;
}

void Shop_Page::OnGetLimitedOffersRequestSucceed() {
    if (!_shopManager) return;
    // The page works on its own copy, so a later fetch that replaces the manager's list does not
    // disturb the tiles or an open purchase.
    limitedOffersData = _shopManager->GetLimitedOffers();
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    const std::string title = data ? data->GetFieldOfType<Fields::LimitedOfferShopSectionTitle>().value : "";
    limitedOfferCategory->SetupTitle(title.empty() ? LimitedOfferDefaultTitle : title);
    // The parent owns the tiles and this vector only points at them: destroy first, then clear.
    for (auto* tile : limitedOfferPackagePresenters) limitedOfferPackagesParent->DestroyChild(*tile);
    limitedOfferPackagePresenters.clear();
    const bool any = !limitedOffersData.empty();
    limitedOfferSection->SetActive(any);
    tabs->SetLimitedOffersExist(any);
    Propagate(LimitedOfferExistEvent(any));
    std::weak_ptr<bool> alive = alive_;
    // Binds the list as well as the token, so the id is looked up among the limited offers and not
    // among shop packages that may use the same number.
    IdCallback onPurchase = [this, alive](const std::string& id) {
        if (alive.lock()) RequestToPurchaseWithoutCashShopPackage(PackageList::Limited, id);
    };
    for (const auto& offer : limitedOffersData) {
        const std::string kind = offer.KindName();
        std::string matched;
        // The first word found decides, in this order. A kind containing both "avatar" and "frame"
        // becomes an avatar tile.
        for (const char* word : {"sticker", "avatar", "frame", "nameplate"})
            if (Contains(kind, word)) {
                matched = word;
                break;
            }
        // An offer of another kind gets no tile, though it still counts toward showing the
        // section.
        if (matched.empty()) continue;
        Widget* tile = nullptr;
        // An installed factory replaces all the built-in tiles and may return null, in which case
        // nothing is recorded.
        if (LimitedOfferTiles()) {
            tile = LimitedOfferTiles()(*limitedOfferPackagesParent, matched, offer, onPurchase, Owned(offer));
        } else if (matched == "sticker") {
            auto& t = limitedOfferPackagesParent->Add<ShopStickerPackagePresenter>("LimitedShopStickerPackage");
            // Sticker setup can refuse a package; the half-built tile is then removed so that no
            // empty box remains.
            if (t.Setup(offer, onPurchase, Owned(offer))) tile = &t;
            else limitedOfferPackagesParent->DestroyChild(t);
        } else if (matched == "avatar") {
            tile = limitedOfferPackagesParent->Add<ShopAvatarPackagePresenter>("LimitedShopAvatarPackage").Setup(offer, onPurchase, Owned(offer));
        } else if (matched == "frame") {
            tile = limitedOfferPackagesParent->Add<ShopFramePackagePresenter>("LimitedShopFramePackage").Setup(offer, onPurchase, Owned(offer));
        } else {
            tile = limitedOfferPackagesParent->Add<ShopNamePlaquePackagePresenter>("LimitedShopPlaquePackage").Setup(offer, onPurchase, Owned(offer));
        }
        if (tile) limitedOfferPackagePresenters.push_back(tile);
    }
    StartLayoutRefresh();
}

// Sorts a package into a section by words in its kind, with coin and gem tested before the
// cosmetics. The section is shown as soon as a package falls into it. A kind that matches nothing
// gets no tile.
void Shop_Page::BuildPackageTile(const ShopPackage& package) {
    const std::string kind = package.KindName();
    std::weak_ptr<bool> alive = alive_;
    IdCallback withoutCash = [this, alive](const std::string& id) {
        if (alive.lock()) RequestToPurchaseWithoutCashShopPackage(PackageList::Shop, id);
    };
    const bool owned = Owned(package);
    Widget* tile = nullptr;
    if (Contains(kind, "coin") || Contains(kind, "gem")) {
        const bool coin = Contains(kind, "coin");
        (coin ? coinSection : gemSection)->SetActive(true);
        auto& t = (coin ? coinPackagesParent : gemPackagesParent)->Add<ShopPackagePresenter>("ShopPackage");
        // Only the id is captured. RequestToPurchaseAPackage looks the package up again, so a tap
        // uses the data the page holds at that moment.
        t.Setup(package, [this, alive, id = package.id()](const std::string&) {
            if (alive.lock()) RequestToPurchaseAPackage(id);
        });
        tile = &t;
    } else if (Contains(kind, "sticker")) {
        stickerSection->SetActive(true);
        auto& t = stickerPackagesParent->Add<ShopStickerPackagePresenter>("StickerShopPackage");
        if (t.Setup(package, withoutCash, owned)) tile = &t;
        else stickerPackagesParent->DestroyChild(t);
    } else if (Contains(kind, "avatar")) {
        avatarSection->SetActive(true);
        tile = avatarPackagesParent->Add<ShopAvatarPackagePresenter>("AvatarPackage").Setup(package, withoutCash, owned);
    } else if (Contains(kind, "frame")) {
        avatarSection->SetActive(true);
        tile = avatarPackagesParent->Add<ShopFramePackagePresenter>("FramePackage").Setup(package, withoutCash, owned);
    } else if (Contains(kind, "nameplate")) {
        avatarSection->SetActive(true);
        tile = avatarPackagesParent->Add<ShopNamePlaquePackagePresenter>("PlaquePackage").Setup(package, withoutCash, owned);
    }
    if (tile) packagesPresenters.push_back(tile);
}

void Shop_Page::SortCosmeticChildren() {
    // Taken as a snapshot first, because the calls at the end reorder the very children being read
    // here.
    std::vector<Widget*> children;
    for (size_t i = 0; i < avatarPackagesParent->ChildCount(); ++i) children.push_back(&avatarPackagesParent->Child(i));
    auto key = [](const Widget* w) {
        const std::string name = Lower(w->Name());
        if (Contains(name, "avatar")) return 0;
        if (Contains(name, "frame")) return 1;
        if (Contains(name, "plaque")) return 2;
        return 3;
    };
    // The stable sort keeps the server's order within one kind. Moving each child to the end in
    // sorted order then leaves avatars first, then frames, then plaques.
    std::stable_sort(children.begin(), children.end(), [&](const Widget* a, const Widget* b) { return key(a) < key(b); });
    for (auto* child : children) child->SetAsLastSibling();
}

// Rebuilds the tiles from the manager's current list. It sends no package request itself, so it
// also serves to redraw after a purchase, when ownership has changed.
void Shop_Page::OnGetShopPackagesRequestSucceed() {
    if (!_shopManager) return;
    packagesData = _shopManager->GetShopPackagesList();
    // Same order as in PrepareState: callbacks off the old handler first, then a new handler made
    // from the list just received.
    _shopManager->RestPurchaseFlowHandlerConfigs();
    _shopManager->PreparePurchaseFlowHandler();
    for (auto* tile : packagesPresenters)
        if (auto* parent = tile->Parent()) parent->DestroyChild(*tile);
    packagesPresenters.clear();
    // The previous adapter must clean up before the assignment below destroys it.
    if (aloShopPageAdapter) aloShopPageAdapter->CleanUp();
    aloShopPageAdapter = AdvancedOffers() ? AdvancedOffers()(*this) : nullptr;
    if (aloShopPageAdapter) aloShopPageAdapter->PrepareAdvancedLimitedOffers();
    for (const auto& package : packagesData) {
        BuildPackageTile(package);
        SortCosmeticChildren();
    }
    coinAdPresenter->Setup(Features::LayerTwo::LuckyWheel::AdPlacement::Shop, 0);
    StartLayoutRefresh();
    // Set on success only. After a failed first fetch it stays false, so the next PrepareState
    // tries again.
    dataCached = true;
}

void Shop_Page::OnGetShopPackagesRequestFail() { Propagate(CouldntGetDataFromServerEvent{}); }

void Shop_Page::StartLayoutRefresh() {
    std::weak_ptr<bool> alive = alive_;
    // Waits for the end of the frame so that tiles added during this frame are measured together.
    // The page may be gone by then, hence the token.
    Platform::Loop::Main().AtEndOfFrame([this, alive] {
        if (!alive.lock()) return;
        // One rebuild runs with the group switched off and a second with it on; the group must end
        // enabled or later changes would not be laid out.
        layoutGroupComponent->enabled = false;
        Platform::Ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*layoutGroupComponent);
        layoutGroupComponent->enabled = true;
        Platform::Ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*layoutGroupComponent);
        ++layoutRefreshes_;
    });
}

// ---- store purchases ----

void Shop_Page::RequestToPurchaseAPackage(int packageId) {
    auto found = std::find_if(packagesData.begin(), packagesData.end(), [&](const ShopPackage& p) { return p.id() == packageId; });
    if (found == packagesData.end() || !_shopManager) return;
    // Keeps a copy until the outcome is known, so success can still name the package if the lists
    // are replaced while the store is open.
    storePurchase_ = *found;
    std::weak_ptr<bool> alive = alive_;
    _shopManager->RequestToPurchaseAShopPackage(
        *found,
        [this, alive](const std::string& sku) {
            if (alive.lock()) OnPurchaseSuccess(sku);
        },
        [this, alive] {
            if (alive.lock()) OnPurchaseFail();
        });
}

// Prefers the remembered package when its sku matches, then searches shop packages and limited
// offers. A sku found nowhere is logged and ends here, without analytics or a reward popup.
void Shop_Page::OnPurchaseSuccess(const std::string& sku) {
    std::optional<ShopPackage> bought;
    if (storePurchase_ && storePurchase_->sku() == sku) bought = storePurchase_;
    for (const auto* list : {&packagesData, &limitedOffersData})
        for (const auto& p : *list)
            if (!bought && p.sku() == sku) bought = p;
    storePurchase_.reset();
    if (!bought) {
        Debug::LogWarning("[Shop]: a purchase succeeded for a sku the page does not list");
        return;
    }
    if (_shopManager) _shopManager->HandlePackageAnalyticsEvents(*bought);
    ShowPackageReward(*bought);
}

void ShowPackageReward(const ShopPackage& bought) {
    Engagement::RewardPackage reward;
    for (const auto& item : bought.items()) reward.items.push_back({item.itemName(), item.amount()});
    const std::string& image = bought.imageId();
    // Accepts one to nine digits, so std::stoi can neither throw nor overflow: the largest value,
    // 999999999, is below the int limit of 2147483647. Any other image id leaves the popup's
    // default.
    if (!image.empty() && std::all_of(image.begin(), image.end(), [](unsigned char c) { return std::isdigit(c); }) && image.size() < 10)
        reward.imageId = std::stoi(image);
    auto* popups = Popups();
    if (auto* popup = popups ? popups->OpenPopup<Engagement::Popup_RewardResult>() : nullptr) popup->Setup(reward);
}

void Shop_Page::OnPurchaseFail() {
    // Forgotten on failure too, so that a later success is not matched with an abandoned purchase.
    storePurchase_.reset();
    ReportStorePurchaseFailed(PurchaseResultTitle);
}

// ---- purchases with coins or gems ----

const std::vector<ShopPackage>* Shop_Page::ListOf(PackageList list, std::vector<ShopPackage>& advanced) const {
    switch (list) {
        case PackageList::Shop: return &packagesData;
        case PackageList::Limited: return &limitedOffersData;
        case PackageList::Advanced:
            if (aloShopPageAdapter) advanced = aloShopPageAdapter->OffersAsShopPackages();
            return &advanced;
    }
    return nullptr;
}

Popup_CosmeticPurchasePreview* Shop_Page::OpenPreview() const {
    // The life token is tested first: preview_ is a plain pointer and must not be touched once the
    // popup has been destroyed.
    return previewLife_.expired() || preview_->IsClosing() ? nullptr : preview_;
}

// Opens the preview for a cosmetic package; nothing is paid until the player confirms there. An
// owned package gives a message and the search goes on, while the first unowned match ends it. A
// kind without a cosmetic type opens nothing.
void Shop_Page::RequestToPurchaseWithoutCashShopPackage(PackageList list, const std::string& id) {
    std::vector<ShopPackage> advanced;
    const auto* packages = ListOf(list, advanced);
    if (!packages) return;
    for (const auto& package : *packages) {
        if (std::to_string(package.id()) != id) continue;
        if (Owned(package)) {
            Message(PurchaseResultTitle, AlreadyOwnedText);
            continue;
        }
        const std::string kind = package.KindName();
        std::optional<CosmeticTypes> type;
        if (Contains(kind, "avatar")) type = CosmeticTypes::Avatar;
        else if (Contains(kind, "sticker")) type = CosmeticTypes::Sticker;
        else if (Contains(kind, "frame")) type = CosmeticTypes::Frame;
        else if (Contains(kind, "nameplate")) type = CosmeticTypes::NamePlaque;
        auto* popups = Popups();
        auto* preview = type && popups ? popups->OpenPopup<Popup_CosmeticPurchasePreview>() : nullptr;
        if (preview) {
            std::weak_ptr<bool> alive = alive_;
            // The package is captured by value, because the list it came from may be a local
            // vector or be replaced before the player confirms.
            preview->Setup(package, [this, alive, package] {
                if (alive.lock()) OnRequestToPurchaseAPackageWithoutCash(package);
            }, *type);
            preview_ = preview;
            previewLife_ = preview->LifeToken();
            if (_shopManager)
                _shopManager->previewPurchaseSucceeded = [preview, life = preview->LifeToken()](const ShopPackage& bought) {
                    if (!life.expired()) preview->PurchaseSuccessful(bought);
                };
        }
        return;
    }
}

void Shop_Page::OnRequestToPurchaseAPackageWithoutCash(const ShopPackage& package) {
    const int unit = package.items().empty() ? int(CurrencyName::Gem) : package.items().front().unitName();
    static const char* const names[] = {"Gem", "Coin", "Cash"};
    // The unit is an index into the names: 1 gives "Coin". Values outside 0 to 2 fall back to
    // "Gem", which also guards the array access.
    const std::string currency = unit >= 0 && unit < 3 ? names[unit] : "Gem";
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Find();
    auto held = wallet ? wallet->Container().FindCurrency(currency) : nullptr;
    // A balance equal to the price is enough: with a price of 300, holding 300 passes and 250 does
    // not. A missing wallet, currency or manager takes the same way out, before anything is
    // withdrawn.
    if (!_shopManager || !held || held->GetAmount() < package.price()) {
        if (auto* preview = OpenPreview()) preview->OnPurchaseFaild();
        else OpenPurchaseErrorPopup(ShortfallPopup(unit));
        return;
    }
    // The price leaves the local wallet now; a failure brings the server's balance back.
    wallet->Withdraw(currency, package.price());
    // Remembered so that success can add the item to the inventory; only the id comes back from
    // the request.
    withoutCashPurchase_ = package;
    std::weak_ptr<bool> alive = alive_;
    _shopManager->PurchaseWithoutCash(
        std::make_shared<ShopPackagePurchaseWithoutCashRequest>(),
        [this, alive](int id) {
            if (alive.lock()) PurchaseWithoutCashSuccessful(id);
        },
        [this, alive] {
            if (alive.lock()) PurchseWithoutCashUnsuccessful();
        },
        package.id(), true);
}

void Shop_Page::PurchaseWithoutCashSuccessful(int id) {
    // Comes first because the manager finds the package by id in its present lists, which the
    // refresh at the end may replace.
    if (_shopManager) _shopManager->PurchaseWithoutCashSuccessful(id);
    // The server granted the item: the tiles show it as owned without waiting for the wallet.
    if (withoutCashPurchase_ && withoutCashPurchase_->id() == id && !withoutCashPurchase_->items().empty()) {
        using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetImplementation;
        using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetType;
        const auto& item = withoutCashPurchase_->items().front();
        const std::string kind = withoutCashPurchase_->KindName();
        const AssetType type = Contains(kind, "avatar")    ? AssetType::Avatar
                               : Contains(kind, "sticker") ? AssetType::Sticker
                               : Contains(kind, "frame")   ? AssetType::Frame
                                                           : AssetType::NamePlate;
        auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Find();
        // Looking first avoids a second entry when the inventory already has the asset, for
        // instance after a wallet refresh.
        if (wallet && !wallet->Inventory().FindAsset(item.currencyID()))
            wallet->Inventory().AddAssetToInventory(std::make_shared<AssetImplementation>(item.currencyID(), item.itemName(), item.itemImage(), type));
    }
    withoutCashPurchase_.reset();
    // Has to follow the inventory change, since each tile asks Owned() while it is built. Limited
    // offers are fetched again after that, and their tiles are redrawn when the reply comes.
    OnGetShopPackagesRequestSucceed();
    RefreshLimitedOfferPackages();
}

void Shop_Page::PurchseWithoutCashUnsuccessful() {
    withoutCashPurchase_.reset();
    // The preview is closed before the message appears; the test in OpenPreview skips one that is
    // already closing.
    if (auto* preview = OpenPreview()) preview->ClosePopup();
    // An error code already showed its own message; one message is enough.
    auto* popups = Popups();
    if (popups && popups->GetPopup<Popup_Message>()) return;
    Message(PurchaseResultTitle, MessagePopupTitleAndContentContainer::message_ShopPurchaseFailed);
}

// Title and text fall back separately, so a configured title can appear above the built-in text.
void Shop_Page::OnClickLimitedOfferInfo() {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    const std::string title = data ? data->GetFieldOfType<Fields::LimitedOfferShopSectionTitle>().value : "";
    const std::string text = data ? data->GetFieldOfType<Fields::LimitedOfferInfoMessageContent>().value : "";
    Message(title.empty() ? LimitedOfferDefaultTitle : title,
            text.empty() ? "این پیشنهاد ویژه به تعداد محدود در بازی قرار دارد و بعد از اینکه تعدادش تمام شود، دیگر در دسترس قرار نمی گیرد!\n"
                           "کاملا خاص و منحصربفرد !"
                         : text);
}

// Passes no failure callback, so a failed fetch leaves the present offer tiles in place. Advanced
// offers are refreshed separately, even without a manager.
void Shop_Page::RefreshLimitedOfferPackages() {
    if (_shopManager) {
        std::weak_ptr<bool> alive = alive_;
        _shopManager->GetAllLimitedOffersFromServer(
            [this, alive] {
                if (alive.lock()) OnGetLimitedOffersRequestSucceed();
            },
            nullptr, true);
    }
    if (aloShopPageAdapter) aloShopPageAdapter->Refresh();
}

// Redraws packages from the list already held and asks the server only for limited offers.
void Shop_Page::RefreshPackagesStatus() {
    OnGetShopPackagesRequestSucceed();
    RefreshLimitedOfferPackages();
}

NavigateToShopSection::NavigateToShopSection(std::string name, ShopSections section) : Button(std::move(name)), targetSection(section) {
    onClick.AddListener([this] {
        // Popups are closed before the navigation event, so none is left lying over the shop page.
        if (auto* popups = Popups()) popups->CloseAllPopups(0);
        Propagate(GoToShopEvent(int(targetSection)));
    });
}

}  // namespace Features::LayerThree::Shop
