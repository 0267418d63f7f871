/*
 * Checks the policy-card state models alone, then together through GameStateDataManager. The
 * restore tests keep two independent sets of state, one for the host and one for the player who
 * rejoins, and carry data between them only as exported text. The chaos and board tests drive a
 * controller and watch what it changes: the model behind it, its listeners and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/engine/GameBoardController.h"
#include "match/engine/GameStateDataManager.h"
#include "match/rules/GameChaosController.h"
#include "match/rules/PolicyGameStateModels.h"
#include "platform/core/Debug.h"
#include "tests/match/rules/PolicyRulesFixture.h"

using namespace BoardGame::Logic;
using Platform::LogCapture;
using Platform::LogLevel;
using PolicyRulesTest::SeatedModel;

namespace {

// Keeps the order of the cards, so a comparison covers their sequence as well as which ones are
// present.
std::vector<int> Ids(const std::vector<PolicyCardModel>& cards)
{
    std::vector<int> ids;
    for (const auto& c : cards) ids.push_back(c.Id);
    return ids;
}

}  // namespace

TEST(PolicyStateModels, SmallModelOperations)
{
    ExtraTimeModel extra;
    // A player without a record counts as 0. The adds for 3, 3 and 1 then leave two records, with
    // player 3 at 2.
    EXPECT_EQ(extra.GetRechargeCount(3), 0);
    extra.AddRechargeForPlayer(3);
    extra.AddRechargeForPlayer(3);
    extra.AddRechargeForPlayer(1);
    EXPECT_EQ(extra.GetRechargeCount(3), 2);
    EXPECT_EQ(extra.playersRecharge.size(), 2u) << "one record per player";

    SpecialElectionModel special;
    EXPECT_FALSE(special.HaveSpecialElection());
    special.SetPresidentPlayerId(0);
    EXPECT_TRUE(special.HaveSpecialElection()) << "seat 0 is a seat";
    special.Reset();
    EXPECT_FALSE(special.HaveSpecialElection());

    InspectPlayerCardModel inspect;
    // A fresh model reads 0, the same as a selection of player 0; the -1 appears only after a
    // refresh.
    EXPECT_EQ(inspect.GetSelectedPlayerId(), 0);
    inspect.RefreshSelectedPlayerId();
    EXPECT_EQ(inspect.GetSelectedPlayerId(), -1);

    // Identity is the id alone, whatever the type.
    std::vector<PolicyCardModel> cards{FascistCardModel(4), LiberalCardModel(4), LiberalCardModel(5)};
    EXPECT_EQ(RemoveCardsWithId(cards, 4), 2u);
    EXPECT_EQ(Ids(cards), std::vector<int>{5});

    BoardsModel boards;
    int refreshes = 0;
    boards.onRefresh = [&] { ++refreshes; };
    // The request works as a pulse: true runs onRefresh and the flag reads false straight
    // afterwards, while false runs nothing, so the counter ends at 1.
    boards.SetRefreshRequested(true);
    EXPECT_FALSE(boards.RefreshRequested());
    boards.SetRefreshRequested(false);
    EXPECT_EQ(refreshes, 1);
}

TEST(PolicyStateModels, AFullBoardRefusesAnotherPolicy)
{
    // Two slots with one BoardAction each. The actions differ, so the last check can tell which
    // slot is being read.
    GameBoard board(2, PartyType::Fascist,
                    {BoardAction({BoardActionType::NoAction}), BoardAction({BoardActionType::ExecuteAPlayer})}, 1);
    EXPECT_TRUE(TryAddPolicy(board, FascistCardModel(1)));
    EXPECT_FALSE(board.IsBoardSlotsFull());
    EXPECT_TRUE(TryAddPolicy(board, FascistCardModel(2)));
    EXPECT_TRUE(board.IsBoardSlotsFull());
    LogCapture log;
    EXPECT_FALSE(TryAddPolicy(board, FascistCardModel(3)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is full"));
    EXPECT_EQ(board.GetEnactedPolicyCount(), 2);
    EXPECT_EQ(board.GetCurrentPolicyActionType(), std::vector<BoardActionType>{BoardActionType::ExecuteAPlayer})
        << "the powers of the last slot stay readable";
}

TEST(PolicyStateModels, EveryModelIsBackedUpUnderItsId)
{
    SeatedModel seated(5);
    PolicyGameStateModels states;
    states.RegisterWith(seated.model);
    EXPECT_EQ(PolicyGameStateModels::Of(seated.model), &states);
    // Models are found by these literal ids, so a changed id fails here and the message prints
    // which one.
    for (const char* id : {"GBrdM", "GBAM", "CRSM", "CSM", "ZZM", "SPEM", "IPCM", "GCM", "VI", "EDM", "ERndCM",
                           "ChsCaMo", "ADsrPsM", "RchgModl", "ExcnMd", "rim", "pkmd", "InT3cM", "ecsDce", "PCM", "DkMd"})
        EXPECT_NE(seated.model.gameStateDataManager.Find(id), nullptr) << id;
    const size_t count = seated.model.gameStateDataManager.Count();
    states.RegisterWith(seated.model);
    EXPECT_EQ(seated.model.gameStateDataManager.Count(), count) << "registering again adds nothing";
}

TEST(PolicyStateModels, ABackupTakenMidLegislationRestoresThePresidentsHand)
{
    SeatedModel host(5), rejoined(5);
    PolicyGameStateModels hostStates, rejoinedStates;
    hostStates.RegisterWith(host.model);
    rejoinedStates.RegisterWith(rejoined.model);

    // The president holds the three drawn cards when the host leaves.
    hostStates.presidentCardsModel.presidentCards = {FascistCardModel(7), LiberalCardModel(12), FascistCardModel(3)};
    // presidentId belongs to the game model and not to hostStates, so getting it back shows that
    // one backup covers both.
    host.model.governmentCabinetModel.presidentId = 2;
    hostStates.chaosCardModel.chaosCardThatShouldEnact = LiberalCardModel(9);
    const std::string backup = host.model.gameStateDataManager.BackupAllData();

    ASSERT_TRUE(rejoined.model.gameStateDataManager.RestoreAllData(backup));
    // The ids 7, 12, 3 are not sorted, so a restore that reordered the hand would fail here.
    EXPECT_EQ(Ids(rejoinedStates.presidentCardsModel.presidentCards), (std::vector<int>{7, 12, 3}));
    // The hand stores PolicyCardModel by value, so LawType is what still tells a liberal card from
    // a fascist one.
    EXPECT_EQ(rejoinedStates.presidentCardsModel.presidentCards[1].LawType, PartyType::Liberal);
    EXPECT_EQ(rejoined.model.governmentCabinetModel.presidentId, 2);
    ASSERT_TRUE(rejoinedStates.chaosCardModel.HaveCardForEnact());
    EXPECT_EQ(rejoinedStates.chaosCardModel.chaosCardThatShouldEnact->Id, 9);
    EXPECT_EQ(rejoined.model.gameStateDataManager.BackupAllData(), backup) << "backup, restore, backup again agree";
}

TEST(GameChaos, FullAtTheConfiguredCapacityAndBackToZero)
{
    // With capacity 1 the inner loop does not run and the first increment fills the tracker. With
    // 3, two increments stay below full and the third fills it.
    for (int capacity : {1, 3, 4}) {
        GameChaosConfig config;
        config.maxChaosCapacity = capacity;
        GameStateDataManager state;
        GameChaosController chaos(config, &state);
        std::vector<int> seen;
        const int handle = chaos.RegisterChaosChange([&](const GameChaosModel& m) { seen.push_back(m.currentChaos); });
        for (int failed = 1; failed < capacity; ++failed) {
            chaos.IncrementChaos();
            EXPECT_FALSE(chaos.GetChaosInfo().IsChaosFull()) << capacity << " after " << failed;
        }
        chaos.IncrementChaos();
        EXPECT_TRUE(chaos.GetChaosInfo().IsChaosFull()) << capacity;
        EXPECT_EQ(state.Find("GChsM"), &chaos.GetChaosInfo());
        chaos.ResetChaos();
        EXPECT_EQ(chaos.GetChaosInfo().currentChaos, 0);
        // One call per increment plus one for the reset: capacity 3 gives 4. Registering a
        // listener does not itself call it, or the count would be one higher.
        EXPECT_EQ(seen.size(), static_cast<size_t>(capacity + 1));
        chaos.UnRegisterChaosChange(handle);
        chaos.IncrementChaos();
        EXPECT_EQ(seen.size(), static_cast<size_t>(capacity + 1)) << "an unregistered listener hears nothing";
    }
}

TEST(GameChaos, ARestoredTrackerKeepsItsCount)
{
    GameChaosConfig config;
    config.maxChaosCapacity = 3;
    GameStateDataManager hostState, clientState;
    // Each controller's model sits under GChsM in its own manager, so the import below writes into
    // the client's live tracker.
    GameChaosController host(config, &hostState), client(config, &clientState);
    host.IncrementChaos();
    host.IncrementChaos();
    ASSERT_TRUE(clientState.ImportData("GChsM", hostState.ExportData("GChsM")));
    EXPECT_EQ(client.GetChaosInfo().currentChaos, 2);
    // The restored 2 plus 1 reaches the capacity of 3; a client that had started again from 0
    // would stand at 1.
    client.IncrementChaos();
    EXPECT_TRUE(client.GetChaosInfo().IsChaosFull());
}

TEST(PolicyStateModels, EnactingOnAFullBoardIsRefused)
{
    BoardsModel boards;
    GameBoardController controller(boards);
    boards.boards[PartyType::Liberal] = GameBoard(1, PartyType::Liberal, {BoardAction({BoardActionType::NoAction})}, 0);
    ASSERT_TRUE(controller.EnactPolicy(LiberalCardModel(1)));
    // Clears what the first enactment may have queued, so the final check speaks only of the
    // refused card.
    boards.SetPendingBoardActions({});
    LogCapture log;
    EXPECT_FALSE(controller.EnactPolicy(LiberalCardModel(2)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is full"));
    EXPECT_EQ(boards.boards[PartyType::Liberal].GetEnactedPolicyCount(), 1);
    EXPECT_TRUE(boards.PendingBoardActions().empty()) << "a refused card leaves no pending powers";
}
