/*
 * Builds and runs the popup in which a player tries on avatars, frames and name plaques and keeps
 * the owned ones. Opening it gathers owned assets, active catalogue assets and shop packages; a
 * chain of providers then sorts the active models into owned, for sale or neither, and each panel
 * turns the result into cards. Tapping a card goes through its panel to one shared working copy,
 * which is compared with the worn look to decide whether there is something to save. Closing the
 * popup through its buttons hands over a changed look only if its three parts are owned.
 */
#include "meta/social/CosmeticsEditor.h"

#include <algorithm>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/economy/ShopManager.h"
#include "meta/social/SocialData.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace Features::Social {

using Platform::Ui::Button;
using Platform::Ui::Image;
using Platform::Ui::Text;
using Platform::Ui::Widget;

namespace {

// Used for log text only. The names match the keys in the card repository's asset table, so a
// logged kind can be compared with a configured entry.
const char* KindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Avatar: return "AvatarAssetModel";
    case AssetKind::Frame: return "FrameAssetModel";
    case AssetKind::Plaque: return "PlaqueAssetModel";
    default: return "StickerAssetModel";
    }
}

// Returns a reference so callers can write the id in place. Every kind other than Avatar and Frame
// lands on namePlaqueId, Sticker included, which is why Preview turns stickers away before calling
// this.
std::string& ImageOf(EditProfileController::Cosmetics& c, AssetKind kind) {
    return kind == AssetKind::Avatar ? c.avatarId : kind == AssetKind::Frame ? c.frameId : c.namePlaqueId;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

// ---- providers ----

bool InventoryCosmeticProvider::CanProvide(const AssetModel& model) const {
    // Kind and id must both match, so an owned avatar 7 does not make frame 7 count as owned.
    return std::any_of(cosmeticAssets.begin(), cosmeticAssets.end(), [&](const AssetModel& m) { return m.kind == model.kind && m.id == model.id; });
}

// Links catalogue models to the shop packages that sell them. The package name gives the kind and
// its image string gives the id; a package that fails either step, or points to a model that is
// not active, is skipped and yields no price.
ShopCosmeticProvider::ShopCosmeticProvider(const std::map<AssetKind, std::vector<AssetModel>>& active,
                                           const std::vector<CosmeticShopPackage>& packages) {
    const std::vector<std::pair<std::string, AssetKind>> keys = {{"avatar", AssetKind::Avatar}, {"frame", AssetKind::Frame},
                                                                 {"nameplate", AssetKind::Plaque}};
    for (const auto& package : packages) {
        const std::string name = Lower(package.itemName);
        // Keys are tried in list order and match anywhere in the lowercased name, so
        // "Avatar_Frame_12" counts as an avatar. Reordering the keys would change the kind of such
        // names.
        auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return name.find(k.first) != std::string::npos; });
        if (key == keys.end()) continue;
        auto models = active.find(key->second);
        if (models == active.end()) continue;
        // The id is compared as decimal text, so image "12" finds model 12 while "012" finds
        // nothing. This also avoids parsing an image string that is not a number.
        auto model = std::find_if(models->second.begin(), models->second.end(),
                                  [&](const AssetModel& m) { return std::to_string(m.id) == package.itemImage; });
        if (model == models->second.end()) continue;
        // The first package in the shop's order keeps the model.
        const bool mapped = std::any_of(cosmeticAssets_.begin(), cosmeticAssets_.end(), [&](const auto& e) { return e.first == *model; });
        if (!mapped) cosmeticAssets_.emplace_back(*model, package);
    }
}

bool ShopCosmeticProvider::CanProvide(const AssetModel& model) const {
    return std::any_of(cosmeticAssets_.begin(), cosmeticAssets_.end(), [&](const auto& e) { return e.first == model; });
}

// Gives -1 and logs a warning for a model without a package. Callers should check CanProvide
// first, as -1 would otherwise be shown as a price.
int64_t ShopCosmeticProvider::GetShopPackagePrice(const AssetModel& model) const {
    for (const auto& [m, package] : cosmeticAssets_)
        if (m == model) return package.price;
    Platform::Debug::LogWarning("[Shop Cosemtic Provider] There no Asset Model Contains by a Shop Package By With this " +
                                std::to_string(model.id));
    return -1;
}

// Accepts exactly what the rest of the list refuses, which makes it the fallback. Skipping itself
// prevents endless recursion, since it is a member of the same list it walks.
bool UnavavaiableCosmeticProvider::CanProvide(const AssetModel& model) const {
    for (const auto& p : *providers_)
        if (p.get() != this && p->CanProvide(model)) return false;
    return true;
}

// Providers are sorted by ascending Priority, and the first that accepts a model gets it, so
// priority settles the case of a model that is both owned and on sale.
CompundCosmeticProvider::CompundCosmeticProvider(std::vector<AssetModel> owned, const std::map<AssetKind, std::vector<AssetModel>>& active,
                                                 const std::vector<CosmeticShopPackage>& packages) {
    providers_.push_back(std::make_shared<InventoryCosmeticProvider>(std::move(owned)));
    providers_.push_back(std::make_shared<ShopCosmeticProvider>(active, packages));
    // Receives a pointer to the list, not a copy, so it sees the list as it stands when CanProvide
    // runs. That call therefore needs this compound object to be alive and at the same address.
    providers_.push_back(std::make_shared<UnavavaiableCosmeticProvider>(&providers_));
    std::stable_sort(providers_.begin(), providers_.end(), [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

// Keeps the order of the models and makes at most one item for each, owned by the first provider
// that accepts it. A model that no provider accepts is left out.
std::vector<CosmeticItem> CreateCosmeticItems(const std::vector<AssetModel>& models, const std::vector<std::shared_ptr<ICosmeticProvider>>& providers) {
    std::vector<CosmeticItem> items;
    for (const auto& model : models)
        for (const auto& p : providers)
            if (p->CanProvide(model)) {
                items.push_back({p, model.kind, model});
                break;
            }
    return items;
}

// ---- the card repository ----

void ProfileCosmeticItemPresenterRepository::Setup() {
    // Starts from an empty table, so running Setup again does not pile up duplicate mappings.
    cosmeticPresenterMappings_.clear();
    static const std::map<std::string, AssetKind> assetTypes = {
        {"AvatarAssetModel", AssetKind::Avatar}, {"FrameAssetModel", AssetKind::Frame}, {"PlaqueAssetModel", AssetKind::Plaque}};
    static const std::vector<std::string> providerTypes = {"InventoryCosmeticProvider", "ShopCosmeticProvider", "UnavavaiableCosmeticProvider"};
    for (const auto& entry : cosmeticPresenters) {
        auto asset = assetTypes.find(entry.assetTypeName);
        const bool provider = std::find(providerTypes.begin(), providerTypes.end(), entry.providerTypeName) != providerTypes.end();
        // An entry is dropped if either of its names is unknown. Card creation for that pair then
        // finds no template, but the other entries still work.
        if (asset == assetTypes.end() || !provider) {
            Platform::Debug::LogWarning("[ProfileCosmeticItemPresenterRepository]: no type named \"" + entry.assetTypeName + "\" / \"" +
                                        entry.providerTypeName + "\"");
            continue;
        }
        cosmeticPresenterMappings_.push_back({asset->second, entry.providerTypeName, entry.presenterTemplate});
    }
}

// Reads only the table built by Setup, so before that call it finds nothing. With duplicate pairs
// the earliest entry wins.
std::optional<std::string> ProfileCosmeticItemPresenterRepository::LoadPresenter(AssetKind assetType, const std::string& providerType) const {
    for (const auto& m : cosmeticPresenterMappings_)
        if (m.assetType == assetType && m.providerType == providerType) return m.presenterTemplate;
    return std::nullopt;
}

// Fills the raw entries with each pairing of asset and provider, for example
// "AvatarAssetModel_ShopCosmeticProvider". The caller still has to run Setup to make them
// searchable.
ProfileCosmeticItemPresenterRepository ProfileCosmeticItemPresenterRepository::Default() {
    ProfileCosmeticItemPresenterRepository r;
    for (const char* asset : {"AvatarAssetModel", "FrameAssetModel", "PlaqueAssetModel"})
        for (const char* provider : {"InventoryCosmeticProvider", "ShopCosmeticProvider", "UnavavaiableCosmeticProvider"})
            r.cosmeticPresenters.push_back({asset, provider, std::string(asset) + "_" + provider});
    return r;
}

// ---- cards ----

CosmeticProviderPresenter::CosmeticProviderPresenter(std::string name, CosmeticPanelController& panel, CosmeticItem item)
    : Widget(std::move(name)), panel_(panel), item_(std::move(item)) {
    background_ = &Add<Image>("CardBackGround", "normalCardColor");
    picture_ = &Add<Image>("Picture", std::to_string(item_.assetModel.id));
    tick_ = &Add<Widget>("Tick");
    selectText_ = &Add<Text>("SelectText", "انتخاب");
    infoBackground_ = &Add<Widget>("InfoBackground");
    infoBackgroundAfterClick_ = &Add<Widget>("InfoBackgroundAfterClick");
    infoBackgroundAfterClick_->SetActive(false);
    buyInfoSection_ = &Add<Widget>("BuyInfoSection");
    buyInfoSection_->Rect().anchoredPosition.y = BuyInfoStartY;
    buySection_ = &Add<Widget>("BuySection");
    // The handler captures nothing from the card, so it does not depend on the card once GoToShop
    // has closed the popups.
    buySection_->Add<Button>("BuyButton").onClick.AddListener([] { GoToShop(); });
    price_ = &Add<Text>("Price");
    tick_->SetActive(false);
    buySection_->SetActive(false);
    const std::string provider = item_.Provider ? item_.Provider->TypeName() : "";
    selectText_->SetActive(provider == "InventoryCosmeticProvider");
    // Only a shop card gets a price. The lookup succeeds here because the item was given to this
    // provider by its own CanProvide.
    if (auto shop = std::dynamic_pointer_cast<ShopCosmeticProvider>(item_.Provider))
        price_->SetText(std::to_string(shop->GetShopPackagePrice(item_.assetModel)));
    Add<Button>("PreviewButton").onClick.AddListener([this] { OnPreviewButtonClicked(); });
}

// Changes only this card's look and flag. It neither clears another selected card nor touches the
// working copy; the panel does both in SetPlayerPreviewCosmetic.
void CosmeticProviderPresenter::Select() {
    isThisItemSelected_ = true;
    background_->spriteId = "selectedCardColor";
    const std::string provider = item_.Provider ? item_.Provider->TypeName() : "";
    if (provider == "InventoryCosmeticProvider") tick_->SetActive(true), selectText_->SetActive(false);
    else if (provider == "ShopCosmeticProvider") ShowBuyButton(true);
}

void CosmeticProviderPresenter::ShowBuyButton(bool show) {
    infoBackground_->SetActive(!show);
    infoBackgroundAfterClick_->SetActive(show);
    const auto to = Platform::Ui::Vector2{buyInfoSection_->Rect().anchoredPosition.x, show ? BuyInfoEndY : BuyInfoStartY};
    // Stops a slide still in progress before starting the next, so quick taps do not leave two
    // tweens pulling the section towards different heights.
    Platform::Ui::TweenRunner::Main().Kill(*buyInfoSection_);
    Platform::Ui::TweenRunner::Main().Move(*buyInfoSection_, to, 0.3);
    // The buy section switches at once, while the info section takes 0.3 seconds to slide.
    buySection_->SetActive(show);
    isShowingBuyButton_ = show;
}

// Popups are closed before the event goes out, so the shop is not opened beneath them. Without a
// popup manager the event is still sent.
void GoToShop() {
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllPopups();
    Foundation::EventManager::PropagateIfRegistered(GoToShopEvent(4), nullptr);
}

// Undoes Select. The isShowingBuyButton_ check avoids starting a slide back on a shop card whose
// buy section is not open.
void CosmeticProviderPresenter::Deselect() {
    isThisItemSelected_ = false;
    background_->spriteId = "normalCardColor";
    const std::string provider = item_.Provider ? item_.Provider->TypeName() : "";
    if (provider == "InventoryCosmeticProvider") tick_->SetActive(false), selectText_->SetActive(true);
    else if (provider == "ShopCosmeticProvider" && isShowingBuyButton_) ShowBuyButton(false);
}

void CosmeticProviderPresenter::OnPreviewButtonClicked() {
    // Must run before Select: it deselects whichever card is selected, possibly this one, so the
    // reverse order would leave no card marked.
    panel_.SetPlayerPreviewCosmetic(item_.assetModel);
    panel_.dataValue = item_.assetModel.id;
    Select();
}

// ---- panels ----

CosmeticPanelController::CosmeticPanelController(std::string name, AssetKind kind, EditProfileController& editor)
    : Widget(std::move(name)), kind_(kind), editor_(editor) {
    container_ = &Add<Widget>("Container");
    errorMessage_ = &Add<Widget>("ErrorMessage");
}

// Rebuilds the panel from scratch: old cards go, new ones are made from the active models, then
// they are ordered and the worn one is marked. A card without a template is logged and skipped.
void CosmeticPanelController::Setup(const std::vector<AssetModel>& serverActiveAssets, const CompundCosmeticProvider& providers,
                                    const ProfileCosmeticItemPresenterRepository& repository, int64_t currentId) {
    container_->DestroyChildren();
    std::vector<CosmeticProviderPresenter*> cards;
    for (const auto& item : CreateCosmeticItems(serverActiveAssets, providers.Providers())) {
        const auto name = repository.LoadPresenter(item.Asset, item.Provider->TypeName());
        if (!name) {
            Platform::Debug::LogWarning(std::string("[CosmeticPanelController]: no card template for ") + KindName(item.Asset) + " / " +
                                        item.Provider->TypeName());
            continue;
        }
        cards.push_back(&container_->Add<CosmeticProviderPresenter>(*name, *this, item));
    }
    // Counted after the skips above, so the message also appears when models exist but none of
    // them got a card.
    errorMessage_->SetActive(ObjectsCount() <= 0);
    // Highest priority number first, each moved to the front: owned first, within a provider
    // the reverse of the server's order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](auto* a, auto* b) { return a->Item().Provider->Priority() > b->Item().Provider->Priority(); });
    for (auto* card : cards) {
        // The other cards are collected first because SetAsLastSibling reorders the children,
        // which would upset a loop by index. Sending them to the back in their current order
        // leaves this card in front. With A and B at priority 0 and C at 1, the cards are handled
        // as C, A, B and end up as B, A, C.
        std::vector<Widget*> others;
        for (size_t i = 0; i < container_->ChildCount(); ++i)
            if (&container_->Child(i) != card) others.push_back(&container_->Child(i));
        for (Widget* w : others) w->SetAsLastSibling();
    }
    for (auto* card : Cards())
        if (card->Item().assetModel.id == currentId) {
            // Calls Select directly, not the preview path, so marking the worn item leaves the
            // working copy unchanged.
            card->Select();
            break;
        }
}

void CosmeticPanelController::SetPlayerPreviewCosmetic(const AssetModel& model) {
    for (auto* card : Cards())
        if (card->IsSelected()) card->Deselect();
    editor_.Preview(kind_, model);
    // The save button depends on the working copy, so it is refreshed after Preview. Outside a
    // Popup_EditProfile the panel simply skips this.
    if (auto* popup = FindInParents<Popup_EditProfile>()) popup->RefreshSaveButton();
}

int CosmeticPanelController::ObjectsCount() const { return int(container_->ChildCount()); }

// Reads the container's current children on each call, so the result follows display order and no
// list of card pointers can go stale.
std::vector<CosmeticProviderPresenter*> CosmeticPanelController::Cards() const {
    std::vector<CosmeticProviderPresenter*> out;
    for (size_t i = 0; i < container_->ChildCount(); ++i)
        if (auto* c = dynamic_cast<CosmeticProviderPresenter*>(&container_->Child(i))) out.push_back(c);
    return out;
}

// ---- the working copy ----

EditProfileController::EditProfileController(Cosmetics worn, std::vector<AssetModel> owned)
    : worn_(worn), cosmeticDataModel_(std::move(worn)), owned_(std::move(owned)) {}

void EditProfileController::Preview(AssetKind kind, const AssetModel& model) {
    if (kind == AssetKind::Sticker) return;
    ImageOf(cosmeticDataModel_, kind) = std::to_string(model.id);
}

// Compares the three cosmetic ids only; a different profile name alone does not count as a change.
bool EditProfileController::IsChanged() const {
    return cosmeticDataModel_.avatarId != worn_.avatarId || cosmeticDataModel_.frameId != worn_.frameId ||
           cosmeticDataModel_.namePlaqueId != worn_.namePlaqueId;
}

// All three parts must be owned, including those the player did not touch. The check stops at the
// first that is not, clears that id in the working copy and leaves later ones unchecked. An empty
// id never matches, since a number's text is never empty.
bool EditProfileController::CanSaveCosmetics() {
    for (AssetKind kind : {AssetKind::Avatar, AssetKind::Frame, AssetKind::Plaque}) {
        std::string& image = ImageOf(cosmeticDataModel_, kind);
        const bool owned = std::any_of(owned_.begin(), owned_.end(),
                                       [&](const AssetModel& m) { return m.kind == kind && std::to_string(m.id) == image; });
        if (!owned) {
            image.clear();
            return false;
        }
    }
    return true;
}

// IsChanged comes first because CanSaveCosmetics may clear an id and so create a difference. True
// means the look passed the checks and was handed to the callback if one is set, not that the save
// succeeded.
bool EditProfileController::SaveDataIfChanged(const std::string& profileName) {
    if (!IsChanged()) return false;
    cosmeticDataModel_.profileName = profileName;
    if (!CanSaveCosmetics()) return false;
    if (save) save(cosmeticDataModel_);
    return true;
}

// ---- the popup ----

Popup_EditProfile::Popup_EditProfile(std::string name, EditProfileController::Cosmetics worn, std::vector<AssetModel> owned,
                                     std::map<AssetKind, std::vector<AssetModel>> active, std::vector<CosmeticShopPackage> packages)
    : BasePopup(std::move(name)), controller_(worn, owned) {
    // Captures nothing from the popup, because the popup closes right after saving and the failure
    // callback may run later. Without an account manager the save is silently dropped.
    controller_.save = [](const EditProfileController::Cosmetics& look) {
        auto accounts = Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
        if (!accounts) return;
        accounts->EditCosmeticProfile(look, nullptr, [] {
            auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
            auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
            if (message)
                message->Setup(SaveFailedTitle, SaveFailedText, Popup_Message::DefaultTitle, Popup_Message::DefaultTitle,
                               [message] { message->Close(nullptr, 0.1); });
        });
    };
    auto& c = ContentRoot();
    confirm_ = &c.Add<Button>("ConfirmChanges");
    confirm_->onClick.AddListener([this] { OnCloseWithoutSavingClicked(); });
    c.Add<Button>("CloseButton").onClick.AddListener([this] { OnCloseWithoutSavingClicked(); });
    auto& panels = c.Add<Widget>("Panels");
    // Lives only as long as this constructor. Cards keep their provider through a shared pointer,
    // so they can still ask for its type name afterwards.
    CompundCosmeticProvider providers(owned, active, packages);
    auto repository = ProfileCosmeticItemPresenterRepository::Default();
    repository.Setup();
    const std::vector<std::pair<AssetKind, const char*>> kinds = {{AssetKind::Avatar, "Avatar"}, {AssetKind::Frame, "Frame"}, {AssetKind::Plaque, "Plaque"}};
    for (const auto& [kind, label] : kinds) {
        auto& panel = panels.Add<CosmeticPanelController>(label, kind, controller_);
        const std::string& image = kind == AssetKind::Avatar ? worn.avatarId : kind == AssetKind::Frame ? worn.frameId : worn.namePlaqueId;
        int64_t current = -1;
        // Digits only and at most 15 of them, so std::stoll can neither throw nor overflow. "12"
        // gives 12, while an empty or mixed text keeps -1 and normally marks no card.
        if (!image.empty() && image.size() < 16 && image.find_first_not_of("0123456789") == std::string::npos) current = std::stoll(image);
        // Indexing with active[kind] creates an empty list for a kind without models, and the
        // panel then shows its error message.
        panel.Setup(active[kind], providers, repository, current);
        panels_[kind] = &panel;
    }
    auto& tabController = c.Add<ProfileTabController>("TabController");
    auto& tabs = c.Add<Widget>("Tabs");
    for (const auto& [kind, label] : kinds) {
        // The same int(kind) is given to the model and to its tab button, which ties the two
        // together. The models are filled in before Execute is called below.
        tabController.tabModels.push_back({int(kind), panels_[kind]});
        tabs_[kind] = &tabs.Add<TabController>(label, int(kind), &tabController);
    }
    tabs_[AssetKind::Avatar]->Execute();
    // Needed once here, since marking the worn cards during Setup does not refresh the button.
    RefreshSaveButton();
}

// Throws std::out_of_range for a kind without a panel, such as Sticker.
CosmeticPanelController& Popup_EditProfile::Panel(AssetKind kind) const { return *panels_.at(kind); }

void Popup_EditProfile::RefreshSaveButton() {
    // The rule checks a copy: only saving clears an item that is not owned.
    EditProfileController probe = controller_;
    confirm_->interactable = probe.SaveButtonActive();
}

// Runs for both the confirm and the close button. A changed look that is fully owned is saved; in
// every other case the popup just closes, as the result is not looked at.
void Popup_EditProfile::OnCloseWithoutSavingClicked() {
    controller_.SaveDataIfChanged(SocialData::Read<Foundation::DataFields::ProfileName>());
    Close(nullptr, 0.1);
}

// Returns a reference to the stored function, so a caller can replace the package source. It may
// also be set empty, which OpenCosmeticsEditor checks before calling it.
std::function<std::vector<CosmeticShopPackage>()>& CosmeticShopPackages() {
    // The shop's cosmetic packages in its order, by their first item.
    static std::function<std::vector<CosmeticShopPackage>()> packages = [] {
        std::vector<CosmeticShopPackage> out;
        auto shop = Foundation::ServiceLocator::TryFind<LayerThree::Shop::ShopManager>();
        if (!shop) return out;
        // A package without items is skipped, since front() on an empty list is undefined. The
        // price is that of the whole package, not of its first item.
        for (const auto& p : shop->GetCosmeticPackages())
            if (!p.items().empty()) out.push_back({p.items().front().itemName(), p.items().front().itemImage(), p.price()});
        return out;
    };
    return packages;
}

void OpenCosmeticsEditor() {
    namespace Fields = Foundation::DataFields;
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return;
    // Comes before the owned lists are read, so that avatars added here can be counted among them.
    if (auto inventory = Foundation::ServiceLocator::TryFind<Economy::InventoryContainer>()) inventory->AppendDefaultAvatarsToInventory();
    auto assets = Foundation::ServiceLocator::TryFind<Economy::AssetModelContainer>();
    std::vector<AssetModel> owned;
    std::map<AssetKind, std::vector<AssetModel>> active;
    if (assets) {
        for (AssetKind kind : {AssetKind::Avatar, AssetKind::Frame, AssetKind::Plaque}) {
            auto mine = assets->Owned(kind);
            owned.insert(owned.end(), mine.begin(), mine.end());
        }
        // Inactive assets get no card, yet stay in the owned list. A worn frame that has left the
        // active catalogue therefore does not block saving a new avatar.
        for (const auto& m : assets->Catalogue())
            if (m.active) active[m.kind].push_back(m);
    }
    const std::string name = SocialData::Read<Fields::ProfileName>();
    EditProfileController::Cosmetics worn{name, SocialData::Read<Fields::AvatarID>(), SocialData::Read<Fields::FrameID>(),
                                          SocialData::Read<Fields::NamePlaqueID>()};
    auto packages = CosmeticShopPackages() ? CosmeticShopPackages()() : std::vector<CosmeticShopPackage>{};
    // Registered anew at each opening, so the popup is built from the data just read. The factory
    // captures by value because it may outlive these locals, and it must be registered before
    // OpenPopup asks for it.
    popups->RegisterTemplate<Popup_EditProfile>([worn, owned, active, packages] {
        return std::make_unique<Popup_EditProfile>("Popup_EditProfile", worn, owned, active, packages);
    });
    popups->OpenPopup<Popup_EditProfile>();
}

}  // namespace Features::Social
