/*
 * Runs night-and-day commands one at a time on a six-player model and checks what each leaves
 * there: votes, roles, the winner, the day. Each test builds a Table, which seats the players,
 * creates the match on that model and deals the roles. Run then makes a second command from the
 * record of the one it is given and executes that, so whatever the record lacks cannot reach the
 * result. The win test skips Run and calls a static check directly. Results are read from the
 * model, the match logic and a captured log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/GameEvents.h"
#include "tests/EventCount.h"
#include "match/commands/nightday/NightDayCommands.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "platform/core/Debug.h"

using namespace BoardGame::Logic;
using namespace BoardGame::Command::NightDay;
using R = BoardGame::Logic::RoleList;

namespace {

// A seated night-and-day model without ports: player i holds role i of the list.
struct Table {
    explicit Table(const std::vector<RoleList>& roles) : model(MatchRuleSet::NightAndDay)
    {
        // Ids follow the position in the list, so the tests can use an index into kSix as a player
        // id.
        std::vector<PlayerData> seats;
        for (size_t i = 0; i < roles.size(); ++i) {
            PlayerData p;
            p.userId = static_cast<int>(i);
            p.uuid = "uuid-" + std::to_string(i);
            seats.push_back(p);
        }
        model.SetPlayers(seats);
        match = std::make_unique<NightDayMatch>(model, NightDaySettings{});
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a constructor. After
        // a failed deal the test goes on and reports the failure.
        EXPECT_TRUE(match->logic->ApplyRoles(roles));
    }
    template <typename Cmd>
    void Run(const std::shared_ptr<Cmd>& command)
    {
        // As a client receives it: the record only.
        Cmd received(&model, command->data);
        // Only the copy built from the data is executed. These commands have to finish inside
        // Execute, since no loop is ticked before the check.
        received.Execute();
        EXPECT_TRUE(received.IsFinished());
    }
    PlayerController& Players() { return *model.playerController; }

    // Declared before match, so it is built first and destroyed last; match is created on this
    // model.
    GameModel model;
    std::unique_ptr<NightDayMatch> match;
};

// The order matters to the tests: 0 and 1 win with side 1, 2 and 4 with side 0, player 2 is the
// doctor, 3 the detective and 4 a plain citizen.
const std::vector<RoleList> kSix = {R::Godfather, R::NormalKovra, R::Doctor, R::Detective, R::NormalCitizen,
                                    R::NormalCitizen};

}  // namespace

TEST(NightDayCommands, InitialVotesOutsideTheTableAreDropped)
{
    // The tuple holds value, target and voter in that order. {1, 2, 3} writes 1 at index 2 of
    // voter 3's row. A value of 2, a target of -1, 6 or 99 and a voter of 42 are each refused.
    struct Case {
        std::tuple<int, int, int> vote;
        bool stored;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3}, true},  {{0, 4, 3}, true},   {{1, 6, 3}, false}, {{1, -1, 3}, false},
        {{1, 99, 3}, false}, {{2, 1, 3}, false},  {{1, 1, 42}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(std::get<0>(c.vote)) + "," + std::to_string(std::get<1>(c.vote)) + "," +
                     std::to_string(std::get<2>(c.vote)));
        Table t(kSix);
        Platform::LogCapture log;
        t.Run(UpdateInitialVotesCommand::Build(t.model, c.vote, {}));
        // Looked up with find, as operator[] would insert the very entry whose absence is checked
        // below.
        auto it = t.model.initialVotes.find(std::get<2>(c.vote));
        // A stored vote counts even when its value is 0, as in {0, 4, 3}.
        EXPECT_EQ(t.model.initialVoteCount, c.stored ? 1 : 0) << "a vote is counted once";
        if (c.stored) {
            ASSERT_NE(it, t.model.initialVotes.end());
            ASSERT_EQ(it->second.size(), 6u);
            EXPECT_EQ(it->second[static_cast<size_t>(std::get<1>(c.vote))], std::get<0>(c.vote));
        } else {
            EXPECT_EQ(it, t.model.initialVotes.end());
            EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "outside the table"));
        }
    }
}

TEST(NightDayCommands, FinishGameWinsBySide)
{
    // Night-and-day roles win with their side; a deserter never wins.
    struct Case {
        int local;
        int winner;
        bool deserted;
        bool won;
    };
    // The same player can appear with either outcome: player 2 loses when side 1 wins and wins
    // when side 0 does. Winner 2 matches neither side here, so player 1 loses, and player 4 loses
    // despite his side's win once he is a deserter.
    const std::vector<Case> cases = {
        {0, 1, false, true}, {1, 1, false, true},  {2, 1, false, false}, {2, 0, false, true},
        {4, 0, false, true}, {0, 0, false, false}, {4, 0, true, false},  {1, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("local " + std::to_string(c.local) + " winner " + std::to_string(c.winner));
        Table t(kSix);
        t.Players().localPlayerId = c.local;
        if (c.deserted) t.Players().deserterIds.push_back(c.local);
        EXPECT_EQ(FinishGameCommand::AmIWon(t.model, c.winner), c.won);
    }
}

TEST(NightDayCommands, FinishGameStoresTheWinnerAndTheRecordOnEveryModel)
{
    Table t(kSix);
    TestSupport::EventCount<Manager::Events::MatchFinished> finished;
    BoardGame::Command::Json record = BoardGame::Command::Json::object();
    record["winner_side"] = 1;
    t.Run(FinishGameCommand::Build(t.model, 1, record));
    EXPECT_EQ(finished.count, 1) << "the application hears that the match finished";
    EXPECT_EQ(t.model.winnerSide, 1);
    EXPECT_EQ(t.model.matchStatsData, record);
    EXPECT_TRUE(t.model.IsGameEnded());
    // Not the host (no router): nothing was sent.
    EXPECT_FALSE(t.match->statsSender->HasSent());
}

TEST(NightDayCommands, VertigoDropsTheNightActionAndTheFinalVoteOnEveryClient)
{
    Table t(kSix);
    t.Players().lastMoveModel.isInVertigo = true;
    t.Players().lastMoveModel.vertigoPlayerId = 2;
    BoardGame::Command::RoleActionsData heal;
    heal.selectorId = 2;
    heal.role = R::Doctor;
    heal.selectedId = 4;
    t.Run(UpdateNightActionSelectionCommand::Build(t.model, heal, {}));
    EXPECT_TRUE(t.Players().roleActions.empty());
    // Same target, other selector: player 3 is not in vertigo, so his action is the one that is
    // kept.
    heal.selectorId = 3;
    heal.role = R::Detective;
    t.Run(UpdateNightActionSelectionCommand::Build(t.model, heal, {}));
    EXPECT_EQ(t.Players().roleActions.size(), 1u);

    t.model.PrepareFinalVotes({4, 5});
    t.Run(UpdateFinalVotesCommand::Build(t.model, {2, 4}));
    t.Run(UpdateFinalVotesCommand::Build(t.model, {3, 4}));
    // Player 2's vote for 4 is left out of the names but still counts as cast, so two votes are
    // counted and one voter is listed.
    EXPECT_EQ(t.model.finalVotes[4], (std::vector<int>{3}));
    EXPECT_EQ(t.model.finalVoteCount, 2);
}

TEST(NightDayCommands, HandshakeChoiceOfAPlayerOutsideTheTallyIsNotCounted)
{
    Table t(kSix);
    // The pair in each command is chooser, then chosen. {0, 2} raises player 2 from 1 to 2; {2, 5}
    // names a player without an entry, so nothing changes and no entry for 5 appears.
    t.Players().handshakeTally = {{0, 0}, {2, 1}, {4, 0}};
    t.Run(AnnounceHandshakeSelectCommand::Build(t.model, {0, 2}, 1));
    t.Run(AnnounceHandshakeSelectCommand::Build(t.model, {2, 5}, 1));
    EXPECT_EQ(t.Players().handshakeTally, (std::map<int, int>{{0, 0}, {2, 2}, {4, 0}}));
}

TEST(NightDayCommands, TheTemporaryKillerShootsOnceAndLeaves)
{
    // Every client converts him for the prompt and gives him his role back at once, so all hold
    // the same roles; the night ends with him out of the game.
    Table t(kSix);
    t.Players().SetSpectatorState(4);
    t.Run(SetFinalShotCommand::Build(t.model, 4));
    EXPECT_EQ(t.Players().tempKovraId, 4);
    t.Run(WaitForNightActionsCommand::Build(t.model, {0, 1, 2, 3, 5}));
    EXPECT_EQ(t.Players().GetRoleTypeOfPlayer(4), R::NormalCitizen);
    // The logic still remembers player 4 for this night although the model already shows him as a
    // citizen again. That is why a shot sent with the TempKovra role is accepted below.
    EXPECT_EQ(t.match->logic->GetNightTempKovraId(), 4);
    BoardGame::Command::RoleActionsData shot;
    shot.selectorId = 4;
    shot.role = R::TempKovra;
    shot.selectedId = 3;
    EXPECT_TRUE(t.match->logic->IsAcceptedNightAction(shot));
    // Ending the night clears both memories of him, the one in the players' model and the one in
    // the logic, back to -1.
    t.Run(EndOfTheNightCommand::Build(t.model, {}, {}, {}));
    EXPECT_FALSE(t.Players().IsPlayerInGame(4));
    EXPECT_EQ(t.Players().tempKovraId, -1);
    EXPECT_EQ(t.match->logic->GetNightTempKovraId(), -1);
}

TEST(NightDayCommands, TheDayCounterStartsWithTheGameAndAdvancesAtEachAnnouncement)
{
    Table t(kSix);
    t.model.dayCounter = 7;  // whatever the model held before the game began
    t.Run(StartGameCommand::Build(t.model, kSix, {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(t.model.GetDayCounter(), 1);

    for (int day = 2; day <= 3; ++day) {
        // Starting at day 1, the two rounds number the announcements 2 and 3. The backup has to
        // show the same day, as it is read from the model after each one.
        auto announcement = DayAnnouncementCommand::Build(t.model, {}, {}, {});
        announcement->data.dayNumber = t.model.GetDayCounter() + 1;  // as the host numbers it
        t.Run(announcement);
        EXPECT_EQ(t.model.GetDayCounter(), day);
        EXPECT_EQ(t.model.BackupData().gameModelData.dayCounter, day);
    }

    // An agent whose count went astray takes the host's day, with a warning.
    Platform::LogCapture log;
    auto ahead = DayAnnouncementCommand::Build(t.model, {}, {}, {});
    // The model stands at 3, so counting on by one would give 4. The record's number wins.
    ahead->data.dayNumber = 6;
    t.Run(ahead);
    EXPECT_EQ(t.model.GetDayCounter(), 6);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "differs from the host's day 6"));
}

TEST(NightDayCommands, AClientWhoseDealtRolesDoNotFitAsksForTheHostsState)
{
    Table t(kSix);
    int asked = 0;
    // Set before Run, because the request is made while the command executes.
    t.match->requestHostState = [&] { ++asked; };
    Platform::LogCapture log;
    t.Run(StartGameCommand::Build(t.model, {R::Godfather, R::Doctor}, {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "set-up failed: 2 dealt roles do not fit the table of 6"));
    EXPECT_EQ(t.Players().GetRoleTypeOfPlayer(0), R::Godfather) << "the roles stay as they were";
    EXPECT_FALSE(t.match->HasSetupFailed()) << "only the host ends the set-up";
}
