// The season pass's domain: progress, claims, subscription, grants and the adapter's records.
#include <gtest/gtest.h>

#include "meta/seasonpass/SeasonPassClaims.h"
#include "meta/seasonpass/SeasonPassData.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "platform/core/Debug.h"
#include "tests/meta/seasonpass/SeasonPassFixture.h"

namespace SeasonPassTest {
namespace {

// Joins the real claimer and progressor to recording ports around one model. Both reach the season
// through the same retriever, so a test can change what they see by changing that retriever, and
// can answer claims when it chooses.
struct Core {
    explicit Core(std::shared_ptr<SeasonPassModelImplementation> m)
        : model(m), retriever(std::make_shared<FixedRetriever>(m)), requester(std::make_shared<PendingClaimRequester>()),
          wallet(std::make_shared<RecordingWallet>()), notifier(std::make_shared<RecordingNotifier>()) {
        // The recording wallet is passed twice because it takes both the currency deposits and the
        // assets.
        auto adders = std::make_shared<PlayerAssetSeasonPassRewardAdderFactory>(
            std::make_shared<PlayerAssetRewardAdderFactory>(wallet, wallet));
        claimer = std::make_shared<SeasonPassRewardClaimer>(retriever, adders, requester, notifier);
        progressor = std::make_shared<SeasonPassProgressor>(retriever, notifier, std::make_shared<SeasonPassDataGeneratorImplementation>(),
                                                            claimer);
    }
    // Returns a pair of current and needed amount for each tier. The current amount is worked out
    // as needed minus remaining: 50 remaining of 300 gives 250.
    std::vector<std::pair<int, int>> Amounts() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& t : model->GetTiers())
            out.emplace_back(t->GetCompletedProgressAmount() - t->GetRemainingProgressionAmount(), t->GetCompletedProgressAmount());
        return out;
    }
    std::shared_ptr<SeasonPassModelImplementation> model;
    std::shared_ptr<FixedRetriever> retriever;
    std::shared_ptr<PendingClaimRequester> requester;
    std::shared_ptr<RecordingWallet> wallet;
    std::shared_ptr<RecordingNotifier> notifier;
    std::shared_ptr<SeasonPassRewardClaimer> claimer;
    std::shared_ptr<SeasonPassProgressor> progressor;
};

using Amounts = std::vector<std::pair<int, int>>;

TEST(SeasonPassProgress, ScoreAndTierAmountsFollowEachProgress) {
    // The last field is the number of rewards that became claimable in the final progress alone,
    // not in the whole run.
    struct Case {
        const char* name;
        std::vector<Level> levels;
        int score;
        std::vector<int> deltas;
        int finalScore;
        Amounts amounts;
        int lastUnclaimedDelta;
    };
    // In the first case 150 + 100 = 250 passes the threshold of 200, so one reward is new. The
    // second goes on to 300 and gains one more. In the third, 250 is cut to 200 while passing both
    // 100 and 200, so two are new.
    const std::vector<Case> cases = {
        // The lagging level 3 is rebuilt from the score: reached at 300 and claimable at once.
        {"drift", {{0}, {100}, {200}, {300}}, 150, {100}, 250, {{0, 0}, {100, 100}, {200, 200}, {250, 300}}, 1},
        {"drift then reach", {{0}, {100}, {200}, {300}}, 150, {100, 50}, 300, {{0, 0}, {100, 100}, {200, 200}, {300, 300}}, 1},
        // What is left after the final step is discarded; every level reached counts.
        {"beyond the last", {{0}, {100}, {200}}, 0, {250}, 200, {{0, 0}, {100, 100}, {200, 200}}, 2},
        {"at the last threshold", {{0}, {100}, {200}}, 200, {40}, 200, {{0, 0}, {100, 100}, {200, 200}}, 0},
        {"inside a level", {{0}, {100}, {200}}, 0, {30}, 30, {{0, 0}, {30, 100}, {30, 200}}, 0},
        {"a loss never lowers", {{0}, {100}}, 50, {-20}, 50, {{0, 0}, {50, 100}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Core core(MakeSeason(c.levels, c.score));
        for (int d : c.deltas) core.progressor->Progress(d);
        EXPECT_EQ(core.model->GetSeasonPassScoreAmount(), c.finalScore);
        EXPECT_EQ(core.Amounts(), c.amounts);
        // Each call notifies once, even when the score does not move, as with the loss or at the
        // last threshold.
        ASSERT_EQ(core.notifier->progress.size(), c.deltas.size());
        // The record carries the amount passed in, not the part that counted: 250 is reported
        // although the score rises by only 200.
        EXPECT_EQ(core.notifier->progress.back().GetNewDeltaProgressAmount(), c.deltas.back());
        EXPECT_EQ(core.notifier->progress.back().GetNewDeltaUnclaimedRewardsAmount(), c.lastUnclaimedDelta);
    }
}

TEST(SeasonPassProgress, PremiumTiersCountOnlyWhileHeld) {
    // Each of the two levels has a free and a premium tier. Progress of 100 reaches level 1 and
    // adds one reward per kind held, while the total also counts level 0, which needs 0: 2 for
    // free alone, 4 with both.
    for (bool premium : {false, true}) {
        std::vector<SubscriptionKind> kinds = {SubscriptionKind::Free};
        if (premium) kinds.push_back(SubscriptionKind::Premium);
        Core core(MakeSeason({{0, true}, {100, true}}, 0, kinds));
        core.progressor->Progress(100);
        EXPECT_EQ(core.notifier->progress.back().GetNewDeltaUnclaimedRewardsAmount(), premium ? 2 : 1);
        EXPECT_EQ(CountUnclaimed(*core.model, *core.claimer), premium ? 4 : 2);
    }
}

TEST(SeasonPassProgress, WithoutASeasonNothingHappensAndNothingThrows) {
    Core core(MakeSeason({{0}}, 0));
    // The model is taken from the retriever after the wiring, so the objects exist as usual but
    // find no season when asked.
    core.retriever->model = nullptr;
    Platform::LogCapture capture;
    EXPECT_NO_THROW(core.progressor->Progress(50));
    EXPECT_TRUE(core.notifier->progress.empty());
    EXPECT_TRUE(capture.Contains("without a running season"));
}

TEST(SeasonPassModel, TiersKindsAndRetrieval) {
    auto model = MakeSeason({{0, true}, {100}}, 100);
    model->Subscribe<FreeSubscription>();
    EXPECT_EQ(model->GetSubscriptionTypes().size(), 1u);  // no duplicate
    EXPECT_FALSE(model->DoesPlayerSubscribe<PremiumSubscription>());
    // The level at 0 was built with a premium tier and the one at 100 without, so the same lookup
    // gives a tier for step 0 and null for step 1.
    EXPECT_EQ(model->RetrieveTier<PremiumSubscription>(0)->GetSeasonPassReward()->GetID(), 200);
    EXPECT_EQ(model->RetrieveTier<PremiumSubscription>(1), nullptr);
    EXPECT_EQ(model->RetrieveTiersWithAllSubscriptionTypes(0).size(), 2u);
    // Completion is equality; the completed amount is the threshold.
    TierImplementation over(0, nullptr, SubscriptionKind::Free, 120, 100, false);
    // An amount of 120 against 100 is not complete, so whoever sets the amount must cap it at the
    // threshold or the tier can never be claimed.
    EXPECT_FALSE(over.IsTierCompleted());
    EXPECT_FALSE(over.ClaimReward());
    TierImplementation done(0, nullptr, SubscriptionKind::Free, 100, 100, false);
    EXPECT_EQ(done.GetCompletedProgressAmount(), 100);
    EXPECT_TRUE(done.ClaimReward());
    // A claim changes the tier's state, so the second one reports false.
    EXPECT_FALSE(done.ClaimReward());
    // A tier without a kind is never claimable.
    auto kindless = std::make_shared<SeasonPassModelImplementation>(
        1, "S", std::vector<SubscriptionKind>{SubscriptionKind::Free, SubscriptionKind::Premium},
        TierList{std::make_shared<TierImplementation>(0, nullptr, std::nullopt, 0, 0, false)}, 0, DateTime{}, DateTime{}, 0);
    // The other ports can be null because the test only asks questions and starts no claim.
    auto claimer = SeasonPassRewardClaimer(std::make_shared<FixedRetriever>(kindless), nullptr, nullptr, nullptr);
    // The tier is complete at 0 of 0 and the player holds both kinds, so the absent kind is the
    // one thing that blocks the claim.
    EXPECT_FALSE(claimer.IsTierRewardClaimable<FreeSubscription>(0));
    EXPECT_FALSE(claimer.IsTierRewardClaimable<PremiumSubscription>(0));
    EXPECT_EQ(CountUnclaimed(*kindless, claimer), 0);
}

TEST(SeasonPassClaim, OutcomesOfOneClaim) {
    // Separates the tier's claimed mark from the payment: a reward taken before sets the mark but
    // makes no deposit and no notification.
    struct Case {
        const char* name;
        ClaimReply reply;
        ClaimOutcome outcome;
        bool claimed;
        size_t deposits;
        size_t notifications;
    };
    for (const Case& c : std::vector<Case>{{"granted", ClaimReply::Success, ClaimOutcome::Granted, true, 1, 1},
                                           {"refused", ClaimReply::Failure, ClaimOutcome::Failed, false, 0, 0},
                                           {"taken before", ClaimReply::AlreadyClaimed, ClaimOutcome::AlreadyClaimed, true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Core core(MakeSeason({{0}, {100}}, 100));
        std::vector<ClaimOutcome> outcomes;
        core.claimer->ClaimReward<FreeSubscription>(1, [&](ClaimOutcome o) { outcomes.push_back(o); });
        // Asserted, not merely expected, because the lines below index into the list.
        ASSERT_EQ(core.requester->sent.size(), 1u);
        EXPECT_EQ(core.requester->sent[0].season, 7);
        // The caller gives a step, but the request carries the ID of the reward on that step: step
        // 1 becomes 101.
        EXPECT_EQ(core.requester->sent[0].reward, 101);
        EXPECT_TRUE(outcomes.empty());  // still in flight
        // The reply is given by hand, so everything above this line is the state while the claim
        // is pending.
        core.requester->Answer(0, c.reply);
        EXPECT_EQ(outcomes, std::vector<ClaimOutcome>{c.outcome});
        EXPECT_EQ(core.model->RetrieveTier<FreeSubscription>(1)->IsRewardClaimed(), c.claimed);
        EXPECT_EQ(core.wallet->deposits.size(), c.deposits);
        ASSERT_EQ(core.notifier->claims.size(), c.notifications);
        if (c.notifications) {
            EXPECT_EQ(core.notifier->claims[0].name, "S1");
            EXPECT_EQ(core.notifier->claims[0].step, 1);
            EXPECT_EQ(core.wallet->deposits[0], std::make_pair(std::string("coin"), int64_t(20)));
        }
    }
}

TEST(SeasonPassClaim, ASecondStartWhilePendingSendsNothingAndPaysOnce) {
    Core core(MakeSeason({{0}, {100}}, 100));
    std::vector<ClaimOutcome> outcomes;
    core.claimer->ClaimReward<FreeSubscription>(1, [&](ClaimOutcome o) { outcomes.push_back(o); });
    core.claimer->ClaimReward<FreeSubscription>(1, [&](ClaimOutcome o) { outcomes.push_back(o); });
    EXPECT_EQ(core.requester->sent.size(), 1u);
    // The second start is answered at once, before the first has its reply, which is why Ignored
    // stands ahead of Granted in the full list below.
    EXPECT_EQ(outcomes, std::vector<ClaimOutcome>{ClaimOutcome::Ignored});
    EXPECT_TRUE(core.claimer->IsClaimInFlight(SubscriptionKind::Free, 1));
    core.requester->Answer(0, ClaimReply::Success);
    // A later claim of the claimed tier is answered by the server and grants nothing again.
    core.claimer->ClaimReward<FreeSubscription>(1, [&](ClaimOutcome o) { outcomes.push_back(o); });
    // Index 1 is the second request that was really sent, as the ignored start sent none. The
    // server says Success, yet the tier is already marked, so the outcome is AlreadyClaimed and
    // nothing is paid.
    core.requester->Answer(1, ClaimReply::Success);
    EXPECT_EQ(outcomes, (std::vector<ClaimOutcome>{ClaimOutcome::Ignored, ClaimOutcome::Granted, ClaimOutcome::AlreadyClaimed}));
    EXPECT_EQ(core.wallet->deposits.size(), 1u);
    EXPECT_EQ(core.notifier->claims.size(), 1u);
}

TEST(SeasonPassClaim, AChestGrantsEachRewardAndADepositErrorDoesNotStopIt) {
    auto coin = std::make_shared<CurrencyReward>(CurrencyImplementation{1, "coin", 50});
    auto avatar = std::make_shared<AssetReward>(AssetImplementation{31, "avatar_31", "31", AssetType::Avatar});
    auto chest = std::make_shared<ChestSeasonPassReward>(std::vector<std::shared_ptr<Reward>>{coin, avatar}, 9);
    // The coin stands before the avatar in the chest, so in the failing round the avatar is
    // granted only if the work goes on after the deposit error.
    for (bool failing : {false, true}) {
        RecordingWallet wallet;
        wallet.failDeposits = failing;
        // Built on an empty owner, this pointer refers to the local wallet without owning it and
        // never deletes it. The wallet must therefore outlive the factory, which the order of
        // declaration ensures.
        auto shared = std::shared_ptr<RecordingWallet>(std::shared_ptr<RecordingWallet>{}, &wallet);
        PlayerAssetSeasonPassRewardAdderFactory adders(std::make_shared<PlayerAssetRewardAdderFactory>(shared, shared));
        Platform::LogCapture capture;
        adders.AddSeasonPassRewardToPlayerAssets(chest.get());
        EXPECT_EQ(wallet.deposits.size(), failing ? 0u : 1u);
        EXPECT_EQ(wallet.assets, std::vector<int64_t>{31});
        EXPECT_EQ(capture.Contains("deposit failed"), failing);
        // A reward without content grants nothing and is no unknown type.
        adders.AddSeasonPassRewardToPlayerAssets(std::make_shared<SingleSeasonPassReward>(nullptr, 4).get());
        EXPECT_FALSE(capture.Contains("Unknown reward type"));
    }
    // A type that is neither a single reward nor a chest, to reach the branch that logs and grants
    // nothing.
    struct OtherReward : SeasonPassReward {
        int GetID() const override { return 1; }
    } other;
    RecordingWallet wallet;
    auto shared = std::shared_ptr<RecordingWallet>(std::shared_ptr<RecordingWallet>{}, &wallet);
    PlayerAssetSeasonPassRewardAdderFactory adders(std::make_shared<PlayerAssetRewardAdderFactory>(shared, shared));
    Platform::LogCapture capture;
    adders.AddSeasonPassRewardToPlayerAssets(&other);
    EXPECT_TRUE(capture.Contains("Unknown reward type"));
}

// Stands in for the purchase. It answers inside the call by default, and with hold set it keeps
// the callback so that the purchase stays in flight.
class InstantSubscribe : public SeasonPassSubscribeRequesterSecondaryPort {
public:
    void RequestToSubscribe(SubscriptionKind, std::function<void(bool)> d) override {
        // Counted before the choice between answering and holding, so a held purchase counts as
        // well.
        ++calls;
        if (hold) pending = std::move(d);
        else d(answer);
    }
    bool answer = true, hold = false;
    int calls = 0;
    std::function<void(bool)> pending;
};

TEST(SeasonPassSubscribe, AddsTheKindOnceNotifiesEachTimeAndGuardsAPurchaseInFlight) {
    Core core(MakeSeason({{0, true}, {100, true}}, 100));
    auto requester = std::make_shared<InstantSubscribe>();
    SeasonPassSubscriber subscriber(core.retriever, requester, core.notifier, std::make_shared<SeasonPassDataGeneratorImplementation>());
    // The score has reached step 1, so only the premium kind is lacking; after the purchase the
    // same question gives true.
    EXPECT_FALSE(core.claimer->IsTierRewardClaimable<PremiumSubscription>(1));
    subscriber.Subscribe<PremiumSubscription>();
    subscriber.Subscribe<PremiumSubscription>();
    // Two purchases leave Free and one Premium in the model, yet both are notified.
    EXPECT_EQ(core.model->GetSubscriptionTypes().size(), 2u);
    EXPECT_EQ(core.notifier->subscriptions.size(), 2u);
    EXPECT_TRUE(core.claimer->IsTierRewardClaimable<PremiumSubscription>(1));
    requester->hold = true;
    // Starts as true, so the false checked below has to come from the callback.
    bool second = true;
    subscriber.Subscribe<PremiumSubscription>();
    subscriber.Subscribe<PremiumSubscription>([&](bool ok) { second = ok; });
    // Two purchases were answered and one is held. The fourth attempt is turned down with false
    // and never reaches the requester.
    EXPECT_EQ(requester->calls, 3);
    EXPECT_FALSE(second);
    requester->answer = false;
    // The held purchase ends in a refusal, so the notifications stay at the two from before.
    requester->pending(false);
    EXPECT_EQ(core.notifier->subscriptions.size(), 2u);
}

TEST(SeasonPassSetups, WithoutASeasonTheyLogAndReturn) {
    // The retriever yields no season. The null ports show that each class asks for the season
    // before it touches anything else.
    auto retriever = std::make_shared<FixedRetriever>(nullptr);
    auto generator = std::make_shared<SeasonPassDataGeneratorImplementation>();
    Platform::LogCapture capture;
    SeasonPassMainDataSetuper(nullptr, generator, retriever).Setup();
    SeasonPassPlayerDataSetuper(nullptr, generator, retriever).Setup();
    SeasonPassSubscriptionDataSetuper(nullptr, generator, retriever).Setup<PremiumSubscription>();
    SeasonPassSubscriber(retriever, nullptr, nullptr, generator).Subscribe<PremiumSubscription>();
    SeasonPassRewardClaimer(retriever, nullptr, nullptr, nullptr).ClaimReward<FreeSubscription>(0);
    int lines = 0;
    // The comparison adds 1 for each matching line, and five calls must give one line each.
    for (const auto& l : capture.Lines()) lines += l.text.find("without a running season") != std::string::npos;
    EXPECT_EQ(lines, 5);
}

// ---- the adapter ----

LevelDto LevelOf(int number, int score, std::vector<RewardDto> rewards) {
    LevelDto l;
    // The ID is one more than the level number, so code that mixed up the two would give wrong
    // results here.
    l.id = number + 1;
    l.levelNumber = number;
    l.requiredScore = score;
    l.rewards = std::move(rewards);
    return l;
}
RewardDto RewardOf(int id, int kind, std::vector<ItemDto> items) {
    RewardDto r;
    r.id = id;
    // In these tests 0 stands for the free kind and 1 for the premium kind.
    r.subscriptionType = kind;
    r.items = std::move(items);
    return r;
}
ItemDto Item(int type, const std::string& name, int amount, int id = 1) {
    ItemDto i;
    i.currencyId = id;
    i.currencyType = type;
    i.currencyName = name;
    i.amount = amount;
    // The image ID is the currency ID as text, so an asset built from the item can be told by its
    // number.
    i.currencyImageId = std::to_string(id);
    return i;
}

TEST(SeasonPassAdapter, TierAmountsAndStartsFromTheScore) {
    SeasonPassDataAdapter adapter;
    // The last argument lists the rewards already claimed, by reward ID and not by level number: 2
    // is the reward of level 1.
    auto tiers = adapter.CreateTiers({LevelOf(0, 0, {RewardOf(1, 0, {Item(0, "coin", 5)})}),
                                      LevelOf(1, 100, {RewardOf(2, 0, {Item(0, "coin", 5)})}),
                                      LevelOf(2, 200, {RewardOf(3, 0, {Item(0, "coin", 5)})})},
                                     150, {2});
    auto model = std::make_shared<SeasonPassModelImplementation>(1, "S", std::vector<SubscriptionKind>{SubscriptionKind::Free}, tiers,
                                                                 150, DateTime{}, DateTime{}, 2);
    auto data = SeasonPassDataGeneratorImplementation::BuildTierData(*model);
    ASSERT_EQ(data.size(), 3u);
    std::vector<int> current, start;
    for (const auto& t : data) current.push_back(t.current), start.push_back(t.start);
    // A score of 150 is capped at each threshold: 0 of 0, 100 of 100 and 150 of 200, which leaves
    // the last tier incomplete.
    EXPECT_EQ(current, (std::vector<int>{0, 100, 150}));
    // A tier starts at the threshold of the one before it. Level 2 starts at 100; level 1 starts
    // at 0, as does the first, which has no predecessor.
    EXPECT_EQ(start, (std::vector<int>{0, 0, 100}));
    EXPECT_FALSE(data[2].IsTierCompleted());
    EXPECT_TRUE(data[1].IsRewardClaimed());
}

TEST(SeasonPassAdapter, RewardsByCurrencyType) {
    SeasonPassDataAdapter adapter;
    struct Case {
        int type;
        bool currency, asset;
    };
    // Types 0 and 6 become currencies, 1, 2, 3 and 5 become assets, and 4 and 9 give no reward at
    // all.
    for (const Case& c : std::vector<Case>{{0, true, false}, {6, true, false}, {1, false, true}, {2, false, true},
                                           {3, false, true}, {5, false, true}, {4, false, false}, {9, false, false}}) {
        auto r = adapter.CreateReward(Item(c.type, "x", 3));
        EXPECT_EQ(dynamic_cast<CurrencyReward*>(r.get()) != nullptr, c.currency) << c.type;
        EXPECT_EQ(dynamic_cast<AssetReward*>(r.get()) != nullptr, c.asset) << c.type;
    }
    // One item of type 4: a single reward without content; a chest keeps what gives a reward.
    auto empty = adapter.CreateSeasonPassReward(RewardOf(5, 0, {Item(4, "bg", 1)}));
    ASSERT_NE(dynamic_cast<SingleSeasonPassReward*>(empty.get()), nullptr);
    EXPECT_EQ(static_cast<SingleSeasonPassReward*>(empty.get())->GetReward(), nullptr);
    auto chest = adapter.CreateSeasonPassReward(RewardOf(6, 0, {Item(4, "bg", 1), Item(0, "coin", 3), Item(1, "av", 1)}));
    ASSERT_NE(dynamic_cast<ChestSeasonPassReward*>(chest.get()), nullptr);
    // Three items go in and the one of type 4 is dropped, which leaves two.
    EXPECT_EQ(static_cast<ChestSeasonPassReward*>(chest.get())->GetRewards().size(), 2u);
    EXPECT_EQ(adapter.CreateSeasonPassReward(RewardOf(7, 0, {})), nullptr);
}

TEST(SeasonPassAdapter, SubscriptionDataMergesCurrenciesAndTakesTheSpecialRewardFromLevelZero) {
    SeasonPassDataAdapter adapter;
    // The premium coins of levels 1 and 2 are added up: 50 + 70 = 120. The 1000 coins of level 3
    // belong to the free kind and stay out, and the gem of level 0 appears only as the special
    // reward.
    auto tiers = adapter.CreateTiers({LevelOf(0, 0, {RewardOf(1, 0, {Item(0, "coin", 1)}), RewardOf(2, 1, {Item(0, "gem", 9)})}),
                                      LevelOf(1, 100, {RewardOf(3, 1, {Item(0, "coin", 50)})}),
                                      LevelOf(2, 200, {RewardOf(4, 1, {Item(1, "avatar", 1, 31), Item(0, "coin", 70)})}),
                                      LevelOf(3, 300, {RewardOf(5, 0, {Item(0, "coin", 1000)})})},
                                     0, {});
    SeasonPassModelImplementation model(1, "S", {SubscriptionKind::Free}, tiers, 0, DateTime{}, DateTime{} + std::chrono::hours(5), 3);
    SeasonPassDataGeneratorImplementation generator;
    // The kind asked for need not be held: this model has only Free, since the data describes what
    // a purchase would bring.
    auto data = generator.GenerateSeasonPassSubscriptionData(SubscriptionKind::Premium, model);
    ASSERT_TRUE(data);
    auto special = ResourcesOf(data->GetSpecialSubscriptionRewardData().get());
    ASSERT_EQ(special.size(), 1u);
    // std::get throws if the resource is not a currency, so the kind of resource is tested along
    // with its name.
    EXPECT_EQ(std::get<CurrencyImplementation>(special[0]).name, "gem");
    ASSERT_EQ(data->GetRewardDataListAfterSubscription().size(), 2u);
    auto first = ResourcesOf(data->GetRewardDataListAfterSubscription()[0].get());
    auto second = ResourcesOf(data->GetRewardDataListAfterSubscription()[1].get());
    // The merged coin takes index 0 and the avatar index 1, although the avatar comes first within
    // level 2.
    EXPECT_EQ(std::get<CurrencyImplementation>(first.at(0)).amount, 120);
    EXPECT_EQ(std::get<AssetImplementation>(second.at(0)).id, 31);
    EXPECT_EQ(data->GetSubscriptionFinishDate(), DateTime{} + std::chrono::hours(5));
}

TEST(SeasonPassAdapter, SubscriptionPageSkipsAPlanWithoutPackages) {
    SeasonPassDataAdapter adapter;
    ConfigDto config;
    config.subscriptionPage.title = "T";
    // A premium plan with an empty package list: it is logged and gets no price entry, while the
    // free plan after it is still handled.
    SeasonPassPlanDto empty{1, 1, {}};
    SubscriptionPackage package;
    package.id = 9;
    package.price = 120000.7;
    package.sku = "pardavel.seasonpass.premium";
    SeasonPassPlanDto free{2, 0, {package}};
    Platform::LogCapture capture;
    auto page = adapter.CreateSubscriptionPageDto(config, {empty, free, SeasonPassPlanDto{3, 7, {package}}});
    EXPECT_TRUE(capture.Contains("has no shop package"));
    EXPECT_EQ(page.GetSubscriptionsPriceMap().count(SubscriptionKind::Premium), 0u);
    ASSERT_EQ(page.GetSubscriptionsPriceMap().count(SubscriptionKind::Free), 1u);
    // The fraction is cut off and not rounded: 120000.7 becomes 120000, where rounding would give
    // 120001.
    EXPECT_EQ(page.GetSubscriptionsPriceMap().at(SubscriptionKind::Free).price, 120000);
    EXPECT_EQ(page.GetSubscriptionsPriceMap().at(SubscriptionKind::Free).count, -1);
}

TEST(SeasonPassAdapter, ConvertNeedsSeasonConfigAndLevels) {
    SeasonPassDataAdapter adapter;
    SeasonPassDto season;
    season.id = 3;
    SeasonPassDetailDto detail;
    detail.levels = std::vector<LevelDto>{LevelOf(0, 0, {RewardOf(1, 0, {Item(0, "coin", 1)})})};
    SeasonPassPlayerStatusDto status;
    // The needed parts are supplied one at a time. Here the season lacks its pass data, next the
    // pass lacks its config, and at the end the levels are empty.
    EXPECT_THROW(adapter.Convert(detail, season, status), SeasonPassConversionError);
    season.seasonPass = SeasonPassSpecificDto{"S1", std::nullopt};
    EXPECT_THROW(adapter.Convert(detail, season, status), SeasonPassConversionError);
    season.seasonPass->config = ConfigDto{};
    season.startDate = 1700000000;
    season.duration = 3600;
    status.subscriptionType = 1;
    auto model = adapter.Convert(detail, season, status);
    // Status 1 gives both Free and Premium, so the premium player keeps the free tiers.
    EXPECT_EQ(model->GetSubscriptionTypes().size(), 2u);
    EXPECT_EQ(model->GetFinishDateTime() - model->GetStartDateTime(), std::chrono::seconds(3600));
    // An unknown status is no error: the season is still converted, but the player holds no kind
    // at all.
    status.subscriptionType = 5;
    EXPECT_TRUE(adapter.Convert(detail, season, status)->GetSubscriptionTypes().empty());
    // The optional still holds a list, now an empty one, so conversion has to reject an empty list
    // and not just an absent one.
    detail.levels->clear();
    EXPECT_THROW(adapter.Convert(detail, season, status), SeasonPassConversionError);
}

}  // namespace
}  // namespace SeasonPassTest

namespace SeasonPassTest {
namespace {

TEST(SeasonPassNotifiers, RegistrationOrderTwiceIsTwiceAndAHandleLeavesOnDestruction) {
    SeasonPassRewardClaimNotifierServiceImplementation notifier;
    RecordingNotifier a, b;
    notifier.RegisterListener(&a);
    // A second registration of the same listener is kept, so it is called twice for each
    // notification: 2 calls after the first, 4 after the second.
    notifier.RegisterListener(&a);
    {
        // The handle ends with this block and takes its listener out, so the notification after
        // the block leaves b at one claim.
        auto handle = notifier.Listen(&b);
        notifier.NotifySucceedRewardClaim(SubscriptionKind::Free, "S1", 2);
        EXPECT_EQ(a.claims.size(), 2u);
        EXPECT_EQ(b.claims.size(), 1u);
    }
    notifier.NotifySucceedRewardClaim(SubscriptionKind::Free, "S1", 3);
    EXPECT_EQ(b.claims.size(), 1u);
    notifier.UnRegisterListener(&a);
    notifier.NotifySucceedRewardClaim(SubscriptionKind::Free, "S1", 4);
    // One registration is left, so the third notification adds one call: 4 + 1 = 5.
    EXPECT_EQ(a.claims.size(), 5u);  // one occurrence removed
    // A listener that drops another during the fan-out: the dropped one is not called.
    struct Dropper : SeasonPassSucceedProgressNotifierSecondaryPort {
        ListenerRegistration* victim = nullptr;
        // Releases the other listener's handle while the notifier is still going through its list,
        // so the notifier must cope with a list that changes during the loop.
        void NotifySucceedProgress(const SeasonPassProgressData&) override { victim->Release(); }
    } dropper;
    SeasonPassProgressNotifierServiceImplementation progress;
    // The dropper has to be registered first, because listeners are called in that order and it
    // must run before its victim.
    progress.RegisterListener(&dropper);
    auto victim = std::make_unique<RecordingNotifier>();
    auto registration = progress.Listen(victim.get());
    // Set only once the handle exists, and before the notification that uses it.
    dropper.victim = &registration;
    progress.NotifySucceedProgress({5, 0});
    EXPECT_TRUE(victim->progress.empty());
    // A handle outliving its notifier does nothing.
    ListenerRegistration late;
    {
        SeasonPassSucceedSubscriptionNotifierServiceImplementation gone;
        // The handle leaves the block but its notifier does not, so the Release below runs with
        // the notifier already destroyed.
        late = gone.Listen(victim.get());
    }
    late.Release();
}

}  // namespace
}  // namespace SeasonPassTest

#include "meta/seasonpass/SeasonPassMocks.h"

namespace SeasonPassTest {
namespace {

TEST(SeasonPassMocks, TheSampleSeasonAndTheMockedWallet) {
    MockedSeasonPassFactory factory;
    auto season = factory.CreateSeasonPass();
    // Five steps with a free and a premium tier each make 10 tiers.
    ASSERT_EQ(season->GetTiers().size(), 10u);
    for (int k = 0; k <= 4; ++k) {
        auto free = season->RetrieveTier<FreeSubscription>(k);
        auto premium = season->RetrieveTier<PremiumSubscription>(k);
        auto coin = std::dynamic_pointer_cast<SingleSeasonPassReward>(free->GetSeasonPassReward());
        auto gem = std::dynamic_pointer_cast<SingleSeasonPassReward>(premium->GetSeasonPassReward());
        // The amounts grow with the step: the free tiers give 100 to 500 coins and the premium
        // ones 150 to 750 gems.
        EXPECT_EQ(std::get<CurrencyImplementation>(coin->GetReward()->GetRewardContent()).amount, 100 * (k + 1));
        EXPECT_EQ(std::get<CurrencyImplementation>(gem->GetReward()->GetRewardContent()).amount, 150 * (k + 1));
        EXPECT_FALSE(free->IsTierCompleted());
    }
    auto wallet = std::make_shared<MockedWalletFeatureInitializerForTest>();
    wallet->Setup();
    auto retriever = std::make_shared<FixedRetriever>(season);
    auto adders = std::make_shared<PlayerAssetSeasonPassRewardAdderFactory>(std::make_shared<PlayerAssetRewardAdderFactory>(wallet, wallet));
    auto claimer = std::make_shared<SeasonPassRewardClaimer>(retriever, adders, std::make_shared<MockedSeasonPassClaimRewardRequester>(),
                                                             std::make_shared<MockedSeasonPassSucceedRewardClaimNotifier>());
    auto notifier = std::make_shared<MockedSeasonPassProgressNotifier>();
    SeasonPassProgressor progressor(retriever, notifier, std::make_shared<MockedSeasonPassDataGenerator>(), claimer);
    // The tiers were incomplete until now. This progress makes step 0 claimable, even though no
    // notification follows.
    progressor.Progress(200);
    // The mocked generator has no progress record: nothing is notified.
    EXPECT_EQ(notifier->notified, 0);
    // Empty until the callback runs. The mocked requester answers within the call, so the outcome
    // can be read without waiting.
    std::optional<ClaimOutcome> outcome;
    claimer->ClaimReward<FreeSubscription>(0, [&](ClaimOutcome o) { outcome = o; });
    EXPECT_EQ(outcome, ClaimOutcome::Granted);
    // The free reward of step 0 is 100 coins, which the claim adds to the 1000 the wallet's Setup
    // put there.
    EXPECT_EQ(wallet->Amount("coin"), 1100);
}

}  // namespace
}  // namespace SeasonPassTest

#include "meta/seasonpass/SeasonPassRequests.h"

namespace SeasonPassTest {
namespace {

TEST(SeasonPassRequests, PathsVerbsAndTheClaimKey) {
    SeasonPassDataGetterRequest list;
    SeasonPassDetailDataGetterRequest detail(12);
    SeasonPassPlayerStatusDataGetterRequest status(12);
    // Two claims for the same season and reward, made to show that the key belongs to the claim
    // object and is not derived from the IDs.
    SeasonPassClaimerRequest claim(12, 345), other(12, 345);
    EXPECT_EQ(list.GetLink(), "/api/season_pass/");
    EXPECT_EQ(detail.GetLink(), "/api/season_pass/12");
    EXPECT_EQ(status.GetLink(), "/api/season_pass/12/my-status/");
    EXPECT_EQ(claim.GetLink(), "/api/season_pass/12/reward/345/claim/");
    EXPECT_EQ(claim.GetRequestType(), HTTPRequestType::POST);
    EXPECT_EQ(detail.GetRequestType(), HTTPRequestType::GET);
    Foundation::JsonObject body;
    claim.AddParametersToJsonObject(body);
    // The path already names the season and the reward, so the claim posts an empty body.
    EXPECT_EQ(body.Count(), 0u);
    EXPECT_FALSE(claim.IdempotencyKey().empty());
    EXPECT_NE(claim.IdempotencyKey(), other.IdempotencyKey());  // one key per claim
    // The ID joins season name, kind and step, so claims of different tiers stay apart. The
    // subscription event has no step and ends with the kind.
    EXPECT_EQ(SeasonPassClaimRewardEvent("S1", 3, SubscriptionKind::Premium).CustomId, "S1:PremiumSubscription:3");
    EXPECT_EQ(SeasonPassSubscriptionEvent("S1", SubscriptionKind::Free).CustomId, "S1:FreeSubscription");
}

}  // namespace
}  // namespace SeasonPassTest
