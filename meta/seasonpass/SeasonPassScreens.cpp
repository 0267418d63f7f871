/*
 * Holds the logic behind the season pass pages: saved per-season flags, the plan for replaying
 * progress on the main bar, scroll and countdown arithmetic, and the widgets that show rewards,
 * bars and claim buttons. Persistent state goes through the DataManager found in the
 * ServiceLocator; when it is absent the record functions fall back to quiet answers instead of
 * failing. BeginSeasonIfNew has to run before the Take functions, or they would judge a new season
 * by the previous one's flags. Tier items turn a tap into a claim at
 * SeasonPassRewardClaimerService and change their look only when the outcome comes back. Visual
 * changes mostly run as tweens on TweenRunner::Main(), with follow-up steps chained on completion.
 */
#include "meta/seasonpass/SeasonPassScreens.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/Utility.h"
#include "match/screen/PresenterUtility.h"
#include "meta/startup/GameStartupEvents.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/ToastController.h"

namespace Features::SeasonPass {

namespace {

namespace Fields = Foundation::DataFields;
using Platform::Ui::Ease;
using Platform::Ui::TweenRunner;
using Platform::Ui::Vector3;

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

template <class F>
auto& Field(Foundation::DataManager& d) {
    // ReadPersistentData runs on each lookup, so no caller here reads value without it.
    auto& f = d.GetFieldOfType<F>();
    f.ReadPersistentData();
    return f;
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so a char above 127 must pass
    // through unsigned char first.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string TwoDigits(int64_t v) {
    // Pads but never cuts: 7 gives "07", while 123 days stay "123".
    std::string s = std::to_string(v);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// The result serves twice in ShowResource: as the template name to look up and as the prefix of
// the image name, so changing a string affects both.
const char* AssetTypeName(AssetType t) {
    switch (t) {
        case AssetType::Avatar: return "avatar";
        case AssetType::Sticker: return "sticker";
        case AssetType::Frame: return "frame";
        case AssetType::BackGround: return "background";
        case AssetType::NamePlate: return "nameplate";
        default: return "none";
    }
}

void ScaleTo(Platform::Ui::Widget& w, float s, Ease ease, std::function<void()> done = {}) {
    auto tween = TweenRunner::Main().Scale(w, Vector3{s, s, s}, 0.5);
    tween->SetEase(ease);
    if (done) tween->OnComplete(std::move(done));
}

}  // namespace

// ---- season records ----

bool SeasonPassSeasonRecord::BeginSeasonIfNew(DateTime finish) {
    auto d = Data();
    if (!d) return false;
    const std::string seconds = std::to_string(Foundation::Utility::ConvertTimeToUnixTime(finish));
    // The season is recognised by its finish in whole seconds, kept as text. The same finish
    // changes nothing; a moved finish counts as a new season and resets the flags below.
    if (Field<Fields::LastSeasonPassFinishDateTime>(*d).value == seconds) return false;
    d->SetValueForFieldOfType<Fields::IsSeasonPassIntroPageShownOnce>(false);
    d->SetValueForFieldOfType<Fields::IsSeasonPassEndNoticePageShownOnce>(false);
    d->SetValueForFieldOfType<Fields::HasPlayerSeenSeasonPassTutorialForTheFirstTime>(false);
    // -1 marks "never stored"; LastSeenAmount reads it as 0, so the new season's replay starts
    // from the beginning.
    d->SetValueForFieldOfType<Fields::LastSeenSeasonPassProgressAmount>(-1);
    d->SetValueForFieldOfType<Fields::LastSeasonPassFinishDateTime>(seconds);
    return true;
}

// Asking consumes the answer: the flag is set before true is returned, so call it only when the
// intro will really open. Without a data manager the answer is false, as nothing could record the
// showing.
bool SeasonPassSeasonRecord::TakeIntro() {
    auto d = Data();
    if (!d || Field<Fields::IsSeasonPassIntroPageShownOnce>(*d).value) return false;
    d->SetValueForFieldOfType<Fields::IsSeasonPassIntroPageShownOnce>(true);
    return true;
}

bool SeasonPassSeasonRecord::TakeEndNotice(DateTime reminder) {
    auto d = Data();
    if (!d || Field<Fields::IsSeasonPassEndNoticePageShownOnce>(*d).value) return false;
    if (Foundation::Utility::GetDateTimeUtc() < reminder) return false;  // not due yet: kept for later
    d->SetValueForFieldOfType<Fields::IsSeasonPassEndNoticePageShownOnce>(true);
    return true;
}

bool SeasonPassSeasonRecord::TakeTutorial() {
    auto d = Data();
    if (!d || Field<Fields::HasPlayerSeenSeasonPassTutorialForTheFirstTime>(*d).value) return false;
    d->SetValueForFieldOfType<Fields::HasPlayerSeenSeasonPassTutorialForTheFirstTime>(true);
    return true;
}

int SeasonPassSeasonRecord::LastSeenAmount(int score) {
    auto d = Data();
    if (!d) return score;
    int stored = Field<Fields::LastSeenSeasonPassProgressAmount>(*d).value;
    if (stored < 0) stored = 0;
    // The smaller of the two wins, so the replay never starts above the score: stored 120 with
    // score 80 gives 80, and 80 is written back.
    const int result = score < stored ? score : stored;
    d->SetValueForFieldOfType<Fields::LastSeenSeasonPassProgressAmount>(result);
    return result;
}

void SeasonPassSeasonRecord::StoreLastSeenAmount(int amount) {
    if (auto d = Data()) d->SetValueForFieldOfType<Fields::LastSeenSeasonPassProgressAmount>(amount);
}

// ---- replay ----

size_t RowHolding(const std::vector<ReplayRow>& rows, int amount) {
    // The upper bound is exclusive, so an amount exactly on a threshold belongs to the next row:
    // with rows 0-100 and 100-250, 100 is in the second. An amount that no row holds, even one
    // below the first start, falls to the last row.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].start <= amount && amount < rows[i].completed) return i;
    // The 0 for an empty list is no valid index; PlanReplay checks for empty rows before it
    // indexes with the result.
    return rows.empty() ? 0 : rows.size() - 1;
}

// Walks the rows from lastSeen to the target and records what the bar must do. With rows 0-100 and
// 100-250, lastSeen 40 and score 130, it fills the first row to 100/100, pops the tier with label
// 2, resets with 100 as seen, then adds one partial fill in the second row; lastSeen ends at 130.
ReplayPlan PlanReplay(const std::vector<ReplayRow>& rows, int lastSeen, int score) {
    ReplayPlan plan;
    plan.lastSeen = lastSeen;
    if (rows.empty()) return plan;
    plan.fromStep = plan.toStep = rows[RowHolding(rows, lastSeen)].step;
    const int last = rows.back().completed;
    int gain = score - lastSeen;
    if (gain <= 0) return plan;
    // Cuts the gain at the final threshold. With a last threshold of 250, a lastSeen of 250 and a
    // score of 300, the gain of 50 becomes 0 and the next check returns a plan without bar steps.
    if (last < lastSeen + gain) gain = last - lastSeen;
    if (gain <= 0) return plan;
    const int target = std::min(score, last);
    int seen = lastSeen;
    // Bounded by the rows: each pass moves to the next row or ends.
    for (size_t guard = 0; guard <= rows.size(); ++guard) {
        const size_t index = RowHolding(rows, seen);
        const ReplayRow& row = rows[index];
        const bool lastRow = index + 1 == rows.size();
        if (target < row.completed) {
            plan.bar.push_back({BarStep::Fill, target - row.start, row.completed, 0});
            seen = target;
            break;
        }
        plan.bar.push_back({BarStep::Fill, row.completed, row.completed, 0});
        if (!lastRow) {
            // The label is the next row's one-based position, not its step field: leaving index 0
            // gives 2.
            plan.bar.push_back({BarStep::TierUp, 0, 0, int(index) + 2});
            plan.bar.push_back({BarStep::Reset, 0, 0, 0, row.completed});
        }
        seen = row.completed;
        // A target exactly on the threshold stops after the reset, so the bar is left empty for
        // the next row instead of getting a fill of zero.
        if (target == row.completed || lastRow) {
            seen = target;
            break;
        }
    }
    plan.lastSeen = seen;
    plan.toStep = rows[RowHolding(rows, seen)].step;
    return plan;
}

// Adds the row's distance from the viewport centre, as a share of the scrollable length, to the
// current position. With content 2000 high, a viewport of 1000, pivotY 1, currentY 1, a row centre
// at -800 and a viewport centre at -500, the result is -300 / 1000 + 1 = 0.7. The size checks also
// keep the divisor above zero; an axis that fails them keeps its current value.
std::pair<float, float> ScrollTarget(const ScrollGeometry& g) {
    float h = g.currentX, v = g.currentY;
    if (g.horizontal && g.contentWidth > g.viewportWidth)
        h = std::clamp((g.rowCentreX - g.viewportCentreX - g.contentWidth * g.pivotX) / (g.contentWidth - g.viewportWidth) + g.currentX,
                       0.0f, 1.0f);
    if (g.vertical && g.contentHeight > g.viewportHeight)
        v = std::clamp((g.rowCentreY - g.viewportCentreY - g.contentHeight * (1 - g.pivotY)) / (g.contentHeight - g.viewportHeight) +
                           g.currentY,
                       0.0f, 1.0f);
    return {h, v};
}

Remaining RemainingUntil(DateTime target, DateTime now) {
    // The cast drops fractions, so with less than one second left the countdown is already over.
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(target - now).count();
    if (seconds <= 0) return {"00", "00", "00", true};
    // For example 93780 s is 1 day, 7380 s remain, which is 2 hours and 3 minutes: "01", "02",
    // "03". In the last minute all three read "00" while over is still false, so test over and not
    // the texts.
    return {TwoDigits(seconds / 86400), TwoDigits(seconds % 86400 / 3600), TwoDigits(seconds % 3600 / 60), false};
}

Remaining RemainingUntil(DateTime target) { return RemainingUntil(target, Foundation::Utility::GetDateTimeUtc()); }

// ---- repositories and views ----

std::optional<std::string> PrefabRepository::GetPrefab(const std::string& name) const {
    const std::string asked = Lower(name);
    // The template's name is searched inside the asked name, not the reverse, and list order
    // decides between several matches. Empty names are skipped because they would be found in any
    // string.
    for (const auto& p : prefabs_)
        if (!p.empty() && asked.find(Lower(p)) != std::string::npos) return p;
    Platform::Debug::LogWarning("Prefab with name '" + name + "' not found!");
    return std::nullopt;
}

// Keys are compared with case, and the first of two equal keys wins. ShowResource passes
// lower-cased currency names, so their keys must be stored in lower case.
std::string SpriteRepository::GetSprite(const std::string& key) const {
    for (const auto& [k, sprite] : list_)
        if (k == key) return sprite;
    Platform::Debug::LogWarning("Sprite with key '" + key + "' not found!");
    return default_;
}

Platform::Ui::Widget* RewardViews::ShowResource(Platform::Ui::Widget& container, const PlayerResource& resource) const {
    if (!prefabs) return nullptr;
    if (const auto* a = std::get_if<AssetImplementation>(&resource)) {
        auto prefab = prefabs->GetPrefab(AssetTypeName(a->assetType));
        if (!prefab) return nullptr;
        auto& view = container.Add(*prefab);
        view.Add<Platform::Ui::Image>("Image", std::string(AssetTypeName(a->assetType)) + "_" + a->imageId);
        return &view;
    }
    // From here the resource must be a currency; std::get throws std::bad_variant_access for any
    // other alternative.
    const auto& c = std::get<CurrencyImplementation>(resource);
    const std::string name = Lower(c.name);
    auto prefab = prefabs->GetPrefab("currency");
    if (!prefab) return nullptr;
    auto& view = container.Add(*prefab);
    const bool coupon = name.find("coupon") != std::string::npos;
    // All coupons share one holder name, while other currencies get a holder named after
    // themselves. The sprite is still looked up by the full lower-cased name, with the
    // repository's default as fallback.
    auto& icon = view.Add(coupon ? "SeasonPassEmoteCoupon" : name).Add<Platform::Ui::Image>("Icon");
    if (sprites) icon.spriteId = sprites->GetSprite(name);
    view.Add<Platform::Ui::Text>("Amount").SetText(std::to_string(c.amount));
    return &view;
}

ChestItem::ChestItem(Platform::Ui::Widget& root, bool rightSide) {
    bubble_ = &root.Add(rightSide ? "LeftBubble" : "RightBubble");
    bubble_->Rect().localScale = Vector3{0, 0, 0};
}

// The flag is set before the tween starts, so taps during the opening are ignored too. It clears
// only after the closing tween: 0.5 s opening, 3 s wait and 0.5 s closing make about 4 s until the
// next tap counts.
void ChestItem::OpenBubble() {
    if (open_) return;
    open_ = true;
    ++opened_;
    auto* bubble = bubble_;
    bool* open = &open_;
    ScaleTo(*bubble, 1, Ease::Linear, [bubble, open] {
        auto close = TweenRunner::Main().Scale(*bubble, Vector3{0, 0, 0}, 0.5);
        close->SetDelay(3);
        close->OnComplete([open] { *open = false; });
    });
}

// The running count writes to this object's members, so it must be stopped before they go.
SeasonPassMatchResultCurrencyItem::~SeasonPassMatchResultCurrencyItem() { Platform::StopAllRoutines(this); }

void SeasonPassMatchResultCurrencyItem::Setup(int amount) {
    // A previous count must end first, or two routines would write to the same text in turn.
    Platform::StopAllRoutines(this);
    shown_.clear();
    if (amount == 0) {
        text_.SetText(BoardGame::Kovra::Screen::PresenterUtility::ConvertToPersianNumber("0"));
        shown_.push_back(text_.GetText());
        return;
    }
    Platform::StartRoutine(this, Count(amount));
}

Platform::Routine SeasonPassMatchResultCurrencyItem::Count(int amount) {
    const std::string sign = amount > 0 ? "+" : "-";
    // Converting to double before taking the absolute value avoids the overflow that the smallest
    // int would cause.
    const double a = std::abs(double(amount));
    // Fractions are kept in v and cut only for display: 30 gives steps of 1.5, shown as +1, +3,
    // +4, +6 and so on up to +30. Amounts below 20 repeat some numbers, starting with +0.
    const double step = a / 20;
    double v = 0;
    while (v < a) {
        // Steps of a fraction can leave v a hair below a: the last one lands on a itself.
        v = std::min(v + step, a);
        // Without this snap a v of 29.999... would be shown as 29 and the loop would run one more
        // time.
        if (a - v < step * 1e-6) v = a;
        const auto shownValue = int64_t(std::min(v, a));
        text_.SetText(sign + BoardGame::Kovra::Screen::PresenterUtility::ConvertToPersianNumber(std::to_string(shownValue)));
        shown_.push_back(text_.GetText());
        co_await Platform::WaitForSecondsRealtime(0.1);
    }
}

// ---- bars ----

void SeasonPassProgressionBar::SetProgressBar(int fill, int max) {
    bar_.SetFillAmount(max <= 0 ? 1.0f : float(fill) / float(max));
    if (label_) label_->SetText(std::to_string(fill) + "/" + std::to_string(max));
}

// Starts two tweens of equal length, one counting the label and one filling the image, and returns
// only the image's, so a caller's completion hook follows the fill.
std::shared_ptr<Platform::Ui::Tween> SeasonPassProgressionBar::Progress(int fill, int max, double duration) {
    if (label_) {
        int start = 0;
        const std::string& t = label_->GetText();
        const size_t slash = t.find('/');
        try {
            // The label's own text is the record of where counting starts: "40/100" starts at 40,
            // and "0/0" after a reset starts at 0. Text that std::stoi cannot read, or a number
            // too large for int, throws and also gives 0.
            if (slash != std::string::npos && slash > 0) start = std::stoi(t.substr(0, slash));
        } catch (const std::exception&) {
            start = 0;
        }
        auto* label = label_;
        // Tied to the label: it stops when the bar's row or page is destroyed mid-count.
        TweenRunner::Main()
            .To<int>([start] { return start; }, [label, max](int v) { label->SetText(std::to_string(v) + "/" + std::to_string(max)); },
                     fill, duration)
            ->SetTarget(label->LifeToken());
    }
    auto tween = TweenRunner::Main().FillAmount(bar_, max <= 0 ? 1.0f : float(fill) / float(max), duration);
    tween->SetEase(Ease::OutQuad);
    return tween;
}

void SeasonPassProgressionBar::ResetFillAmount() {
    bar_.SetFillAmount(0);
    if (label_) label_->SetText("0/0");
}

SeasonPassProgressBarPresentation::SeasonPassProgressBarPresentation(Platform::Ui::Widget& root)
    : stepText_(&root.Add<Platform::Ui::Text>("StepText")), step_(&root.Add<Platform::Ui::Image>("Step")),
      bar_(root.Add<Platform::Ui::Image>("Bar"), &root.Add<Platform::Ui::Text>("Amount")) {
    bar_.Bar().SetHorizontalFill();
}

void SeasonPassProgressBarPresentation::AnimateTierUp() {
    ++tierUps_;
    // A punch: out and back over 0.3 s.
    for (auto [w, by] : {std::pair<Platform::Ui::Widget*, float>{stepText_, 0.6f}, {step_, 1.0f}}) {
        auto* widget = w;
        auto up = TweenRunner::Main().Scale(*widget, Vector3{1 + by, 1 + by, 1 + by}, 0.15);
        up->OnComplete([widget] { TweenRunner::Main().Scale(*widget, Vector3{1, 1, 1}, 0.15); });
    }
}

// ---- tier items ----

SeasonPassTierItem::SeasonPassTierItem(Platform::Ui::Widget& root, const RewardViews& views, SubscriptionKind kind)
    : root_(root), views_(views), kind_(kind), claimButton_(&root.Add<Platform::Ui::Button>("ClaimButton")),
      claimed_(&root.Add("ClaimedIndicator")), items_(&root.Add("Items")) {
    // Button and indicator start both inactive and at scale 0: activating them shows nothing until
    // ScaleTo grows them.
    claimButton_->SetActive(false);
    claimButton_->Rect().localScale = Vector3{0, 0, 0};
    claimed_->SetActive(false);
    claimed_->Rect().localScale = Vector3{0, 0, 0};
    // Only premium items have a lock; on a free item locked_ stays null, which SetLock and
    // OnPurchasePremium use to do nothing.
    if (kind_ == SubscriptionKind::Premium) locked_ = &root.Add("LockedIndicator");
    claimButton_->onClick.AddListener([this] { OnClaim(); });
}

SeasonPassTierItem::~SeasonPassTierItem() { TweenRunner::Main().Kill(root_); }

// Call it once per item, since rewards are added to items_ without clearing it. A free item always
// counts as subscribed, so only the premium kind depends on isSubscribed.
void SeasonPassTierItem::Setup(const TierData& tier, bool isSubscribed) {
    completed_ = tier.IsTierCompleted();
    claimedFlag_ = tier.IsRewardClaimed();
    step_ = tier.GetStep();
    subscribed_ = kind_ == SubscriptionKind::Free || isSubscribed;
    const auto* reward = tier.GetSeasonPassRewardData().get();
    if (dynamic_cast<const ChestSeasonPassRewardDataImplementation*>(reward)) {
        // A free item's chest also takes the premium look once the player is subscribed.
        const bool premiumLook = kind_ == SubscriptionKind::Premium || isSubscribed;
        if (auto prefab = views_.prefabs ? views_.prefabs->GetPrefab("chest") : std::nullopt) {
            auto& chest = items_->Add(*prefab);
            auto& icon = chest.Add<Platform::Ui::Image>("Icon");
            if (views_.sprites) icon.spriteId = views_.sprites->GetSprite(premiumLook ? "premiumchest" : "freechest");
            ChestItem bubble(chest, premiumLook);
            for (const auto& r : ResourcesOf(reward)) views_.ShowResource(bubble.Bubble(), r);
        }
    } else {
        for (const auto& r : ResourcesOf(reward)) views_.ShowResource(*items_, r);
    }
    UpdateUI();
    if (locked_) SetLock(!subscribed_, {});
}

void SeasonPassTierItem::UpdateUI() {
    if (completed_ && claimedFlag_) ShowClaimed();
    ActivateClaimButton();
}

void SeasonPassTierItem::ActivateClaimButton() {
    // The claiming_ test keeps a refresh during a running claim from making the busy button
    // tappable again.
    if (!completed_ || claimedFlag_ || !subscribed_ || claiming_) return;
    claimButton_->SetActive(true);
    claimButton_->interactable = true;
    ScaleTo(*claimButton_, 1, Ease::OutBack);
}

void SeasonPassTierItem::ShowClaimed() {
    claimButton_->SetActive(false);
    claimed_->SetActive(true);
    ScaleTo(*claimed_, 1, Ease::OutBack);
}

void SeasonPassTierItem::OnClaim() {
    if (claiming_ || claimedFlag_) return;
    auto claimer = Foundation::ServiceLocator::TryFind<SeasonPassRewardClaimerService>();
    if (!claimer) return;
    // Set before the call, because a service that answers at once would clear the flag inside
    // ClaimReward, and setting it afterwards would leave the item busy for good.
    claiming_ = true;
    claimButton_->interactable = false;  // busy until the core answers
    // The weak pointer expires with this item, so a late answer returns before it touches any
    // member.
    std::weak_ptr<int> alive = alive_;
    claimer->ClaimReward(kind_, step_, [this, alive](ClaimOutcome outcome) {
        if (alive.expired()) return;
        claiming_ = false;
        // AlreadyClaimed is treated like a fresh grant, since in both cases nothing is left to
        // claim. The indicator waits until the button has shrunk, and the token is tested again
        // because the item may go during that half second.
        if (outcome == ClaimOutcome::Granted || outcome == ClaimOutcome::AlreadyClaimed) {
            claimedFlag_ = true;
            ScaleTo(*claimButton_, 0, Ease::InBack, [this, alive] {
                if (!alive.expired()) ShowClaimed();
            });
            return;
        }
        // Any other outcome makes the button tappable again for a retry, but only Failed shows the
        // toast.
        claimButton_->interactable = true;
        if (outcome == ClaimOutcome::Failed)
            if (auto toast = ToastController::Find()) toast->FireToast("خطا در دریافت اطلاعات", 2.0f);
    });
}

void SeasonPassTierItem::SetLock(bool locked, std::function<void()> onComplete) {
    if (!locked_) return;
    ScaleTo(*locked_, locked ? 1.0f : 0.0f, Ease::OutBack, std::move(onComplete));
}

// Two half-second tweens run one after the other before subscribed_ turns true. Until then
// ActivateClaimButton refuses, so the claim button cannot appear over the lock; afterwards it
// appears only if the tier is completed and unclaimed.
void SeasonPassTierItem::OnPurchasePremium() {
    if (!locked_) return;
    std::weak_ptr<int> alive = alive_;
    SetLock(false, [this, alive] {
        if (alive.expired()) return;
        ScaleTo(*locked_, 0, Ease::InBack, [this, alive] {
            if (alive.expired()) return;
            subscribed_ = true;
            UpdateUI();
        });
    });
}

// ---- the currency meta updater ----

SeasonPassCurrencyMetaUpdater::SeasonPassCurrencyMetaUpdater() {
    // Both services are looked up only here, so they must be registered before this object is
    // built; a missing one is skipped without notice.
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) events->Register(this);
    if (auto notifier = Foundation::ServiceLocator::TryFind<SeasonPassProgressNotifierService>()) registration_ = notifier->Listen(this);
}

void SeasonPassCurrencyMetaUpdater::NotifySucceedProgress(const SeasonPassProgressData& data) {
    // The values replace the earlier ones and are not summed: after two matches without a menu
    // load in between, only the second is relayed.
    progress_ = data.GetNewDeltaProgressAmount();
    unlocked_ = data.GetNewDeltaUnclaimedRewardsAmount();
}

void SeasonPassCurrencyMetaUpdater::OnEvent(const Foundation::GameEvent& e, const void*) {
    // Zero or negative progress relays nothing, even when unlocked_ is above zero.
    if (!e.Is<Core::Startup::MainMenuLoaded_GameStartupEvent>() || progress_ <= 0) return;
    const UpdateSeasonPassIndicatorEvent relay(progress_, unlocked_);
    // The amounts are copied into the event and cleared before it goes out, so a menu event raised
    // while it is being handled finds nothing to relay a second time.
    progress_ = unlocked_ = 0;
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) events->Propagate(relay, this);
}

}  // namespace Features::SeasonPass
