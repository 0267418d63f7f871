#pragma once
// The cosmetics editor: each offered avatar, frame and name plaque gets one card from the first
// provider that can supply it (owned, then on sale, then unavailable); cards stand owned first,
// then on sale, then unavailable. A preview changes the working copy only; saving sends it when
// every worn item is owned, without waiting for the reply.
//
//   Popup_EditProfile/Content/{ConfirmChanges, CloseButton, Tabs/<Avatar|Frame|Plaque>, TabController}
//   Popup_EditProfile/Content/Panels/<Avatar|Frame|Plaque>/{Container/<card>, ErrorMessage}
//   <card> = <template name>/{Picture, Tick, SelectText, Price, InfoBackground, InfoBackgroundAfterClick,
//            BuyInfoSection, BuySection/BuyButton}
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/economy/WalletServices.h"
#include "meta/startup/AccountRequests.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "meta/social/ProfileTabs.h"
#include "ui/BasePopup.h"

namespace Features::Social {

using Economy::AssetKind;
using Economy::AssetModel;

// A cosmetic package of the shop: its first item's name and picture, and its price.
struct CosmeticShopPackage {
    std::string itemName, itemImage;
    int64_t price = 0;
};

class ICosmeticProvider {
public:
    virtual ~ICosmeticProvider() = default;
    virtual bool CanProvide(const AssetModel& model) const = 0;
    virtual int Priority() const = 0;
    virtual std::string TypeName() const = 0;
};

class InventoryCosmeticProvider : public ICosmeticProvider {
public:
    explicit InventoryCosmeticProvider(std::vector<AssetModel> owned) : cosmeticAssets(std::move(owned)) {}
    bool CanProvide(const AssetModel& model) const override;
    int Priority() const override { return 1; }
    std::string TypeName() const override { return "InventoryCosmeticProvider"; }
    std::vector<AssetModel> cosmeticAssets;
};

class ShopCosmeticProvider : public ICosmeticProvider {
public:
    // Each package goes to the first kind ("avatar", "frame", "nameplate") its item name holds,
    // and to the first active model of that kind with its picture; a model sold twice keeps the
    // first package in the shop's order.
    ShopCosmeticProvider(const std::map<AssetKind, std::vector<AssetModel>>& activeModels, const std::vector<CosmeticShopPackage>& packages);
    bool CanProvide(const AssetModel& model) const override;
    int Priority() const override { return 2; }
    std::string TypeName() const override { return "ShopCosmeticProvider"; }
    // The package's price; -1 (logged) when no package sells the model.
    int64_t GetShopPackagePrice(const AssetModel& model) const;

private:
    std::vector<std::pair<AssetModel, CosmeticShopPackage>> cosmeticAssets_;
};

class UnavavaiableCosmeticProvider : public ICosmeticProvider {
public:
    explicit UnavavaiableCosmeticProvider(const std::vector<std::shared_ptr<ICosmeticProvider>>* providers) : providers_(providers) {}
    bool CanProvide(const AssetModel& model) const override;
    int Priority() const override { return 3; }
    std::string TypeName() const override { return "UnavavaiableCosmeticProvider"; }

private:
    const std::vector<std::shared_ptr<ICosmeticProvider>>* providers_;
};

class CompundCosmeticProvider {
public:
    CompundCosmeticProvider(std::vector<AssetModel> owned, const std::map<AssetKind, std::vector<AssetModel>>& activeModels,
                            const std::vector<CosmeticShopPackage>& packages);
    const std::vector<std::shared_ptr<ICosmeticProvider>>& Providers() const { return providers_; }
    template <class T>
    std::shared_ptr<T> GetProvider() const {
        for (const auto& p : providers_)
            if (auto t = std::dynamic_pointer_cast<T>(p); t && typeid(*p) == typeid(T)) return t;
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<ICosmeticProvider>> providers_;
};

struct CosmeticItem {
    std::shared_ptr<ICosmeticProvider> Provider;
    AssetKind Asset = AssetKind::Avatar;
    AssetModel assetModel;
};

// One item per model in server order, from the first provider (by priority) that can supply it.
std::vector<CosmeticItem> CreateCosmeticItems(const std::vector<AssetModel>& serverActiveAssets,
                                              const std::vector<std::shared_ptr<ICosmeticProvider>>& providers);

// The card templates by (kind, provider), from the nine names the layout gives.
class ProfileCosmeticItemPresenterRepository {
public:
    struct CosmeticItemPresenter {
        std::string assetTypeName, providerTypeName, presenterTemplate;
    };
    std::vector<CosmeticItemPresenter> cosmeticPresenters;
    // Resolves the names; an unknown name is logged and its entry left out.
    void Setup();
    // The template of the first mapping with both, or nothing.
    std::optional<std::string> LoadPresenter(AssetKind assetType, const std::string& providerTypeName) const;
    // The nine pairs this build ships.
    static ProfileCosmeticItemPresenterRepository Default();

private:
    struct Mapping {
        AssetKind assetType;
        std::string providerType, presenterTemplate;
    };
    std::vector<Mapping> cosmeticPresenterMappings_;
};

class CosmeticPanelController;

// A card: the inner picture, the selected look and what its provider adds.
class CosmeticProviderPresenter : public Platform::Ui::Widget {
public:
    CosmeticProviderPresenter(std::string name, CosmeticPanelController& panel, CosmeticItem item);
    void Select();
    void Deselect();
    void OnPreviewButtonClicked();
    bool IsSelected() const { return isThisItemSelected_; }
    const CosmeticItem& Item() const { return item_; }
    Platform::Ui::Image& Picture() const { return *picture_; }
    Platform::Ui::Widget& Tick() const { return *tick_; }
    Platform::Ui::Widget& BuySection() const { return *buySection_; }
    Platform::Ui::Text& Price() const { return *price_; }
    Platform::Ui::Image& CardBackGround() const { return *background_; }
    // A shop card's buy section: raised to the end marker with the buy button, or lowered.
    static constexpr float BuyInfoStartY = 0, BuyInfoEndY = 60;
    void ShowBuyButton(bool show);
    bool IsShowingBuyButton() const { return isShowingBuyButton_; }
    Platform::Ui::Widget& BuyInfoSection() const { return *buyInfoSection_; }
    Platform::Ui::Widget& InfoBackground() const { return *infoBackground_; }
    Platform::Ui::Widget& InfoBackgroundAfterClick() const { return *infoBackgroundAfterClick_; }

private:
    CosmeticPanelController& panel_;
    CosmeticItem item_;
    bool isThisItemSelected_ = false;
    bool isShowingBuyButton_ = false;
    Platform::Ui::Image *picture_, *background_;
    Platform::Ui::Widget *tick_, *selectText_, *buySection_, *buyInfoSection_, *infoBackground_, *infoBackgroundAfterClick_;
    Platform::Ui::Text* price_;
};

class EditProfileController;

// The buy button of a shop card: every popup closes and the shop opens at its cosmetic offers.
void GoToShop();

// One panel per kind: builds, orders and selects its cards.
class CosmeticPanelController : public Platform::Ui::Widget {
public:
    CosmeticPanelController(std::string name, AssetKind kind, EditProfileController& editor);
    void Setup(const std::vector<AssetModel>& serverActiveAssets, const CompundCosmeticProvider& providers,
               const ProfileCosmeticItemPresenterRepository& repository, int64_t currentId);
    // Deselects every card, then the editor previews the model.
    void SetPlayerPreviewCosmetic(const AssetModel& model);
    int ObjectsCount() const;
    std::vector<CosmeticProviderPresenter*> Cards() const;
    AssetKind Kind() const { return kind_; }
    Platform::Ui::Widget& ErrorMessage() const { return *errorMessage_; }
    std::optional<int64_t> dataValue;

private:
    AssetKind kind_;
    EditProfileController& editor_;
    Platform::Ui::Widget *container_, *errorMessage_;
};

// The working copy of the player's look, the change check and the save rule.
class EditProfileController {
public:
    using Cosmetics = Core::Authentication::CosmeticProfileDataModel;
    // `worn`: the look the player wears now; `owned`: every owned model.
    EditProfileController(Cosmetics worn, std::vector<AssetModel> owned);
    void Preview(AssetKind kind, const AssetModel& model);
    bool IsChanged() const;
    // True only when each of the three worn items is owned; an item that is not owned has its
    // picture cleared in the working copy (the check stops at the first).
    bool CanSaveCosmetics();
    bool SaveButtonActive() { return IsChanged() && CanSaveCosmetics(); }
    // Sends the working copy when changed and owned (the reply is not awaited); false when
    // nothing was sent.
    bool SaveDataIfChanged(const std::string& profileName);
    const Cosmetics& WorkingCopy() const { return cosmeticDataModel_; }

    // The save (default: the account service; its failure opens the message).
    std::function<void(const Cosmetics&)> save;

private:
    Cosmetics worn_, cosmeticDataModel_;
    std::vector<AssetModel> owned_;
};

class Popup_EditProfile : public BasePopup {
public:
    static constexpr const char* SaveFailedTitle = "خطا";
    static constexpr const char* SaveFailedText = "خطا در دریافت اطلاعات";
    Popup_EditProfile(std::string name, EditProfileController::Cosmetics worn, std::vector<AssetModel> owned,
                      std::map<AssetKind, std::vector<AssetModel>> active, std::vector<CosmeticShopPackage> packages);
    // The close and save buttons alike: saves when changed and owned, then closes.
    void OnCloseWithoutSavingClicked();
    void RefreshSaveButton();
    CosmeticPanelController& Panel(AssetKind kind) const;
    // The tab of a kind's panel (tab type = the kind's number).
    TabController& Tab(AssetKind kind) const { return *tabs_.at(kind); }
    EditProfileController& Controller() { return controller_; }
    Platform::Ui::Button& ConfirmChanges() const { return *confirm_; }

private:
    EditProfileController controller_;
    Platform::Ui::Button* confirm_;
    std::map<AssetKind, CosmeticPanelController*> panels_;
    std::map<AssetKind, TabController*> tabs_;
};

// Opens the editor over the player's worn look, his owned models and the server's active ones.
// The shop's cosmetic packages come through this seam (none until the shop provides them).
std::function<std::vector<CosmeticShopPackage>()>& CosmeticShopPackages();
void OpenCosmeticsEditor();

}  // namespace Features::Social
