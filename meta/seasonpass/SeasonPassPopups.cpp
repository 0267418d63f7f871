/*
 * Builds the season pass popups as widget trees and drives their texts, buttons and closing. The
 * base adds a root widget under the parent, and each popup's constructor hangs its own widgets on
 * it; Setup then fills them and, for the intro and subscription popups, starts the shared
 * countdown. Close only hides the root after a delay, while the destructor removes it from the
 * tree. The constructors set no text, so a popup needs its Setup call before it has anything to
 * show.
 */
#include "meta/seasonpass/SeasonPassPopups.h"

#include "foundation/GlobalActionRunner.h"
#include "platform/ui/TweenRunner.h"

namespace Features::SeasonPass {

SeasonPassPopupBase::SeasonPassPopupBase(Platform::Ui::Widget& parent, const std::string& name) : root_(&parent.Add(name)) {}

// The routines stop before the root goes, because Countdown writes to texts that are its children
// and would otherwise wake up to destroyed widgets.
SeasonPassPopupBase::~SeasonPassPopupBase() {
    Platform::StopAllRoutines(this);
    Platform::Ui::TweenRunner::Main().Kill(*root_);
    if (auto* parent = root_->Parent()) parent->DestroyChild(*root_);
}

void SeasonPassPopupBase::Close(std::function<void()> onClosed) {
    // A second call while closing or closed does nothing, and its onClosed is dropped.
    if (!open_) return;
    open_ = false;
    OnClosing();
    // The delayed call may outlive the popup. alive_ goes with the popup, so the expired check
    // keeps root_ from being touched, and onClosed is then not run either.
    std::weak_ptr<int> alive = alive_;
    Foundation::RunAfterDelayFor(this, 0.1, [this, alive, onClosed] {
        if (alive.expired()) return;
        root_->SetActive(false);
        if (onClosed) onClosed();
    });
}

Platform::Routine SeasonPassPopupBase::Countdown(DateTime target, double stepSeconds, Platform::Ui::Text* days, Platform::Ui::Text* hours,
                                                 Platform::Ui::Text* minutes) {
    for (;;) {
        const Remaining left = RemainingUntil(target);
        days->SetText(left.days);
        hours->SetText(left.hours);
        minutes->SetText(left.minutes);
        // The check comes after the texts are written, so a target already in the past still shows
        // its final values once before the routine ends.
        if (left.over) co_return;
        co_await Platform::WaitForSeconds(stepSeconds);
    }
}

Popup_SeasonPassIntroduction::Popup_SeasonPassIntroduction(Platform::Ui::Widget& parent)
    : SeasonPassPopupBase(parent, "Popup_SeasonPassIntroduction") {
    motto_ = &root_->Add<Platform::Ui::Text>("Motto");
    days_ = &root_->Add<Platform::Ui::Text>("Days");
    hours_ = &root_->Add<Platform::Ui::Text>("Hours");
    minutes_ = &root_->Add<Platform::Ui::Text>("Minutes");
    confirm_ = &root_->Add<Platform::Ui::Button>("ConfirmButton");
    confirm_->onClick.AddListener([this] { OpenMainPagePopup(); });
}

void Popup_SeasonPassIntroduction::Setup(const SeasonPassIntroPageDto& page, bool confirmButtonActivation) {
    motto_->SetText(page.GetDescription());
    // A repeated Setup must end the earlier countdown first, or two would write to the same texts.
    Platform::StopAllRoutines(this);
    Platform::StartRoutine(this, Countdown(page.GetFinishedDateTime(), 60, days_, hours_, minutes_));
    confirm_->SetActive(confirmButtonActivation);
}

void Popup_SeasonPassIntroduction::OpenMainPagePopup() {
    // The main page is asked for only after the closing delay, and a second press in that time
    // does nothing since Close returns early.
    Close([] {
        if (auto setuper = Foundation::ServiceLocator::TryFind<SeasonPassMainDataSetuperService>()) setuper->Setup();
    });
}

Popup_SeasonPassTutorial::Popup_SeasonPassTutorial(Platform::Ui::Widget& parent) : SeasonPassPopupBase(parent, "Popup_SeasonPassTutorial") {
    root_->Add<Platform::Ui::Text>("Title");
    root_->Add("Scroll").Add<Platform::Ui::Text>("Description");
}

void Popup_SeasonPassTutorial::Setup(const std::string& title, const std::string& description) {
    // Both paths must match the names given in the constructor, as the found texts are used
    // without a check.
    root_->Find<Platform::Ui::Text>("Title")->SetText(title);
    root_->Find<Platform::Ui::Text>("Scroll/Description")->SetText(description);
    root_->SetActive(true);
}

Popup_SeasonPassSubscription::Popup_SeasonPassSubscription(Platform::Ui::Widget& parent, RewardViews views)
    : SeasonPassPopupBase(parent, "Popup_SeasonPassSubscription"), views_(views) {
    title_ = &root_->Add<Platform::Ui::Text>("Title");
    motto_ = &root_->Add<Platform::Ui::Text>("Motto");
    price_ = &root_->Add<Platform::Ui::Text>("Price");
    days_ = &root_->Add<Platform::Ui::Text>("Days");
    hours_ = &root_->Add<Platform::Ui::Text>("Hours");
    minutes_ = &root_->Add<Platform::Ui::Text>("Minutes");
    container_ = &root_->Add("Scroll").Add("Container");
    special_ = &root_->Add("SpecialItemContainer");
    buy_ = &root_->Add<Platform::Ui::Button>("BuyButton");
    buy_->onClick.AddListener([this] { Purchase(); });
}

// OnClosing runs only through Close, so a popup destroyed while still open leaves the listeners
// here.
Popup_SeasonPassSubscription::~Popup_SeasonPassSubscription() { registration_.Release(); }

void Popup_SeasonPassSubscription::Setup(const SeasonPassSubscriptionData& data, const SeasonPassSubscriptionPageDto& page) {
    if (auto notifier = Foundation::ServiceLocator::TryFind<SeasonPassSucceedSubscriptionNotifierService>())
        registration_ = notifier->Listen(this);
    title_->SetText(page.GetTitleText());
    motto_->SetText(page.GetSpecialRewardDescription());
    Platform::StopAllRoutines(this);
    Platform::StartRoutine(this, Countdown(data.GetSubscriptionFinishDate(), 60, days_, hours_, minutes_));
    // Adds one reward to a container. A null reward adds nothing, a chest shows its resources in
    // one bubble, and any other reward gets one item per resource. A chest without a prefab is
    // left out whole.
    auto show = [this](Platform::Ui::Widget& where, const SeasonPassRewardData* reward) {
        if (!reward) return;
        if (dynamic_cast<const ChestSeasonPassRewardDataImplementation*>(reward)) {
            auto prefab = views_.prefabs ? views_.prefabs->GetPrefab("chest") : std::nullopt;
            if (!prefab) return;
            auto& chest = where.Add(*prefab);
            ChestItem bubble(chest, true);
            for (const auto& r : ResourcesOf(reward)) views_.ShowResource(bubble.Bubble(), r);
            return;
        }
        for (const auto& r : ResourcesOf(reward)) views_.ShowResource(where.Add("SeasonPassSubscriptionItem"), r);
    };
    for (const auto& reward : data.GetRewardDataListAfterSubscription()) show(*container_, reward.get());
    show(*special_, data.GetSpecialSubscriptionRewardData().get());
    const auto& prices = page.GetSubscriptionsPriceMap();
    // Shows the Premium price; without an entry in the map the text stays as it was.
    if (auto it = prices.find(SubscriptionKind::Premium); it != prices.end()) price_->SetText(std::to_string(it->second.price) + " ت");
}

void Popup_SeasonPassSubscription::Purchase() {
    if (auto subscriber = Foundation::ServiceLocator::TryFind<SeasonPassSubscriberService>()) subscriber->Subscribe<PremiumSubscription>();
}

void Popup_SeasonPassSubscription::NotifySucceedSubscription(SubscriptionKind, const std::string&, const SeasonPassSubscriptionData&) {
    Close();
}

}  // namespace Features::SeasonPass
