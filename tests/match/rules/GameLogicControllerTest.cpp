/*
 * Drives the game logic controller on small dealt tables and checks nights, day votes, match
 * endings and elections. Night tests send a list of actions through ResolveNight and pass its
 * results, with the same actions, to BuildDayAnnouncement. The ten-seat table holds the killers in
 * seats 0 to 2 (Godfather, DrLecter, NormalKovra) and the town in 3 to 9 (Doctor, Detective,
 * Professional, Psychiatrist, DieHard, Mayor, NormalCitizen). Policy-card tests use a six-seat
 * table with its own boards, command history and event listener. Tables are built fresh for each
 * case in the tabled tests, because rulings change the model they run on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "match/engine/BasicCommand.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "tests/match/rules/GameLogicTestTable.h"

using namespace GameLogicTest;
using BoardGame::Logic::Kovra::AbilityUse;
using BoardGame::Logic::Kovra::NightResultsData;
using Platform::LogCapture;
using Platform::LogLevel;
using R = BoardGame::Logic::RoleList;

namespace {

// The outcomes that exist, in a fixed order: "doctor=11" is (isUsed, success).
std::string Render(const NightResultsData& r)
{
    // A role without an outcome is left out entirely, so an expected string also states which
    // roles had no valid action. The team's outcome is present even on a quiet night, as
    // "kovra=00".
    std::string out;
    auto add = [&](const char* name, const std::optional<AbilityUse>& use) {
        if (!use) return;
        if (!out.empty()) out += ' ';
        out += std::string(name) + "=" + (use->isUsed ? "1" : "0") + (use->success ? "1" : "0");
    };
    add("doctor", r.doctorSuccess);
    add("sniper", r.sniperSuccess);
    add("detective", r.detectiveSuccess);
    add("diehard", r.dieHardAbilityUsed);
    add("psych", r.psychiatristSuccess);
    add("kovra", r.kovraKillSuccess);
    add("lecter", r.drLecterSuccess);
    // The shield is a plain flag and not an ability outcome, so it is a bare word at the end, as
    // in "kovra=10 shield".
    if (r.diehardUsedShield) out += " shield";
    return out;
}

// One row of a night table: the actions in the order they arrive, then what must come out of them.
// The defaults let a row stop after its victims when nobody is silenced and no setup is needed.
struct NightCase {
    const char* name;
    std::vector<RoleActionsData> actions;
    std::string outcome;
    std::vector<int> killed;  // sorted
    int silenced = -1;
    // Runs after the deal and before the night is resolved, to kill, convert or limit players.
    std::function<void(GameLogicTestTable&)> setup = nullptr;
};

void RunNight(const NightCase& c)
{
    // Names the row in any failure message, since all rows share the same checks.
    SCOPED_TRACE(c.name);
    GameLogicTestTable t(TenSeats());
    // A failed deal ends this row alone: the assertion returns from RunNight, and the caller's
    // loop goes on with the next row.
    ASSERT_TRUE(t.dealt);
    if (c.setup) c.setup(t);
    NightResultsData results = t.logic->ResolveNight(c.actions);
    EXPECT_EQ(Render(results), c.outcome);
    // The announcement gets the actions as they were sent, including forged or refused ones, so it
    // must not take a victim or a silenced player from an action the night rejected.
    auto day = t.logic->BuildDayAnnouncement(results, c.actions);
    std::vector<int> killed = day.lastNightKilledIds;
    // Victims are sorted because their order is not part of these rows.
    std::sort(killed.begin(), killed.end());
    EXPECT_EQ(killed, c.killed);
    EXPECT_EQ(day.silencedId, c.silenced);
}

TEST(GameLogicNight, EachRoleAlone)
{
    // The first digit says the ability was used, the second that it succeeded. A heal on a player
    // nobody shot is 10, while a pass, sent as target -1, is 00. The professional who shoots the
    // town reads 10 and is himself the victim, seat 5. The detective gets 10 for the godfather,
    // the same answer as for a town player.
    const std::vector<NightCase> cases = {
        {"nobody acts", {}, "kovra=00", {}},
        {"godfather shoots", {Act(0, R::Godfather, 8)}, "kovra=11", {8}},
        {"normal kovra shoots", {Act(2, R::NormalKovra, 9)}, "kovra=11", {9}},
        {"dr lecter shoots", {Act(1, R::NormalKovra, 9)}, "kovra=11", {9}},
        {"doctor heals nobody shot", {Act(3, R::Doctor, 8)}, "doctor=10 kovra=00", {}},
        {"doctor passes", {Act(3, R::Doctor, -1)}, "doctor=00 kovra=00", {}},
        {"detective on a plain killer", {Act(4, R::Detective, 2)}, "detective=11 kovra=00", {}},
        {"detective on dr lecter", {Act(4, R::Detective, 1)}, "detective=11 kovra=00", {}},
        {"detective on the godfather reads innocent", {Act(4, R::Detective, 0)}, "detective=10 kovra=00", {}},
        {"detective on the town", {Act(4, R::Detective, 8)}, "detective=10 kovra=00", {}},
        {"professional shoots a killer", {Act(5, R::Professional, 2)}, "sniper=11 kovra=00", {2}},
        {"professional shoots the godfather", {Act(5, R::Professional, 0)}, "sniper=11 kovra=00", {0}},
        {"professional shoots the town and dies", {Act(5, R::Professional, 8)}, "sniper=10 kovra=00", {5}},
        {"professional holds fire", {Act(5, R::Professional, -1)}, "sniper=00 kovra=00", {}},
        {"psychiatrist silences a killer", {Act(6, R::Psychiatrist, 2)}, "psych=11 kovra=00", {}, 2},
        {"psychiatrist silences the town", {Act(6, R::Psychiatrist, 8)}, "psych=10 kovra=00", {}, 8},
        {"psychiatrist silences nobody", {Act(6, R::Psychiatrist, -1)}, "psych=00 kovra=00", {}, -1},
        {"die-hard inquires", {Act(7, R::DieHard, 1)}, "diehard=10 kovra=00", {}},
        {"die-hard does not", {Act(7, R::DieHard, 0)}, "diehard=00 kovra=00", {}},
        {"dr lecter heals", {Act(1, R::DrLecter, 2)}, "kovra=00 lecter=10", {}},
    };
    for (const auto& c : cases) RunNight(c);
}

TEST(GameLogicNight, Interactions)
{
    // Makes a setup step that turns the given seat into the temporary killer. The seat is captured
    // by value because the step runs long after this call has returned.
    auto tempFrom = [](int id) { return [id](GameLogicTestTable& t) { ASSERT_TRUE(t.Players().ConvertPlayerRole(id, R::TempKovra)); }; };
    // A blocked professional reads 00, as if he had not fired. DrLecter gets 11 for that save, but
    // the doctor stays at 10, since his success counts saves from the team's shot. With a
    // sixth-sense guess the fourth argument names the role: a right guess kills through heal and
    // shield, and a wrong one wastes the shot without using up the shield.
    const std::vector<NightCase> cases = {
        // heal against kill
        {"doctor saves the target", {Act(0, R::Godfather, 8), Act(3, R::Doctor, 8)}, "doctor=11 kovra=10", {}},
        {"doctor heals the wrong player", {Act(0, R::Godfather, 8), Act(3, R::Doctor, 9)}, "doctor=10 kovra=11", {8}},
        {"doctor saves himself", {Act(0, R::Godfather, 3), Act(3, R::Doctor, 3)}, "doctor=11 kovra=10", {}},
        {"dr lecter heals the professional's target", {Act(5, R::Professional, 2), Act(1, R::DrLecter, 2)},
         "sniper=00 kovra=00 lecter=11", {}},
        {"doctor heals the godfather against the professional", {Act(5, R::Professional, 0), Act(3, R::Doctor, 0)},
         "doctor=10 sniper=00 kovra=00", {}},
        {"a failed professional shot by the team dies once", {Act(5, R::Professional, 8), Act(0, R::Godfather, 5)},
         "sniper=10 kovra=11", {5}},
        {"professional and team both kill", {Act(5, R::Professional, 2), Act(0, R::Godfather, 8)}, "sniper=11 kovra=11",
         {2, 8}},
        // the team's target
        {"dr lecter's shot before the plain killer's", {Act(2, R::NormalKovra, 9), Act(1, R::NormalKovra, 8)},
         "kovra=11", {8}},
        {"dr lecter passing overrules the plain killer", {Act(2, R::NormalKovra, 9), Act(1, R::NormalKovra, -1)},
         "kovra=00", {}},
        {"godfather before dr lecter", {Act(1, R::NormalKovra, 8), Act(0, R::Godfather, 9)}, "kovra=11", {9}},
        {"a passing godfather leaves it to the others", {Act(0, R::Godfather, -1), Act(2, R::NormalKovra, 9)},
         "kovra=11", {9}},
        // shield
        {"shield absorbs the first shot", {Act(0, R::Godfather, 7)}, "kovra=10 shield", {}},
        {"second shot kills the die-hard", {Act(0, R::Godfather, 7)}, "kovra=11", {7},
         -1, [](GameLogicTestTable& t) { dynamic_cast<DieHardRole*>(t.Players().GetRoleOfPlayer(7))->IncrementShieldUsed(); }},
        {"a heal spares the shield", {Act(0, R::Godfather, 7), Act(3, R::Doctor, 7)}, "doctor=11 kovra=10", {}},
        // sixth sense
        {"right guess kills through the heal", {Act(0, R::Godfather, 8, R::Mayor), Act(3, R::Doctor, 8)},
         "doctor=10 kovra=11", {8}},
        {"wrong guess kills nobody", {Act(0, R::Godfather, 8, R::Doctor)}, "kovra=10", {}},
        {"wrong guess leaves the shield alone", {Act(0, R::Godfather, 7, R::Doctor)}, "kovra=10", {}},
        {"right guess on the die-hard ignores the shield", {Act(0, R::Godfather, 7, R::DieHard)}, "kovra=11", {7}},
        // the temporary killer
        {"temporary killer's shot comes first", {Act(0, R::Godfather, 4), Act(2, R::NormalKovra, 9), Act(8, R::TempKovra, 3)},
         "kovra=11", {3}, -1, tempFrom(8)},
        {"temporary killer from the town may shoot a killer", {Act(8, R::TempKovra, 2)}, "kovra=11", {2}, -1, tempFrom(8)},
        {"temporary killer passing leaves the shot to the team", {Act(8, R::TempKovra, -1), Act(0, R::Godfather, 9)},
         "kovra=11", {9}, -1, tempFrom(8)},
        {"no sixth sense beside the temporary killer", {Act(8, R::TempKovra, 9), Act(0, R::Godfather, 4, R::Mayor)},
         "kovra=11", {9}, -1, tempFrom(8)},
        {"doctor saves the temporary killer's target", {Act(8, R::TempKovra, 9), Act(3, R::Doctor, 9)},
         "doctor=11 kovra=10", {}, -1, tempFrom(8)},
        // As in a match: he left by the vote, and the host's own prompt already restored his role.
        {"temporary killer shoots from outside the table", {Act(8, R::TempKovra, 3), Act(0, R::Godfather, 4)},
         "kovra=11", {3}, -1, [](GameLogicTestTable& t) {
             ASSERT_TRUE(t.Players().ConvertPlayerRole(8, R::TempKovra));
             // The seat is noted while he is still the temporary killer. Once he is out and his
             // role is restored, this note is what ties the shot to him.
             t.logic->SetNightTempKovra(8);
             t.Out({8});
             t.Players().RestoreTempKillerRole();
         }},
        {"another dead player cannot take the final shot", {Act(9, R::TempKovra, 3), Act(0, R::Godfather, 4)},
         "kovra=11", {4}, -1, [](GameLogicTestTable& t) {
             // Seat 8 is noted but seat 9 sends the shot, so it is refused and the godfather's
             // target 4 dies instead.
             t.logic->SetNightTempKovra(8);
             t.Out({8, 9});
         }},
        // conversions
        {"a converted town player reads innocent", {Act(4, R::Detective, 8)}, "detective=10 kovra=00", {}, -1, tempFrom(8)},
        {"a converted killer reads guilty", {Act(4, R::Detective, 2)}, "detective=11 kovra=00", {}, -1, tempFrom(2)},
        {"a converted doctor heals no more", {Act(0, R::Godfather, 8), Act(3, R::Doctor, 8)}, "kovra=11", {8}, -1,
         tempFrom(3)},
        // silence is a day effect
        {"a silenced doctor still heals", {Act(0, R::Godfather, 8), Act(3, R::Doctor, 8)}, "doctor=11 kovra=10", {}, -1,
         [](GameLogicTestTable& t) { t.Players().silencedId = 3; }},
        {"psychiatrist and doctor on the same night", {Act(6, R::Psychiatrist, 0), Act(0, R::Godfather, 6), Act(3, R::Doctor, 6)},
         "doctor=11 psych=11 kovra=10", {}, 0},
    };
    for (const auto& c : cases) RunNight(c);
}

TEST(GameLogicNight, DrLecterTwoActions)
{
    // His shot travels as NormalKovra, his heal as DrLecter; both count the same night.
    GameLogicTestTable t(TenSeats());
    // Seat 1 shoots 8 and heals himself while the professional shoots him. The heal blocks that
    // shot, so sniper reads 00, lecter reads 11, and 8 is the one victim.
    std::vector<RoleActionsData> night = {Act(1, R::NormalKovra, 8), Act(1, R::DrLecter, 1), Act(5, R::Professional, 1)};
    auto results = t.logic->ResolveNight(night);
    EXPECT_EQ(Render(results), "sniper=00 kovra=11 lecter=11");
    EXPECT_EQ(t.logic->BuildDayAnnouncement(results, night).lastNightKilledIds, (std::vector<int>{8}));

    // The count reads the actions stored in the players model and takes no list, so they have to
    // be put there first.
    t.Players().roleActions = night;
    auto counts = t.logic->CountNightActionsByRole();
    EXPECT_EQ(counts.at(R::DrLecter), 1) << "a self-heal is a limited use";
    // The roles are listed in the order their actions arrived, with DrLecter's shot under
    // NormalKovra.
    EXPECT_EQ(t.logic->updateRoles, (std::vector<RoleList>{R::NormalKovra, R::DrLecter, R::Professional}));

    // After one self-heal he may not heal himself again.
    t.SetUses(1, 1);
    // The second self-heal is dropped, so lecter vanishes from the outcome and the professional's
    // shot succeeds. His own shot for the team is not affected.
    EXPECT_EQ(Render(t.logic->ResolveNight(night)), "sniper=11 kovra=11");
}

TEST(GameLogicNight, ForgedAndStaleActionsHaveNoEffect)
{
    auto dead = [](int id) { return [id](GameLogicTestTable& t) { t.Out({id}); }; };
    // An action counts when its sender holds the claimed role, is still playing, has uses left and
    // picks a target open to him. The rows break one of these at a time. A refused action leaves
    // no outcome for its role. In the last row the godfather changes from 8 to 9, and since the
    // doctor healed 9, nobody dies.
    const std::vector<NightCase> cases = {
        {"mayor forges a heal", {Act(0, R::Godfather, 8), Act(8, R::Doctor, 8)}, "kovra=11", {8}},
        {"plain killer forges dr lecter's heal", {Act(5, R::Professional, 2), Act(2, R::DrLecter, 2)}, "sniper=11 kovra=00",
         {2}},
        {"doctor forges the godfather's shot", {Act(3, R::Godfather, 8)}, "kovra=00", {}},
        {"town player forges a killer's shot", {Act(9, R::NormalKovra, 8)}, "kovra=00", {}},
        {"godfather sends a plain killer's shot", {Act(0, R::NormalKovra, 8)}, "kovra=00", {}},
        {"nobody converted forges the temporary killer", {Act(0, R::Godfather, 8), Act(2, R::TempKovra, 9)}, "kovra=11",
         {8}},
        {"forged role number", {Act(3, static_cast<R>(11), 8), Act(0, R::Godfather, 8)}, "kovra=11", {8}},
        {"forged selector", {Act(42, R::Godfather, 8)}, "kovra=00", {}},
        {"killer shoots his own team", {Act(2, R::NormalKovra, 0)}, "kovra=00", {}},
        {"target outside the table", {Act(0, R::Godfather, 99)}, "kovra=00", {}},
        {"die-hard answer other than yes or no", {Act(7, R::DieHard, 5)}, "kovra=00", {}},
        {"the dead doctor heals no one", {Act(0, R::Godfather, 8), Act(3, R::Doctor, 8)}, "kovra=11", {8}, -1, dead(3)},
        {"a dead target is not offered", {Act(0, R::Godfather, 9)}, "kovra=00", {}, -1, dead(9)},
        {"a deserter's shot is dropped", {Act(0, R::Godfather, 8)}, "kovra=00", {}, -1,
         [](GameLogicTestTable& t) { t.Players().deserterIds.push_back(0); }},
        {"psychiatrist past two silences", {Act(6, R::Psychiatrist, 2)}, "kovra=00", {}, -1,
         [](GameLogicTestTable& t) { t.SetUses(6, 2); }},
        {"die-hard past two inquiries", {Act(7, R::DieHard, 1)}, "kovra=00", {}, -1,
         [](GameLogicTestTable& t) { t.SetUses(7, 2); }},
        {"doctor's second self-heal", {Act(0, R::Godfather, 3), Act(3, R::Doctor, 3)}, "kovra=11", {3}, -1,
         [](GameLogicTestTable& t) { t.SetUses(3, 1); }},
        {"the last choice stands", {Act(0, R::Godfather, 8), Act(3, R::Doctor, 9), Act(0, R::Godfather, 9)},
         "doctor=11 kovra=10", {}},
    };
    // One capture spans the whole table, so the warning may come from any of its rows.
    LogCapture log;
    for (const auto& c : cases) RunNight(c);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "night action dropped"));
}

TEST(GameLogicNight, DieHardLearnsTheRolesOutOfTheGame)
{
    GameLogicTestTable t(TenSeats());
    t.Out({9});
    // The inquiry is answered with 1, and two shots land on seats 8 and 2. Together with seat 9,
    // already out, that makes the three roles expected below.
    std::vector<RoleActionsData> night = {Act(7, R::DieHard, 1), Act(0, R::Godfather, 8), Act(5, R::Professional, 2)};
    auto results = t.logic->ResolveNight(night);
    auto day = t.logic->BuildDayAnnouncement(results, night);
    EXPECT_TRUE(day.hasDieHardInquired);
    ASSERT_EQ(day.outOfGameRoles.size(), 3u);
    EXPECT_EQ(day.outOfGameRoles[0], R::NormalCitizen) << "already out first";
    // Skips the role of seat 9 and leaves the roles of tonight's victims.
    std::vector<RoleList> tonight(day.outOfGameRoles.begin() + 1, day.outOfGameRoles.end());
    std::vector<RoleList> expected;
    // Expected roles are built from the announced victims, so the test demands that both lists
    // agree in order without fixing which victim comes first.
    for (int id : day.lastNightKilledIds) expected.push_back(t.Players().GetRoleTypeOfPlayer(id));
    EXPECT_EQ(tonight, expected) << "then tonight's victims in announcement order";

    // Answer 0 declines the inquiry, and the roles out of the game must then stay hidden.
    auto quiet = t.logic->BuildDayAnnouncement(t.logic->ResolveNight({Act(7, R::DieHard, 0)}), {Act(7, R::DieHard, 0)});
    EXPECT_FALSE(quiet.hasDieHardInquired);
    EXPECT_TRUE(quiet.outOfGameRoles.empty());
}

TEST(GameLogicNight, LimitedUseCountsAndStatistics)
{
    GameLogicTestTable t(TenSeats());
    // The psychiatrist starts with one silence used, so that the count below shows earlier uses
    // being added.
    t.SetUses(6, 1);
    t.Players().roleActions = {Act(3, R::Doctor, 3), Act(6, R::Psychiatrist, 2), Act(7, R::DieHard, 1),
                               Act(1, R::DrLecter, 2), Act(0, R::Godfather, 8)};
    auto counts = t.logic->CountNightActionsByRole();
    // Uses so far plus tonight's: the doctor healed himself, 0 + 1, the psychiatrist has 1 + 1,
    // and the die-hard 0 + 1. DrLecter healed another player, which is not limited, so he stays at
    // 0. The godfather has no limited ability and no entry.
    EXPECT_EQ(counts, (std::map<RoleList, int>{{R::Doctor, 1}, {R::DrLecter, 0}, {R::Psychiatrist, 2}, {R::DieHard, 1}}));

    t.Players().roleActions = {Act(6, R::Psychiatrist, -1), Act(7, R::DieHard, 0), Act(8, R::Doctor, 8)};
    counts = t.logic->CountNightActionsByRole();
    // The psychiatrist passed and is back at 1, not 2, so counting does not change the stored
    // uses. The mayor in seat 8 is not a doctor and adds no entry.
    EXPECT_EQ(counts, (std::map<RoleList, int>{{R::Psychiatrist, 1}, {R::DieHard, 0}})) << "forged heal not counted";

    // One count per succeeded outcome.
    NightResultsData results = t.logic->ResolveNight({Act(0, R::Godfather, 8), Act(3, R::Doctor, 9), Act(4, R::Detective, 2),
                                                      Act(5, R::Professional, 1), Act(6, R::Psychiatrist, 2)});
    // On this night the team kills 8, the detective finds 2, the professional hits 1 and the
    // psychiatrist silences a killer. The doctor healed 9 for nothing.
    t.logic->RecordNightStats(results);
    // The second night adds the doctor's save of 8 and no kill for the team, so both nights
    // together leave one of each success.
    t.logic->RecordNightStats(t.logic->ResolveNight({Act(0, R::Godfather, 8), Act(3, R::Doctor, 8)}));
    const auto& stats = t.logic->overalMatchStats;
    EXPECT_EQ(stats.successfulShotAsKovra, 1);
    EXPECT_EQ(stats.doctorHealCount, 1);
    EXPECT_EQ(stats.detectiveInquiryCount, 1);
    EXPECT_EQ(stats.shotSuccessAsProfessional, 1);
    EXPECT_EQ(stats.kovraSilenceAsPsychiatrist, 1);
    EXPECT_EQ(stats.succesfulHealAsDrLecter, 0);
}

TEST(GameLogicNight, ResultsTravelAsJsonWithNullsForAbsentRoles)
{
    GameLogicTestTable t(TenSeats());
    // The die-hard's shield takes the shot, which gives one used but failed outcome and the flag,
    // with the other roles absent.
    NightResultsData results = t.logic->ResolveNight({Act(0, R::Godfather, 7)});
    Foundation::Json j = Foundation::Json::object();
    results.ToJson(j);
    // The text is compared as a whole, so key names, key order and the nulls for absent roles are
    // all part of what is checked.
    EXPECT_EQ(j.dump(),
              R"({"doctorSuccess":null,"sniperSuccess":null,"detectiveSuccess":null,"dieHardAbilityUsed":null,)"
              R"("diehardUsedShield":true,"psychiatristSuccess":null,"kovraKillSuccess":{"isUsed":true,"success":false,)"
              R"("abilityEffect":null},"drLecterSuccess":null,"abilitySuccess":[]})");
    NightResultsData back;
    ASSERT_TRUE(back.FromJson(j));
    // The nulls must read back as absent outcomes, not as unused ones, or the two results would
    // differ.
    EXPECT_EQ(back, results);
}

TEST(GameLogicMayor, MarksForTheMayor)
{
    GameLogicTestTable t(TenSeats());
    // These four calls must leave no mark: the ability not used, a cancelled vote that included
    // killer 2, a cancelled vote with nobody voted out, and a town player sent out. The false
    // checks have to come before the next calls because all of them write to the same statistics.
    t.logic->ApplyMayorAbility({false, 2}, {});
    t.logic->ApplyMayorAbility({true, -1}, {3, 2});
    t.logic->ApplyMayorAbility({true, -1}, {});
    t.logic->ApplyMayorAbility({true, 9}, {});
    EXPECT_FALSE(t.logic->overalMatchStats.successfulVoteCancelAsMayor);
    EXPECT_FALSE(t.logic->overalMatchStats.directKovraExitAsMayor);
    // Target -1 cancels the vote. It earns the mark here because both players saved, 3 and 4,
    // belong to the town.
    t.logic->ApplyMayorAbility({true, -1}, {3, 4});
    // Naming a target sends that player out directly, and seat 0 is a killer, which earns the
    // second mark.
    t.logic->ApplyMayorAbility({true, 0}, {});
    EXPECT_TRUE(t.logic->overalMatchStats.successfulVoteCancelAsMayor);
    EXPECT_TRUE(t.logic->overalMatchStats.directKovraExitAsMayor);
}

// ---------------------------------------------------------------- votes

std::vector<int> Votes(int seats, std::initializer_list<int> yes)
{
    // One entry per seat, 1 for yes and 0 for no, indexed by player id. The ids must be below the
    // number of seats, because the access is unchecked.
    std::vector<int> v(static_cast<size_t>(seats), 0);
    for (int id : yes) v[static_cast<size_t>(id)] = 1;
    return v;
}

TEST(GameLogicVotes, DefenceNeedsMoreThanHalfOfTheOthers)
{
    // With 7 in the game there are 6 others and with 8 there are 7, so four yes votes are needed
    // in both cases. Player 0 has three and is spared, player 1 has four and goes on. The voters
    // used stay seated in both rounds.
    for (int inGame : {7, 8}) {
        SCOPED_TRACE(inGame);
        GameLogicTestTable t(TenSeats());
        if (inGame == 7) t.Out({7, 8, 9});
        if (inGame == 8) t.Out({8, 9});
        std::map<int, std::vector<int>> table = {{0, Votes(10, {1, 2, 3})}, {1, Votes(10, {0, 2, 3, 4})}};
        EXPECT_EQ(t.logic->SelectVotedPlayers(table), (std::vector<int>{1}));
    }
}

TEST(GameLogicVotes, LastMoveCards)
{
    GameLogicTestTable t(TenSeats());
    auto& lastMove = t.Players().lastMoveModel;
    std::map<int, std::vector<int>> table = {{0, Votes(10, {1, 2, 3, 4, 5})}, {1, Votes(10, {0, 2, 3, 4, 5})},
                                             {2, Votes(10, {0, 1, 3, 4, 5, 6, 7, 8, 9})}};
    lastMove.SetVertigoPlayerId(5);
    // These cards need the player id and the flag together. Further down the flag alone is cleared
    // to end the effect while the id stays.
    lastMove.greenPathPlayerId = 2;
    lastMove.isInGreenPath = true;
    lastMove.redCarpetPlayerId = 6;
    lastMove.isInRedCarpet = true;
    // 10 in the game: more than 4 needed. 0 and 1 have 5 yes each, one of them the vertigo voter's.
    EXPECT_EQ(t.logic->SelectVotedPlayers(table), (std::vector<int>{6})) << "green path never, red carpet always";
    // The last argument is the seat whose vote is struck: 5 leaves one of the two yes votes, and
    // -1 strikes none.
    EXPECT_EQ(BoardGame::Logic::Kovra::GameLogicController::CountPositiveVotes(Votes(10, {1, 5}), 5), 1);
    EXPECT_EQ(BoardGame::Logic::Kovra::GameLogicController::CountPositiveVotes(Votes(10, {1, 5}), -1), 2);
    EXPECT_EQ(BoardGame::Logic::Kovra::GameLogicController::CountPositiveVotes(Votes(3, {1}), 7), 1) << "a vertigo seat outside the list";
    lastMove.isInVertigo = false;
    lastMove.isInGreenPath = false;
    // With the vertigo strike gone, 0 and 1 have five votes, more than 4, and 2 is no longer
    // protected. Seat 6 is still added by the red carpet although nobody voted on it.
    EXPECT_EQ(t.logic->SelectVotedPlayers(table), (std::vector<int>{0, 1, 2, 6}));
}

TEST(GameLogicVotes, FinalVote)
{
    GameLogicTestTable t(TenSeats());
    // Opens the tally for the single candidate 4. Passing true below asks for a majority and not
    // just for the most votes.
    t.model.PrepareFinalVotes({4});
    for (int voter : {0, 1, 2, 3}) t.model.AddFinalVote(voter, 4);
    EXPECT_TRUE(t.logic->GetMostVotedPlayers(true).empty()) << "4 of 10 is not more than (10-1)/2";
    t.model.AddFinalVote(5, 4);
    EXPECT_EQ(t.logic->GetMostVotedPlayers(true), (std::vector<int>{4}));
    t.Players().lastMoveModel.SetVertigoPlayerId(5);
    // Five votes less the struck one leave 4, which is not more than 4.
    EXPECT_TRUE(t.logic->GetMostVotedPlayers(true).empty()) << "the vertigo voter's vote is struck";
    // The strike is written into the model: voter 5 is gone from the stored votes after the call,
    // not merely skipped in the count.
    EXPECT_EQ(t.model.finalVotes[4], (std::vector<int>{0, 1, 2, 3}));

    // Seat -1 turns the strike off, so the next vote is counted in full.
    t.Players().lastMoveModel.SetVertigoPlayerId(-1);
    t.model.PrepareFinalVotes({3, 6, 8});
    EXPECT_EQ(t.logic->GetMostVotedPlayers(false), (std::vector<int>{3, 6, 8})) << "no votes: all tied at 0";
    t.model.AddFinalVote(0, 6);
    t.model.AddFinalVote(1, 8);
    // A vote for -1 names no candidate and gives nobody a vote, so 6 and 8 tie at one each and 3
    // falls behind.
    t.model.AddFinalVote(2, -1);
    EXPECT_EQ(t.logic->GetMostVotedPlayers(false), (std::vector<int>{6, 8}));
}

TEST(GameLogicBeautifulMind, Guesses)
{
    GameLogicTestTable t(TenSeats());
    // The pair is the accused player and the guessed role, followed by the seat that guesses.
    EXPECT_TRUE(t.logic->IsBeautifulMindGuessCorrect({0, R::Godfather}, 8));
    // The exact role is needed: taking the godfather for a plain killer is wrong even though the
    // side is right.
    EXPECT_FALSE(t.logic->IsBeautifulMindGuessCorrect({0, R::NormalKovra}, 8));
    EXPECT_FALSE(t.logic->IsBeautifulMindGuessCorrect({1, R::DrLecter}, 2)) << "the team cannot guess its own";
    EXPECT_TRUE(t.logic->IsBeautifulMindGuessCorrect({3, R::Doctor}, 2));
    EXPECT_FALSE(t.logic->IsBeautifulMindGuessCorrect({-1, R::Doctor}, 8));
    // Seat 9 is a NormalCitizen, and naming no role does not count as a guess.
    EXPECT_FALSE(t.logic->IsBeautifulMindGuessCorrect({9, R::None}, 8));
}

// ---------------------------------------------------------------- end of the night-and-day game

TEST(GameLogicEnd, NightAndDaySidesAndWinner)
{
    // The winner is 0 for the town, 1 for the killers and -1 while the game goes on.
    struct Case {
        const char* name;
        std::vector<int> out;
        bool finished;
        int winner;
        std::function<void(GameLogicTestTable&)> setup = nullptr;
    };
    // The game ends when no killer is left or the killers are at least as many as the rest: 3
    // against 4 goes on, 3 against 3 is over. The temporary killer counts for the side he came
    // from. Were seat 8 counted as a killer, the first of those rows would stand 2 to 1 and end.
    // Were seat 2 counted as town, the last would be a town win.
    const std::vector<Case> cases = {
        {"start of the match", {}, false, -1},
        {"three killers against four", {3, 4, 5}, false, -1},
        {"killers equal the town", {3, 4, 5, 6}, true, 1},
        {"killers outnumber the town", {3, 4, 5, 6, 7, 8}, true, 1},
        {"every killer out", {0, 1, 2}, true, 0},
        {"one killer left against two", {0, 1, 3, 4, 5, 6, 7}, false, -1},
        {"one killer against one", {0, 1, 3, 4, 5, 6, 7, 8}, true, 1},
        {"a town-made temporary killer counts for the town", {0, 1, 3, 4, 5, 6, 7}, false, -1,
         [](GameLogicTestTable& t) { t.Players().ConvertPlayerRole(8, R::TempKovra); }},
        {"a killer-made temporary killer counts for the team", {0, 1, 3, 4, 5, 6, 7, 8}, true, 1,
         [](GameLogicTestTable& t) { t.Players().ConvertPlayerRole(2, R::TempKovra); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameLogicTestTable t(TenSeats());
        // Conversion comes before the removals, while the players concerned are still seated.
        if (c.setup) c.setup(t);
        for (int id : c.out) t.Out({id});
        EXPECT_EQ(t.logic->CheckNightAndDayGameFinished(), c.finished);
        EXPECT_EQ(t.model.winnerSide, c.winner);
        // The model's end test on this rule set is the same test.
        t.model.winnerSide = -1;
        // The winner was reset just above, so this call has to find it again on its own.
        EXPECT_EQ(t.logic->CheckGameFinished(), c.finished);
        EXPECT_EQ(t.model.winnerSide, c.winner);
    }
}

TEST(GameLogicEnd, NightAndDayIsNotDecidedByThePolicyCardRules)
{
    // No player holds the secret leader on this table; the policy-card test would call it a
    // town win as soon as three commands had run.
    GameLogicTestTable t(TenSeats());
    for (int i = 0; i < 3; ++i) t.model.commandManager.AddCommand(std::make_shared<BoardGame::Command::EmptyCommand>(i + 1, 1, 0, &t.model));
    for (int i = 0; i < 3; ++i) t.model.commandManager.HandleCommands();
    // Confirms that the three commands really ran. Without that, the checks below could pass
    // merely because the match was too young.
    ASSERT_EQ(t.model.commandManager.GetHistory().size(), 3u);
    EXPECT_FALSE(t.logic->CheckGameFinished());
    EXPECT_EQ(t.model.winnerSide, -1);
}

TEST(GameLogicEnd, HandshakeAndCleanSheetMarks)
{
    {
        SCOPED_TRACE("killer handshake: first hidden player only");
        GameLogicTestTable t(TenSeats());
        // Leaves killers 1 and 2 as the last pair. The mark names 1, the first of them, and the
        // town's mark must stay unset.
        t.Out({0, 3, 4, 5, 6, 7, 8, 9});
        t.logic->SplitSides();
        EXPECT_EQ(t.logic->overalMatchStats.winInHandShakeAsKovra, (std::pair<int, bool>{1, true}));
        EXPECT_FALSE(t.logic->overalMatchStats.winInHandShakeAsCitizen.second);
    }
    {
        SCOPED_TRACE("town handshake");
        GameLogicTestTable t(TenSeats());
        // The last pair is 8 and 9, both town, and this mark names both players.
        t.Out({0, 1, 2, 3, 4, 5, 6, 7});
        t.logic->SplitSides();
        EXPECT_EQ(t.logic->overalMatchStats.winInHandShakeAsCitizen, (std::pair<std::vector<int>, bool>{{8, 9}, true}));
    }
    {
        SCOPED_TRACE("killer clean sheet");
        GameLogicTestTable t(TenSeats());
        // All three killers remain against 7, 8 and 9, which is enough to win with nobody lost.
        t.Out({3, 4, 5, 6});
        t.logic->SplitSides();
        EXPECT_EQ(t.logic->overalMatchStats.winInCleanSheetAsKovra, (std::pair<std::vector<int>, bool>{{0, 1, 2}, true}));
    }
    {
        SCOPED_TRACE("killers won but lost one: no clean sheet");
        GameLogicTestTable t(TenSeats());
        // Killers 0 and 1 win against 8 and 9, but killer 2 is out and that spoils the clean
        // sheet.
        t.Out({2, 3, 4, 5, 6, 7});
        t.logic->SplitSides();
        EXPECT_FALSE(t.logic->overalMatchStats.winInCleanSheetAsKovra.second);
    }
    {
        SCOPED_TRACE("town clean sheet");
        GameLogicTestTable t(TenSeats());
        t.Out({0, 1, 2});
        t.logic->SplitSides();
        EXPECT_EQ(t.logic->overalMatchStats.winInCleanSheetAsCitizen.first, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    }
    {
        SCOPED_TRACE("town won after losing one");
        GameLogicTestTable t(TenSeats());
        // The killers are all out, but seat 9 was lost on the way.
        t.Out({0, 1, 2, 9});
        t.logic->SplitSides();
        EXPECT_FALSE(t.logic->overalMatchStats.winInCleanSheetAsCitizen.second);
    }
}

// ---------------------------------------------------------------- policy-card game

struct EventLog : Foundation::EventListener {
    std::vector<std::string> names;
    // Kept for comparing identity and not for access, so it does not matter what type the sender
    // has.
    const void* lastSender = nullptr;
    void OnEvent(const Foundation::GameEvent& e, const void* sender) override
    {
        // Stores its own copy of the name, which stays valid after the event is gone.
        names.emplace_back(e.TypeName());
        lastSender = sender;
    }
};

//   0 Liberal, 1 Liberal, 2 Liberal, 3 Fascist, 4 Zulmek, 5 Radical
struct PolicyTable : GameLogicTestTable {
    // The local player decides which personal result is announced, so a row can replay the same
    // ending from another seat.
    explicit PolicyTable(int localPlayer = 0)
        : GameLogicTestTable({R::Liberal, R::Liberal, R::Liberal, R::Fascist, R::Zulmek, R::Radical},
                             MatchRuleSet::PolicyCard)
    {
        Players().localPlayerId = localPlayer;
        events.Register(&listener);
        logic->eventManager = &events;
        GameBoard fascist;
        fascist.boardSize = 6;
        fascist.partyPartyType = PartyType::Fascist;
        fascist.startZulmekZone = 3;
        GameBoard liberal;
        liberal.boardSize = 5;
        liberal.partyPartyType = PartyType::Liberal;
        model.boardsModel.boards[PartyType::Fascist] = fascist;
        model.boardsModel.boards[PartyType::Liberal] = liberal;
        // The end test does not decide a match before three commands have run, so each table
        // starts with that many already handled.
        for (int i = 0; i < 3; ++i)
            model.commandManager.AddCommand(std::make_shared<BoardGame::Command::EmptyCommand>(i + 1, 1, 0, &model));
        for (int i = 0; i < 3; ++i) model.commandManager.HandleCommands();
    }
    // Card ids start again at 0 with each call; the tests here depend on the number and party of
    // the policies.
    void Enact(PartyType party, int count)
    {
        for (int i = 0; i < count; ++i) model.boardsModel.boards[party].AddPolicy({i, party});
    }
    void Vote(std::initializer_list<std::pair<int, bool>> votes)
    {
        // Votes are stored per player and stay until they are cleared, so a later call adds to or
        // replaces earlier ones.
        for (auto [id, yes] : votes) model.SetPlayerVote({id, yes});
    }

    Foundation::BasicEventManager events;
    EventLog listener;
};

TEST(GameLogicEnd, PolicyCardEndTest)
{
    // Expected events are listed in order of arrival and must match exactly, so an empty list
    // means that nothing may be announced.
    struct Case {
        const char* name;
        std::function<void(PolicyTable&)> setup;
        bool finished;
        int winner;
        std::vector<std::string> events;
        int localPlayer = 0;
    };
    // The first event tells whether the Kovra side won or lost the match, the second whether the
    // local player did.
    const std::string winKovra = "Features.Global.MicroEvents.MatchWinKovra";
    const std::string loseKovra = "Features.Global.MicroEvents.MatchLoseKovra";
    const std::string win = "Features.Global.MicroEvents.MatchWin";
    const std::string lose = "Features.Global.MicroEvents.MatchLose";
    // Three fascist policies reach the zone's start at 3. The active flag is set by hand because
    // no policy phase runs here to raise it.
    auto zone = [](PolicyTable& t) {
        t.Enact(PartyType::Fascist, 3);
        t.model.zulmekZoneModel.isZulmekZoneActive = true;
    };
    // A win in the zone needs an election that passes there. Three yes votes of four carry it, two
    // of four are a tie and fail, and naming a candidate or having been elected earlier does not
    // count. The fascist board fills at 6 policies and the liberal one at 5. A radical win is side
    // 2 and sends one event, without a result for the Kovra side.
    const std::vector<Case> cases = {
        {"nothing decided", [](PolicyTable&) {}, false, -1, {}},
        {"fascist board full", [](PolicyTable& t) { t.Enact(PartyType::Fascist, 6); }, true, 1, {winKovra, lose}},
        {"fascist board full, fascist seat", [](PolicyTable& t) { t.Enact(PartyType::Fascist, 6); }, true, 1,
         {winKovra, win}, 3},
        {"fascist board one short", [](PolicyTable& t) { t.Enact(PartyType::Fascist, 5); }, false, -1, {}},
        {"liberal board full", [](PolicyTable& t) { t.Enact(PartyType::Liberal, 5); }, true, 0, {loseKovra, win}},
        {"radical seat does not share a liberal win", [](PolicyTable& t) { t.Enact(PartyType::Liberal, 5); }, true, 0,
         {loseKovra, lose}, 5},
        {"secret leader executed", [](PolicyTable& t) { t.Out({4}); }, true, 0, {loseKovra, win}},
        {"secret leader elected chancellor in the zone",
         [&](PolicyTable& t) {
             zone(t);
             t.Vote({{0, true}, {1, true}, {2, false}, {3, true}});
             t.logic->ApplyElectionResult(4, {});
         },
         true, 1, {winKovra, lose}},
        {"tied election is no zone win",
         [&](PolicyTable& t) {
             zone(t);
             t.Vote({{0, true}, {1, true}, {2, false}, {3, false}});
             t.logic->ApplyElectionResult(4, {});
         },
         false, -1, {}},
        // The cabinet holds a candidate before any vote, and the last election's yes votes
        // stay until the next one: neither is an election in the zone.
        {"secret leader only named in the zone",
         [&](PolicyTable& t) {
             zone(t);
             t.Vote({{0, true}, {1, true}, {3, true}});
             // Puts 4 into the cabinet without ApplyElectionResult, so three yes votes are on
             // record but no election has taken place.
             t.Players().SetChancellorId(4);
         },
         false, -1, {}},
        {"secret leader elected before the zone, still chancellor in it",
         [&](PolicyTable& t) {
             t.Vote({{0, true}, {1, true}, {3, true}});
             // The order matters: the election passes first and the zone opens after it.
             t.logic->ApplyElectionResult(4, {});
             zone(t);
         },
         false, -1, {}},
        {"radical won", [](PolicyTable& t) { t.logic->isRadicalWon = [] { return true; }; }, true, 2, {win}, 5},
        {"fewer than three commands",
         [](PolicyTable& t) {
             t.Enact(PartyType::Fascist, 6);
             // Empties the command history, so even a full fascist board does not end the match
             // yet.
             t.model.commandManager.Clear();
         },
         false, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolicyTable t(c.localPlayer);
        c.setup(t);
        EXPECT_EQ(t.logic->CheckGameFinished(), c.finished);
        EXPECT_EQ(t.model.winnerSide, c.winner);
        EXPECT_EQ(t.listener.names, c.events);
        // The sender is worth checking only when something was sent; otherwise it is still null.
        if (!c.events.empty()) {
            EXPECT_EQ(t.listener.lastSender, t.logic.get());
        }
    }
}

TEST(GameLogicElection, ResultAndValidVotes)
{
    PolicyTable t;
    int chaos = 0;
    std::vector<std::string> announced;
    // Counts through a reference, so the port that reports failed governments further down sees
    // the increase at once.
    t.logic->incrementChaos = [&] { ++chaos; };
    t.logic->announceElectionSucceeded = [&](std::function<void()> finish, bool special) {
        announced.push_back(std::string("ok") + (special ? " special" : ""));
        // Calling finish is what lets the flow continue. The count of finished flows below depends
        // on each announcement doing this.
        finish();
    };
    t.logic->announceElectionFailed = [&](int count, std::function<void()> finish, bool) {
        announced.push_back("failed " + std::to_string(count));
        finish();
    };
    int finished = 0;

    // The failed-election count reported is the chaos tracker's: one government already failed.
    chaos = 1;
    t.logic->failedGovernments = [&] { return chaos; };
    t.Vote({{0, true}, {1, true}, {2, false}, {3, false}});
    // Two yes votes of four give 0.5, which is not a majority.
    EXPECT_DOUBLE_EQ(BoardGame::Logic::Kovra::GameLogicController::GetYesRatio(t.logic->GetValidElectionVotes()), 0.5);
    t.logic->ApplyElectionResult(2, [&] { ++finished; });
    // Chaos is raised before the count is read: it goes from 1 to 2, and the announcement says
    // "failed 2".
    EXPECT_EQ(chaos, 2) << "a tie fails and raises chaos";
    EXPECT_EQ(t.logic->failedElectionCount, 2);
    EXPECT_EQ(t.Players().GetChancellorId(), -1);

    // Votes of the dead, deserters and seats not in the match do not count; an offline
    // player's vote in the host's announced list does (the host left out whom it saw offline).
    t.model.ClearElectionVotes();
    t.Vote({{0, true}, {1, false}, {2, false}, {3, false}, {4, false}, {99, false}});
    t.Out({1});
    t.Players().deserterIds.push_back(2);
    t.Players().offlinePlayers.Add(3, 0);
    // Seat 1 is dead, seat 2 has deserted and 99 is not seated, which leaves 0, 3 and 4 in the
    // order they voted.
    EXPECT_EQ(t.logic->GetValidElectionVotes(),
              (std::vector<BoardGame::Logic::Kovra::PlayerVoteData>{{0, true}, {3, false}, {4, false}}));
    // With a president set for a special election, the announcement must be marked as special.
    t.model.specialElectionModel.SetPresidentPlayerId(0);
    // Replaces the no that seat 4 gave above, making two yes votes of three valid ones, so the
    // election passes.
    t.model.SetPlayerVote({4, true});
    // Starts above zero to show that a successful election resets the count.
    t.logic->failedElectionCount = 1;
    t.logic->ApplyElectionResult(4, [&] { ++finished; });
    EXPECT_EQ(t.Players().GetChancellorId(), 4);
    EXPECT_EQ(t.logic->failedElectionCount, 0);
    EXPECT_EQ(announced, (std::vector<std::string>{"failed 2", "ok special"}));
    EXPECT_EQ(finished, 2);

    t.model.ClearElectionVotes();
    // Without valid votes the ratio is defined as 0 instead of dividing by zero, so an empty
    // ballot fails.
    EXPECT_EQ(BoardGame::Logic::Kovra::GameLogicController::GetYesRatio(t.logic->GetValidElectionVotes()), 0.0);
    EXPECT_FALSE(t.logic->IsMajorityPositive());

    // Without the ports bound the flow still goes on.
    GameLogicTestTable bare({R::Liberal, R::Fascist, R::Zulmek}, MatchRuleSet::PolicyCard);
    LogCapture log;
    // Nobody voted, so this election fails, and with no announcement port the controller has to
    // call finish itself.
    bare.logic->ApplyElectionResult(1, [&] { ++finished; });
    EXPECT_EQ(finished, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no port bound"));
}

TEST(GameLogicElection, TrackerAndLeaderZone)
{
    PolicyTable t;
    EXPECT_FALSE(t.logic->IncrementFailedElections());
    EXPECT_FALSE(t.logic->IncrementFailedElections());
    EXPECT_FALSE(t.logic->electionTrackerFull);
    // The third failure in a row fills the tracker; the first two return false.
    EXPECT_TRUE(t.logic->IncrementFailedElections());
    EXPECT_TRUE(t.logic->electionTrackerFull);
    t.logic->ResetFailedElections();
    EXPECT_EQ(t.logic->failedElectionCount, 0);

    EXPECT_FALSE(t.logic->IsZulmekZoneReached());
    t.Enact(PartyType::Fascist, 3);
    // Reached is read from the board: three fascist policies against a zone that starts at 3. The
    // active flag was not set.
    EXPECT_TRUE(t.logic->IsZulmekZoneReached());

    // With no deck port bound, drawing leaves the drawn card empty.
    t.logic->DrawCard();
    EXPECT_FALSE(t.logic->drawnPolicyCard.has_value());
    t.logic->drawCardFromDeck = [] { return std::optional<PolicyCardModel>(LiberalCardModel(7)); };
    t.logic->DrawCard();
    ASSERT_TRUE(t.logic->drawnPolicyCard.has_value());
    EXPECT_EQ(t.logic->drawnPolicyCard->Id, 7);
}

TEST(GameLogicEnd, NoLeaderDealtIsNoLeaderRemoved)
{
    GameLogicTestTable t({R::Liberal, R::Liberal, R::Fascist}, MatchRuleSet::PolicyCard);
    // A table without a leader must not count as one whose leader is gone, or the town would win
    // at once.
    EXPECT_FALSE(t.logic->IsZulmekOut());
    // Brings the match past the three-command minimum, so the end test really examines the leader.
    for (int i = 0; i < 3; ++i)
        t.model.commandManager.AddCommand(std::make_shared<BoardGame::Command::EmptyCommand>(i + 1, 1, 0, &t.model));
    for (int i = 0; i < 3; ++i) t.model.commandManager.HandleCommands();
    EXPECT_FALSE(t.logic->CheckGameFinished());
}

}  // namespace
