/*
 * Checks how match events become award codes, how those codes end up in the record of a finished
 * match, and how that record leaves the host. Counters are first collected in a TotalMatchStats,
 * SetupPlayerMatchStats then turns them into per-player lists, and GetPlayerActs reads one list.
 * The record tests play a short match, decide it with CheckNightAndDayGameFinished, and only then
 * call BuildMatchStatsData, which gives nothing for an undecided match. The last test passes the
 * record as JSON to several controllers and counts the messages caught by a recording network.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/engine/IMessageTransferer.h"
#include "match/rules/ActsData.h"
#include "match/rules/MatchStatsDataController.h"
#include "match/rules/TotalMatchStats.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "tests/match/rules/GameLogicTestTable.h"

using namespace GameLogicTest;
using Platform::LogCapture;
using Platform::LogLevel;
using R = BoardGame::Logic::RoleList;
using Acts = std::vector<std::string>;

namespace {

// ---------------------------------------------------------------- awards

TEST(MatchStatsAwards, CountedAwardsFireOnlyAtTheirCount)
{
    // Holding the award as a pointer to member lets one loop drive methods that share the
    // signature void(int).
    struct Case {
        void (PlayerMatchStats::*award)(int);
        int count;
        Acts expected;
    };
    // The suffix letter follows the count, so 1 gives a, 2 gives b and 5 gives e. A count past the
    // last letter of an award gives no code at all instead of staying on the last one: the doctor
    // has e for 5 and nothing for 6. The professional's first code is spelled pss1-a while the
    // later ones start with pss-, and the rows pin that spelling. Zero and negative counts must
    // also give nothing.
    const std::vector<Case> cases = {
        {&PlayerMatchStats::AddSuccessfulHealAsDoctor, 0, {}},
        {&PlayerMatchStats::AddSuccessfulHealAsDoctor, 1, {"dsh-a"}},
        {&PlayerMatchStats::AddSuccessfulHealAsDoctor, 5, {"dsh-e"}},
        {&PlayerMatchStats::AddSuccessfulHealAsDoctor, 6, {}},
        {&PlayerMatchStats::AddInquirySuccessAsDetective, 3, {"dsi-c"}},
        {&PlayerMatchStats::AddInquirySuccessAsDetective, 4, {}},
        {&PlayerMatchStats::AddShotSuccessAsProfessional, 1, {"pss1-a"}},
        {&PlayerMatchStats::AddShotSuccessAsProfessional, 2, {"pss-b"}},
        {&PlayerMatchStats::AddShotSuccessAsProfessional, 4, {"pss-d"}},
        {&PlayerMatchStats::AddShotSuccessAsProfessional, 5, {}},
        {&PlayerMatchStats::AddKovraSilenceAsPsychiatrist, 2, {"mssap-b"}},
        {&PlayerMatchStats::AddKovraSilenceAsPsychiatrist, 3, {}},
        {&PlayerMatchStats::AddSuccessfulKovraShotAsKovra, 7, {"ssam-g"}},
        {&PlayerMatchStats::AddSuccessfulKovraShotAsKovra, 8, {}},
        {&PlayerMatchStats::AddSuccesfulHealAsDrLecter, 6, {"shadl-f"}},
        {&PlayerMatchStats::AddSuccesfulHealAsDrLecter, 7, {}},
        {&PlayerMatchStats::AddSuccesfulHealAsDrLecter, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Acts collect in a list, so each row needs new stats or it would also see the codes of
        // the rows before it.
        PlayerMatchStats stats;
        (stats.*c.award)(c.count);
        EXPECT_EQ(stats.GetPlayerActs(), c.expected);
    }
}

// The side is stated apart from the role because MatchStatsPlayer takes both, and the side decides
// who shares a team award.
struct Seat {
    int id;
    R role;
    bool kovra;
};

// Converts the whole tally for the whole table and then reads one seat. The tally comes in by
// reference and is converted again on each call, so tests that ask for several seats also rely on
// the conversion being repeatable.
Acts ActsOf(TotalMatchStats& total, const std::vector<Seat>& seats, int id)
{
    std::vector<MatchStatsPlayer> players;
    for (const auto& s : seats) players.push_back({s.id, s.role, s.kovra});
    total.SetupPlayerMatchStats(players);
    return total.GetPlayerMatchStats(id).GetPlayerActs();
}

TEST(MatchStatsAwards, RoleAwardsFromTheTally)
{
    const std::vector<Seat> seats = {{0, R::Detective, false}, {1, R::Professional, false}, {2, R::DrLecter, true},
                                     {3, R::Doctor, false},    {4, R::Godfather, true},     {5, R::Mayor, false},
                                     {6, R::Psychiatrist, false}, {7, R::NormalKovra, true}, {8, R::NormalCitizen, false}};
    // The counters have no setter here and grow by one per call, so a total is reached by
    // repetition. Returning a new tally gives each block below its own starting point.
    auto tally = [](int inquiries, int shots) {
        TotalMatchStats t;
        for (int i = 0; i < inquiries; ++i) t.AddInquirySuccessAsDetective();
        for (int i = 0; i < shots; ++i) t.AddShotSuccessAsProfessional();
        return t;
    };
    {
        TotalMatchStats t = tally(2, 2);
        // Two successes give the counted code and the extra "all" code, in that order, and the
        // comparison is sensitive to order. With three inquiries in the next block only the
        // counted code is left, so the extra one must not be read as "two or more".
        EXPECT_EQ(ActsOf(t, seats, 0), (Acts{"dsi-b", "aisad"}));
        EXPECT_EQ(ActsOf(t, seats, 1), (Acts{"pss-b", "assap"}));
    }
    {
        TotalMatchStats t = tally(3, 5);
        EXPECT_EQ(ActsOf(t, seats, 0), (Acts{"dsi-c"})) << "three is not 'all'";
        EXPECT_EQ(ActsOf(t, seats, 1), (Acts{})) << "no code for five, and five is not 'all'";
    }
    {
        // No shots at all must not pass for "all shots succeeded".
        TotalMatchStats t = tally(0, 0);
        EXPECT_EQ(ActsOf(t, seats, 1), (Acts{}));
    }
    {
        TotalMatchStats t;
        // One heal and two team shots: the seat of Dr Lecter gets his own code first and the team
        // code after it, while the other two killer seats get just the team code.
        t.AddSuccesfulHealAsDrLecter();
        t.AddSuccessfulKovraShotAsKovra();
        t.AddSuccessfulKovraShotAsKovra();
        for (int i = 0; i < 6; ++i) t.AddSuccessfulHealAsDoctor();
        t.AddKovraSilenceAsPsychiatrist();
        t.AddDirectKovraExitAsMayor();
        t.AddSuccessfulVoteCancelAsMayor();
        // This award is tied to a player id and not to a count, so it reaches seat 8 because 8 was
        // named, not because of the role there.
        t.SetBeautfiulMindSuccessPlayer(8);
        EXPECT_EQ(ActsOf(t, seats, 2), (Acts{"shadl-a", "ssam-b"}));
        EXPECT_EQ(ActsOf(t, seats, 4), (Acts{"ssam-b"}));
        EXPECT_EQ(ActsOf(t, seats, 7), (Acts{"ssam-b"}));
        EXPECT_EQ(ActsOf(t, seats, 3), (Acts{})) << "six heals have no code";
        EXPECT_EQ(ActsOf(t, seats, 5), (Acts{"dmeam", "scvam"}));
        EXPECT_EQ(ActsOf(t, seats, 6), (Acts{"mssap-a"}));
        EXPECT_EQ(ActsOf(t, seats, 8), (Acts{"sbfm"}));
        EXPECT_EQ(ActsOf(t, seats, 8), (Acts{"sbfm"})) << "converting again does not award twice";
    }
}

TEST(MatchStatsAwards, SideAwards)
{
    const std::vector<Seat> seats = {{0, R::Godfather, true}, {1, R::NormalKovra, true}, {2, R::Doctor, false},
                                     {3, R::NormalCitizen, false}};
    {
        TotalMatchStats t;
        // The killer side's handshake award goes to a single player. From {1, 0} the stored pair
        // is (1, true), so seat 0 gets nothing although it was listed.
        t.SetWinInHandShakeActAsKovra({1, 0});
        EXPECT_EQ(t.winInHandShakeAsKovra, (std::pair<int, bool>{1, true})) << "only the first id";
        EXPECT_EQ(ActsOf(t, seats, 1), (Acts{"wham"}));
        EXPECT_EQ(ActsOf(t, seats, 0), (Acts{}));
    }
    {
        TotalMatchStats t;
        // On the town side the same kind of award is shared: both listed seats receive it,
        // together with the clean sheet, handshake code first.
        t.SetWinInHandShakeActAsCitizen({2, 3});
        t.SetWinCleanSheetAsCitizen({2, 3});
        EXPECT_EQ(ActsOf(t, seats, 2), (Acts{"whac", "wcsac"}));
        EXPECT_EQ(ActsOf(t, seats, 3), (Acts{"whac", "wcsac"}));
        EXPECT_EQ(ActsOf(t, seats, 0), Acts{}) << "the killer team shares no town mark";
    }
    {
        TotalMatchStats t;
        t.SetWinCleanSheetAsKovra({0, 1});
        EXPECT_EQ(ActsOf(t, seats, 0), (Acts{"wcsam"}));
        EXPECT_EQ(ActsOf(t, seats, 2), (Acts{})) << "a town player in the list is not on that side";
    }
    {
        TotalMatchStats t;
        // Seat 0 is a valid id, so the bool in the pair, not the id, tells whether the award was
        // given. An empty list has to leave it false.
        t.SetWinInHandShakeActAsKovra({});
        EXPECT_FALSE(t.winInHandShakeAsKovra.second);
    }
}

// ---------------------------------------------------------------- the 6969 record

struct SentMessage {
    int opCode;
    std::string text;
    // True when the sender passed no id list. A list that is present but empty would count as
    // addressed, not as a broadcast.
    bool toAll;
};

// Stands in for the network: it keeps what would be sent so a test can count and read it, and
// ignores listeners, acknowledgements and incoming messages. It reports an offline match type.
class RecordingTransferer : public EssentialServices::Network::IMessageTransferer {
public:
    EssentialServices::Network::MatchType GetMatchType() const override
    {
        return EssentialServices::Network::MatchType::Offline;
    }
    void SendToLogicalIds(int opCode, const std::string& message, const std::optional<std::vector<int>>& ids) override
    {
        sent.push_back({opCode, message, !ids.has_value()});
    }
    void DispatchReceivedMessage(int, const std::string&, int) override {}
    void AddMessageListener(EssentialServices::Network::MessageListener) override {}
    void SetAckCallBack(std::function<void(int)>) override {}
    std::vector<SentMessage> sent;
};

// A decided match: the town won on the third day.
//   0 Godfather, 1 DrLecter, 2 NormalKovra, 3 Doctor, 4 Detective, 5 Professional,
//   6 Psychiatrist, 7 DieHard, 8 Mayor (converted to the temporary killer), 9 NormalCitizen
struct FinishedMatch : GameLogicTestTable {
    // Plays the match up to the point where just the finish check remains, so a test must call
    // CheckNightAndDayGameFinished itself before it asks for a record.
    FinishedMatch() : GameLogicTestTable(TenSeats())
    {
        // The clock is pinned because end_time goes into the record and is compared with this
        // exact number of seconds. The setting is global, which is why the destructor has to undo
        // it.
        Platform::UtcClock::Set([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)); });
        // Night 1: the professional takes the plain killer, the doctor saves the mayor.
        Night({Act(5, R::Professional, 2), Act(0, R::Godfather, 8), Act(3, R::Doctor, 8), Act(4, R::Detective, 1)});
        // Night 2: the detective finds Dr Lecter again, the professional shoots him.
        Night({Act(4, R::Detective, 1), Act(5, R::Professional, 1), Act(0, R::Godfather, 9)});
        // The mayor takes the final shot; the godfather goes in the vote.
        Players().ConvertPlayerRole(8, R::TempKovra);
        Out({0});
    }
    ~FinishedMatch() { Platform::UtcClock::UseSystem(); }
    // Runs one night in the order resolve, announce, record, remove. The announcement is built
    // from the same results and actions and names the dead, and they leave the table only after
    // the night has been counted.
    void Night(const std::vector<RoleActionsData>& actions)
    {
        auto results = logic->ResolveNight(actions);
        auto day = logic->BuildDayAnnouncement(results, actions);
        logic->RecordNightStats(results);
        for (int id : day.lastNightKilledIds) Out({id});
    }
};

TEST(MatchStatsRecord, FinishedMatchListsEveryPlayerOnce)
{
    FinishedMatch m;
    // Deciding the match sets winnerSide, which the record needs. Zero stands for a town win here.
    ASSERT_TRUE(m.logic->CheckNightAndDayGameFinished());
    ASSERT_EQ(m.model.winnerSide, 0);

    LogCapture log;
    // Repeated uuids and empty ones must be dropped while the order of first appearance is kept:
    // the four entries shrink to uuid-9 and uuid-6.
    std::vector<BoardGame::Command::DeserterPlayer> deserters = {{{}, "uuid-9"}, {{}, "uuid-9"}, {{}, ""}, {{}, "uuid-6"}};
    auto record = m.logic->BuildMatchStatsData(deserters);
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(log.Contains("winnerSide is 0"));

    Foundation::Json j = Foundation::Json::object();
    record->ToJson(j);
    std::vector<std::string> keys;
    // The keys are gathered into a vector, so their order in the output is checked along with
    // their names.
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"match_status", "winner_side", "end_time", "players", "deserterPlayers"}));
    EXPECT_EQ(j["match_status"], 1);
    EXPECT_EQ(j["winner_side"], 0);
    EXPECT_EQ(j["end_time"], 1'800'000'000);
    EXPECT_EQ(j["deserterPlayers"].dump(), R"([{"uuid":"uuid-9"},{"uuid":"uuid-6"}])");

    ASSERT_EQ(j["players"].size(), 10u);
    // Role numbers by seat. Seat 8 is expected as 0, the mayor, although its current role is the
    // temporary killer.
    const std::vector<int> roles = {3, 6, 1, 5, 7, 8, 9, 2, 0, 4};
    // One team shot: every killer seat shares it.
    const std::vector<Acts> acts = {{"ssam-a"}, {"ssam-a"}, {"ssam-a"}, {"dsh-a"}, {"dsi-b", "aisad"},
                                    {"pss-b", "assap"}, {}, {}, {}, {}};
    // The expected acts follow from the two nights. The shot at seat 8 was healed, which gives the
    // doctor dsh-a, and the shot at seat 9 landed, which gives the three killer seats ssam-a. The
    // detective named seat 1 on both nights and both inquiries count, hence dsi-b with aisad. The
    // professional hit seats 2 and 1, hence pss-b with assap.
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto& p = j["players"][i];
        EXPECT_EQ(p["uuid"], "uuid-" + std::to_string(i));
        EXPECT_EQ(p["role"], roles[i]) << "the temporary killer is reported as the mayor he was";
        EXPECT_EQ(p["player_acts"].get<Acts>(), acts[i]);
    }

    // Two of three killers went out: no clean sheet for the town.
    EXPECT_FALSE(m.logic->overalMatchStats.winInCleanSheetAsCitizen.second);
}

TEST(MatchStatsRecord, UndecidedMatchHasNoRecord)
{
    GameLogicTestTable t(TenSeats());
    LogCapture log;
    // Without a winner the result is an empty optional plus an error in the log, so callers have
    // to test it before use.
    EXPECT_FALSE(t.logic->BuildMatchStatsData().has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "before the match is decided"));
}

TEST(MatchStatsRecord, DesertersFromThePlayerController)
{
    GameLogicTestTable t(TenSeats());
    // When no deserter list is passed in, the ids come from the player controller and are turned
    // into uuids, so 4 becomes uuid-4.
    t.Players().deserterIds = {4, 7};
    t.Out({0, 1, 2});
    ASSERT_TRUE(t.logic->CheckNightAndDayGameFinished());
    auto record = t.logic->BuildMatchStatsData();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->deserterPlayers,
              (std::vector<BoardGame::Command::DeserterPlayer>{{{}, "uuid-4"}, {{}, "uuid-7"}}));
    // Every town player still in the game shares the clean sheet (every one out was hidden).
    EXPECT_EQ(record->players[3].player_acts, (Acts{"wcsac"}));
    // The killers lost and are out, so the town's clean sheet must not reach them.
    EXPECT_EQ(record->players[0].player_acts, (Acts{}));
}

TEST(MatchStatsRecord, OnlyTheHostSendsAndOnlyOnce)
{
    FinishedMatch m;
    ASSERT_TRUE(m.logic->CheckNightAndDayGameFinished());
    auto record = m.logic->BuildMatchStatsData();
    ASSERT_TRUE(record.has_value());
    Foundation::Json stored = Foundation::Json::object();
    record->ToJson(stored);  // what the finish command carries to every client

    // Four clients of one match, agent 0 the host: exactly one 6969 leaves the table.
    RecordingTransferer network;
    int hostId = 0;
    std::vector<std::unique_ptr<MatchStatsDataController>> clients;
    // The agent number is captured by value because the loop variable is gone by the time the
    // predicate runs. The host id is captured by reference, so it is read when a client sends and
    // not when it is built.
    for (int agent = 0; agent < 4; ++agent)
        clients.push_back(std::make_unique<MatchStatsDataController>(&network, [agent, &hostId] { return agent == hostId; }));
    LogCapture log;
    // In the first round the host alone sends. In the second round the host refuses with a warning
    // and the others still stay silent, so the count remains one.
    for (auto& client : clients) client->SendMatchResults(stored);
    for (auto& client : clients) client->SendMatchResults(stored);
    ASSERT_EQ(network.sent.size(), 1u);
    EXPECT_EQ(network.sent[0].opCode, 6969);
    EXPECT_TRUE(network.sent[0].toAll);
    // Compared after parsing, so the layout of the text does not matter, only its content.
    EXPECT_EQ(Foundation::Json::parse(network.sent[0].text), stored);
    EXPECT_TRUE(log.Contains("match_status: 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already sent"));

    // A stored record that does not read back is not sent.
    RecordingTransferer other;
    MatchStatsDataController host(&other, [] { return true; });
    Foundation::Json broken = stored;
    // One bad role number deep inside the players is enough to reject the whole record, as is a
    // value that is not an object.
    broken["players"][0]["role"] = 99;
    EXPECT_FALSE(host.SendMatchResults(broken));
    EXPECT_FALSE(host.SendMatchResults(Foundation::Json::array()));
    EXPECT_TRUE(other.sent.empty());
    // The refused attempts must not use up the single send: the same controller still accepts a
    // good record afterwards.
    EXPECT_TRUE(host.SendMatchResults(stored));

    // With no network the send reports false instead of using the null pointer. This call hands
    // over the record itself and not its JSON form.
    MatchStatsDataController offline(nullptr, [] { return true; });
    EXPECT_FALSE(offline.SendMatchResults(*record));
}

}  // namespace
