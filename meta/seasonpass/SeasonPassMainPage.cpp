#include "meta/seasonpass/SeasonPassMainPage.h"

#include "foundation/ApplicationSeams.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/ui/TweenRunner.h"

namespace Features::SeasonPass {

namespace {

// Waits for a tween to finish (or for the page to go, which kills it).
Platform::Routine WaitFor(std::shared_ptr<Platform::Ui::Tween> tween) {
    if (!tween) co_return;
    auto done = std::make_shared<bool>(false);
    tween->OnComplete([done] { *done = true; });
    co_await Platform::WaitUntil([done] { return *done; });
}

}  // namespace

SeasonPassMainPagePresentation::SeasonPassMainPagePresentation(Platform::Ui::Widget& parent, RewardViews views,
                                                               SeasonPassPageOpeners openers)
    : root_(&parent.Add("Popup_SeasonPassMainPage")), views_(views), openers_(std::move(openers)) {
    subscribe_ = &root_->Add<Platform::Ui::Button>("SubscribeButton");
    subscribe_->Add<Platform::Ui::Text>("Text");
    days_ = &root_->Add<Platform::Ui::Text>("Days");
    hours_ = &root_->Add<Platform::Ui::Text>("Hours");
    minutes_ = &root_->Add<Platform::Ui::Text>("Minutes");
    mainBar_ = std::make_unique<SeasonPassProgressBarPresentation>(root_->Add("ProgressBar"));
    content_ = &root_->Add("Scroll").Add("Content");
    subscribe_->onClick.AddListener([] {
        if (auto setuper = Foundation::ServiceLocator::TryFind<SeasonPassSubscriptionDataSetuperService>())
            setuper->Setup<PremiumSubscription>();
    });
}

SeasonPassMainPagePresentation::~SeasonPassMainPagePresentation() {
    Platform::StopAllRoutines(this);
    rows_.clear();
    mainBar_.reset();
    Platform::Ui::TweenRunner::Main().Kill(*root_);
    if (auto* parent = root_->Parent()) parent->DestroyChild(*root_);
}

void SeasonPassMainPagePresentation::Setup(std::shared_ptr<SeasonPassMainData> data, const SeasonPassMainPageDto& page) {
    if (auto notifier = Foundation::ServiceLocator::TryFind<SeasonPassSucceedSubscriptionNotifierService>())
        subscription_ = notifier->Listen(this);
    data_ = std::move(data);
    auto season = data_ ? data_->GetSeasonPassData() : nullptr;
    if (!season) return;
    state_ = PrepareMainPage(*data_, page, openers_);
    const size_t current = RowHolding(state_.rows, state_.lastSeen);
    if (state_.subscribed) subscribe_->SetActive(false);
    // The rows, by step; each holds the free tier and the premium one when there is one.
    for (const auto& r : state_.rows) {
        Row row;
        row.step = r.step;
        row.root = &content_->Add("Row" + std::to_string(r.step));
        row.bar = std::make_unique<SeasonPassProgressBarPresentation>(row.root->Add("Bar"));
        for (const TierData* t : season->RetrieveTiers(r.step)) {
            if (!t->kind) continue;
            auto& holder = row.root->Add(*t->kind == SubscriptionKind::Premium ? "Premium" : "Free");
            auto item = std::make_unique<SeasonPassTierItem>(holder, views_, *t->kind);
            item->Setup(*t, state_.subscribed);
            (*t->kind == SubscriptionKind::Premium ? row.premium : row.free) = std::move(item);
        }
        rows_.push_back(std::move(row));
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].bar->Setup(int(i) + 1);
        if (i < current) rows_[i].bar->SetProgress(1, 1);
    }
    if (!state_.rows.empty()) {
        const auto& r = state_.rows[current];
        mainBar_->Setup(r.step + 1);
        mainBar_->SetProgress(state_.lastSeen - r.start, r.completed);
        rows_[current].bar->SetProgress(state_.lastSeen - r.start, r.completed);
    }
    Platform::StartRoutine(this, CountdownRoutine(season->finish));
    subscribe_->Find<Platform::Ui::Text>("Text")->SetText(page.GetPremiumPurchasButtonText());
    Platform::StartRoutine(this, Replay());
}

Platform::Routine SeasonPassMainPagePresentation::CountdownRoutine(DateTime target) {
    for (;;) {
        remaining_ = RemainingUntil(target);
        days_->SetText(remaining_.days);
        hours_->SetText(remaining_.hours);
        minutes_->SetText(remaining_.minutes);
        if (remaining_.over) co_return;
        co_await Platform::WaitForSeconds(1);
    }
}

Platform::Routine SeasonPassMainPagePresentation::Replay() {
    const ReplayPlan plan = state_.plan;
    for (const auto& step : plan.bar) {
        if (step.kind == BarStep::Fill) co_await WaitFor(mainBar_->AnimateProgress(step.fill, step.max));
        else if (step.kind == BarStep::TierUp) mainBar_->AnimateTierUp(), mainBar_->UpdateTierText(step.label);
        else mainBar_->ResetFillAmount();
    }
    if (!plan.bar.empty()) {
        // The rows of the replay, one after the other.
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].step < plan.fromStep || rows_[i].step > plan.toStep) continue;
            const auto& r = state_.rows[i];
            if (state_.score < r.completed) {
                co_await WaitFor(rows_[i].bar->AnimateProgress(state_.score - r.start, r.completed));
                continue;
            }
            co_await WaitFor(rows_[i].bar->AnimateProgress(1, 1));
            if (rows_[i].free) rows_[i].free->ActivateClaimButton();
            if (rows_[i].premium && state_.subscribed) rows_[i].premium->ActivateClaimButton();
            rows_[i].bar->AnimateTierUp();
        }
        SeasonPassSeasonRecord::StoreLastSeenAmount(plan.lastSeen);
    }
    replayDone_ = true;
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

void SeasonPassMainPagePresentation::ClosePopup(std::function<void()> onClosed) {
    auto close = [this, onClosed, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        Foundation::RunAfterDelayFor(this, 0.1, onClosed);
    };
    auto wallet = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
    if (!wallet) return close();
    wallet->SendInventoryDataGetterRequest(
        [close] {
            if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>())
                events->Propagate(Manager::Events::WalletDataWasUpdated{});
            close();
        },
        close);
}

}  // namespace Features::SeasonPass
