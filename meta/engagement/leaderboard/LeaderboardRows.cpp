/*
 * Turns leaderboard records into row widgets, one kind for the leaderboard page and one for
 * live-ops boards. Setup stores the record in the row and draws medal or rank, profile and score
 * from it; later taps and cosmetic previews work from that stored copy. Both kinds share the
 * own-player test, the rank label and the tap handler, which opens the own profile or fetches
 * another player's first. The page row also carries a reward bubble that grows on a tap, waits and
 * closes itself.
 */
#include "meta/engagement/leaderboard/LeaderboardRows.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/social/Popup_Profile.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::Leaderboard {

namespace {

namespace Fields = Foundation::DataFields;
using namespace Platform::Ui;

// Prefers the value held by the data manager. Without that service the field is read straight from
// persistent storage, so the own row can still be recognised.
std::string StoredPlayerId() {
    if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) return d->GetFieldOfType<Fields::ID>().value;
    Fields::ID field;
    field.ReadPersistentData();
    return field.value;
}

// Copies just the name and the three cosmetics; the remaining profile fields keep their defaults.
Engagement::OwnProfileData ProfileOf(const LeaderboardRowData& row) {
    Engagement::OwnProfileData d;
    d.profileName = row.profileName;
    d.avatar = row.cosmeticProfileData.avatarId;
    d.frame = row.cosmeticProfileData.frameId;
    d.namePlaque = row.cosmeticProfileData.namePlaqueId;
    return d;
}

// Seconds since the epoch with the milliseconds as a fraction, for the log line of a refused tap:
// 1500 ms gives "1.500000".
std::string Stamp(Platform::UtcClock::TimePoint t) {
    using namespace std::chrono;
    return std::to_string(duration_cast<milliseconds>(t.time_since_epoch()).count() / 1000.0);
}

}  // namespace

// Ignores case, so "Gem" and "GEM" both match, but the whole word must fit: "gems" gives None.
RewardIteType GetReward(const std::string& currencyName) {
    std::string name = currencyName;
    // The unsigned char parameter matters, because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "coin") return RewardIteType::Coin;
    if (name == "gem") return RewardIteType::Gem;
    if (name == "sticker") return RewardIteType::Sticker;
    if (name == "avatar") return RewardIteType::Avatar;
    return RewardIteType::None;
}

// A rank of -1 means no rank and shows a dash; 12 gives ".12", with the dot in front.
std::string RankLabel(int rank) { return rank == -1 ? "-" : "." + std::to_string(rank); }

// Compares as text, so the stored id never has to be parsed. An empty stored id matches no row.
bool IsOwnPlayerRow(const LeaderboardRowData& row) {
    const std::string id = StoredPlayerId();
    return !id.empty() && std::to_string(row.userId) == id;
}

// ---- reward item ----

SetupRewardItem::SetupRewardItem(std::string name) : Widget(std::move(name)) {
    rewardIcon_ = &Add<Image>("Icon");
    rewardAmount_ = &Add<Text>("Amount");
}

void SetupRewardItem::Setup(const RewardItemDto& dto) {
    // Cleared first, so a reward type without an entry in the table shows no icon instead of the
    // one from an earlier Setup.
    rewardIcon_->spriteId.clear();
    for (const auto& m : CurrencyModels)
        if (m.currency == dto.RewardItemType) {
            rewardIcon_->spriteId = m.currencyIcon;
            break;
        }
    rewardAmount_->SetText(std::to_string(dto.Amount));
}

// ---- reward bubble ----

HandleLeaderboardReward::HandleLeaderboardReward(std::string name) : Widget(std::move(name)) {
    rewardContainer_ = &Add<Widget>("RewardContainer");
    // Starts at scale zero, which is the closed state. Execute and Close only animate this scale
    // and do not switch the container on or off.
    rewardContainer_->Rect().localScale = {0, 0, 0};
    backgroundCloseButton_ = &Add<Button>("BackgroundCloseButton");
    backgroundCloseButton_->SetActive(false);
    backgroundCloseButton_->onClick.AddListener([this] { BackgroundCloseButtonClicked(); });
}

// The tween's completion and the close routine both use this object, so they are ended before it
// goes away.
HandleLeaderboardReward::~HandleLeaderboardReward() {
    if (tween_) tween_->Kill();
    Platform::StopAllRoutines(this);
}

// A row without rewards hides the whole bubble. This has to run after the reward items are built,
// because it counts them.
void HandleLeaderboardReward::Start() { SetActive(rewardContainer_->ChildCount() > 0); }

// Opens the bubble and arranges its closing: it grows for ScaleSeconds, stays for waitTime, then
// shrinks. Further calls do nothing until Close sets canSelect_ again.
void HandleLeaderboardReward::Execute() {
    if (!canSelect_) return;
    backgroundCloseButton_->SetActive(true);
    canSelect_ = false;
    // A routine left from an earlier opening would otherwise close the new one too soon.
    HandleCloseProcess();
    // A shrink may still be running, since the bubble can be opened again as soon as closing
    // starts. Two tweens would pull the same scale in opposite directions.
    if (tween_) tween_->Kill();
    tween_ = TweenRunner::Main().Scale(*rewardContainer_, {1, 1, 1}, ScaleSeconds);
    tween_->OnComplete([this] {
        // The wait starts only once the bubble is fully open. The object is passed as an argument,
        // as a coroutine keeps its parameters but not the captures of a temporary lambda.
        closeRoutine_ = Platform::StartRoutine(this, [](HandleLeaderboardReward* self) -> Platform::Routine {
            co_await Platform::WaitForSeconds(self->waitTime);
            // The handle is dropped first because this routine is about to end by itself;
            // Close(false) then leaves the routines alone.
            self->closeRoutine_ = {};
            self->Close(false);
        }(this));
    });
}

// Here the timed close may still be waiting, so it is cancelled along with the shrink.
void HandleLeaderboardReward::BackgroundCloseButtonClicked() { Close(true); }

void HandleLeaderboardReward::HandleCloseProcess() {
    Platform::StopAllRoutines(this);
    closeRoutine_ = {};
}

void HandleLeaderboardReward::Close(bool stopRoutine) {
    if (tween_) tween_->Kill();
    tween_ = TweenRunner::Main().Scale(*rewardContainer_, {0, 0, 0}, ScaleSeconds);
    // Selection is allowed again when the shrink begins, not when it ends.
    canSelect_ = true;
    backgroundCloseButton_->SetActive(false);
    // The close routine itself ends on its own.
    if (stopRoutine) HandleCloseProcess();
}

// ---- taps ----

std::function<void()>& RowProfileOpeners::OpenOwnProfile() {
    // A function-local static returned by reference, so assigning to it replaces the action for
    // every row. It can also be set empty, which is why the caller tests it before the call.
    static std::function<void()> open = [] {
        if (auto hud = Foundation::ServiceLocator::TryFind<Engagement::MetaHUDController>()) hud->OnProfileClick();
        else Platform::Debug::LogWarning("[Leaderboard]: no HUD to open the own profile");
    };
    return open;
}

std::function<void(const Core::Authentication::OtherUserProfileDataStructure&)>& RowProfileOpeners::OpenOtherProfile() {
    static std::function<void(const Core::Authentication::OtherUserProfileDataStructure&)> open =
        [](const Core::Authentication::OtherUserProfileDataStructure&) {
            if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
                popups->OpenPopup<Features::Social::Popup_Profile>();
        };
    return open;
}

// Lets a tap through at most once per DebounceSeconds, then opens a profile. The first tap always
// passes, because clicked_ is still false.
void RowTapHandler::OnTap(int userId, bool isOwnRow) {
    const auto now = Platform::UtcClock::Now();
    if (clicked_ && std::chrono::duration<double>(now - lastClickedRowTick).count() < DebounceSeconds) {
        Platform::Debug::Log("not allowed to click again => " + Stamp(now) + " - " + Stamp(lastClickedRowTick) + " = " +
                             std::to_string(std::chrono::duration<double>(now - lastClickedRowTick).count()));
        // A refused tap does not renew the time stamp, so steady tapping cannot extend the block;
        // it ends DebounceSeconds after the last accepted tap.
        return;
    }
    clicked_ = true;
    lastClickedRowTick = now;
    // An id of -1 names no player to fetch and is treated like the own row.
    if (isOwnRow || userId == -1) {
        if (auto& open = RowProfileOpeners::OpenOwnProfile()) open();
        return;
    }
    auto accounts = Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
    if (!accounts) {
        Platform::Debug::LogWarning("[Leaderboard]: no account manager to fetch a profile");
        return;
    }
    // Counts just the taps that lead to a fetch, not refused ones or those for the own profile.
    ++fetches_;
    auto overlay = LoadingOverlay::Find();
    // The token ties the later stop to this particular start. Without an overlay it is zero, and
    // hide then does nothing.
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : LoadingOverlay::HolderToken(0);
    // Held weakly, so a pending fetch does not keep the overlay alive after its screen has gone.
    std::weak_ptr<LoadingOverlay> weak = overlay;
    auto hide = [weak, token] {
        if (auto o = weak.lock(); o && token) o->StopShowingLoadingOverlay(token);
    };
    // Success and failure both run hide, otherwise the overlay would stay up. On success it is
    // hidden before the profile opens.
    accounts->FetchOtherProfile(
        [hide](const Core::Authentication::OtherUserProfileDataStructure& profile) {
            hide();
            if (auto& open = RowProfileOpeners::OpenOtherProfile()) open(profile);
        },
        hide, std::to_string(userId), true);
}

// ---- page row ----

LeaderboardSingleRowController::LeaderboardSingleRowController(std::string name) : Widget(std::move(name)) {
    background_ = &Add<Image>("Background", DefaultBackground);
    medalIcon_ = &Add<Image>("Medal");
    rewardIconButton_ = &Add<Button>("RewardIcon");
    rewardIcon_ = &rewardIconButton_->Add<Image>("Image");
    rankText_ = &Add<Text>("RankText");
    profilePresenter_ = &Add<Engagement::ProfilePresenter>("Profile");
    profileNameText_ = &Add<Text>("ProfileName");
    profileNameText_->rightToLeft = true;
    cupAmount_ = &Add<Text>("CupAmount");
    bubble_ = &Add<HandleLeaderboardReward>("RewardBubble");
    rewardContent_ = &bubble_->RewardContainer();
    rewardIconButton_->onClick.AddListener([this] { bubble_->Execute(); });
    button_ = &Add<Button>("Button");
    button_->onClick.AddListener([this] { OnRowClicked(); });
}

// Unregisters only a row that did register, so the event manager does not keep a pointer to a
// destroyed row.
LeaderboardSingleRowController::~LeaderboardSingleRowController() {
    if (!listening_) return;
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) events->UnRegister(this);
}

// Can be called again on the same widget with another record. The record is stored first because
// SetupRewards and the later handlers read the stored copy, not the argument.
void LeaderboardSingleRowController::Setup(const LeaderboardRowData& row) {
    leaderboard = row;
    userId = row.userId;
    const bool own = IsOwnPlayerRow(row);
    // Only the player's row reacts to the cosmetic preview.
    if (own && !listening_) {
        // The flag takes the result of the registration, so a missing event manager or a refusal
        // is tried again at the next Setup. Once registered, the row stays so until it is
        // destroyed, even if it is given another player.
        if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) listening_ = events->Register(this);
    }
    if (background_) background_->spriteId = own ? ThisPlayerBackground : DefaultBackground;
    cupAmount_->SetText(std::to_string(row.cupAmount));
    profilePresenter_->Setup(ProfileOf(row), true, true);
    profileNameText_->SetText(row.profileName);
    SetRankIcon(row.rank);
    SetupRewards();
}

// Ranks 1 to 3 show a medal and matching reward icon in place of the number: rank 2 uses index 1
// of both tables. Rank 12 hides the medal and shows ".12", and -1 shows the dash.
void LeaderboardSingleRowController::SetRankIcon(int rank) {
    if (medalIcon_) {
        if (rank >= 1 && rank <= 3) {
            medalIcon_->SetActive(true);
            medalIcon_->spriteId = rankIcons.at(size_t(rank - 1));
            if (rewardIcon_) rewardIcon_->spriteId = rewardIcons.at(size_t(rank - 1));
            rankText_->SetActive(false);
            return;
        }
        medalIcon_->SetActive(false);
    }
    if (rank >= 0 && rank <= 3) {
        if (rank >= 1 && rewardIcon_) rewardIcon_->spriteId = rewardIcons.at(size_t(rank - 1));
        return;
    }
    rankText_->SetActive(true);
    rankText_->SetText(RankLabel(rank));
}

// Rebuilds the reward items from the stored record. Old ones are destroyed first, so a repeated
// Setup does not pile them up.
void LeaderboardSingleRowController::SetupRewards() {
    if (!rewardContent_) return;
    rewardContent_->DestroyChildren();
    const std::pair<RewardIteType, int> amounts[] = {{RewardIteType::Coin, leaderboard.coinRewardAmount},
                                                     {RewardIteType::Gem, leaderboard.gemRewardAmount},
                                                     {RewardIteType::Avatar, leaderboard.avatarRewardAmount}};
    int i = 0;
    for (const auto& [type, amount] : amounts) {
        // Rewards of zero or less get no item, and the counter moves only for those kept: 100
        // coins, 0 gems and 1 avatar give RewardItem0 for coins and RewardItem1 for the avatar.
        if (amount <= 0) continue;
        rewardContent_->Add<SetupRewardItem>("RewardItem" + std::to_string(i++)).Setup({type, amount});
    }
    bubble_->Start();
}

std::vector<SetupRewardItem*> LeaderboardSingleRowController::RewardItems() const {
    std::vector<SetupRewardItem*> items;
    for (size_t i = 0; rewardContent_ && i < rewardContent_->ChildCount(); ++i)
        if (auto* item = dynamic_cast<SetupRewardItem*>(&rewardContent_->Child(i))) items.push_back(item);
    return items;
}

// Ownership is tested at the time of the tap, so it follows the id stored at that moment.
void LeaderboardSingleRowController::OnRowClicked() { taps_.OnTap(userId, IsOwnPlayerRow(leaderboard)); }

// Shows a cosmetic on the own row while it is being previewed. The ownership test is repeated here
// because a registered row may since have been given another player.
void LeaderboardSingleRowController::OnEvent(const Foundation::GameEvent& gameEvent, const void*) {
    if (!gameEvent.Is<Features::Global::MicroEvents::EditProfilePreviewUpdated>() || !IsOwnPlayerRow(leaderboard)) return;
    // This downcast relies on the type test above; the two must name the same event type.
    const auto& e = static_cast<const Features::Global::MicroEvents::EditProfilePreviewUpdated&>(gameEvent);
    using Kind = Features::Global::MicroEvents::EditProfileItemType;
    if (e.editProfileItemType == Kind::Avatar) leaderboard.cosmeticProfileData.avatarId = e.assetModel;
    else if (e.editProfileItemType == Kind::Frame) leaderboard.cosmeticProfileData.frameId = e.assetModel;
    else if (e.editProfileItemType == Kind::Plaque) leaderboard.cosmeticProfileData.namePlaqueId = e.assetModel;
    else return;
    // Only the profile part is redrawn, from the row's changed copy of the record. The next Setup
    // replaces that copy.
    profilePresenter_->Setup(ProfileOf(leaderboard), true, true);
}

// ---- live-ops row ----

LiveOpsLeaderboardSingleRowController::LiveOpsLeaderboardSingleRowController(std::string name) : Widget(std::move(name)) {
    background_ = &Add<Image>("Background", "liveops_row");
    medalIcon_ = &Add<Image>("Medal");
    rankAmount_ = &Add<Widget>("RankAmount");
    rankText_ = &rankAmount_->Add<Text>("RankText");
    profilePresenter_ = &Add<Engagement::ProfilePresenter>("Profile");
    profileName_ = &Add<Text>("ProfileName");
    profileName_->rightToLeft = true;
    starAmount_ = &Add<Text>("StarAmount");
    button_ = &Add<Button>("Button");
    button_->onClick.AddListener([this] { OnRowClicked(); });
}

// Shows the row again if it was hidden, so a pool of rows can be refilled. The amount beside the
// star comes from the record's cupAmount.
void LiveOpsLeaderboardSingleRowController::Setup(const LeaderboardRowData& row) {
    SetActive(true);
    leaderboard = row;
    starAmount_->SetText(std::to_string(row.cupAmount));
    profilePresenter_->Setup(ProfileOf(row), true, true);
    profileName_->SetText(row.profileName);
    rank = row.rank;
    // The check must accept only ranks that have an icon, since at() throws for an index outside
    // the table. Rank 1 uses index 0.
    if (IsInTopPlayers(rank)) {
        medalIcon_->SetActive(true);
        medalIcon_->spriteId = rankIcons.at(size_t(rank - 1));
        rankAmount_->SetActive(false);
    } else {
        // Each branch sets both widgets, so a reused row never shows a medal and a number
        // together.
        medalIcon_->SetActive(false);
        rankAmount_->SetActive(true);
        rankText_->SetText(RankLabel(rank));
    }
    userId = row.userId;
}

// Setup does not touch the background, so the highlight remains when the row is filled again.
void LiveOpsLeaderboardSingleRowController::SetBackgroundImageHighlighted() { background_->spriteId = GreenBackground; }

void LiveOpsLeaderboardSingleRowController::OnRowClicked() { taps_.OnTap(userId, IsOwnPlayerRow(leaderboard)); }

// Nothing is shown when there is no popup manager or the popup does not open.
void LiveOpsLeaderboardSingleRowController::CreateErrorPopUp() {
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* p = popups->OpenPopup<Popup_Message>()) p->Setup(Popup_Message::DefaultTitle, "خطا در دریافت اطلاعات");
}

}  // namespace Features::LayerThree::Leaderboard
