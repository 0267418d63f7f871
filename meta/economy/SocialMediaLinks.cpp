/*
 * Shows a list of social links that pay a coin or gem reward, next to a lucky wheel button and two
 * video ad tiles. Opening the popup loads the links from the server; ReadLinks drops the ones no
 * row can show, and each remaining link becomes a SocialLinkView row. A press opens the link,
 * waits until the application has focus again, then claims the reward through the MediaLinks
 * object that the popup and its rows share. The claimed state is also kept in the DataManager, one
 * flag per kind of link. Server replies can arrive after a row or the popup is destroyed, so their
 * callbacks check a life token before touching either.
 */
#include "meta/economy/SocialMediaLinks.h"

#include <cctype>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/ApplicationFocus.h"
#include "platform/core/Debug.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace Features::Economy::SocialLinks {

namespace {

namespace Micro = Features::Global::MicroEvents;
namespace Fields = Foundation::DataFields;

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

void Play(SoundType sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(sound);
}

// Can be null, so callers test it before opening a popup.
Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

}  // namespace

const std::map<socialLinkType, std::string> SocialLinkStatics::typeToStringMap = {{socialLinkType::Instagram, "instagram"},
                                                                                  {socialLinkType::Telegram, "telegram"}};
// Keys are lower case and the lookup is exact, so a name has to go through Lower first, as
// ReadLinks does.
const std::map<std::string, socialLinkType> SocialLinkStatics::stringToTypeMap = {{"instagram", socialLinkType::Instagram},
                                                                                  {"telegram", socialLinkType::Telegram}};
const std::map<socialLinkType, std::string> SocialLinkStatics::typeToLinkTextMap = {{socialLinkType::Instagram, text_Instagram},
                                                                                    {socialLinkType::Telegram, text_Telegram}};
// These are sprite names: rows put "Images/" in front, so Coin loads "Images/Reward-coin".
const std::map<RewardType, std::string> SocialLinkStatics::rewardTypeToStringMap = {{RewardType::Coin, "Reward-coin"},
                                                                                    {RewardType::Gem, "Reward-gem"}};
const std::map<std::string, RewardType> SocialLinkStatics::stringToRewardTypeMap = {{"coin", RewardType::Coin}, {"gem", RewardType::Gem}};

// Keeps the server's order and reads only the first reward item of a link. For example, a link
// named "Telegram" whose first item is ("Coin", 500) becomes name "telegram", type Coin, amount
// 500.
std::vector<SocialMediaLinkData> ReadLinks(const std::vector<Rewards::MediaLink>& links) {
    std::vector<SocialMediaLinkData> out;
    for (const auto& l : links) {
        SocialMediaLinkData d;
        d.id = l.id;
        d.name = Lower(l.name);
        d.url = l.url;
        // A link without items gets an empty currency, which is not in the reward map, so the
        // check below skips it and items[0] is never read from an empty list.
        const std::string currency = l.items.empty() ? std::string() : Lower(l.items[0].first);
        auto reward = SocialLinkStatics::stringToRewardTypeMap.find(currency);
        if (!SocialLinkStatics::stringToTypeMap.count(d.name) || reward == SocialLinkStatics::stringToRewardTypeMap.end()) {
            Platform::Debug::LogWarning("[SocialMediaLinksPopup]: left out link " + std::to_string(l.id) + " (\"" + d.name + "\", \"" +
                                        currency + "\"): no row shows that kind");
            continue;
        }
        d.type = reward->second;
        d.amount = l.items[0].second;
        d.alreadyClaimed = l.claimed;
        out.push_back(std::move(d));
    }
    return out;
}

// ---- a row ----

SocialLinkView::SocialLinkView(std::string name) : Widget(std::move(name)) {
    button = &Add<Platform::Ui::Button>("Button");
    rewardIcon = &Add<Platform::Ui::Image>("RewardIcon");
    amount = &Add<Platform::Ui::Text>("Amount");
    icon = &Add<Platform::Ui::Image>("Icon");
    done = &Add<Platform::Ui::Widget>("Done");
    message = &Add<Platform::Ui::Text>("Message");
    linkText = &Add<Platform::Ui::Text>("LinkText");
    linkText->rightToLeft = true;
    button->onClick.AddListener([this] { OnClick(); });
}

// A row can be destroyed while OpenAndClaim is still waiting; stopping its routines keeps that
// coroutine from resuming on a dead row.
SocialLinkView::~SocialLinkView() { Platform::StopAllRoutines(this); }

// The stored flag is picked by kind_, not by link id, so rows of the same kind read and write the
// same flag. Without a DataManager the row falls back on its own isClaimed.
bool SocialLinkView::Flag() const {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return isClaimed;
    return kind_ == socialLinkType::Telegram ? data->GetFieldOfType<Fields::ClaimedTelegramSubReward>().value
                                             : data->GetFieldOfType<Fields::ClaimedInstagramSubReward>().value;
}

void SocialLinkView::SetFlag(bool claimed) {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return;
    if (kind_ == socialLinkType::Telegram) data->SetValueForFieldOfType<Fields::ClaimedTelegramSubReward>(claimed);
    else data->SetValueForFieldOfType<Fields::ClaimedInstagramSubReward>(claimed);
}

void SocialLinkView::Setup(int linkId, const std::string& name, RewardType type, int rewardAmount, bool claimed, const std::string& link,
                           std::shared_ptr<Rewards::MediaLinks> links) {
    id = linkId;
    name_ = name;
    url = link;
    isClaimed = claimed;
    links_ = std::move(links);
    auto kind = SocialLinkStatics::stringToTypeMap.find(name);
    // kind_ has to be set before SetFlag and Flag run, since both use it to choose the field. A
    // name outside the map is treated as Telegram; rows built from ReadLinks never get here with
    // one.
    kind_ = kind == SocialLinkStatics::stringToTypeMap.end() ? socialLinkType::Telegram : kind->second;
    // The server's claimed state overwrites the stored flag first, and the done mark and
    // isClickable are then both derived from that flag.
    SetFlag(isClaimed);
    done->SetActive(Flag());
    isClickable = !Flag();
    icon->spriteId = "Images/" + SocialLinkStatics::typeToStringMap.at(kind_);
    linkText->SetText(SocialLinkStatics::typeToLinkTextMap.at(kind_));
    // A negative amount leaves the text as it was; zero is shown as "0".
    if (rewardAmount >= 0) amount->SetText(std::to_string(rewardAmount));
    rewardIcon->spriteId = "Images/" + SocialLinkStatics::rewardTypeToStringMap.at(type);
    Propagate(Micro::FreeRewardPopupOpened(), this);
}

// Matches the currency in any letter case, so "Gem" gives "Images/Reward-gem"; an unknown name
// keeps the current icon.
void SocialLinkView::SetRewardIcon(const std::string& rewardName) {
    auto type = SocialLinkStatics::stringToRewardTypeMap.find(Lower(rewardName));
    if (type != SocialLinkStatics::stringToRewardTypeMap.end()) rewardIcon->spriteId = "Images/" + SocialLinkStatics::rewardTypeToStringMap.at(type->second);
}

void SocialLinkView::OnClick() {
    // One visit, one claim: a press while the row waits for the player's return starts nothing.
    if (IsWaiting()) return;
    Play(SoundType::ButtonClick);
    flow_ = Platform::StartRoutine(this, OpenAndClaim());
}

Platform::Routine SocialLinkView::OpenAndClaim() {
    co_await Platform::WaitForSeconds(beforeURLActionTime);
    // When the link cannot be opened the routine ends here, and no claim is sent.
    if (!Rewards::LinkOpener::Open(url)) co_return;
    // Gives the application time to lose focus to the opened link. Without this pause the focus
    // test below could pass at once, before the player has left.
    co_await Platform::WaitForSeconds(updateUIAfterOnFocusTime);
    co_await Platform::WaitUntil([] { return Platform::ApplicationFocus::HasFocus(); });
    co_await Platform::WaitForSeconds(updateUIAfterOnFocusTime);
    Claim();
}

// The click event goes out even for a row that is already claimed; only the request is held back
// by isClickable.
void SocialLinkView::Claim() {
    if (kind_ == socialLinkType::Telegram) Propagate(Micro::FreeRewardTelegramClicked(int(kind_)), this);
    else Propagate(Micro::FreeRewardInstaClicked(int(kind_)), this);
    if (!isClickable || !links_) return;
    auto overlay = LoadingOverlay::Find();
    const auto token = overlay ? overlay->StartShowingLoadingOverlay(ClaimingText) : 0;
    // The reply may come after the row is gone. The callbacks therefore hold the overlay and its
    // token by value, and the success path touches the row only while this token is alive.
    std::weak_ptr<void> alive = LifeToken();
    auto stop = [overlay, token] {
        if (overlay) overlay->StopShowingLoadingOverlay(token);
    };
    links_->Claim(
        id,
        [this, alive, stop](const Foundation::JsonNode& reply) {
            stop();
            // The popup shows what the server says it granted, not the amount displayed on the
            // row; a missing amount counts as 0.
            const auto item = reply["package"]["items"][0];
            const std::string currency = Lower(item["currency"].GetString("name"));
            const int granted = item.GetInt("amount", 0);
            if (auto* popups = Popups())
                if (auto* popup = popups->OpenPopup<Engagement::Popup_RewardResult>()) popup->Setup(currency, granted, "");
            // Granted: the row is done whatever the wallet refresh does.
            if (!alive.expired()) MarkClaimed();
            // Runs even when the row no longer exists, so the event is raised with a null sender
            // instead of the row.
            if (auto wallet = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>())
                wallet->SendInventoryDataGetterRequest([] { Propagate(Manager::Events::WalletDataWasUpdated(), nullptr); }, nullptr);
        },
        [stop](const std::string& text) {
            stop();
            Platform::Debug::LogWarning("[SocialMediaLinksPopup]: the link's reward was not claimed: " + text);
            // The row's state is left unchanged on failure, so another press can try the claim
            // again.
            if (auto* popups = Popups())
                if (auto* popup = popups->OpenPopup<Popup_Message>()) popup->Setup(ClaimFailedTitle, ClaimFailedText);
        });
}

// isClaimed is set first because Flag returns it when there is no DataManager; the done mark then
// appears in both cases. Clearing isClickable makes later calls to Claim stop before the request.
void SocialLinkView::MarkClaimed() {
    isClaimed = true;
    SetFlag(true);
    done->SetActive(Flag());
    isClickable = false;
    if (kind_ == socialLinkType::Telegram) Propagate(Micro::FreeRewardTelegramClaimSuccess(int(kind_)), this);
    else Propagate(Micro::FreeRewardInstaClaimSuccess(int(kind_)), this);
}

// ---- the popup ----

Popup_SocialMediaLinks::Popup_SocialMediaLinks(std::string name) : BasePopup(std::move(name)) {
    auto& content = ContentRoot();
    luckyWheel = &content.Add<Features::LayerTwo::LuckyWheel::LuckyWheelButtonController>("LuckyWheelButton");
    coinVideoAd = &content.Add<Features::LayerOne::Advertisement::CoinAdPresenter>("CoinVideoAd");
    gemVideoAd = &content.Add<Features::LayerOne::Advertisement::GemAdPresenter>("GemVideoAd");
    // Each ad tile is given the other as its sibling, so both must exist before these two lines.
    coinVideoAd->siblingPresenters = {gemVideoAd};
    gemVideoAd->siblingPresenters = {coinVideoAd};
    socialLinksContainer = &content.Add<Platform::Ui::Widget>("Links");
    scrollShadow = &content.Add<Platform::Ui::Widget>("ScrollShadow");
    scrollShadow->SetActive(false);
    content.Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { ClosePopup(); });
    luckyWheel->onPressed = [] {
        if (auto* popups = Popups())
            if (auto* wheel = popups->OpenPopup<Features::LayerTwo::LuckyWheel::Popup_LuckyWheelPresenter>()) wheel->Setup();
    };
}

Popup_SocialMediaLinks::~Popup_SocialMediaLinks() = default;

void Popup_SocialMediaLinks::Setup() {
    using Features::LayerOne::Advertisement::AdPlacement;
    Play(SoundType::OpenPopup);
    // The wheel and ad tiles are set up before the request, so they are there while the links load
    // and stay if loading fails.
    luckyWheel->SetupLuckyWheel();
    coinVideoAd->Setup(AdPlacement::Shop, 0);
    gemVideoAd->Setup(AdPlacement::Shop, 0);
    buttonCount += 3;
    OnAddNewButton();
    std::weak_ptr<int> life = life_;
    links_->Load(
        [this, life] {
            // The popup can be closed and destroyed before the list arrives; this test must come
            // before any use of a member.
            if (life.expired()) return;
            for (const auto& link : ReadLinks(links_->Links())) {
                // A second set-up refreshes the rows it made from the server's list.
                if (auto* row = Row(link.id)) {
                    row->Setup(link.id, link.name, link.type, link.amount, link.alreadyClaimed, link.url, links_);
                    continue;
                }
                auto& row = socialLinksContainer->Add<SocialLinkView>("SocialLink_" + std::to_string(link.id));
                row.Setup(link.id, link.name, link.type, link.amount, link.alreadyClaimed, link.url, links_);
                row.Rect().localScale = {1, 1, 1};
                ++buttonCount;
                OnAddNewButton();
            }
        },
        [](const std::string&) { Platform::Debug::LogError("[SocialMediaLinksPopup]: SendRequest in Setup() failed"); });
}

// The shadow needs more than four buttons. Counting from zero, the three fixed ones plus one link
// make 4 and keep it hidden; a second link makes 5 and shows it.
void Popup_SocialMediaLinks::OnAddNewButton() { scrollShadow->SetActive(buttonCount > 4); }

void Popup_SocialMediaLinks::ClosePopup() {
    Play(SoundType::ClosePopup);
    Close(nullptr, 0.1);
}

// The name built here must match the one given when the row is added in Setup, or refreshes would
// add duplicate rows. Null when there is no such row.
SocialLinkView* Popup_SocialMediaLinks::Row(int id) const {
    return socialLinksContainer->Find<SocialLinkView>("SocialLink_" + std::to_string(id));
}

// Returns null when there is no popup manager or the popup did not open; otherwise the popup is
// already set up, with its links possibly still loading.
Popup_SocialMediaLinks* Popup_SocialMediaLinks::Open() {
    auto* popups = Popups();
    if (!popups) return nullptr;
    auto* popup = popups->OpenPopup<Popup_SocialMediaLinks>();
    if (popup) popup->Setup();
    return popup;
}

}  // namespace Features::Economy::SocialLinks
