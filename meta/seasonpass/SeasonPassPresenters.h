#pragma once
// What turns the season pass core's data and events into opened pages, and the main menu's
// season pass indicator. The pages themselves are reached through SeasonPassPageOpeners, so a
// presenter decides what opens and when, and the screen decides how.
//
// Every presenter and the indicator leave the notifier lists and the event manager when they
// are destroyed. An indicator fly-in asked for before the indicator exists is kept and played
// when it is created.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "meta/seasonpass/SeasonPassModel.h"
#include "meta/seasonpass/SeasonPassScreens.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "meta/seasonpass/SeasonPassUIData.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::SeasonPass {

PV_FIELDLESS_EVENT(OpenSeasonPassEndNoticePage, "Features.SeasonPass")

struct IncreaseSeasonPassCurrencyAmount : Foundation::Event<IncreaseSeasonPassCurrencyAmount> {
    static constexpr std::string_view FullName = "Features.SeasonPass.IncreaseSeasonPassCurrencyAmount";
    IncreaseSeasonPassCurrencyAmount(int progress, int unlocked) : _progressAmount(progress), _newUnlockedRewardsAmount(unlocked) {}
    int GetProgressAmount() const { return _progressAmount; }
    int GetNewUnlockedRewardsAmount() const { return _newUnlockedRewardsAmount; }
    int _progressAmount, _newUnlockedRewardsAmount;
};
struct UpdateUnclaimedSeasonPassRewards : Foundation::Event<UpdateUnclaimedSeasonPassRewards> {
    static constexpr std::string_view FullName = "Features.SeasonPass.UpdateUnclaimedSeasonPassRewards";
    explicit UpdateUnclaimedSeasonPassRewards(int unlocked) : _newUnlockedRewardsAmount(unlocked) {}
    int GetNewUnlockedRewardsAmount() const { return _newUnlockedRewardsAmount; }
    int _newUnlockedRewardsAmount;
};

// How the pages open (the screens set them).
struct SeasonPassPageOpeners {
    // The intro page; with the confirm button for a new season, without it as the end notice.
    std::function<void(const SeasonPassIntroPageDto&, bool confirmButton)> intro;
    std::function<void(std::shared_ptr<SeasonPassMainData>)> mainPage;
    std::function<void(const SeasonPassSubscriptionData&, const SeasonPassSubscriptionPageDto&)> subscription;
    std::function<void(const SeasonPassTutorialPageDto&)> tutorial;
};

// What the main page decides when it is set up, in its setup order: the season record, the
// last-seen amount, the end notice (or the subscription popup in its place), the replay and
// the tutorial. The page stores plan.lastSeen when its replay has run.
struct SeasonPassMainPageState {
    int lastSeen = 0;
    int score = 0;
    bool subscribed = false;
    std::vector<ReplayRow> rows;
    ReplayPlan plan;
};
SeasonPassMainPageState PrepareMainPage(const SeasonPassMainData& data, const SeasonPassMainPageDto& page,
                                        const SeasonPassPageOpeners& openers);

class SeasonPassMainPagePresenter : public SeasonPassSetupMainDataSecondaryPort {
public:
    SeasonPassMainPagePresenter(std::shared_ptr<SeasonPassUIDataRetriever> ui, SeasonPassPageOpeners openers)
        : ui_(std::move(ui)), openers_(std::move(openers)) {}
    void Setup(std::shared_ptr<SeasonPassMainData> data) override;

private:
    std::shared_ptr<SeasonPassUIDataRetriever> ui_;
    SeasonPassPageOpeners openers_;
};

// Opens the subscription page when its record sells the kind; else the warning
// "No ShopPackage found for subscription type: " and the kind's name.
class SeasonPassSubscribePagePresenter : public SeasonPassSetupSubscriptionDataSecondaryPort {
public:
    SeasonPassSubscribePagePresenter(std::shared_ptr<SeasonPassUIDataRetriever> ui, SeasonPassPageOpeners openers)
        : ui_(std::move(ui)), openers_(std::move(openers)) {}
    void Setup(const SeasonPassSubscriptionData& data) override;

private:
    std::shared_ptr<SeasonPassUIDataRetriever> ui_;
    SeasonPassPageOpeners openers_;
};

// The intro at the main menu's load, once per season; the end notice when the main page asks.
class SeasonPassIntroPagePresenter : public Foundation::EventListener {
public:
    explicit SeasonPassIntroPagePresenter(SeasonPassPageOpeners openers);
    void OnEvent(const Foundation::GameEvent& e, const void* sender) override;

private:
    SeasonPassPageOpeners openers_;
};

// The main menu's indicator: title, unclaimed count (badge only above 0), and a fly-in of one
// icon per 5 points, 2 s after it is asked for.
class SeasonPassIndicator : public Foundation::EventListener {
public:
    explicit SeasonPassIndicator(Platform::Ui::Widget& parent);
    ~SeasonPassIndicator() override;
    void Setup(const std::string& title, int unclaimed);
    void OnEvent(const Foundation::GameEvent& e, const void* sender) override;
    void OpenSeasonPassMainPage();
    Platform::Ui::Widget& Root() const { return *root_; }
    int IconsFlown() const { return flown_; }

private:
    void AnimateProgressCurrencies(int progressDelta);
    Platform::Ui::Widget* root_;
    Platform::Ui::Text* title_;
    Platform::Ui::Text* count_;
    Platform::Ui::Widget* badge_;
    int flown_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class SeasonPassCurrencyMetaPresenter : public Foundation::EventListener,
                                        public SeasonPassSucceedRewardClaimNotifierSecondaryPort,
                                        public SeasonPassSucceedSubscriptionNotifierSecondaryPort {
public:
    SeasonPassCurrencyMetaPresenter();
    ~SeasonPassCurrencyMetaPresenter() override;
    // Creates the indicator under parent when a season is active; plays a kept fly-in.
    SeasonPassIndicator* Setup(Platform::Ui::Widget& parent);
    void OnEvent(const Foundation::GameEvent& e, const void* sender) override;
    void NotifySucceedRewardClaim(SubscriptionKind, const std::string&, int) override { UpdateUnlockedRewardCount(); }
    void NotifySucceedSubscription(SubscriptionKind, const std::string&, const SeasonPassSubscriptionData&) override {
        UpdateUnlockedRewardCount();
    }
    void UpdateUnlockedRewardCount();
    SeasonPassIndicator* Indicator() const { return indicator_.get(); }

private:
    std::unique_ptr<SeasonPassIndicator> indicator_;
    std::optional<std::pair<int, int>> pending_;
    ListenerRegistration claims_, subscriptions_;
};

}  // namespace Features::SeasonPass
