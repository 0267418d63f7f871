#pragma once
// The popup in which a cosmetic is previewed before it is bought with coins or gems, the
// frame-by-frame sticker player, the section title and the purchase-result popup.
//
//   Popup_CosmeticPurchasePreview/Content/{PopupTitleText, ProfilePresenter, StickerSprite,
//       StickerSpine, CustomImage, FramePresenter, NamePlaquePresenter, Price, CurrencyImage,
//       SureToBuyMessage, TicPurchaseConfirmed, Button, ContinueText}
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/StickerItemPresenter.h"
#include "match/screen/FramePresenter.h"
#include "meta/economy/ShopRecords.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::LayerThree::Shop {

enum class CosmeticTypes { Avatar = 0, Frame = 1, NamePlaque = 2, Background = 3, Sticker = 4 };

class Popup_CosmeticPurchasePreview : public BasePopup {
public:
    static constexpr float AfterPurchaseBackdropAlpha = 210.f / 255.f;
    static constexpr double AfterPurchaseFadeSeconds = 0.6;

    explicit Popup_CosmeticPurchasePreview(std::string name = "Popup_CosmeticPurchasePreview");

    void Setup(const ShopPackage& package, std::function<void()> requestToPurchase, CosmeticTypes cosmeticType);
    // An advanced limited offer already converted to a package; `rewardType` is the offer's
    // reward type text ("avatar", "sticker", "coupon", ...).
    void SetupAdvancedLimitedOffer(const ShopPackage& offer, float displayPrice, std::function<void()> requestToPurchase,
                                   const std::string& rewardType, bool isCustomImage, const std::string& customSprite);
    void OnPressPurchase();
    void PurchaseSuccessful(const ShopPackage& package);
    // A shortfall in the package's price currency: its popup, then the preview closes.
    void OnPurchaseFaild();
    void ClosePopup();
    void SetupCustomImage(const std::string& sprite);

    const std::optional<ShopPackage>& CurrentShopPackage() const { return currentShopPackage; }
    CosmeticTypes CosmeticType() const { return cosmeticType; }
    bool AlreadyPressed() const { return alreadyPressed; }

    bool isAvatar = false;
    Engagement::ProfilePresenter* profilePresenter;
    Foundation::StickerSpriteItemPresenter* stickerSprite;
    Foundation::StickerSpineItemPresenter* stickerSpine;
    Platform::Ui::Image *customImage, *currencyImage, *ticPurchaseConfirmed;
    BoardGame::Kovra::Screen::FramePresenter* framePresenter;
    BoardGame::Kovra::Screen::NamePlaquePresenter* namePlaquePresenter;
    Platform::Ui::Button* button;
    Platform::Ui::Text *continueText, *price, *popupTitleText, *sureToBuyMessage;
    std::string gemSprite = "icon_gem", coinSprite = "icon_coin";

private:
    void HideContent();
    void ShowSticker(const std::string& imageId);
    void ShowFrame(const std::string& imageId);
    void ShowNamePlaque(const std::string& imageId);

    std::function<void()> requestToPurchase;
    bool alreadyPressed = false;
    std::optional<ShopPackage> currentShopPackage;
    CosmeticTypes cosmeticType = CosmeticTypes::Avatar;
};

// Plays a sticker sheet's sprites one after another on the frame clock.
class StickerAnimationPlayer : public Platform::Ui::Widget {
public:
    static constexpr const char* ResourceFolder = "SpriteStickers/";
    explicit StickerAnimationPlayer(std::string name = "StickerAnimationPlayer");
    ~StickerAnimationPlayer() override;

    // Loads the sheet of the sticker's id (the sticker asset manager's) and starts when asked.
    void Setup(const std::string& stickerAssetId, bool startPlayingDirectly);
    void StartAnimation() { isPlaying = true; }
    void StopAnimation() { isPlaying = false; }
    bool IsPlaying() const { return isPlaying; }
    int Indexer() const { return indexer; }
    const std::vector<std::string>& Sprites() const { return sprites; }

    Platform::Ui::Image* targetImage;
    double delay = 0.01;

private:
    void AfterFrame();
    std::vector<std::string> sprites;
    int indexer = 0;
    double spendTime = 0;
    bool isPlaying = false;
    int hook_ = -1;
};

class ShopCategory : public Platform::Ui::Widget {
public:
    explicit ShopCategory(std::string name = "ShopCategory");
    void SetupTitle(const std::string& text) { title->SetText(text); }
    Platform::Ui::Text* title;
};

class Popup_PurchaseResult : public BasePopup {
public:
    explicit Popup_PurchaseResult(std::string name = "Popup_PurchaseResult");
    void Setup(bool wasSuccessful);
    void ClosePopup();
    Platform::Ui::Text *successfulText, *failedText;
};

}  // namespace Features::LayerThree::Shop
