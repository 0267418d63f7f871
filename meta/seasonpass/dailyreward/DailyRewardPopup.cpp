/*
 * Draws the two tracks, runs the claim and decides whether the popup opens today. Start checks the
 * stored claim time and the tracks before it opens the popup, whose Setup gives each track to its
 * presenter; the presenters make a widget for each package and the repositories supply the item
 * views. The button goes to the claim controller, which passes the claim to the service and waits.
 * An accepted claim stores the time that the next daily check reads, then closes the popup and
 * shows what was won.
 */
#include "meta/seasonpass/dailyreward/DailyRewardPopup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/seasonpass/dailyreward/DailyRewardServer.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/PlatformServices.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::DailyRewardFeature::Scripts::Presentation {

namespace {

namespace Fields = Foundation::DataFields;
using UseCases::Runtime::Application::Ports::ClaimOutcome;

// Can be null, so the callers test it before they open or look up a popup.
Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

template <class T>
std::shared_ptr<T> Service() {
    return Foundation::ServiceLocator::TryFind<T>();
}

// Names count from 0, so Sprites("coin", 5) gives coin_0 to coin_4.
std::vector<std::string> Sprites(const std::string& prefix, int n) {
    std::vector<std::string> s;
    for (int i = 0; i < n; ++i) s.push_back(prefix + "_" + std::to_string(i));
    return s;
}

// Smallest and largest coin or gem amount over the packages; 0 and 0 without any.
std::pair<int, int> CurrencyRange(const DailyRewardReadAccess& track) {
    // Tells the first amount from the later ones. Without it the starting 0 would win as the
    // smallest: amounts 50 and 200 must give 50 and 200, not 0 and 200.
    bool any = false;
    int lo = 0, hi = 0;
    for (const auto& p : track.GetRewardPackages())
        for (const auto& item : p->GetRewardItems())
            if (auto c = std::dynamic_pointer_cast<const RewardCurrencyItemImplementation>(item)) {
                lo = any ? std::min(lo, c->GetAmount()) : c->GetAmount();
                hi = any ? std::max(hi, c->GetAmount()) : c->GetAmount();
                any = true;
            }
    return {lo, hi};
}

// One view per item under the container; setSprite picks the view's sprite.
template <class SetSprite>
void AddItemViews(Platform::Ui::Widget& container, const DailyRewardPackageReadAccess& package,
                  const RewardItemPresentationRepository& repository, SetSprite setSprite) {
    // Numbers the views that are made, so a skipped item leaves no gap in the names.
    int n = 0;
    for (const auto& item : package.GetRewardItems()) {
        if (!item) continue;
        // Tested by class before the type lookup, so such an item is reported here whatever its
        // type says.
        if (std::dynamic_pointer_cast<const RewardAssetItemImplementation>(item)) {
            Platform::Debug::LogError("RewardAssetItemImplementation Is Not Implemented");
            continue;
        }
        const auto* make = repository.RetrieveDailyRewardItemPresentation(item->GetRewardItemType());
        // Covers both a type without an entry and an entry whose function is empty.
        if (!make || !*make) {
            Platform::Debug::LogWarning("[DailyReward]: no item view for reward type " + std::to_string(int(item->GetRewardItemType())));
            continue;
        }
        auto view = (*make)();
        view->SetName("Item_" + std::to_string(n++));
        // Adopt takes the view over, so the local pointer is empty from here on and the returned
        // reference is used. The cast holds because the repositories' functions make
        // DailyRewardItemPresentation views.
        auto& placed = static_cast<DailyRewardItemPresentation&>(container.Adopt(std::move(view)));
        // A view refuses an item of the wrong class. It then stays under the container, but no
        // sprite is picked for it.
        if (!placed.Setup(*item)) {
            Platform::Debug::LogWarning("[DailyReward]: an item view refused its item");
            continue;
        }
        setSprite(placed, *item);
    }
}

}  // namespace

// ---- item views ----

void DailyRewardItemPresentation::ShowSprite(int index) {
    if (!image || sprites.empty()) return;
    // The sign is tested first, since a negative number cast to size_t would become a huge one.
    if (index < 0 || size_t(index) >= sprites.size()) {
        Platform::Debug::LogWarning("[DailyReward]: picture " + std::to_string(index) + " is out of range; the first is shown");
        index = 0;
    }
    image->spriteId = sprites[size_t(index)];
}

StreakDailyRewardCoinItemPresentation::StreakDailyRewardCoinItemPresentation(std::string name) : DailyRewardItemPresentation(std::move(name)) {
    amountText = &Add<Platform::Ui::Text>("AmountText");
    // The gem view is built on this one and changes this image, so both must be made here.
    image = &Add<Platform::Ui::Image>("CoinImage");
    sprites = Sprites("coin", 5);
}

bool StreakDailyRewardCoinItemPresentation::Setup(const RewardItem& item) {
    // The pointer form of the cast gives null for another class, where the reference form would
    // throw.
    auto* c = dynamic_cast<const RewardCurrencyItemImplementation*>(&item);
    if (!c) return false;
    SetupUI(c->GetAmount());
    return true;
}

StreakDailyRewardGemItemPresentation::StreakDailyRewardGemItemPresentation(std::string name)
    : StreakDailyRewardCoinItemPresentation(std::move(name)) {
    // The base constructor has already added the image and the coin sprites. The image is renamed
    // and the sprites are replaced, so there is still one image and one list of five.
    image->SetName("GemImage");
    sprites = Sprites("gem", 5);
}

StreakDailyRewardCouponItemPresentation::StreakDailyRewardCouponItemPresentation(std::string name)
    : DailyRewardItemPresentation(std::move(name)) {
    amountText = &Add<Platform::Ui::Text>("AmountText");
    image = &Add<Platform::Ui::Image>("CouponImage");
    sprites = Sprites("coupon", 5);
}

bool StreakDailyRewardCouponItemPresentation::Setup(const RewardItem& item) {
    // Checks the class alone; the picture is chosen afterwards by the caller's setSprite.
    return dynamic_cast<const RewardCouponItemImplementation*>(&item) != nullptr;
}

// Has an amount text and adds no image: the milestone picks sprites for coupons only.
MileStoneRewardCoinItemPresentation::MileStoneRewardCoinItemPresentation(std::string name) : DailyRewardItemPresentation(std::move(name)) {
    amountText = &Add<Platform::Ui::Text>("AmountText");
}

bool MileStoneRewardCoinItemPresentation::Setup(const RewardItem& item) {
    auto* c = dynamic_cast<const RewardCurrencyItemImplementation*>(&item);
    if (!c) return false;
    SetupUI(c->GetAmount());
    return true;
}

// The result points into this repository's own list, so it is valid while the repository lives and
// the list is unchanged. If a type were listed twice, the first entry would win.
const RewardItemPresentationRepository::Template* RewardItemPresentationRepository::RetrieveDailyRewardItemPresentation(RewardItemType type) const {
    for (const auto& e : presentation)
        if (e.rewardItemType == type) return &e.presentationPrefab;
    return nullptr;
}

// Avatar, frame and plaque types have no entry, so a currency or coupon item typed that way is
// logged and left out.
RewardItemPresentationRepository RewardItemPresentationRepository::Streak() {
    RewardItemPresentationRepository r;
    r.presentation = {
        {RewardItemType::CoinReward, [] { return std::make_unique<StreakDailyRewardCoinItemPresentation>("Coin"); }},
        {RewardItemType::GemReward, [] { return std::make_unique<StreakDailyRewardGemItemPresentation>("Gem"); }},
        {RewardItemType::CouponReward, [] { return std::make_unique<StreakDailyRewardCouponItemPresentation>("Coupon"); }},
    };
    return r;
}

RewardItemPresentationRepository RewardItemPresentationRepository::MileStone() {
    RewardItemPresentationRepository r;
    r.presentation = {
        {RewardItemType::CoinReward, [] { return std::make_unique<MileStoneRewardCoinItemPresentation>("Coin"); }},
        {RewardItemType::GemReward, [] { return std::make_unique<MileStoneRewardGemItemPresentation>("Gem"); }},
        {RewardItemType::CouponReward, [] { return std::make_unique<MileStoneRewardCouponItemPresentation>("Coupon"); }},
    };
    return r;
}

// ---- streak ----

StreakDailyRewardPackagePresentation::StreakDailyRewardPackagePresentation(std::string name) : Widget(std::move(name)) {
    tickIconGameObject = &Add<Platform::Ui::Image>("Tick", "tick");
    claimableUI = &Add<Platform::Ui::Widget>("Claimable");
    hiddenRewardGameObject = &Add<Platform::Ui::Image>("HiddenReward", "hidden_reward");
    clickableOption = &Add<Platform::Ui::Button>("ClickableOption");
    daysUntilClaimableText = &Add<Platform::Ui::Text>("DaysText");
}

// The tick and the claimable marks exclude each other: a claimed package shows the tick, today's
// unclaimed one shows the claimable marks, and other days show neither.
void StreakDailyRewardPackagePresentation::Setup(const DailyRewardPackageReadAccess& package, bool claimable, bool isFinal) {
    const bool claimed = package.IsClaimed();
    clickableOption->SetActive(claimable && !claimed);
    claimableUI->SetActive(claimable && !claimed);
    tickIconGameObject->SetActive(claimed);
    daysUntilClaimableText->SetText(Foundation::Utility::GetNumberOfDayOrdinalText(package.ClaimableDayNumber()));
    hiddenRewardGameObject->SetActive(isFinal);
}

void StreakDailyRewardPackagePresentation::OnClaim() {
    tickIconGameObject->SetActive(true);
    claimableUI->SetActive(false);
}

StreakDailyRewardPackagePresenter::StreakDailyRewardPackagePresenter(std::string name) : Widget(std::move(name)) {
    presentation_ = &Add<StreakDailyRewardPackagePresentation>("Presentation");
    rewardsContainerTransform_ = &Add<Platform::Ui::Widget>("Rewards");
}

void StreakDailyRewardPackagePresenter::Setup(const DailyRewardPackagePresentationDto& dto, const RewardItemPresentationRepository& repository,
                                              int minAmount, int maxAmount) {
    const auto& package = *dto.DailyRewardPackageReadAccess;
    // Decided before the views are made, because the final day is drawn differently.
    _isFinalReward = dto.FinalLevel == package.ClaimableDayNumber();
    presentation_->Setup(package, dto.IsClaimable, _isFinalReward);
    // The final day keeps its content secret: the hidden reward picture stands in for the item
    // views.
    if (_isFinalReward) return;
    // Currency pictures follow the amount's place in the track's range. Coupon pictures are given
    // by the item and counted from 1, while the sprite list starts at 0, hence the minus one.
    AddItemViews(*rewardsContainerTransform_, package, repository, [&](DailyRewardItemPresentation& view, const RewardItem& item) {
        if (auto c = dynamic_cast<const RewardCurrencyItemImplementation*>(&item))
            view.SetCurrencyImage(StreakDailyRewardPresenter::CurrencyIconIndex(c->GetAmount(), minAmount, maxAmount));
        else if (auto k = dynamic_cast<const RewardCouponItemImplementation*>(&item))
            view.SetCurrencyImage(k->GetRewardItemImage() - 1);
    });
}

StreakDailyRewardPresenter::StreakDailyRewardPresenter(std::string name) : Widget(std::move(name)) {
    levelsParentTransform_ = &Add<Platform::Ui::Widget>("Levels");
    finalLevelParentTransform_ = &Add<Platform::Ui::Widget>("FinalLevel");
}

// Splits the range into five equal steps and returns the step the amount falls in. For 100 to 600
// a step is 100, so 250 gives 1.5 and index 1; 600 gives 5 and is held at 4.
int StreakDailyRewardPresenter::CurrencyIconIndex(int amount, int smallest, int largest) {
    // With a single amount the step would be zero and the division below meaningless, so the first
    // picture is used.
    if (largest <= smallest) return 0;
    // Worked in double, so the difference of two far apart amounts cannot overflow an int.
    const double step = (double(largest) - smallest) / 5.0;
    const double index = std::floor((double(amount) - smallest) / step);
    return int(std::clamp(index, 0.0, 4.0));
}

// Adds widgets under the two parents without clearing them, so the popup empties both before it
// calls this again.
void StreakDailyRewardPresenter::Setup(TrackReadAccess track) {
    _dailyReward = track;
    if (!track) return;
    _currentStreakLevel = track->GetCurrentLevel();
    const auto packages = track->GetRewardPackages();
    _totalRewardsCount = int(packages.size());
    _finalLevel = track->GetFinalLevel();
    // Taken once over the whole track, so that the same amount gets the same picture on every day.
    const auto [lo, hi] = CurrencyRange(*track);
    for (const auto& p : packages) {
        DailyRewardPackagePresentationDto dto;
        dto.DailyRewardPackageReadAccess = p;
        dto.DailyRewardReadAccess = track;
        // True for today's unclaimed package at most, as the track decides.
        dto.IsClaimable = track->CanClaimReward(p->ClaimableDayNumber());
        dto.FinalLevel = _finalLevel;
        const bool isFinal = p->ClaimableDayNumber() == _finalLevel;
        // The final day has its own parent, apart from the row of ordinary days.
        auto& parent = isFinal ? *finalLevelParentTransform_ : *levelsParentTransform_;
        auto& day = parent.Add<StreakDailyRewardPackagePresenter>("Level_" + std::to_string(p->ClaimableDayNumber()));
        day.Setup(dto, rewardItemPresentationContainer, lo, hi);
    }
}

// ---- milestone ----

MileStoneDailyRewardPackagePresentation::MileStoneDailyRewardPackagePresentation(std::string name) : Widget(std::move(name)) {
    claimableUI = &Add<Platform::Ui::Widget>("Claimable");
    clickableOption = &Add<Platform::Ui::Button>("ClickableOption");
    daysUntilClaimableText = &Add<Platform::Ui::Text>("DaysText");
    rewardContainerIcon = &Add<Platform::Ui::Image>("ChestIcon");
}

// A claimed package is shown by hiding its day number; the streak uses a tick for this.
void MileStoneDailyRewardPackagePresentation::Setup(const DailyRewardPackageReadAccess& package, bool claimable, const std::string& icon) {
    const bool claimed = package.IsClaimed();
    claimableUI->SetActive(claimable && !claimed);
    daysUntilClaimableText->SetActive(!claimed);
    daysUntilClaimableText->SetText(std::to_string(package.ClaimableDayNumber()));
    rewardContainerIcon->spriteId = icon;
}

void MileStoneDailyRewardPackagePresentation::OnClaim() {
    daysUntilClaimableText->SetActive(false);
    claimableUI->SetActive(false);
}

MileStoneDailyRewardPackagePresenter::MileStoneDailyRewardPackagePresenter(std::string name) : Widget(std::move(name)) {
    presentation_ = &Add<MileStoneDailyRewardPackagePresentation>("Presentation");
    // The click opens or closes the package's bubble; it does not claim.
    presentation_->clickableOption->onClick.AddListener([this] { OnRewardPackageClicked(); });
    rewardsContainerTransform_ = &Add<Platform::Ui::Widget>("Rewards");
}

// Spreads the icons evenly over the list, so later packages get higher icons. With 10 packages and
// 4 icons each icon covers 2.5 packages: index 2 gives 0.8 and icon 0, index 3 gives 1.2 and icon
// 1, index 9 gives 3.6 and icon 3.
int MileStoneDailyRewardPackagePresenter::ChestIconIndex(int rewardIndex, int totalPackages, int iconCount) {
    // Guards the division. The 0 returned without icons is not a valid index, so the caller still
    // has to test for an empty list.
    if (iconCount <= 0 || totalPackages <= 0) return 0;
    const double perIcon = double(totalPackages) / iconCount;
    return std::clamp(int(std::floor(rewardIndex / perIcon)), 0, iconCount - 1);
}

void MileStoneDailyRewardPackagePresenter::Setup(const DailyRewardPackagePresentationDto& dto, const RewardItemPresentationRepository& repository) {
    const int index = ChestIconIndex(dto.RewardIndex, dto.TotalRewardPackagesCount, int(rewardIcons.size()));
    // An empty icon list leads to an empty sprite id rather than a read past the end.
    presentation_->Setup(*dto.DailyRewardPackageReadAccess, dto.IsClaimable, rewardIcons.empty() ? "" : rewardIcons[size_t(index)]);
    AddItemViews(*rewardsContainerTransform_, *dto.DailyRewardPackageReadAccess, repository,
                 [](DailyRewardItemPresentation& view, const RewardItem& item) {
                     // Turns the coupon's picture number, counted from 1, into an index from 0.
                     // Coins and gems need nothing here.
                     if (auto k = dynamic_cast<const RewardCouponItemImplementation*>(&item)) view.SetCurrencyImage(k->GetRewardItemImage() - 1);
                 });
}

void MileStoneDailyRewardPackagePresenter::OnRewardPackageClicked() { bubbleOpen_ = !bubbleOpen_; }

MileStoneDailyRewardPresenter::MileStoneDailyRewardPresenter(std::string name) : Widget(std::move(name)) {
    fillImageMileStone_ = &Add<Platform::Ui::Image>("Fill", "milestone_fill");
    fillImageMileStone_->SetHorizontalFill();
    // The bar stays empty until Setup starts the fill.
    fillImageMileStone_->SetFillAmount(0);
    levelsParentTransform_ = &Add<Platform::Ui::Widget>("Levels");
}

// The packages stand at equal distances on the bar although their days do not, so the fill is
// worked out between neighbouring marks. For days 7, 14 and 30 at day 10, the bar is at the first
// mark, 1/3, plus 3/7 of the next third: about 0.48. The days are expected in rising order.
float MileStoneDailyRewardPresenter::FillValue(const std::vector<int>& packageDays, int a) {
    // The leading 0 is the bar's start, so the days before the first package also fill a part of
    // it.
    std::vector<double> t = {0};
    for (int d : packageDays) t.push_back(d);
    const size_t n = packageDays.size();
    // Must come before mark is used, which divides by the number of packages.
    if (n == 0) return 0;
    auto mark = [n](size_t k) { return double(k) / double(n); };
    if (t.front() >= a) return float(mark(0));
    // On the last day and after it the bar is full, so the loop deals with days inside the ladder.
    if (a >= t.back()) return 1;
    // A pair with equal days is passed over, which keeps the division from being by zero. A day
    // that is itself a mark matches the segment ending there and gives exactly that mark.
    for (size_t k = 0; k + 1 < t.size(); ++k)
        if (t[k] <= a && a <= t[k + 1] && t[k + 1] > t[k])
            return float(mark(k) + (a - t[k]) / (t[k + 1] - t[k]) * (mark(k + 1) - mark(k)));
    return 0;
}

void MileStoneDailyRewardPresenter::Setup(TrackReadAccess track) {
    _dailyReward = track;
    if (!track) return;
    _currentMileStoneLevel = track->GetCurrentLevel();
    _finalLevel = track->GetFinalLevel();
    const auto packages = track->GetRewardPackages();
    _totalRewardsCount = int(packages.size());
    // Kept in members and copied to each package's dto, though the drawing here does not grade by
    // amount.
    std::tie(min_, max_) = CurrencyRange(*track);
    for (size_t i = 0; i < packages.size(); ++i) {
        DailyRewardPackagePresentationDto dto;
        dto.DailyRewardPackageReadAccess = packages[i];
        dto.DailyRewardReadAccess = track;
        dto.IsClaimable = track->CanClaimReward(packages[i]->ClaimableDayNumber());
        dto.FinalLevel = _finalLevel;
        dto.TotalRewardPackagesCount = _totalRewardsCount;
        // The place in the list, not the day, picks the chest icon.
        dto.RewardIndex = int(i);
        dto.MaxRewardCurrencyAmount = max_;
        dto.MinRewardCurrencyAmount = min_;
        auto& day = levelsParentTransform_->Add<MileStoneDailyRewardPackagePresenter>("Level_" + std::to_string(packages[i]->ClaimableDayNumber()));
        day.Setup(dto, rewardItemPresentationContainer);
    }
    UpdateMileStoneFillAmount();
}

void MileStoneDailyRewardPresenter::SetupUI() { UpdateMileStoneFillAmount(); }

// Reads the days again from the track but uses the level stored by Setup, so a new level shows
// after the next Setup.
void MileStoneDailyRewardPresenter::UpdateMileStoneFillAmount() {
    if (!_dailyReward) return;
    std::vector<int> days;
    for (const auto& p : _dailyReward->GetRewardPackages()) days.push_back(p->ClaimableDayNumber());
    // Moves the fill over FillSeconds instead of setting it at once.
    Platform::Ui::TweenRunner::Main().FillAmount(*fillImageMileStone_, FillValue(days, _currentMileStoneLevel), FillSeconds);
}

// ---- claim ----

ClaimDailyRewardPackagesControllerImplementation::ClaimDailyRewardPackagesControllerImplementation(std::vector<Platform::Ui::Widget*> objects)
    : claimButtonUIGameObjects(std::move(objects)),
      _dailyRewardClaimerService(Service<DailyRewardClaimerService>()),
      _dailyRewardRetrieverService(Service<DailyRewardRetrieverService>()) {
    // The tracks are fetched once, when the controller is made. It therefore has to be made after
    // the container was filled, or both stay null and there is nothing to claim.
    if (_dailyRewardRetrieverService) {
        _streakDailyRewardContainer = _dailyRewardRetrieverService->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak);
        _mileStoneDailyRewardContainer = _dailyRewardRetrieverService->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Milestone);
    }
}

void ClaimDailyRewardPackagesControllerImplementation::ShowControls(bool on) {
    // The widgets are not owned here, and null entries are allowed.
    for (auto* w : claimButtonUIGameObjects)
        if (w) w->SetActive(on);
}

void ClaimDailyRewardPackagesControllerImplementation::ClaimRewardPackages() {
    // Claiming_ blocks a second tap while an answer is awaited; done_ blocks further claims for
    // good once the day is settled.
    if (claiming_ || done_ || !_dailyRewardClaimerService) return;
    // Hidden before anything else happens. The ways out that leave the day unsettled must show the
    // controls again, or the player could not retry.
    ShowControls(false);
    // The milestone's package of today when it has one, else the streak's: one claim covers the day.
    TrackKind kind = TrackKind::Streak;
    int level = 0;
    // The levels are kept in members because OnClaimed needs them to find the package that was
    // paid.
    if (_mileStoneDailyRewardContainer) _mileStoneCurrentLevel = _mileStoneDailyRewardContainer->GetCurrentLevel();
    if (_streakDailyRewardContainer) _streakCurrentLevel = _streakDailyRewardContainer->GetCurrentLevel();
    if (_mileStoneDailyRewardContainer && _mileStoneDailyRewardContainer->CanClaimReward(_mileStoneCurrentLevel)) {
        kind = TrackKind::Milestone;
        level = _mileStoneCurrentLevel;
    } else if (_streakDailyRewardContainer && _streakDailyRewardContainer->CanClaimReward(_streakCurrentLevel)) {
        level = _streakCurrentLevel;
    } else {
        Platform::Debug::LogWarning("[ClaimDailyRewardPackagesController]: nothing to claim today");
        ShowControls(true);
        return;
    }
    // Set before the service is called, since the outcome may arrive during the call and OnClaimed
    // clears it.
    claiming_ = true;
    auto overlay = LoadingOverlay::Find();
    // The token ties the later stop to this start. Without an overlay the 0 is never used.
    const auto token = overlay ? overlay->StartShowingLoadingOverlay(LoadingOverlayMessages::ClaimingPackageInProgress) : 0;
    std::weak_ptr<int> life = life_;
    _dailyRewardClaimerService->ClaimRewardPackage(kind, level, [this, life, overlay, token, kind](ClaimOutcome outcome) {
        // The overlay is stopped even if the controller has gone in the meantime, so closing the
        // popup early does not leave it on the screen. The life check comes after this, as
        // OnClaimed touches members.
        if (overlay) overlay->StopShowingLoadingOverlay(token);
        if (!life.expired()) OnClaimed(outcome, kind);
    });
}

void ClaimDailyRewardPackagesControllerImplementation::OnClaimed(ClaimOutcome outcome, TrackKind kind) {
    claiming_ = false;
    if (outcome == ClaimOutcome::Failed || outcome == ClaimOutcome::Refused || outcome == ClaimOutcome::Busy) {
        ShowControls(true);
        // A failed claim gets a message, while Refused and Busy just bring the button back.
        if (outcome != ClaimOutcome::Failed) return;
        if (auto popups = Popups())
            if (auto* message = popups->OpenPopup<Popup_Message>()) {
                using T = MessagePopupTitleAndContentContainer;
                message->Setup(T::title_DataError, T::message_DataError);
                message->TitleText().SetText(T::title_DataError);
            }
        return;
    }
    // Reached for Claimed and for AlreadyClaimed: both settle the day, so the controls stay
    // hidden.
    done_ = true;
    // This time is what IsDue reads at the next daily check. It is stored for AlreadyClaimed too,
    // so the popup does not come back the same day.
    if (auto data = Service<Foundation::DataManager>())
        data->SetValueForFieldOfType<Fields::DailyRewardLastClaimTime>(
            std::to_string(Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc())));
    // AlreadyClaimed won nothing new, so no rewards are collected and no event is sent.
    if (outcome == ClaimOutcome::Claimed) {
        auto addItems = [this](const PackageReadAccess& p) {
            if (p) _claimedRewards.insert(_claimedRewards.end(), p->GetRewardItems().begin(), p->GetRewardItems().end());
        };
        // The milestone's items go in first and the streak's follow, which sets their order in the
        // result popup.
        if (kind == TrackKind::Milestone && _mileStoneDailyRewardContainer)
            addItems(_mileStoneDailyRewardContainer->GetRewardPackageWithReadAccess(_mileStoneCurrentLevel));
        // The streak's package of the day was paid by the same claim.
        auto streak = _dailyRewardRetrieverService ? _dailyRewardRetrieverService->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak)
                                                   : nullptr;
        if (streak) {
            const auto package = streak->GetRewardPackageWithReadAccess(streak->GetCurrentLevel());
            // Sent when the milestone carried the claim; the day, set id and name in it are those
            // of the streak's package.
            if (package && kind == TrackKind::Milestone)
                Foundation::EventManager::PropagateIfRegistered(
                    Features::Global::MicroEvents::DailyRewardEvent("Weekly", package->ClaimableDayNumber(), std::to_string(streak->GetRewardsSetId()),
                                                                    package->GetPackageName()),
                    this);
            addItems(package);
        }
    }
    std::weak_ptr<int> life = life_;
    // A copy, because the popup that owns this controller may be gone when the delay ends. The
    // delayed call uses nothing else from here and looks the popups up afresh.
    auto rewards = _claimedRewards;
    Platform::Ui::TweenRunner::Main().DelayedCall(CloseWaitSeconds, [rewards] {
        auto popups = Popups();
        if (!popups) return;
        // The daily popup may have been closed during the wait, so it is looked up and not
        // assumed. It is told to close before the result opens.
        if (auto* popup = popups->GetPopup<Popup_DailyReward>()) popup->Close(nullptr, 0.1);
        // Empty after AlreadyClaimed: the popup closes and no result is shown.
        if (rewards.empty()) return;
        if (auto* result = popups->OpenPopup<Engagement::Popup_RewardResult>()) result->Setup(rewards);
    });
}

Popup_DailyReward::Popup_DailyReward(std::string name) : BasePopup(std::move(name)) {
    mileStoneDailyRewardPresenter_ = &ContentRoot().Add<MileStoneDailyRewardPresenter>("MileStone");
    streakDailyRewardPresenter_ = &ContentRoot().Add<StreakDailyRewardPresenter>("Streak");
    claimButton_ = &ContentRoot().Add<Platform::Ui::Button>("ClaimButton");
    // Needs claimButton_ to exist, as the controller hides and shows it during a claim.
    claimer_ = std::make_unique<ClaimDailyRewardPackagesControllerImplementation>(std::vector<Platform::Ui::Widget*>{claimButton_});
    claimButton_->onClick.AddListener([this] { claimer_->ClaimRewardPackages(); });
    Setup();
}

void Popup_DailyReward::Setup() {
    auto retriever = Service<DailyRewardRetrieverService>();
    // Without the feature's services the popup stays empty; claims also go nowhere, as the
    // controller returns early without its service.
    if (!retriever) return;
    // The presenters add widgets and never remove them, so a repeated Setup without this would
    // show the packages twice.
    mileStoneDailyRewardPresenter_->LevelsParent().DestroyChildren();
    streakDailyRewardPresenter_->LevelsParent().DestroyChildren();
    streakDailyRewardPresenter_->FinalLevelParent().DestroyChildren();
    // A track that is missing is left out, and the other one is still drawn.
    if (auto m = retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Milestone)) mileStoneDailyRewardPresenter_->Setup(m);
    if (auto s = retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak)) streakDailyRewardPresenter_->Setup(s);
}

// ---- the daily check ----

bool DailyRewardFeatureControllerImplementation::IsDue(const std::string& lastClaimTime, int64_t now) {
    // Nothing stored means that no claim was recorded, so today is due.
    if (lastClaimTime.empty()) return true;
    int64_t last = 0;
    auto [end, ec] = std::from_chars(lastClaimTime.data(), lastClaimTime.data() + lastClaimTime.size(), last);
    // The number has to cover the whole text: "123x" parses as 123 but stops before the end and
    // counts as unreadable. Treating it as due lets the player reach the claim, where the track's
    // own rule still applies.
    if (ec != std::errc() || end != lastClaimTime.data() + lastClaimTime.size()) {
        Platform::Debug::LogWarning("[DailyRewardFeatureController]: the stored last claim time is unreadable; today counts as due");
        return true;
    }
    // Rounds down to whole UTC days for times before 1970 as well: -1 becomes -86400 / 86400 = -1,
    // where a plain division would give 0 and merge two days.
    auto day = [](int64_t t) { return t >= 0 ? t / 86400 : (t - 86399) / 86400; };
    // Compares calendar days, not elapsed hours. A claim at 86399 is day 0 and a check at 86400 is
    // day 1, so it is due one second later; a clock set back makes it not due.
    return day(now) > day(last);
}

bool DailyRewardFeatureControllerImplementation::IsDailyRewardEnabled() const {
    // True for a track with packages, whether or not one can be claimed today.
    auto hasPackage = [](const TrackReadAccess& t) { return t && !t->GetRewardPackages().empty(); };
    return hasPackage(_streakDailyRewardContainer) || hasPackage(_mileStoneDailyRewardContainer);
}

// Returns true when the popup was opened. The cheap check of the stored time comes first, and a
// day that is not due ends here before the tracks are looked at.
bool DailyRewardFeatureControllerImplementation::Start() {
    auto data = Service<Foundation::DataManager>();
    // Without a data manager the time is empty, which IsDue treats as never claimed.
    const std::string last = data ? data->GetFieldOfType<Fields::DailyRewardLastClaimTime>().value : std::string();
    if (!IsDue(last, Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc()))) return false;
    auto retriever = Service<DailyRewardRetrieverService>();
    if (!retriever) return false;
    _mileStoneDailyRewardContainer = retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Milestone);
    _streakDailyRewardContainer = retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak);
    auto claimable = [](const TrackReadAccess& t) { return t && t->CanClaimReward(t->GetCurrentLevel()); };
    // One claimable track is enough. The stored time can say due while the tracks have nothing for
    // today, and then the popup must not open.
    if (!claimable(_mileStoneDailyRewardContainer) && !claimable(_streakDailyRewardContainer)) return false;
    auto popups = Popups();
    if (!popups || !popups->OpenPopup<Popup_DailyReward>()) return false;
    // Reached after the popup has opened, so a check that ends early leaves the reminders
    // untouched.
    Core::Notifications::OfflineNotificationHandlerDailyReward reminders;
    // The callback holds its own shared pointer, so it stays valid without this controller. A
    // missing milestone track counts as no reward on the next day.
    auto milestone = _mileStoneDailyRewardContainer;
    reminders.DoesNextLevelHaveReward = [milestone] { return milestone && milestone->DoesNextLevelHaveReward(); };
    reminders.HandleNotification();
    return true;
}

}  // namespace Features::DailyRewardFeature::Scripts::Presentation
