/*
 * Checks the search for the next president in the policy card game. A calculator proposes a seat,
 * the configured validators accept or refuse it, and the search repeats until a seat is accepted
 * or a bound is reached. A manager is built from a configuration, bound to a game model and then
 * asked to calculate. The last president lives in a small model registered under the key NPM,
 * which lets a client take over the host's position. The tests cover both calculators, the bound,
 * an empty table and late seating.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "match/engine/GameStateDataManager.h"
#include "match/rules/NextPresidentManager.h"
#include "match/rules/PolicyGameStateModels.h"
#include "platform/core/Debug.h"
#include "tests/match/rules/PolicyRulesFixture.h"

using namespace BoardGame::Logic;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Order walks round the table from the last president, while Fixed starts from a constant seat and
// leaves it only when that seat keeps being refused.
enum class Calc { Order, Fixed };

// One row of the seat table. Rows are filled by position, so a new field in the middle would shift
// the values of the existing rows.
struct SeatCase {
    const char* name;
    Calc calculator;
    int seed;        // firstPresidentId or constantPresidentId
    int players;
    int current;     // the last government's president; -2 keeps the calculator's start
    std::set<int> dead, deserters, disconnected;
    int specialElection;  // seat of a pending special election, -1 for none
    int expected;         // -1: no seat may hold the presidency
};

// The seed goes into both id fields, and the type name decides which of them counts. That lets one
// helper serve both calculators.
NextPresidentConfig ConfigFor(Calc calculator, int seed)
{
    NextPresidentConfig config;
    auto& calc = config.nextPresidentCalculatorTypeConfig;
    calc.type = calculator == Calc::Order ? "OrderBaseNextPresidentCalculatorConfig" : "FixedNextPresidentCalculatorConfig";
    calc.firstPresidentId = seed;
    calc.constantPresidentId = seed;
    // Calculators and validators are chosen by these strings, so their uneven spelling is part of
    // the contract and must not be tidied.
    for (const char* type : {"AlivePlayer_NextPresidentValidatorTypeConfig",
                             "NotDeserterPlayer_NextPresidentValidatoTypeConfig",
                             "NotDesertPlayer_NextPresidentValidatorTypeConfig",
                             "NotDcPlayer_NextPresidentValidatorTypeConfig"})
        config.validatorsConfig.push_back({type});
    return config;
}

const std::vector<SeatCase>& Cases()
{
    // Wrapping is by the number of players. A first id of 8 at six seats gives 8 % 6 = 2. A fixed
    // seat of 9 is not at the table, is refused, and moves on to (9 + 1) % 6 = 4. In the
    // seven-seat row the walk from 3 passes 4 (dead), 5 (deserter), 6 (disconnected) and 0
    // (deserter) and stops at 1.
    static const std::vector<SeatCase> cases = {
        {"order: first government", Calc::Order, 0, 6, -2, {}, {}, {}, -1, 0},
        {"order: next after the last president", Calc::Order, 0, 6, 1, {}, {}, {}, -1, 2},
        {"order: a dead seat is passed over", Calc::Order, 0, 6, 1, {2}, {}, {}, -1, 3},
        {"order: wraps round the table", Calc::Order, 0, 6, 5, {}, {}, {}, -1, 0},
        {"order: dead, deserter and disconnected", Calc::Order, 0, 7, 3, {4}, {5, 0}, {6}, -1, 1},
        {"order: a special election does not move the walk", Calc::Order, 0, 6, 1, {}, {}, {}, 4, 2},
        {"order: first id past the table wraps", Calc::Order, 8, 6, -2, {}, {}, {}, -1, 2},
        {"order: nobody eligible", Calc::Order, 0, 5, 2, {0, 1, 2}, {3}, {4}, -1, -1},
        {"order: only the last president is eligible", Calc::Order, 0, 5, 2, {0, 1, 3, 4}, {}, {}, -1, 2},
        {"fixed: the constant seat", Calc::Fixed, 2, 6, -2, {}, {}, {}, -1, 2},
        {"fixed: an ineligible seat moves on by one", Calc::Fixed, 2, 6, -2, {2}, {}, {}, -1, 3},
        {"fixed: moving on from the last seat wraps", Calc::Fixed, 5, 6, -2, {5}, {}, {}, -1, 0},
        {"fixed: a seat past the table is never taken", Calc::Fixed, 9, 6, -2, {}, {}, {}, -1, 4},
        {"fixed: nobody eligible", Calc::Fixed, 1, 4, -2, {0, 1}, {2}, {3}, -1, -1},
    };
    return cases;
}

}  // namespace

TEST(NextPresident, SeatTableForEachCalculator)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        PolicyRulesTest::SeatedModel seated(c.players);
        GameModel& model = seated.model;
        PolicyGameStateModels states;
        states.RegisterWith(model);
        // A dead player is represented by an entry among the spectators; the seat itself stays at
        // the table.
        for (int id : c.dead) model.playerController->spectators.insert(id);
        states.allDeserterPlayers.deserterPlayerIds.assign(c.deserters.begin(), c.deserters.end());
        model.playerController->disconnectedPlayers.assign(c.disconnected.begin(), c.disconnected.end());
        if (c.specialElection >= 0) model.specialElectionModel.SetPresidentPlayerId(c.specialElection);

        // The manager receives a pointer to this state, so the state is declared first and is
        // destroyed after the manager.
        GameStateDataManager state;
        auto manager = GetNextPresidentManager(ConfigFor(c.calculator, c.seed), &state);
        manager->SetGameModel(model);
        // The marker is -2 because -1 is a real value: the order calculator with first id 0 starts
        // there.
        if (c.current != -2) manager->GetCalculator().GetNextPresidentModel().nextPresidentPlayerId = c.current;
        const int before = manager->GetCurrentPresidentId();
        std::vector<int> heard;
        // Listeners should hear one call with the final seat, not one for each proposal, and none
        // when the search fails.
        manager->RegisterToNextPresidentChanged([&](int id) { heard.push_back(id); });

        LogCapture log;
        const bool found = manager->CalculateNextPresidentId();
        // Bounded: every seat proposed at most N + 1 times in a row before it moves on.
        EXPECT_LE(manager->LastProposalCount(), (c.players + 1) * (c.players + 1));
        if (c.expected < 0) {
            EXPECT_FALSE(found);
            EXPECT_EQ(manager->GetCurrentPresidentId(), before) << "the model is left as it was";
            EXPECT_TRUE(heard.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "may hold the presidency"));
        } else {
            EXPECT_TRUE(found);
            EXPECT_EQ(manager->GetCurrentPresidentId(), c.expected);
            EXPECT_EQ(heard, std::vector<int>{c.expected});
        }
        // Compares addresses: the state must hold the calculator's own model and not a copy, or an
        // export would miss later changes.
        EXPECT_EQ(state.Find("NPM"), &manager->GetCalculator().GetNextPresidentModel());
    }
}

TEST(NextPresident, FixedSeatIsProposedNPlusOneTimesBeforeItMovesOn)
{
    PolicyRulesTest::SeatedModel seated(6);
    seated.model.playerController->spectators = {2};
    auto manager = GetNextPresidentManager(ConfigFor(Calc::Fixed, 2));
    manager->SetGameModel(seated.model);
    EXPECT_EQ(manager->GetCurrentPresidentId(), 2);
    ASSERT_TRUE(manager->CalculateNextPresidentId());
    EXPECT_EQ(manager->GetCurrentPresidentId(), 3);
    // Seat 2 is proposed 6 + 1 = 7 times and refused each time, then seat 3 is proposed once and
    // accepted, which makes 8.
    EXPECT_EQ(manager->LastProposalCount(), 6 + 1 + 1);
}

TEST(NextPresident, OrderWalkStartsBeforeTheFirstPresidentAndFollowsTheTable)
{
    PolicyRulesTest::SeatedModel seated(6);
    auto manager = GetNextPresidentManager(ConfigFor(Calc::Order, 0));
    // The start is one before the first president, so the first step lands on seat 0 and no
    // special case is needed for the first government.
    EXPECT_EQ(manager->GetCurrentPresidentId(), -1);
    manager->SetGameModel(seated.model);
    std::vector<int> walk;
    // Eight steps at six seats are enough to show the wrap from 5 back to 0.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(manager->CalculateNextPresidentId());
        walk.push_back(manager->GetCurrentPresidentId());
    }
    EXPECT_EQ(walk, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));

    // A client restored from the host's state continues the walk from the restored seat.
    GameStateDataManager hostState, clientState;
    auto host = GetNextPresidentManager(ConfigFor(Calc::Order, 0), &hostState);
    auto client = GetNextPresidentManager(ConfigFor(Calc::Order, 0), &clientState);
    host->SetGameModel(seated.model);
    client->SetGameModel(seated.model);
    for (int i = 0; i < 3; ++i) host->CalculateNextPresidentId();
    // After three steps the host stands at seat 2. The client has not walked at all, so without
    // the import it would propose seat 0 next; with it, both go on to seat 3.
    ASSERT_TRUE(clientState.ImportData("NPM", hostState.ExportData("NPM")));
    ASSERT_TRUE(host->CalculateNextPresidentId());
    ASSERT_TRUE(client->CalculateNextPresidentId());
    EXPECT_EQ(client->GetCurrentPresidentId(), host->GetCurrentPresidentId());
}

TEST(NextPresident, EmptyTableAndNoValidators)
{
    LogCapture log;
    PolicyRulesTest::SeatedModel empty(0);
    auto manager = GetNextPresidentManager(ConfigFor(Calc::Order, 0));
    manager->SetGameModel(empty.model);
    EXPECT_FALSE(manager->CalculateNextPresidentId()) << "no modulo by zero, no endless search";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no players"));

    PolicyRulesTest::SeatedModel seated(4);
    // Every seat is a spectator, so any alive check would refuse them all. Seat 0 is accepted
    // because the bare configuration carries no validators.
    seated.model.playerController->spectators = {0, 1, 2, 3};
    NextPresidentConfig bare;
    auto unchecked = GetNextPresidentManager(bare);
    unchecked->SetGameModel(seated.model);
    ASSERT_TRUE(unchecked->CalculateNextPresidentId());
    EXPECT_EQ(unchecked->GetCurrentPresidentId(), 0) << "without validators the first proposal is taken";
    EXPECT_EQ(unchecked->LastProposalCount(), 1);
}

TEST(NextPresident, BoundBeforeTheTableWasSeated)
{
    GameModel model(MatchRuleSet::PolicyCard);
    auto manager = GetNextPresidentManager(ConfigFor(Calc::Order, 0));
    manager->SetGameModel(model);  // no players yet
    // The players arrive after the model was bound. The search therefore has to read the table
    // when it calculates; a player count kept from binding time would be zero and make it fail.
    model.SetPlayers(PolicyRulesTest::Seats(5));
    ASSERT_TRUE(manager->CalculateNextPresidentId());
    EXPECT_EQ(manager->GetCurrentPresidentId(), 0);
    ASSERT_TRUE(manager->CalculateNextPresidentId());
    EXPECT_EQ(manager->GetCurrentPresidentId(), 1);
}
