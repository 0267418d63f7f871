// The daily reward's model, reply mapping, track views and claim flow (the server side faked).
#include <gtest/gtest.h>

#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/seasonpass/dailyreward/DailyRewardPopup.h"
#include "meta/seasonpass/dailyreward/DailyRewardServer.h"
#include "meta/startup/AnalyticsEvents.h"
#include "tests/meta/DailyRewardFixture.h"
#include "foundation/Utility.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace DailyRewardTest {
namespace {

using namespace Features::DailyRewardFeature::Scripts;
using namespace Features::DailyRewardFeature::Scripts::Presentation;
using UseCases::Runtime::Application::Ports::ClaimOutcome;
using UseCases::Runtime::Main::DailyRewardClaimer;
using UseCases::Runtime::Main::DailyRewardContainer;
using Foundation::Json;

// ---- model ----

TEST(DailyRewardModel, ClaimRuleLookupsAndNextLevel) {
    // The track stands at level 4 of 7, with a package on each day.
    auto streak = MakeTrack<StreakDailyRewardContainer>(1, {1, 2, 3, 4, 5, 6, 7}, 4, 7);
    struct Case {
        int level;
        bool claimable;
    };
    // Only the package of the current level can be claimed: 3 is past, 5 is still to come, and 8
    // and 0 have no package at all.
    for (Case c : {Case{4, true}, Case{3, false}, Case{5, false}, Case{8, false}, Case{0, false}})
        EXPECT_EQ(streak->CanClaimReward(c.level), c.claimable) << c.level;
    EXPECT_TRUE(streak->Claim(4));
    EXPECT_TRUE(streak->GetRewardPackageWithReadAccess(4)->IsClaimed());
    // Claiming marks the package and leaves the level alone. The next level comes from the last
    // step in a server reply, not from the claim.
    EXPECT_EQ(streak->GetCurrentLevel(), 4);
    // The mended rule: a claimed package is not claimable again.
    EXPECT_FALSE(streak->CanClaimReward(4));
    EXPECT_FALSE(streak->Claim(4));
    EXPECT_TRUE(streak->DoesNextLevelHaveReward());

    // Two packages of one day: both lookups and the claim reach the first.
    PackageList twins = {Package(2, {Coin(10)}), Package(2, {Coin(99)})};
    // The container keeps the same package objects it is given, so the claim can be checked
    // through the list.
    StreakDailyRewardContainer dup(1, twins, 2, 7);
    EXPECT_EQ(dup.GetRewardPackageWithReadAccess(2).get(), twins[0].get());
    EXPECT_TRUE(dup.Claim(2));
    EXPECT_TRUE(twins[0]->IsClaimed());
    EXPECT_FALSE(twins[1]->IsClaimed());

    // The question is about the very next day: from level 6 that is 7, which has a package, and
    // from level 7 it is 8, which has none.
    EXPECT_TRUE(MakeTrack<MileStoneDailyRewardContainer>(2, {7, 14}, 6, 30)->DoesNextLevelHaveReward());
    EXPECT_FALSE(MakeTrack<MileStoneDailyRewardContainer>(2, {7, 14}, 7, 30)->DoesNextLevelHaveReward());

    DailyRewardContainer container;
    // Lookups return null before any track is set, and also for a kind that was not among those
    // set, so callers have to check.
    EXPECT_EQ(container.GetDailyRewardContainerWithReadAccess(TrackKind::Streak), nullptr);
    container.InitializeDailyRewards({streak});
    EXPECT_EQ(container.GetDailyRewardContainerWithReadAccess(TrackKind::Milestone), nullptr);
    EXPECT_EQ(container.GetDailyRewardWithWriteAccess(TrackKind::Streak), streak);
}

// Answers each claim with the next scripted outcome, later (as a request would).
class ScriptedClaimPort : public UseCases::Runtime::Application::Ports::ClaimDailyRewardPackageOutputPort {
public:
    // Only records the call. The claim stays open until Answer runs, which lets a test look at the
    // state in between.
    void HandleSuccessfulDailyRewardClaim(TrackKind kind, PackageReadAccess package, std::function<void(ClaimOutcome)> done) override {
        kinds.push_back(kind);
        packages.push_back(package);
        pending.push_back(std::move(done));
    }
    void Answer(ClaimOutcome outcome) {
        // The callback is taken out of the list before it is called, because it may start another
        // claim and so append to the same list. At least one claim must be pending.
        auto done = pending.front();
        pending.erase(pending.begin());
        done(outcome);
    }
    // Kinds and packages keep growing with each claim, while pending shrinks with each answer. So
    // pending counts the open requests and the other two hold the history.
    std::vector<TrackKind> kinds;
    std::vector<PackageReadAccess> packages;
    std::vector<std::function<void(ClaimOutcome)>> pending;
};

TEST(DailyRewardModel, ClaimerMarksOnlyWhatTheServerPaid) {
    struct Case {
        ClaimOutcome answer;
        bool marked;
    };
    // AlreadyClaimed marks the packages just as Claimed does, since the server has paid them at
    // some point; only Failed leaves them open.
    for (Case c : {Case{ClaimOutcome::Claimed, true}, Case{ClaimOutcome::AlreadyClaimed, true}, Case{ClaimOutcome::Failed, false}}) {
        auto container = std::make_shared<DailyRewardContainer>();
        // Both tracks have a package on day 2, their current level, so a single answer can be seen
        // to affect both.
        auto streak = MakeTrack<StreakDailyRewardContainer>(1, {1, 2, 3}, 2, 3);
        auto milestone = MakeTrack<MileStoneDailyRewardContainer>(2, {2, 14}, 2, 30);
        container->InitializeDailyRewards({streak, milestone});
        auto port = std::make_shared<ScriptedClaimPort>();
        // One container fills the first two arguments, so what the claimer looks up and what it
        // marks are the same tracks.
        DailyRewardClaimer claimer(container, container, port);
        std::vector<ClaimOutcome> outcomes;
        claimer.ClaimRewardPackage(TrackKind::Milestone, 2, [&](ClaimOutcome o) { outcomes.push_back(o); });
        // Busy comes back at once and never reaches the port, so the claim on the streak costs no
        // second request.
        claimer.ClaimRewardPackage(TrackKind::Streak, 2, [&](ClaimOutcome o) { outcomes.push_back(o); });
        ASSERT_EQ(port->pending.size(), 1u);  // the second waits for nothing: refused as busy
        EXPECT_EQ(outcomes, std::vector<ClaimOutcome>{ClaimOutcome::Busy});
        EXPECT_FALSE(milestone->GetRewardPackageWithReadAccess(2)->IsClaimed());  // not before the answer
        port->Answer(c.answer);
        EXPECT_EQ(outcomes.back(), c.answer);
        // One claim pays today's package of every track.
        EXPECT_EQ(milestone->GetRewardPackageWithReadAccess(2)->IsClaimed(), c.marked);
        EXPECT_EQ(streak->GetRewardPackageWithReadAccess(2)->IsClaimed(), c.marked);
        // Level 3 exists on the streak but is not its current level, so the refusal arrives
        // without an answer from the port.
        claimer.ClaimRewardPackage(TrackKind::Streak, 3, [&](ClaimOutcome o) { outcomes.push_back(o); });
        EXPECT_EQ(outcomes.back(), ClaimOutcome::Refused);  // not today's
    }
}

// ---- reply mapping ----

Json Item(int type, const std::string& name, int amount, int image = 0) {
    // Builds one reward item in the nested shape of the server's reply. The currency id is a
    // constant, as the tests tell items apart by type, name and image.
    return {{"currency", {{"id", 7}, {"type", type}, {"name", name}, {"image", {{"id", image}}}}}, {"amount", amount}};
}
// The last update time is passed as Json so that a test can give a number or null. Each package is
// a step with its items, and the step also serves as the ids and in the name, for example "p7".
Json Track(const std::string& type, int lastStep, Json lastTime, std::vector<std::pair<int, Json>> packages, int steps) {
    Json list = Json::array();
    for (auto& [step, items] : packages)
        list.push_back({{"id", step}, {"step", step}, {"reward_package", {{"id", step}, {"name", "p" + std::to_string(step)}, {"items", items}}}});
    return {{"id", 1},
            {"last_step", lastStep},
            {"last_step_update_time", lastTime},
            {"daily_reward_set", {{"id", 31}, {"packages", list}}},
            {"daily_reward_definition", {{"id", 1}, {"name", "t"}, {"number_of_steps", steps}, {"type", type}}}};
}
std::vector<Controller::Runtime::Application::Data::DailyRewardDto> Read(const Json& reply) {
    std::vector<Controller::Runtime::Application::Data::DailyRewardDto> dtos;
    std::string error;
    // A non-fatal check, as the function returns a value; the reader's error text is printed when
    // the reply is refused.
    EXPECT_TRUE(Controller::Runtime::Application::Data::ReadDailyRewardDtos(reply, dtos, error)) << error;
    return dtos;
}

class Mapping : public UiTest {
protected:
    // Mapping has a side effect besides its return value: it stores the last claim time in the
    // data manager, where the daily check reads it.
    std::string LastClaim() { return data->GetFieldOfType<Fields::DailyRewardLastClaimTime>().value; }
    Controller::DailyRewardAdapter adapter;
};

TEST_F(Mapping, StreakLevelsClaimedDaysAndItemKinds) {
    std::vector<std::pair<int, Json>> packages;
    for (int s = 1; s <= 7; ++s) packages.push_back({s, Json::array({Item(0, "coin", 10 * s)})});
    // Day 1 gets seven items of which three survive. Coins and gems are recognised by name
    // whatever the case, and "Coins" counts as coin. Of the two items of type 6 only the discount
    // coupon is kept; the ticket, avatar, frame and voucher are dropped.
    packages[0].second = Json::array({Item(0, "GEM", 5), Item(0, "ticket", 3), Item(1, "avatar_4", 1), Item(3, "frame_2", 1),
                                      Item(6, "discount_coupon", 1, 3), Item(6, "voucher", 1, 2), Item(0, "Coins", 8)});
    auto tracks = adapter.MapDailyRewards(Read(Json::array({Track("1", 3, 1767100000, packages, 7)})));
    ASSERT_EQ(tracks.size(), 1u);
    auto streak = std::dynamic_pointer_cast<StreakDailyRewardContainer>(tracks[0]);
    ASSERT_TRUE(streak);
    // The server sends the last claimed step, so the current level is one more: 3 becomes 4, and
    // days 1 to 3 are marked as claimed.
    EXPECT_EQ(streak->GetCurrentLevel(), 4);
    EXPECT_EQ(streak->GetFinalLevel(), 7);
    EXPECT_EQ(streak->GetRewardsSetId(), 31);
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(streak->GetRewardPackageWithReadAccess(d)->IsClaimed(), d <= 3) << d;
    const auto& items = streak->GetRewardPackageWithReadAccess(1)->GetRewardItems();
    ASSERT_EQ(items.size(), 3u);  // GEM, the coupon, Coins
    EXPECT_EQ(items[0]->GetRewardItemType(), RewardItemType::GemReward);
    EXPECT_EQ(items[1]->GetRewardItemType(), RewardItemType::CouponReward);
    // A coupon takes its picture number from the image id in the reply, 3 here, and not from its
    // amount.
    EXPECT_EQ(std::dynamic_pointer_cast<const RewardCouponItemImplementation>(items[1])->GetRewardItemImage(), 3);
    EXPECT_EQ(items[2]->GetRewardItemType(), RewardItemType::CoinReward);
    // The time is kept as decimal text of Unix seconds, the form that IsDue takes.
    EXPECT_EQ(LastClaim(), "1767100000");
}

TEST_F(Mapping, LastClaimTimeIsTheLatestOverTracksAndUnknownTypesAreSkipped) {
    struct Case {
        Json first, second;
        std::string expected;
    };
    for (const Case& c : {Case{1767000000, nullptr, "1767000000"}, Case{nullptr, 1767100000, "1767100000"},
                          Case{1767200000, 1767100000, "1767200000"}, Case{nullptr, nullptr, ""}}) {
        // An old value is stored first, so the case with two nulls shows that mapping overwrites
        // it with an empty text and does not simply leave it.
        data->SetValueForFieldOfType<Fields::DailyRewardLastClaimTime>(std::string("5"));
        // A track with no packages is still mapped, so two tracks come back in each case.
        auto tracks = adapter.MapDailyRewards(Read(Json::array({Track("1", 1, c.first, {}, 7), Track("2", 1, c.second, {}, 30)})));
        EXPECT_EQ(tracks.size(), 2u);
        EXPECT_EQ(LastClaim(), c.expected);
    }
    // Types "3" and "x" are skipped one by one and do not spoil the reply: the milestone track
    // after them still arrives.
    auto tracks = adapter.MapDailyRewards(
        Read(Json::array({Track("3", 1, nullptr, {}, 7), Track("x", 1, nullptr, {}, 7), Track("2", 1, nullptr, {{7, Json::array()}}, 30)})));
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->Kind(), TrackKind::Milestone);
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "unknown type 3"));
}

TEST(DailyRewardReply, MalformedRepliesAreRefusedWithTheKey) {
    using Controller::Runtime::Application::Data::ReadDailyRewardDtos;
    struct Case {
        const char* text;
        const char* key;
    };
    // Each reply breaks one rule: the outer value is no array, a number is sent as text, a list is
    // an object, an amount has a fraction, a time does not fit a signed 64-bit number, a step does
    // not fit 32 bits, or an element is no object. The error must name the key, or the index when
    // there is none.
    for (Case c : {Case{R"({"id":1})", "expected an array"}, Case{R"([{"last_step":"3"}])", "last_step"},
                   Case{R"([{"daily_reward_set":{"packages":{}}}])", "packages"},
                   Case{R"([{"daily_reward_set":{"packages":[{"reward_package":{"items":[{"amount":1.5}]}}]}}])", "amount"},
                   Case{R"([{"last_step_update_time":18446744073709551615}])", "last_step_update_time"},
                   Case{R"([{"last_step":99999999999}])", "last_step"}, Case{R"([3])", "[0]"}}) {
        std::vector<Controller::Runtime::Application::Data::DailyRewardDto> out;
        std::string error;
        EXPECT_FALSE(ReadDailyRewardDtos(Json::parse(c.text), out, error)) << c.text;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
    }
    std::vector<Controller::Runtime::Application::Data::DailyRewardDto> out;
    std::string error;
    // Unknown keys are ignored, and a null object or a missing key leaves the defaults: step 0 and
    // no update time.
    ASSERT_TRUE(ReadDailyRewardDtos(Json::parse(R"([{"id":4,"extra":true,"daily_reward_definition":null}])"), out, error));
    EXPECT_EQ(out[0].Id, 4);
    EXPECT_EQ(out[0].LastStep, 0);
    EXPECT_FALSE(out[0].LastStepUpdateTime);
}

// ---- views ----

TEST(DailyRewardViews, IconIndexesFillAndChests) {
    // The range 10 to 60 falls into five equal steps of 10, one for each icon. An amount of 40
    // lies 30 above the minimum and gets index 3; 60 would give 5 and is held at the last icon, 4.
    for (auto [amount, index] : std::vector<std::pair<int, int>>{{10, 0}, {20, 1}, {30, 2}, {40, 3}, {60, 4}})
        EXPECT_EQ(StreakDailyRewardPresenter::CurrencyIconIndex(amount, 10, 60), index) << amount;
    // Equal minimum and maximum leave no range to divide by, so the first icon is used.
    EXPECT_EQ(StreakDailyRewardPresenter::CurrencyIconIndex(30, 30, 30), 0);
    // An amount below the minimum also gets the first icon and never a negative index.
    EXPECT_EQ(StreakDailyRewardPresenter::CurrencyIconIndex(5, 10, 60), 0);

    // Four milestones take a quarter of the bar each, however many days lie between them. Level 10
    // has passed day 7 (0.25) and is 3 of the 7 days on the way to 14, so it adds 3/7 of a
    // quarter: about 0.357.
    EXPECT_NEAR(MileStoneDailyRewardPresenter::FillValue({7, 14, 21, 30}, 10), 0.25 + 3.0 / 7 * 0.25, 1e-5);
    EXPECT_FLOAT_EQ(MileStoneDailyRewardPresenter::FillValue({7, 14, 21, 30}, 30), 1);
    // Beyond the last milestone the bar stays full.
    EXPECT_FLOAT_EQ(MileStoneDailyRewardPresenter::FillValue({7, 14, 21, 30}, 45), 1);
    EXPECT_FLOAT_EQ(MileStoneDailyRewardPresenter::FillValue({7, 14, 21, 30}, 0), 0);
    EXPECT_FLOAT_EQ(MileStoneDailyRewardPresenter::FillValue({7, 14, 21, 30}, 14), 0.5);
    EXPECT_FLOAT_EQ(MileStoneDailyRewardPresenter::FillValue({}, 3), 0);

    std::vector<int> chests;
    // Five packages share three pictures by position: index * 3 / 5 rounded down gives 0, 0, 1, 1,
    // 2.
    for (int i = 0; i < 5; ++i) chests.push_back(MileStoneDailyRewardPackagePresenter::ChestIconIndex(i, 5, 3));
    EXPECT_EQ(chests, (std::vector<int>{0, 0, 1, 1, 2}));
    // A position past the end is held at the last picture.
    EXPECT_EQ(MileStoneDailyRewardPackagePresenter::ChestIconIndex(9, 5, 3), 2);
}

class Views : public UiTest {};

TEST_F(Views, SevenStreakDaysWithTheFinalTemplateAndItsCover) {
    PackageList packages;
    const int coins[] = {10, 20, 30, 40, 60, 60, 500};
    for (int d = 1; d <= 7; ++d) packages.push_back(Package(d, {Coin(coins[d - 1])}, d < 4));
    // Replaces the day 6 coins, so that day shows coupons and its 60 plays no part in the amounts.
    packages[5] = Package(6, {Coupon(3), Coupon(99)});
    auto streak = std::make_shared<StreakDailyRewardContainer>(1, packages, 4, 7);
    StreakDailyRewardPresenter view("Streak");
    view.Setup(streak);
    // The final day has a parent of its own, which leaves six of the seven here.
    ASSERT_EQ(view.LevelsParent().ChildCount(), 6u);
    ASSERT_EQ(view.FinalLevelParent().ChildCount(), 1u);
    auto* final = dynamic_cast<StreakDailyRewardPackagePresenter*>(&view.FinalLevelParent().Child(0));
    ASSERT_TRUE(final);
    EXPECT_TRUE(final->IsFinalReward());
    EXPECT_TRUE(final->Presentation().hiddenRewardGameObject->ActiveSelf());
    // The final reward stays hidden behind its cover, and its items are not built at all.
    EXPECT_EQ(final->RewardsContainer().ChildCount(), 0u);
    EXPECT_EQ(final->Presentation().daysUntilClaimableText->GetText(), "روز هفتم");
    for (int d = 1; d <= 6; ++d) {
        auto* day = view.LevelsParent().Find<StreakDailyRewardPackagePresenter>("Level_" + std::to_string(d));
        ASSERT_TRUE(day) << d;
        // Ticks follow the claimed flag of days 1 to 3, and the claimable look belongs to day 4,
        // the current level.
        EXPECT_EQ(day->Presentation().tickIconGameObject->ActiveSelf(), d < 4);
        EXPECT_EQ(day->Presentation().claimableUI->ActiveSelf(), d == 4);
        EXPECT_FALSE(day->Presentation().hiddenRewardGameObject->ActiveSelf());
    }
    // Icons over the amounts 10..500; the coupon ids 3 and 99 (out of range: the first picture).
    auto sprite = [&](int day, int item) {
        // The views are found by name, so this path depends on the names that the presenters give
        // to levels, to the rewards node and to items.
        return view.LevelsParent().Find<DailyRewardItemPresentation>("Level_" + std::to_string(day) + "/Rewards/Item_" + std::to_string(item))
            ->image->spriteId;
    };
    EXPECT_EQ(sprite(1, 0), "coin_0");
    // Coupon ids count from 1 and pictures from 0, so id 3 shows coupon_2.
    EXPECT_EQ(sprite(6, 0), "coupon_2");
    EXPECT_EQ(sprite(6, 1), "coupon_0");
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "out of range"));
}

TEST_F(Views, MilestoneChestsFillAndDaysPastTenAndItemsWithoutAView) {
    PackageList packages = {Package(7, {Coin(300)}), Package(14, {Gem(15)}), Package(21, {Coin(800)}), Package(30, {Coupon(2)}),
                            Package(31, {std::make_shared<RewardAssetItemImplementation>(5, "avatar_5", 1, "5", RewardItemType::AvatarReward)})};
    auto milestone = std::make_shared<MileStoneDailyRewardContainer>(2, packages, 10, 31);
    MileStoneDailyRewardPresenter view("MileStone");
    view.Setup(milestone);
    ASSERT_EQ(view.LevelsParent().ChildCount(), 5u);
    std::vector<std::string> icons;
    for (size_t i = 0; i < 5; ++i)
        icons.push_back(dynamic_cast<MileStoneDailyRewardPackagePresenter&>(view.LevelsParent().Child(i)).Presentation().rewardContainerIcon->spriteId);
    EXPECT_EQ(icons, (std::vector<std::string>{"chest_small", "chest_small", "chest_medium", "chest_medium", "chest_large"}));
    // Coins and gems share one range: the 800 coins are its top and the 15 gems its bottom.
    EXPECT_EQ(view.MaxRewardCurrencyAmount(), 800);
    EXPECT_EQ(view.MinRewardCurrencyAmount(), 15);
    // The fill moves towards its value over time, so it is read only after the animation has had
    // time to end.
    Advance(2);
    // Five chests take a fifth of the bar each. Level 10 is past the first and 3/7 of the way to
    // the second: 0.2 + 0.0857, about 0.286.
    EXPECT_NEAR(view.FillImage().FillAmount(), 0.2 + 3.0 / 7 * 0.2, 1e-4);
    // The asset item is logged and skipped.
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "RewardAssetItemImplementation Is Not Implemented"));
    // The level keeps its view; only the item inside it is left out.
    EXPECT_EQ(view.LevelsParent().Find("Level_31/Rewards")->ChildCount(), 0u);

    // A streak day past ten shows the built fallback; a type the repository lacks gets no view.
    auto streak = std::make_shared<StreakDailyRewardContainer>(1, PackageList{Package(12, {Coin(5)})}, 12, 14);
    StreakDailyRewardPresenter s("Streak");
    // Must happen before Setup, which is when the item views are built from this list.
    s.rewardItemPresentationContainer.presentation.clear();
    s.Setup(streak);
    auto* day = s.LevelsParent().Find<StreakDailyRewardPackagePresenter>("Level_12");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->Presentation().daysUntilClaimableText->GetText(), Foundation::Utility::GetNumberOfDayOrdinalText(12));
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_NE(day->Presentation().daysUntilClaimableText->GetText(), "");
    EXPECT_EQ(day->RewardsContainer().ChildCount(), 0u);
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "no item view"));
}

TEST(DailyCheck, DueDays) {
    const int64_t noon = 1767268800;  // 2026-01-01 12:00 UTC
    struct Case {
        std::string stored;
        bool due;
    };
    // What counts is the UTC day, not 24 hours. With noon as the present, a claim 12 hours ago
    // fell exactly on today's midnight and is not due, while one second earlier belongs to
    // yesterday and is. Empty text and text that is no number are due as well.
    for (const Case& c : {Case{std::to_string(noon - 86400), true}, Case{std::to_string(noon - 12 * 3600 - 1), true},
                          Case{std::to_string(noon - 12 * 3600), false}, Case{std::to_string(noon), false}, Case{"", true},
                          Case{"yesterday", true}, Case{"12x", true}})
        EXPECT_EQ(DailyRewardFeatureControllerImplementation::IsDue(c.stored, noon), c.due) << c.stored;
}

// ---- the popup and the claim, on a scripted server ----

class ClaimFlow : public UiTest, public Foundation::EventListener {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The fixture listens for game events itself and has to unregister in TearDown, before the
        // base takes its parts down.
        events->Register(this);
        container = std::make_shared<DailyRewardContainer>();
        port = std::make_shared<ScriptedClaimPort>();
        // The reader and the claimer work on the same container, so a claim is visible to the
        // check and the popup at once.
        auto retriever = std::make_shared<UseCases::Runtime::Main::ReadableDailyRewardRetriever>(container, container);
        auto claimer = std::make_shared<DailyRewardClaimer>(container, container, port);
        using namespace Controller::Runtime::Main::Service::Installer;
        DailyRewardInitializerServiceInstaller(container).Install();
        DailyRewardRetrieverServiceInstaller(retriever).Install();
        DailyRewardClaimerServiceInstaller(claimer).Install();
        PackageList sp;
        // Day 3, the current one, pays gems and not coins, so that its amount can be added to the
        // milestone's gems. Days 1 and 2 are already claimed.
        for (int d = 1; d <= 7; ++d) sp.push_back(Package(d, {d == 3 ? Gem(4) : Coin(10 * d)}, d < 3));
        streak = std::make_shared<StreakDailyRewardContainer>(11, sp, 3, 7);
        // The two tracks are only built here. A test chooses which of them to install through
        // InitializeDailyRewards, and until then the container is empty.
        milestone = std::make_shared<MileStoneDailyRewardContainer>(21, PackageList{Package(3, {Coin(300), Gem(6)}), Package(14, {Coin(9)})}, 3, 30);
    }
    void TearDown() override {
        events->UnRegister(this);
        UiTest::TearDown();
    }
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        // Other events pass through here too; only the daily reward's ids are kept, in the order
        // they were sent.
        if (auto d = e.As<Features::Global::MicroEvents::DailyRewardEvent>()) dailyEvents.push_back(std::string(d->CustomId()));
    }
    Popup_DailyReward* StartCheck() {
        DailyRewardFeatureControllerImplementation check;
        // The check opens the popup itself, so null means that it decided against it.
        if (!check.Start()) return nullptr;
        return popups->GetPopup<Popup_DailyReward>();
    }

    std::shared_ptr<DailyRewardContainer> container;
    std::shared_ptr<ScriptedClaimPort> port;
    std::shared_ptr<StreakDailyRewardContainer> streak;
    std::shared_ptr<MileStoneDailyRewardContainer> milestone;
    std::vector<std::string> dailyEvents;
};

TEST_F(ClaimFlow, TheCheckOpensThePopupOnlyWhenDueAndClaimable) {
    container->InitializeDailyRewards({streak, milestone});
    // A claim stored for today is enough to keep the popup shut, although both tracks still have a
    // claimable package.
    data->SetValueForFieldOfType<Fields::DailyRewardLastClaimTime>(std::to_string(Today));
    EXPECT_FALSE(StartCheck());
    data->SetValueForFieldOfType<Fields::DailyRewardLastClaimTime>(std::string(""));
    ASSERT_TRUE(StartCheck());
    popups->CloseAllPopups(0);
    // Lets the closed popup go away before the next check.
    Frames(2);
    // Nothing claimable today (both packages of the day claimed): no popup even when due.
    streak->MarkClaimed(3);
    milestone->MarkClaimed(3);
    EXPECT_FALSE(StartCheck());
    // With no tracks at all the check must cope with null lookups and simply say no.
    container->InitializeDailyRewards({});
    EXPECT_FALSE(StartCheck());
}

TEST_F(ClaimFlow, ASuccessfulClaimPaysBothTracksOnceAndShowsTheSums) {
    container->InitializeDailyRewards({streak, milestone});
    auto* popup = StartCheck();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Streak().LevelsParent().ChildCount(), 6u);
    EXPECT_EQ(popup->MileStone().LevelsParent().ChildCount(), 2u);
    popup->ClaimButton().Click();
    // Calls the claimer directly, because the click has already hidden the button.
    popup->Claimer().ClaimRewardPackages();  // a second press while it waits
    ASSERT_EQ(port->pending.size(), 1u);
    // One request stands for both tracks, and it goes out under the milestone when that has a
    // package today; with the streak alone it is sent as Streak.
    EXPECT_EQ(port->kinds[0], TrackKind::Milestone);
    EXPECT_FALSE(popup->ClaimButton().ActiveSelf());
    EXPECT_TRUE(overlay->IsShown());
    // The answer runs its callbacks at once, so the marks, the stored time and the event can be
    // checked before any frame passes.
    port->Answer(ClaimOutcome::Claimed);
    EXPECT_TRUE(milestone->GetRewardPackageWithReadAccess(3)->IsClaimed());
    EXPECT_TRUE(streak->GetRewardPackageWithReadAccess(3)->IsClaimed());
    EXPECT_FALSE(DailyRewardFeatureControllerImplementation::IsDue(data->GetFieldOfType<Fields::DailyRewardLastClaimTime>().value, Today));
    // One event for the whole claim, though two tracks were paid. Its parts include day 3 and 11,
    // the streak's reward set id.
    EXPECT_EQ(dailyEvents, std::vector<std::string>{"Weekly:Day_3:11:package_3"});
    // The daily popup needs time to close and the result popup to open, so both are looked at only
    // after this.
    Advance(1);
    EXPECT_EQ(OpenCount<Popup_DailyReward>(), 0);
    auto* result = popups->GetPopup<Engagement::Popup_RewardResult>();
    ASSERT_TRUE(result);
    auto rows = result->Rows();
    // Rows are per currency and not per package: 300 coins, and the gems of both tracks added up.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->coinAmount->GetText(), "300");
    EXPECT_EQ(rows[1]->gemAmount->GetText(), "10");  // 6 of the milestone and 4 of the streak
    EXPECT_EQ(port->pending.size(), 0u);
    // The same day again: not due, and nothing claimable either.
    EXPECT_FALSE(StartCheck());
}

TEST_F(ClaimFlow, AFailedClaimMarksNothingAndBringsTheControlsBack) {
    container->InitializeDailyRewards({streak});
    auto* popup = StartCheck();
    ASSERT_TRUE(popup);
    popup->ClaimButton().Click();
    ASSERT_EQ(port->kinds.at(0), TrackKind::Streak);
    // Unlike a success, a failure leaves the popup open with its button back, so the player can
    // try again from the same place.
    port->Answer(ClaimOutcome::Failed);
    EXPECT_FALSE(streak->GetRewardPackageWithReadAccess(3)->IsClaimed());
    EXPECT_TRUE(popup->ClaimButton().ActiveSelf());
    // Were the time stored on a failure, the popup would not be due again today and the reward
    // would be lost to the player.
    EXPECT_EQ(data->GetFieldOfType<Fields::DailyRewardLastClaimTime>().value, "");
    auto* message = popups->GetPopup<Popup_Message>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_DataError);
    Advance(1);
    EXPECT_EQ(OpenCount<Popup_DailyReward>(), 1);
    EXPECT_EQ(OpenCount<Engagement::Popup_RewardResult>(), 0);
    // Another try goes through.
    popup->ClaimButton().Click();
    // AlreadyClaimed brings the client back in line with the server: the package is marked, the
    // time is stored and the popup closes, but no result is shown.
    port->Answer(ClaimOutcome::AlreadyClaimed);
    Advance(1);
    EXPECT_TRUE(streak->GetRewardPackageWithReadAccess(3)->IsClaimed());
    EXPECT_EQ(OpenCount<Popup_DailyReward>(), 0);
    EXPECT_EQ(OpenCount<Engagement::Popup_RewardResult>(), 0);  // nothing new was won
    EXPECT_FALSE(DailyRewardFeatureControllerImplementation::IsDue(data->GetFieldOfType<Fields::DailyRewardLastClaimTime>().value, Today));
}

}  // namespace
}  // namespace DailyRewardTest

#ifdef PARDAVEL_DEV_OPTIONS
#include "meta/seasonpass/dev/MockDailyRewardFeatureInitializer.h"

namespace DailyRewardTest {
namespace {

TEST_F(Views, TheMockedTracksReplayFromTheSeed) {
    using Features::DailyRewardFeature::Scripts::MockDailyRewardFeatureInitializer;
    // Builds the mocked tracks from a seed and returns them with the milestone's days. The tracks
    // are shared pointers, so they outlive the random source and the mock, which end with the
    // call.
    auto tracksOf = [](uint64_t seed) {
        Platform::Random random(seed);
        MockDailyRewardFeatureInitializer mock(random);
        mock.Initialize();
        auto retriever = Foundation::ServiceLocator::Find<Features::DailyRewardFeature::Scripts::Controller::Runtime::Application::Service::DailyRewardRetrieverService>();
        auto s = retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak);
        auto m = retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Milestone);
        std::vector<int> days;
        for (const auto& p : m->GetRewardPackages()) days.push_back(p->ClaimableDayNumber());
        return std::make_tuple(s, m, days);
    };
    auto [streak, milestone, days] = tracksOf(5);
    ASSERT_EQ(streak->GetRewardPackages().size(), 7u);
    // The mocked player stands on day 4 with the first three days claimed.
    for (const auto& p : streak->GetRewardPackages()) EXPECT_EQ(p->IsClaimed(), p->ClaimableDayNumber() < 4);
    EXPECT_TRUE(streak->CanClaimReward(4));
    ASSERT_EQ(days.size(), 5u);
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end()));
    // In a sorted list equal days would be neighbours, so finding no such pair shows that no day
    // appears twice.
    EXPECT_EQ(std::adjacent_find(days.begin(), days.end()), days.end());
    for (int d : days) EXPECT_TRUE(d >= 1 && d <= 30);
    // The second run starts from a new random source with the same seed, so only the seed can make
    // the days agree.
    EXPECT_EQ(std::get<2>(tracksOf(5)), days);
}

}  // namespace
}  // namespace DailyRewardTest
#endif
