#pragma once
// The season pass's screen pieces on the headless widgets: the season records the pages
// consult, the main page's replay plan and scroll target, the countdown, the reward template
// and sprite repositories, the match-result counter, the progress bars, the tier items and
// their claim buttons, and the currency meta updater.
//
// Season records: a season is new when LastSeasonPassFinishDateTime is empty or differs from
// the running season's finish (whole Unix seconds, 64-bit); then the intro, end-notice and
// tutorial flags are cleared and the last-seen amount is forgotten, so each season shows its
// own intro, notice and tutorial once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "meta/seasonpass/SeasonPassModel.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace Features::SeasonPass {

// ---- season records ----

struct SeasonPassSeasonRecord {
    // Starts the record of the season finishing at `finish` when it is not the stored one.
    // True when it was new.
    static bool BeginSeasonIfNew(DateTime finish);
    // The intro shows once per season: true (and consumed) the first time.
    static bool TakeIntro();
    // The end notice is due from the reminder time; consumed only when it opens (true).
    static bool TakeEndNotice(DateTime reminder);
    static bool TakeTutorial();
    // The page's last-seen amount: the stored one (0 when never stored), the score when the
    // score is below it; written back.
    static int LastSeenAmount(int score);
    static void StoreLastSeenAmount(int amount);
};

// ---- the main page's replay ----

// One row of the ladder as the replay sees it: the first tier's start and threshold.
struct ReplayRow {
    int step = 0;
    int start = 0;
    int completed = 0;
};
// What the main bar does, in order.
struct BarStep {
    enum Kind { Fill, TierUp, Reset } kind = Fill;
    int fill = 0, max = 0;  // Fill: fill of max
    int label = 0;          // TierUp: the new step label
    int seen = 0;           // Reset: the amount stored as seen once the tier has popped
};
struct ReplayPlan {
    std::vector<BarStep> bar;
    int lastSeen = 0;      // the stored amount once the bar is done
    int fromStep = 0;      // the rows replayed, by step
    int toStep = 0;
};
// The row holding an amount: start <= amount < completed, else the last row.
size_t RowHolding(const std::vector<ReplayRow>& rows, int amount);
// The bar's chain from lastSeen to score (cut at the last row's threshold): a gain that
// crosses several tiers fills, pops and resets the bar once per tier crossed; no tier-up for
// the last row. Empty bar steps when there is nothing to replay.
ReplayPlan PlanReplay(const std::vector<ReplayRow>& rows, int lastSeen, int score);

// The scroll view's normalized target that centres a row (each axis only when it scrolls
// and the content is larger than the viewport), clamped to 0..1.
struct ScrollGeometry {
    float contentWidth = 0, contentHeight = 0, viewportWidth = 0, viewportHeight = 0;
    float pivotX = 0.5f, pivotY = 1;
    bool horizontal = false, vertical = true;
    float rowCentreX = 0, rowCentreY = 0, viewportCentreX = 0, viewportCentreY = 0;  // in content space
    float currentX = 0, currentY = 1;
};
std::pair<float, float> ScrollTarget(const ScrollGeometry& g);

// Days, hours and minutes left until `target`, each "D2"; "00" three times once it passed.
struct Remaining {
    std::string days, hours, minutes;
    bool over = false;
};
Remaining RemainingUntil(DateTime target, DateTime now);
// Against the corrected server clock.
Remaining RemainingUntil(DateTime target);

// ---- reward views ----

// Templates by name: the first whose lower-cased name is contained in the asked one.
class PrefabRepository {
public:
    explicit PrefabRepository(std::vector<std::string> prefabs) : prefabs_(std::move(prefabs)) {}
    std::optional<std::string> GetPrefab(const std::string& name) const;

private:
    std::vector<std::string> prefabs_;
};

// Sprites by exact key; the default coupon sprite for a missing one.
class SpriteRepository {
public:
    SpriteRepository(std::string defaultCouponSprite, std::vector<std::pair<std::string, std::string>> spriteList)
        : default_(std::move(defaultCouponSprite)), list_(std::move(spriteList)) {}
    std::string GetSprite(const std::string& key) const;

private:
    std::string default_;
    std::vector<std::pair<std::string, std::string>> list_;
};

// Builds one reward's view under a container: asset, currency (or coupon) or chest; a reward
// whose template is missing leaves an empty slot (the repository's warning).
struct RewardViews {
    const PrefabRepository* prefabs = nullptr;
    const SpriteRepository* sprites = nullptr;
    // Returns the created view, or null.
    Platform::Ui::Widget* ShowResource(Platform::Ui::Widget& container, const PlayerResource& resource) const;
};

// A chest: its bubble opens on a tap and closes 3 s after it opened; a tap while open is ignored.
class ChestItem {
public:
    ChestItem(Platform::Ui::Widget& root, bool rightSide);
    Platform::Ui::Widget& Bubble() const { return *bubble_; }
    void OpenBubble();
    bool IsBubbleOpen() const { return open_; }
    int Opened() const { return opened_; }

private:
    Platform::Ui::Widget* bubble_;
    bool open_ = false;
    int opened_ = 0;
};

// The season currency won or lost in a match, counted in 20 steps of about 0.1 s; it never
// shows more than the amount and ends on it exactly.
class SeasonPassMatchResultCurrencyItem {
public:
    explicit SeasonPassMatchResultCurrencyItem(Platform::Ui::Text& text) : text_(text) {}
    ~SeasonPassMatchResultCurrencyItem();
    void Setup(int amount);
    const std::vector<std::string>& Shown() const { return shown_; }

private:
    Platform::Routine Count(int amount);
    Platform::Ui::Text& text_;
    std::vector<std::string> shown_;
};

// ---- bars ----

class SeasonPassProgressionBar {
public:
    SeasonPassProgressionBar(Platform::Ui::Image& bar, Platform::Ui::Text* label) : bar_(bar), label_(label) {}
    // A maximum of 0 (a level at 0) shows full, "0/0".
    void SetProgressBar(int fill, int max);
    std::shared_ptr<Platform::Ui::Tween> Progress(int fill, int max, double duration);
    void ResetFillAmount();
    Platform::Ui::Image& Bar() const { return bar_; }
    Platform::Ui::Text* Label() const { return label_; }

private:
    Platform::Ui::Image& bar_;
    Platform::Ui::Text* label_;
};

class SeasonPassProgressBarPresentation {
public:
    SeasonPassProgressBarPresentation(Platform::Ui::Widget& root);
    void Setup(int tierStep) { UpdateTierText(tierStep); }
    void UpdateTierText(int tierStep) { stepText_->SetText(std::to_string(tierStep)); }
    void SetProgress(int fill, int max) { bar_.SetProgressBar(fill, max); }
    std::shared_ptr<Platform::Ui::Tween> AnimateProgress(int fill, int max) { return bar_.Progress(fill, max, 1.0); }
    void AnimateTierUp();
    void ResetFillAmount() { bar_.ResetFillAmount(); }
    // The step marker of a reached tier.
    void MarkTierCompleted() { step_->spriteId = CompletedTierSprite; }
    const Platform::Ui::Image& StepMarker() const { return *step_; }
    static constexpr const char* CompletedTierSprite = "completedTier";
    SeasonPassProgressionBar& Bar() { return bar_; }
    Platform::Ui::Text& StepText() const { return *stepText_; }
    int TierUps() const { return tierUps_; }

private:
    Platform::Ui::Text* stepText_;
    Platform::Ui::Image* step_;
    SeasonPassProgressionBar bar_;
    int tierUps_ = 0;
};

// ---- tier items ----

// One reward of a row with its claim button. The claim button is busy (not interactable)
// while the claim runs; the claimed indicator shows only after the core reports success;
// on failure the button comes back and the toast "خطا در دریافت اطلاعات" shows.
class SeasonPassTierItem {
public:
    SeasonPassTierItem(Platform::Ui::Widget& root, const RewardViews& views, SubscriptionKind kind);
    virtual ~SeasonPassTierItem();
    void Setup(const TierData& tier, bool isSubscribed);
    void ActivateClaimButton();
    void OnClaim();
    // Premium: unlocks, and shows the claim button once the lock is gone (about 1 s).
    void OnPurchasePremium();

    Platform::Ui::Button& ClaimButton() const { return *claimButton_; }
    Platform::Ui::Widget& ClaimedIndicator() const { return *claimed_; }
    Platform::Ui::Widget* LockedIndicator() const { return locked_; }
    Platform::Ui::Widget& ItemsContainer() const { return *items_; }

private:
    void UpdateUI();
    void ShowClaimed();
    void SetLock(bool locked, std::function<void()> onComplete);

    Platform::Ui::Widget& root_;
    RewardViews views_;
    SubscriptionKind kind_;
    Platform::Ui::Button* claimButton_;
    Platform::Ui::Widget* claimed_;
    Platform::Ui::Widget* items_;
    Platform::Ui::Widget* locked_ = nullptr;
    int step_ = 0;
    bool completed_ = false, claimedFlag_ = false, subscribed_ = false, claiming_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---- the currency meta updater ----

struct UpdateSeasonPassIndicatorEvent : Foundation::Event<UpdateSeasonPassIndicatorEvent> {
    static constexpr std::string_view FullName = "Features.SeasonPass.UpdateSeasonPassIndicatorEvent";
    UpdateSeasonPassIndicatorEvent(int progress, int unlocked) : NewProgressAmount(progress), NewUnlockedRewardsAmount(unlocked) {}
    int NewProgressAmount;
    int NewUnlockedRewardsAmount;
};

// Remembers the last match's progress and relays it once, at the next main-menu load; the
// amounts are cleared once relayed, so a return to the menu without a match flies nothing in.
class SeasonPassCurrencyMetaUpdater : public SeasonPassSucceedProgressNotifierSecondaryPort, public Foundation::EventListener {
public:
    SeasonPassCurrencyMetaUpdater();
    void NotifySucceedProgress(const SeasonPassProgressData& data) override;
    void OnEvent(const Foundation::GameEvent& e, const void* sender) override;

private:
    int progress_ = 0, unlocked_ = 0;
    ListenerRegistration registration_;
};

// The flying icons of a progress: one per 5 points.
inline int FlyingIconCount(int progressDelta) { return progressDelta >= 5 ? progressDelta / 5 : 0; }

}  // namespace Features::SeasonPass
