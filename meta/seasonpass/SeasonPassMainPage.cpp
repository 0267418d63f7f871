/*
 * Builds the season pass main page as a widget tree, fills it from the season's data, then plays
 * back the progress gained since the page was last seen. The constructor makes the fixed widgets,
 * and Setup derives one state record that the ladder, the main bar and the replay all read. Setup
 * ends by starting two routines: a countdown that ticks each second, and a replay that runs the
 * main bar first and the ladder rows after it. A premium purchase reaches the page through the
 * subscription notifier and changes the existing rows in place. Closing goes through a wallet
 * request whose reply may arrive after the page is gone.
 */
#include "meta/seasonpass/SeasonPassMainPage.h"

#include "foundation/ApplicationSeams.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TweenRunner.h"

namespace Features::SeasonPass {

namespace {

// Waits until a tween has ended: completed, or killed with its widget.
Platform::Routine WaitFor(std::shared_ptr<Platform::Ui::Tween> tween) {
    // A null tween means there is nothing to wait for, so the caller carries on at once.
    if (!tween) co_return;
    // Named before the co_await: GCC 12 destroys a capturing lambda written inside a co_await
    // expression twice, so its captures would be released once too often.
    std::function<bool()> ended = [tween] { return !tween->IsActive(); };
    co_await Platform::WaitUntil(std::move(ended));
}

}  // namespace

// Creates only the fixed widgets; texts, rows and progress come with Setup. The page's root
// belongs to the parent's tree, which is why the destructor removes it through the parent.
SeasonPassMainPagePresentation::SeasonPassMainPagePresentation(Platform::Ui::Widget& parent, RewardViews views,
                                                               SeasonPassPageOpeners openers)
    : root_(&parent.Add("Popup_SeasonPassMainPage")), views_(views), openers_(std::move(openers)) {
    subscribe_ = &root_->Add<Platform::Ui::Button>("SubscribeButton");
    subscribe_->Add<Platform::Ui::Text>("Text");
    days_ = &root_->Add<Platform::Ui::Text>("Days");
    hours_ = &root_->Add<Platform::Ui::Text>("Hours");
    minutes_ = &root_->Add<Platform::Ui::Text>("Minutes");
    mainBar_ = std::make_unique<SeasonPassProgressBarPresentation>(root_->Add("ProgressBar"));
    // The ladder's layout: a vertical list of rows of one height, the first at the top.
    scroll_ = &root_->Add<Platform::Ui::ScrollList>("Scroll");
    scroll_->Rect().sizeDelta = {ScrollWidth, ScrollHeight};
    content_ = &scroll_->Content();
    // Anchored and pivoted at the top edge, so the content grows downward as its height increases
    // and rows are placed at negative y.
    content_->Rect().anchorMin = {0, 1};
    content_->Rect().anchorMax = {1, 1};
    content_->Rect().pivot = {0.5f, 1};
    content_->Rect().sizeDelta = {0, 0};
    // The service is looked up at each click and nothing is captured, so the handler holds no
    // pointer to the page.
    subscribe_->onClick.AddListener([] {
        if (auto setuper = Foundation::ServiceLocator::TryFind<SeasonPassSubscriptionDataSetuperService>())
            setuper->Setup<PremiumSubscription>();
    });
}

// Order matters: the routines use the rows and bars, so they stop first, and the rows and main bar
// sit on widgets under the root, so they are released before the root is destroyed.
SeasonPassMainPagePresentation::~SeasonPassMainPagePresentation() {
    Platform::StopAllRoutines(this);
    rows_.clear();
    mainBar_.reset();
    Platform::Ui::TweenRunner::Main().Kill(*root_);
    if (auto* parent = root_->Parent()) parent->DestroyChild(*root_);
}

// Meant to run once per page, since rows are appended to rows_ without clearing it. Without season
// data it returns early: the page still listens for subscriptions, but has no rows, countdown or
// replay.
void SeasonPassMainPagePresentation::Setup(std::shared_ptr<SeasonPassMainData> data, const SeasonPassMainPageDto& page) {
    if (auto notifier = Foundation::ServiceLocator::TryFind<SeasonPassSucceedSubscriptionNotifierService>())
        subscription_ = notifier->Listen(this);
    data_ = std::move(data);
    auto season = data_ ? data_->GetSeasonPassData() : nullptr;
    if (!season) return;
    state_ = PrepareMainPage(*data_, page, openers_);
    // Used as an index only after the check below that there are rows.
    const size_t current = RowHolding(state_.rows, state_.lastSeen);
    if (state_.subscribed) subscribe_->SetActive(false);
    // The rows, by step; each holds the free tier and the premium one when there is one.
    for (const auto& r : state_.rows) {
        Row row;
        row.step = r.step;
        row.root = &content_->Add("Row" + std::to_string(r.step));
        auto& rect = row.root->Rect();
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {0, RowHeight};
        // rows_ does not yet contain this row, so its size is the row's index: the third row sits
        // at -300, and three rows give a content height of 450.
        rect.anchoredPosition = {0, -RowHeight * float(rows_.size())};
        row.bar = std::make_unique<SeasonPassProgressBarPresentation>(row.root->Add("Bar"));
        for (const TierData* t : season->RetrieveTiers(r.step)) {
            if (!t->kind) continue;
            auto& holder = row.root->Add(*t->kind == SubscriptionKind::Premium ? "Premium" : "Free");
            auto item = std::make_unique<SeasonPassTierItem>(holder, views_, *t->kind);
            item->Setup(*t, state_.subscribed);
            (*t->kind == SubscriptionKind::Premium ? row.premium : row.free) = std::move(item);
        }
        // One entry is pushed per state_.rows entry, in the same order, so an index is valid for
        // both lists; ProcessSeasonPassTiers relies on this.
        rows_.push_back(std::move(row));
    }
    content_->Rect().sizeDelta = {0, RowHeight * float(rows_.size())};
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].bar->Setup(int(i) + 1);
        // Rows before the last-seen one are shown complete at once, without animation; rows after
        // it wait for the replay.
        if (i < current) {
            rows_[i].bar->SetProgress(1, 1);
            rows_[i].bar->MarkTierCompleted();
        }
    }
    if (!state_.rows.empty()) {
        const auto& r = state_.rows[current];
        mainBar_->Setup(r.step + 1);
        mainBar_->SetProgress(state_.lastSeen - r.start, r.completed);
        rows_[current].bar->SetProgress(state_.lastSeen - r.start, r.completed);
        UpdateScrollRect(rows_[current].root);
    }
    Platform::StartRoutine(this, CountdownRoutine(season->finish));
    subscribe_->Find<Platform::Ui::Text>("Text")->SetText(page.GetPremiumPurchasButtonText());
    // Started after the rows and bars have their last-seen values, because the replay animates
    // onward from them.
    Platform::StartRoutine(this, ProcessTierUp());
}

void SeasonPassMainPagePresentation::UpdateScrollRect(const Platform::Ui::Widget* target) {
    if (!scroll_ || !target) return;
    // The sizes read below must include rows that were only just added.
    Platform::Ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*scroll_);
    Platform::Ui::Widget& content = scroll_->Content();
    const Platform::Ui::Vector2 viewport = scroll_->Size();
    const Platform::Ui::Vector2 size = content.Size();
    const Platform::Ui::Vector2 at = scroll_->NormalizedPosition();
    // Where the content stands in the viewport at the current position (each axis that has
    // room to scroll follows the position; 0 is left and bottom).
    Platform::Ui::Vector2 contentMin = content.Rect().MinCornerIn(viewport);
    if (size.x > viewport.x) contentMin.x = -at.x * (size.x - viewport.x);
    // With ten rows the content is 1500 high in a 600 viewport: position 1 (top) puts its lower
    // edge at -900, position 0 at 0.
    if (size.y > viewport.y) contentMin.y = -at.y * (size.y - viewport.y);
    // Both centres in the content's space, whose origin is its pivot.
    const Platform::Ui::Vector2 origin = size * content.Rect().pivot;
    // In the same example the first row's centre is 1350 + 75 - 1500 = -75, and at the top
    // position the viewport's centre is 300 + 900 - 1500 = -300, both measured from the content's
    // top edge.
    const Platform::Ui::Vector2 rowCentre =
        target->Rect().MinCornerIn(size) + target->Size() * 0.5f - origin;
    const Platform::Ui::Vector2 viewportCentre = viewport * 0.5f - contentMin - origin;
    ScrollGeometry g;
    g.contentWidth = size.x;
    g.contentHeight = size.y;
    g.viewportWidth = viewport.x;
    g.viewportHeight = viewport.y;
    g.pivotX = content.Rect().pivot.x;
    g.pivotY = content.Rect().pivot.y;
    g.horizontal = scroll_->horizontal;
    g.vertical = scroll_->vertical;
    g.rowCentreX = rowCentre.x;
    g.rowCentreY = rowCentre.y;
    g.viewportCentreX = viewportCentre.x;
    g.viewportCentreY = viewportCentre.y;
    g.currentX = at.x;
    g.currentY = at.y;
    const auto [h, v] = ScrollTarget(g);
    // The tween's lambdas hold the scroll widget rather than the page, and the tween is tied to
    // that widget's life token.
    auto* scroll = scroll_;
    Platform::Ui::TweenRunner::Main()
        .To<Platform::Ui::Vector2>([scroll] { return scroll->NormalizedPosition(); },
                                   [scroll](Platform::Ui::Vector2 p) { scroll->SetNormalizedPosition(p); },
                                   Platform::Ui::Vector2{h, v}, 0.5)
        ->SetEase(Platform::Ui::Ease::OutCubic)
        .SetTarget(scroll_->LifeToken());
}

Platform::Routine SeasonPassMainPagePresentation::CountdownRoutine(DateTime target) {
    for (;;) {
        remaining_ = RemainingUntil(target);
        days_->SetText(remaining_.days);
        hours_->SetText(remaining_.hours);
        minutes_->SetText(remaining_.minutes);
        // Checked after the texts are set, so the final values are shown before the routine ends.
        if (remaining_.over) co_return;
        co_await Platform::WaitForSeconds(1);
    }
}

Platform::Routine SeasonPassMainPagePresentation::ProcessTierUp() {
    // The copy lives in the routine's frame, so references to its steps hold across each co_await.
    const ReplayPlan plan = state_.plan;
    if (plan.bar.empty()) {
        replayDone_ = true;
        co_return;
    }
    for (const auto& step : plan.bar) {
        if (step.kind == BarStep::Fill) {
            co_await WaitFor(mainBar_->AnimateProgress(step.fill, step.max));
        } else if (step.kind == BarStep::TierUp) {
            // Not awaited: the pop plays while the loop moves on to the next step.
            mainBar_->AnimateTierUp();
            mainBar_->UpdateTierText(step.label);
        } else {
            mainBar_->ResetFillAmount();
            SeasonPassSeasonRecord::StoreLastSeenAmount(step.seen);
        }
    }
    // Covers a last fill that ends inside a tier, since the loop stores only at reset steps. It
    // comes before the ladder's replay, so closing the page during that part does not repeat it
    // next time.
    SeasonPassSeasonRecord::StoreLastSeenAmount(plan.lastSeen);
    co_await ProcessSeasonPassTiers();
    replayDone_ = true;
}

Platform::Routine SeasonPassMainPagePresentation::ProcessSeasonPassTiers() {
    const ReplayPlan plan = state_.plan;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].step < plan.fromStep || rows_[i].step > plan.toStep) continue;
        // The scroll is not awaited, so it runs alongside the row's fill.
        UpdateScrollRect(rows_[i].root);
        const auto& r = state_.rows[i];
        // The score ends inside this row: it fills part way and gets no claim button or completed
        // mark.
        if (state_.score < r.completed) {
            co_await WaitFor(rows_[i].bar->AnimateProgress(state_.score - r.start, r.completed));
            continue;
        }
        co_await WaitFor(rows_[i].bar->AnimateProgress(1, 1));
        // Claim buttons appear only once the row's bar has filled; the premium one also needs a
        // subscription.
        if (rows_[i].free) rows_[i].free->ActivateClaimButton();
        if (rows_[i].premium && state_.subscribed) rows_[i].premium->ActivateClaimButton();
        rows_[i].bar->MarkTierCompleted();
        rows_[i].bar->AnimateTierUp();
    }
}

void SeasonPassMainPagePresentation::NotifySucceedSubscription(SubscriptionKind kind, const std::string&,
                                                               const SeasonPassSubscriptionData&) {
    if (kind == SubscriptionKind::Premium) OnPurchasePremium();
}

void SeasonPassMainPagePresentation::OnPurchasePremium() {
    subscribe_->SetActive(false);
    for (auto& row : rows_)
        if (row.premium) row.premium->OnPurchasePremium();
}

// The wallet reply may come after the page is destroyed, so the callback checks the weak token
// before it touches the page; in that case onClosed is not called. Without a wallet service the
// page closes directly.
void SeasonPassMainPagePresentation::ClosePopup(std::function<void()> onClosed) {
    auto close = [this, onClosed, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        Foundation::RunAfterDelayFor(this, 0.1, onClosed);
    };
    auto wallet = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
    if (!wallet) return close();
    wallet->SendInventoryDataGetterRequest(
        [close] {
            // Sent before closing, so listeners hear of the new wallet data before onClosed runs.
            // It does not use the page, so it goes out even if the page is already gone.
            if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>())
                events->Propagate(Manager::Events::WalletDataWasUpdated{});
            close();
        },
        close);
}

}  // namespace Features::SeasonPass
