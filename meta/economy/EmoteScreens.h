#pragma once
// The emotes a player throws in a match: the seat's emote option, the selection popup with the
// player's coins and gems and one purchase button per emote, and the factory through which the
// in-match item feature gives every seat its option.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ApplicationSeams.h"
#include "match/screen/EmoteOption.h"
#include "meta/economy/MatchItems.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BubbleHandler.h"

namespace Features::Economy::Emote {

using CurrencyRead = Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application::CurrencyReadAccess;
using EmoteRead = Tarvesk::InMatchItem::Runtime::Domain::Entities::Application::ConsumableMatchItemReadAccess;

// One currency of the wallet: its amount in decimal digits and its icon.
class WalletCurrencyPresentation : public Platform::Ui::Widget {
public:
    explicit WalletCurrencyPresentation(std::string name);
    Platform::Ui::Text& currencyAmountText;
    Platform::Ui::Image& currencyImage;
    // The third argument is not used here.
    void Setup(int currencyAmount, std::string currencySprite, bool isPlusButtonActive);
};

class EmotePurchaseButtonPresentation : public Platform::Ui::Button {
public:
    explicit EmotePurchaseButtonPresentation(std::string name);
    Platform::Ui::Image& emoteImage;
    Platform::Ui::Text& currencyAmountText;
    Platform::Ui::Image& currencyImage;
    void Setup(const std::string& emoteName, int currencyAmount, std::string currencySprite, std::string emoteSprite,
               std::function<void(const std::string&)> onClick);
    void SetCurrencyImage(std::string sprite) { currencyImage.spriteId = std::move(sprite); }
};

struct EmoteUIData {
    std::shared_ptr<EmoteRead> EmoteReadAccess;
    std::shared_ptr<CurrencyRead> FinalCurrencyForPurchasing;  // the coupon, or the current tier's price
};

struct SelectEmoteUIData {
    std::vector<std::shared_ptr<CurrencyRead>> MyInventoryCurrencies;
    std::vector<EmoteUIData> Emotes;
    std::function<void(const std::string&)> RequestToSendEmote;
};

class Popup_SelectEmote : public Platform::Ui::Widget {
public:
    explicit Popup_SelectEmote(std::string name);
    Platform::Ui::Widget& bubble;
    BubbleHandler bubbleHandler;
    Platform::Ui::Widget& emotePurchaseButtonPresentationParent;
    Platform::Ui::Widget& inventoryCurrenciesPresentationParent;
    std::shared_ptr<const BoardGame::Logic::EmotePresentationConfigRepository> emotePresentationConfigRepository;

    Popup_SelectEmote& Setup(const SelectEmoteUIData& data, const Foundation::CurrenciesImageConfig& images);
    // Ignored for an emote without a button.
    Popup_SelectEmote& SetPurchaseButtonIntractableStatus(const std::string& emoteName, bool state);
    EmotePurchaseButtonPresentation* PurchaseButton(const std::string& emoteName) const;

private:
    std::map<std::string, EmotePurchaseButtonPresentation*> _emotesPurchaseButton;  // by lower-cased name
    Foundation::CurrenciesImageConfig _currenciesImageConfig;
};

class PlayerEmoteOption : public BoardGame::Kovra::Screen::ContentOption<BoardGame::Kovra::Screen::PlayerEmoteContent>,
                          public BoardGame::Kovra::Screen::EmoteOptionBase {
public:
    static constexpr const char* TypeName = "PlayerEmoteOption";
    explicit PlayerEmoteOption(std::string name = TypeName);

    std::shared_ptr<const BoardGame::Logic::EmotePresentationConfigRepository> emotePresentationConfigRepository;
    Platform::Ui::Image* iconImage = nullptr;
    Platform::Ui::Button& button;
    Foundation::CurrenciesImageConfig playerCurrenciesImageConfig;
    float emoteOptionIconChangingDuration = 1;

    void ActiveEmoteOption() override;
    void DeactiveEmoteOption() override;
    void SetEmoteOptionIcon(const std::string& emoteName) override;
    // Only while active; null when nothing opened (inactive, no canvas, unknown board position).
    Popup_SelectEmote* OpenSelectEmotePopup();
    bool IsActive() const { return _isEmoteOptionActive; }
    // The data the popup shows, from the wallet and the match items as they are now.
    SelectEmoteUIData BuildSelectEmoteUIData();

private:
    bool _isEmoteOptionActive = false;
};

// Gives each seat its emote option; registered while the in-match item feature is set up.
class EmoteOptionFactory : public BoardGame::Kovra::Screen::IEmoteOptionFactory {
public:
    explicit EmoteOptionFactory(Foundation::CurrenciesImageConfig images = {}) : images_(std::move(images)) {}
    void AddEmoteOption(BoardGame::Kovra::Screen::PlayerInfoPresenter& seat,
                        std::shared_ptr<const BoardGame::Logic::EmotePresentationConfigRepository> repository) override;

private:
    Foundation::CurrenciesImageConfig images_;
};

}  // namespace Features::Economy::Emote
