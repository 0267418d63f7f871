/*
 * Decides which season pass page opens and when, and keeps the main menu's indicator up to date.
 * Core data arrives through the presenters' Setup calls and leaves through the page openers, while
 * events carry the rest: the main page setup raises the end notice that the intro presenter
 * answers, and the currency presenter turns progress updates into events the indicator listens
 * for. Services looked up through TryFind may be absent; the step is then skipped or works with an
 * empty or zero value.
 */
#include "meta/seasonpass/SeasonPassPresenters.h"

#include <algorithm>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/startup/GameStartupEvents.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace Features::SeasonPass {

namespace {

std::shared_ptr<Foundation::BasicEventManager> Events() { return Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>(); }

bool SeasonActive() {
    auto checker = Foundation::ServiceLocator::TryFind<SeasonPassActivationCheckerService>();
    return checker && checker->IsAnySeasonPassActive();
}

}  // namespace

// Fills the page state and opens the extra popups on the way. Without a season the default state
// comes back and nothing is opened or recorded.
SeasonPassMainPageState PrepareMainPage(const SeasonPassMainData& data, const SeasonPassMainPageDto& page,
                                        const SeasonPassPageOpeners& openers) {
    SeasonPassMainPageState state;
    auto season = data.GetSeasonPassData();
    if (!season) return state;
    // Comes first because the last-seen amount, the end notice and the tutorial below are all
    // asked of this same season record.
    SeasonPassSeasonRecord::BeginSeasonIfNew(season->finish);
    state.score = season->score;
    state.lastSeen = SeasonPassSeasonRecord::LastSeenAmount(season->score);
    state.subscribed = std::find(season->subscriptionTypes.begin(), season->subscriptionTypes.end(), SubscriptionKind::Premium) !=
                       season->subscriptionTypes.end();
    // When the end notice is due, a Premium subscriber gets it through
    // SeasonPassIntroPagePresenter, and other players get the subscription offer in its place.
    if (SeasonPassSeasonRecord::TakeEndNotice(page.GetEndOfSeasonPassReminderTime())) {
        if (state.subscribed) {
            if (auto events = Events()) events->Propagate(OpenSeasonPassEndNoticePage{}, &data);
        } else if (auto setuper = Foundation::ServiceLocator::TryFind<SeasonPassSubscriptionDataSetuperService>()) {
            setuper->Setup<PremiumSubscription>();
        }
    }
    for (const auto& t : season->tiers) {
        // Tiers in a row with the same step share one row, which takes its start and completion
        // from the first. Steps 1, 1, 2, 2 become rows 1 and 2. The comparison is with the last
        // row only, so tiers of one step must stand next to each other.
        if (!state.rows.empty() && state.rows.back().step == t.step) continue;
        state.rows.push_back({t.step, t.start, t.completion});
    }
    std::stable_sort(state.rows.begin(), state.rows.end(), [](const ReplayRow& a, const ReplayRow& b) { return a.step < b.step; });
    state.plan = PlanReplay(state.rows, state.lastSeen, state.score);
    if (SeasonPassSeasonRecord::TakeTutorial() && openers.tutorial) {
        auto ui = Foundation::ServiceLocator::TryFind<SeasonPassUIDataContainerService>();
        openers.tutorial(ui ? ui->GetSeasonPassTutorialPageDto() : SeasonPassTutorialPageDto{});
    }
    return state;
}

void SeasonPassMainPagePresenter::Setup(std::shared_ptr<SeasonPassMainData> data) {
    if (!data) return;
    if (openers_.mainPage) openers_.mainPage(std::move(data));
}

void SeasonPassSubscribePagePresenter::Setup(const SeasonPassSubscriptionData& data) {
    const auto& record = ui_->GetSeasonPassSubscriptionPageDto();
    if (!record.GetSubscriptionsPriceMap().count(data.kind)) {
        Platform::Debug::LogWarning(std::string("No ShopPackage found for subscription type: ") + KindName(data.kind));
        return;
    }
    if (openers_.subscription) openers_.subscription(data, record);
}

SeasonPassIntroPagePresenter::SeasonPassIntroPagePresenter(SeasonPassPageOpeners openers) : openers_(std::move(openers)) {
    if (auto events = Events()) events->Register(this);
}

void SeasonPassIntroPagePresenter::OnEvent(const Foundation::GameEvent& e, const void*) {
    const bool intro = e.Is<Core::Startup::MainMenuLoaded_GameStartupEvent>();
    const bool notice = e.Is<OpenSeasonPassEndNoticePage>();
    if ((!intro && !notice) || !SeasonActive()) return;
    auto ui = Foundation::ServiceLocator::TryFind<SeasonPassUIDataContainerService>();
    if (!ui) return;
    // The notice leaves the season record alone; PrepareMainPage has already taken it there before
    // raising the event.
    if (notice) {
        if (openers_.intro) openers_.intro(ui->GetSeasonPassEndNoticePageDto(), false);
        return;
    }
    // Must run before TakeIntro, so that the record knows of a new season when it is asked whether
    // the intro is still due.
    SeasonPassSeasonRecord::BeginSeasonIfNew(ui->GetSeasonPassFinishDateTime());
    if (SeasonPassSeasonRecord::TakeIntro() && openers_.intro) openers_.intro(ui->GetSeasonPassIntroPageDto(), true);
}

// title_ and badge_ are made from root_, which works because the header declares root_ first;
// members are initialised in declaration order. count_ hangs on the badge, so it is set in the
// body.
SeasonPassIndicator::SeasonPassIndicator(Platform::Ui::Widget& parent)
    : root_(&parent.Add("SeasonPassIndicator")), title_(&root_->Add<Platform::Ui::Text>("Title")),
      badge_(&root_->Add("UnclaimedTiers")) {
    count_ = &badge_->Add<Platform::Ui::Text>("Count");
    if (auto events = Events()) events->Register(this);
}

SeasonPassIndicator::~SeasonPassIndicator() {
    Platform::Ui::TweenRunner::Main().Kill(*root_);
    if (auto* parent = root_->Parent()) parent->DestroyChild(*root_);
}

void SeasonPassIndicator::Setup(const std::string& title, int unclaimed) {
    title_->SetText(title);
    count_->SetText(std::to_string(unclaimed));
    badge_->SetActive(unclaimed > 0);
}

void SeasonPassIndicator::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (const auto* inc = e.As<IncreaseSeasonPassCurrencyAmount>()) AnimateProgressCurrencies(inc->GetProgressAmount());
    // Only the count changes; the present title is passed back in to keep it.
    if (const auto* upd = e.As<UpdateUnclaimedSeasonPassRewards>()) Setup(title_->GetText(), upd->GetNewUnlockedRewardsAmount());
}

void SeasonPassIndicator::AnimateProgressCurrencies(int progressDelta) {
    const int icons = FlyingIconCount(progressDelta);
    // The tween runner may call back after the indicator is gone, so this flag is tested before
    // any member is used.
    std::weak_ptr<int> alive = alive_;
    Platform::Ui::TweenRunner::Main().DelayedCall(2.0, [this, alive, icons] {
        if (alive.expired()) return;
        for (int i = 0; i < icons; ++i) {
            auto& icon = root_->Add<Platform::Ui::Image>("SeasonPassProgressCurrency");
            ++flown_;
            auto* root = root_;
            // icon refers to the widget itself, not to a loop variable, so it can be captured by
            // reference. The completion uses the copied root pointer instead of this, and removes
            // the icon once its move ends.
            Platform::Ui::TweenRunner::Main().Move(icon, Platform::Ui::Vector2{0, 0}, 1.0)->OnComplete([root, &icon] {
                root->DestroyChild(icon);
            });
        }
    });
}

void SeasonPassIndicator::OpenSeasonPassMainPage() {
    if (auto setuper = Foundation::ServiceLocator::TryFind<SeasonPassMainDataSetuperService>()) setuper->Setup();
}

SeasonPassCurrencyMetaPresenter::SeasonPassCurrencyMetaPresenter() {
    if (auto events = Events()) events->Register(this);
    if (auto n = Foundation::ServiceLocator::TryFind<SeasonPassRewardClaimNotifierService>()) claims_ = n->Listen(this);
    if (auto n = Foundation::ServiceLocator::TryFind<SeasonPassSucceedSubscriptionNotifierService>()) subscriptions_ = n->Listen(this);
}

SeasonPassCurrencyMetaPresenter::~SeasonPassCurrencyMetaPresenter() = default;

SeasonPassIndicator* SeasonPassCurrencyMetaPresenter::Setup(Platform::Ui::Widget& parent) {
    if (!SeasonActive()) return nullptr;
    // Runs before the count field is read for the new indicator below, so the player data has been
    // set up by then.
    UpdateUnlockedRewardCount();
    indicator_ = std::make_unique<SeasonPassIndicator>(parent);
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    auto ui = Foundation::ServiceLocator::TryFind<SeasonPassUIDataContainerService>();
    indicator_->Setup(ui ? ui->GetSeasonPassMetaIconTitle() : std::string(),
                      data ? data->GetFieldOfType<Foundation::DataFields::SeasonPassUnclaimedRewardAmount>().value : 0);
    // A fly-in asked for while the indicator was still being made plays now.
    if (pending_) {
        // The pair is copied and cleared before the event goes out, so the kept fly-in plays once.
        // The indicator registered itself in its constructor and can already receive it.
        const auto [progress, unlocked] = *pending_;
        pending_.reset();
        if (auto events = Events()) events->Propagate(IncreaseSeasonPassCurrencyAmount(progress, unlocked), this);
    }
    return indicator_.get();
}

void SeasonPassCurrencyMetaPresenter::OnEvent(const Foundation::GameEvent& e, const void*) {
    const auto* update = e.As<UpdateSeasonPassIndicatorEvent>();
    if (!update) return;
    if (!indicator_) {
        // There is one slot: if (5, 1) and then (10, 2) come before the indicator exists, only
        // (10, 2) is kept.
        pending_ = std::make_pair(update->NewProgressAmount, update->NewUnlockedRewardsAmount);
        return;
    }
    if (auto events = Events())
        events->Propagate(IncreaseSeasonPassCurrencyAmount(update->NewProgressAmount, update->NewUnlockedRewardsAmount), this);
}

// Has the player data set up again, then reads the count field and sends it out as an event, which
// an existing indicator shows. Without a DataManager the count is 0, which hides the badge.
void SeasonPassCurrencyMetaPresenter::UpdateUnlockedRewardCount() {
    if (auto setuper = Foundation::ServiceLocator::TryFind<SeasonPassPlayerDataSetuperService>()) setuper->Setup();
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    const int count = data ? data->GetFieldOfType<Foundation::DataFields::SeasonPassUnclaimedRewardAmount>().value : 0;
    if (auto events = Events()) events->Propagate(UpdateUnclaimedSeasonPassRewards(count), this);
}

}  // namespace Features::SeasonPass
