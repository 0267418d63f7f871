/*
 * Shows granted rewards as rows in a popup and, when it closes, can fly currency icons to the HUD
 * counter. Each Setup overload turns its input into rows through InstansiateItem and asks the
 * wallet service for fresh balances through RefreshWallet. OnClose then either goes straight to
 * Finish or creates hidden icons that Burst animates and Arrive counts in one by one. The last
 * arrival calls Finish, which announces the wallet update and closes the popup. Setup has to run
 * before OnClose, because the flight relies on the item name, amount and row pointer it leaves
 * behind.
 */
#include "meta/engagement/hud/Popup_RewardResult.h"

#include <cctype>
#include <charconv>

#include "foundation/ApplicationSeams.h"
#include "meta/startup/ResponsePresets.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "foundation/GameEvents.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/ui/TweenRunner.h"

namespace Engagement {

namespace {

using namespace Features::DailyRewardFeature::Scripts::Entities::Runtime::Main;
using Platform::Ui::TweenRunner;

std::string Lower(std::string s) {
    // The cast matters because std::tolower has undefined behaviour for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void WalletWasUpdated() { Foundation::EventManager::PropagateIfRegistered(Manager::Events::WalletDataWasUpdated()); }

// The sprite at index, or the list's first one for an index out of range.
std::string SpriteAt(const std::vector<std::string>& sprites, const std::string& indexText, const char* what) {
    if (sprites.empty()) return {};
    int index = -1;
    // The whole text must be a number: "2" passes, while "2x", "-1" and an empty string all fall
    // back to the first sprite with a warning. Only an empty sprite list gives an empty result.
    auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (ec != std::errc() || end != indexText.data() + indexText.size() || index < 0 || size_t(index) >= sprites.size()) {
        Platform::Debug::LogWarning(std::string("[Popup_RewardResult]: ") + what + " picture \"" + indexText +
                                    "\" is out of range; the first is shown");
        return sprites.front();
    }
    return sprites[size_t(index)];
}

class GetWalletRequest : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    GetWalletRequest() : GeneralPurposeMainServerRequest(true, "NaN") { SetHandleError(false); }
    std::string GetLink() override { return "/api/player/wallet/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override {
        // Built before Succeed, so the work its constructor does on the response is finished by
        // the time success is reported.
        Features::LayerThree::ResponsePresets::WalletResponseDeserializer applied(response);
        Succeed(response);
    }
};

}  // namespace

void ServerWalletRefresher::SendInventoryDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure) {
    std::make_shared<GetWalletRequest>()->SendRequest(
        [onSuccess](const Foundation::JsonNode&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const std::string&) {
            if (onFailure) onFailure();
        });
}

void ServerWalletRefresher::InstallIfMissing() {
    // A service that is already registered stays in place, so this can be called repeatedly and
    // does not override another implementation.
    if (!Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>())
        Foundation::ServiceLocator::Register(std::make_shared<ServerWalletRefresher>());
}

RewardResultSingleItem::RewardResultSingleItem(std::string name) : Widget(std::move(name)) {
    coinImage = &Add<Platform::Ui::Image>("CoinImage", "coin");
    gemImage = &Add<Platform::Ui::Image>("GemImage", "gem");
    coinAmount = &Add<Platform::Ui::Text>("CoinAmount");
    gemAmount = &Add<Platform::Ui::Text>("GemAmount");
    avatarImage = &Add<Platform::Ui::Image>("AvatarImage");
    stickerImage = &Add<Platform::Ui::Image>("StickerImage");
    frameImage = &Add<Platform::Ui::Image>("FrameImage");
    namePlateImage = &Add<Platform::Ui::Image>("NamePlateImage");
    couponImage = &Add<Platform::Ui::Image>("CouponImage");
    // Valid coupon indices are therefore 0 to 4; SpriteAt answers anything else with coupon_0.
    for (int i = 0; i < 5; ++i) couponSprites.push_back("coupon_" + std::to_string(i));
}

RewardResultSingleItem* RewardResultSingleItem::Setup(const std::string& type, const std::string& imageID, float amount) {
    // Everything is hidden first, so a row that is set up again shows nothing of its earlier
    // reward. A type that matches no branch below leaves the row blank.
    for (Platform::Ui::Widget* w : std::initializer_list<Platform::Ui::Widget*>{coinImage, gemImage, coinAmount, gemAmount, avatarImage,
                                                                                stickerImage, frameImage, namePlateImage, couponImage})
        w->SetActive(false);
    const std::string t = Lower(type);
    // An amount of -1 means "no quantity" and selects the picture branch further down. Any other
    // amount is handled as currency, and its fraction is cut off: 12.9 is shown as "12".
    if (amount != -1) {
        const std::string text = std::to_string(static_cast<long long>(amount));
        if (t == "coin") coinImage->SetActive(true), coinAmount->SetActive(true), coinAmount->SetText(text);
        else if (t == "gem") gemImage->SetActive(true), gemAmount->SetActive(true), gemAmount->SetText(text);
        return this;
    }
    Platform::Ui::Image* shown = nullptr;
    if (t == "avatar") shown = avatarImage, avatarImage->spriteId = "avatar_" + imageID;
    else if (t == "sticker") shown = stickerImage, stickerImage->spriteId = "sticker_" + imageID;
    else if (t == "nameplate") shown = namePlateImage, namePlateImage->spriteId = "nameplate_" + imageID;
    else if (t == "frame") shown = frameImage, frameImage->spriteId = "frame_" + imageID;
    else if (t == "coupon") shown = couponImage, couponImage->spriteId = SpriteAt(couponSprites, imageID, "coupon");
    if (shown) shown->SetActive(true);
    return this;
}

Popup_RewardResult::Popup_RewardResult(std::string name) : BasePopup(std::move(name)) {
    itemParent_ = &ContentRoot().Add<Platform::Ui::Widget>("ItemParent");
    parent_ = &ContentRoot().Add<Platform::Ui::Widget>("Parent");
    blockTouching_ = &ContentRoot().Add<Platform::Ui::Widget>("BlockTouching");
    ContentRoot().Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { OnClose(); });
    // With background closing off, a tap beside the popup does not bypass OnClose and the steps
    // that end in Finish.
    DisableBackgroundClose();
}

std::vector<RewardResultSingleItem*> Popup_RewardResult::Rows() const {
    // The pointers are borrowed from itemParent_, which owns the rows, and follow its child order.
    std::vector<RewardResultSingleItem*> rows;
    for (size_t i = 0; i < itemParent_->ChildCount(); ++i)
        if (auto* r = dynamic_cast<RewardResultSingleItem*>(&itemParent_->Child(i))) rows.push_back(r);
    return rows;
}

void Popup_RewardResult::InstansiateItem(const std::string& name, float value, const std::string& imageID) {
    const std::string n = Lower(name);
    std::string type;
    // Stays -1 for everything but coins and gems, which makes the row's Setup take its picture
    // branch; the value passed in is then ignored.
    float shown = -1;
    bool currency = false;
    // Names match by substring, ignoring case, and the first hit wins, so the order of these tests
    // matters. An unknown name returns before any row is added or the currency state changes.
    if (n.find("coin") != std::string::npos) type = "Coin", shown = value, currency = true, itemName = "coin";
    else if (n.find("gem") != std::string::npos) type = "Gem", shown = value, currency = true, itemName = "gem";
    else if (n.find("avatar") != std::string::npos) type = "Avatar";
    else if (n.find("sticker") != std::string::npos) type = "Sticker";
    else if (n.find("nameplate") != std::string::npos || n.find("plaque") != std::string::npos) type = "Nameplate";
    else if (n.find("frame") != std::string::npos) type = "Frame";
    else if (n.find("coupon") != std::string::npos) type = "coupon";
    else return;
    isRewardsHaveCurrency = currency;
    // The running number gives each row its own name, even when the same reward appears twice.
    instansiatedItem = &itemParent_->Add<RewardResultSingleItem>("Item_" + std::to_string(rows_++));
    instansiatedItem->Setup(type, imageID, shown);
}

void Popup_RewardResult::RefreshWallet() {
    auto wallet = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
    // Without a wallet service the rows still appear; only the refresh is skipped.
    if (!wallet) return;
    // A failed refresh leaves the HUD as it is until the next wallet update.
    wallet->SendInventoryDataGetterRequest([] { WalletWasUpdated(); }, nullptr);
}

Popup_RewardResult* Popup_RewardResult::Setup(const RewardPackage& package) {
    blockTouching_->SetActive(false);
    isShop = true;
    for (const auto& item : package.items) {
        // All rows of a package share its one image id, which matters only for the picture types.
        InstansiateItem(item.itemName, item.amount, std::to_string(package.imageId));
        RefreshWallet();
        amount = static_cast<int>(item.amount);
    }
    return this;
}

Popup_RewardResult* Popup_RewardResult::Setup(const std::string& name, int value, const std::string& imageID) {
    blockTouching_->SetActive(false);
    isShop = false;
    InstansiateItem(name, float(value), imageID);
    RefreshWallet();
    amount = value;
    return this;
}

Popup_RewardResult* Popup_RewardResult::Setup(const RewardItems& rewardItems) {
    blockTouching_->SetActive(false);
    isShop = false;
    // Currencies are summed before any row is made, so coin items of 50 and 100 give a single row
    // of 150. A total of zero gives no row.
    int coins = 0, gems = 0;
    for (const auto& item : rewardItems)
        if (auto c = std::dynamic_pointer_cast<const RewardCurrencyItemImplementation>(item)) {
            const std::string n = Lower(c->GetName());
            if (n == "coin") coins += c->GetAmount();
            else if (n == "gem") gems += c->GetAmount();
        }
    if (coins != 0) InstansiateItem("coin", float(coins), "");
    if (gems != 0) InstansiateItem("gem", float(gems), "");
    for (const auto& item : rewardItems)
        if (auto a = std::dynamic_pointer_cast<const RewardAssetItemImplementation>(item)) InstansiateItem(a->GetName(), 1, a->GetImageId());
    // Coupon images count from 1 while the sprite list counts from 0, so image 3 becomes index "2"
    // and shows coupon_2. Image 0 becomes "-1" and falls back to the first sprite.
    for (const auto& item : rewardItems)
        if (auto c = std::dynamic_pointer_cast<const RewardCouponItemImplementation>(item))
            InstansiateItem(c->GetName(), 1, std::to_string(c->GetRewardItemImage() - 1));
    RefreshWallet();
    return this;
}

void Popup_RewardResult::OnClose() {
    // A second press during the flight must not create more icons or run Finish again.
    if (closing_) return;
    closing_ = true;
    blockTouching_->SetActive(true);
    coinsQueue.clear();
    auto hud = Foundation::ServiceLocator::TryFind<MetaHUDController>();
    // Without a HUD there is no counter to fly to.
    if (!isRewardsHaveCurrency || !hud || !instansiatedItem) return Finish();
    for (int i = 0; i < coinCount; ++i) {
        auto& icon = parent_->Add<Platform::Ui::Image>("FlyingIcon_" + std::to_string(i), itemName == "coin" ? "coin" : "gem");
        // Icons stay hidden until Burst has placed them at the reward row.
        icon.SetActive(false);
        coinsQueue.push_back(&icon);
    }
    Burst();
}

void Popup_RewardResult::Burst() {
    auto hud = Foundation::ServiceLocator::TryFind<MetaHUDController>();
    if (!hud) return Finish();
    // The counter first drops by the reward, then the arrivals add the same total back, so 125
    // with a reward of 25 goes to 100 and climbs to 125 again.
    hud->IncreseCoinOrGemCount(-amount, itemName, false);
    const auto destination = hud->GetCoinOrGemPosition(itemName);
    const auto origin = CanvasPosition(*instansiatedItem);
    auto& random = Platform::Random::Shared();
    auto& tweens = TweenRunner::Main();
    const int count = coinCount;
    for (int i = 0; i < count && !coinsQueue.empty(); ++i) {
        Platform::Ui::Widget* icon = coinsQueue.front();
        coinsQueue.pop_front();
        icon->Rect().localScale = {0, 0, 0};
        icon->Rect().anchoredPosition = {origin.x, origin.y};
        icon->SetActive(true);
        // Each icon gets its own timing: 0.25 to 0.35 seconds to scatter, then 0.4 to 0.7 to reach
        // the counter, so they land one after another.
        const double travel = 0.4 + 0.3 * random.NextDouble();
        tweens.Scale(*icon, {0.65f, 0.65f, 0.65f}, 0.1)->SetEase(Platform::Ui::Ease::OutBack);
        // The offset is drawn separately per axis, between minus and plus explosionRadius, so
        // icons scatter over a square around the row.
        const float dx = float((random.NextDouble() * 2 - 1) * explosionRadius);
        const float dy = float((random.NextDouble() * 2 - 1) * explosionRadius);
        const double burst = 0.25 + 0.1 * random.NextDouble();
        // The callbacks hold only a weak reference to life_ and test it before touching the popup
        // or an icon, since a tween can outlast both.
        std::weak_ptr<int> life = life_;
        tweens.Move(*icon, {origin.x + dx, origin.y + dy}, burst)
            ->SetEase(Platform::Ui::Ease::OutBack)
            .OnComplete([this, life, icon, travel, destination] {
                if (life.expired()) return;
                TweenRunner::Main()
                    .Move(*icon, {destination.x, destination.y}, travel)
                    ->SetEase(Platform::Ui::Ease::InBack)
                    .OnComplete([this, life, icon] {
                        if (!life.expired()) Arrive(icon);
                    });
            });
        // No wallet event while the icons fly: it would set the counter back to the wallet's
        // value in mid count-up. The close sends it, so the HUD ends on the wallet's values.
    }
}

void Popup_RewardResult::Arrive(Platform::Ui::Widget* icon) {
    icon->SetActive(false);
    // Counted even when the HUD has gone in the meantime, so the popup still closes.
    ++arrived_;
    if (auto hud = Foundation::ServiceLocator::TryFind<MetaHUDController>()) {
        // Integer division can leave a remainder, which the last icon adds. With 10 icons, a
        // reward of 25 adds 2 per arrival and 5 more at the end; a reward of 3 adds 0 each time
        // and 3 at the end.
        hud->IncreseCoinOrGemCount(amount / coinCount, itemName, false);
        if (arrived_ == coinCount && amount % coinCount != 0) hud->IncreseCoinOrGemCount(amount % coinCount, itemName, false);
    }
    // Destroyed after the tween that called us has finished with it.
    TweenRunner::Main().DelayedCall(0, [p = parent_, icon, life = std::weak_ptr<int>(life_)] {
        if (!life.expired()) p->DestroyChild(*icon);
    });
    if (arrived_ == coinCount) Finish();
}

void Popup_RewardResult::Finish() {
    ++closes_;
    // Sent after the last icon has been counted, or at once when nothing flies.
    WalletWasUpdated();
    Close(nullptr, 0.1);
}

}  // namespace Engagement
