// The older command family against a small seated model, with a recording port and role.
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/dev/legacy/LegacyCommands.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandManager.h"
#include "match/engine/PlayerController.h"
#include "match/ports/AICommonPort.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"

using namespace BoardGame::Command::Kovra;
using BoardGame::Command::ICommand;
using BoardGame::Command::LastMove;
using BoardGame::Command::OpCode;
using BoardGame::Logic::GameModel;
using BoardGame::Logic::RoleList;
using R = BoardGame::Logic::RoleList;
namespace Port = BoardGame::Kovra::Port;

namespace {

// Runs the older commands against a six-seat model and compares the slots they call, the state
// they change and whether they finish at once. Rec fills a record, Make wraps it in a command
// bound to a fixture, and Execute reaches RecordingPort or RecordingRole, which write calls down
// as text. Port completions are held until the test runs them, in place of a presenter that would
// finish later. Rows holds the main table and feeds three of the tests; the others cover edge
// cases, numbering, slots that raise and records without their lists. The clock stands still at
// kNow, so elapsed seconds come out exact.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
// A step that started here has spent exactly 4 seconds on the stopped clock, which is where the 4
// in many expected role calls comes from.
const auto kAgo4 = kNow - std::chrono::seconds(4);

// Joins ids with commas inside brackets: {3, 5} gives "[3,5]" and an empty list gives "[]", so an
// empty list still shows up in the expected text.
std::string Ids(const std::vector<int>& ids)
{
    std::string s = "[";
    for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
    return s + "]";
}
std::string B(bool b) { return b ? "true" : "false"; }
// Rounds to the nearest whole second, so a small float error does not change the text: 3.9999 and
// 4.0 both give "4".
std::string S(float seconds) { return std::to_string(std::lround(seconds)); }

// Records each slot the family calls; completions are kept for the test to run.
class RecordingPort : public Port::AICommonPort {
public:
    using AICommonPort::AICommonPort;
    // Call texts in the order they were made. Tests compare the whole list, so an extra or a
    // repeated call fails too.
    std::vector<std::string> calls;
    // Holds one completion, the latest that was not empty. The test runs it by hand to play the
    // presenter's part.
    Port::Action pending;

    // An empty completion leaves the kept one alone. AnnounceInitialVoteResults relies on this:
    // its first call hands over a completion, then HideLastMoveMarks is recorded without one, and
    // pending must still finish the step.
    void Add(std::string call, Port::Action done = nullptr)
    {
        calls.push_back(std::move(call));
        if (done) pending = std::move(done);
    }
    // The query argument is neither recorded nor run, so a test sees the getter and the amI flag
    // alone.
    void AnnounceChallenge(int getter, bool amI, Port::BoolQuery) override
    {
        Add("AnnounceChallenge(" + std::to_string(getter) + "," + B(amI) + ")");
    }
    void ActivateVoice_Photon(int speaker, int next, bool emote, bool challenge, bool isChallenge, bool isDefence,
                              const std::optional<std::vector<int>>& handshake) override
    {
        // A handshake that is not given is written as "none", while a given but empty one would be
        // "[]"; the two cases stay apart in the text.
        Add("ActivateVoice_Photon(" + std::to_string(speaker) + "," + std::to_string(next) + "," + B(emote) + "," +
            B(challenge) + "," + B(isChallenge) + "," + B(isDefence) + "," + (handshake ? Ids(*handshake) : "none") + ")");
    }
    void StartGame_Photon(const std::vector<RoleList>& roles, int day, int myId, const std::vector<int>&,
                          Port::Action done) override
    {
        // The roles are written as a count, and the unnamed id list is left out. What the command
        // does with the speakers has to be checked on the model instead.
        Add("StartGame_Photon(" + std::to_string(roles.size()) + " roles," + std::to_string(day) + "," +
                std::to_string(myId) + ")",
            std::move(done));
    }
    void AnnounceRandomExit(int exitId, const std::vector<int>& equal, Port::Action finish) override
    {
        Add("AnnounceRandomExit(" + std::to_string(exitId) + "," + Ids(equal) + ")", std::move(finish));
    }
    void FinishGame(const ICommand*, int won, Port::Action finish, bool amIWon, const Port::FinishGameUiData&,
                    Port::ChatMessageAction, Port::Action) override
    {
        // Of the three callbacks only finish is kept; the chat callback and the last action are
        // dropped.
        Add("FinishGame(" + std::to_string(won) + "," + B(amIWon) + ")", std::move(finish));
    }
    void SetChallengeSpeaker_Photon(int getter, int giver) override
    {
        Add("SetChallengeSpeaker_Photon(" + std::to_string(getter) + "," + std::to_string(giver) + ")");
    }
    void AnnounceLastMove(const std::pair<int, LastMove>& move, int day, Port::Action done) override
    {
        // The card is written as its enum number, so changing the order of LastMove changes the
        // expected texts: Insomnia appears as 5.
        Add("AnnounceLastMove(" + std::to_string(move.first) + "," + std::to_string(int(move.second)) + "," +
                std::to_string(day) + ")",
            std::move(done));
    }
    void AnnounceStartVote(bool canIVote, Port::Action finish) override
    {
        Add("AnnounceStartVote(" + B(canIVote) + ")", std::move(finish));
    }
    void AnnounceHandshakeResult(int alone, bool loop, int role, Port::Action finish) override
    {
        Add("AnnounceHandshakeResult(" + std::to_string(alone) + "," + B(loop) + "," + std::to_string(role) + ")",
            std::move(finish));
    }
    void UpdateVotes(int voter, const std::vector<int>& defence) override
    {
        Add("UpdateVotes(" + std::to_string(voter) + "," + Ids(defence) + ")");
    }
    void AnnounceHandshakeSelect(const std::pair<int, int>& pair, Port::Action finish) override
    {
        Add("AnnounceHandshakeSelect(" + std::to_string(pair.first) + "," + std::to_string(pair.second) + ")",
            std::move(finish));
    }
    void AnnounceInitialVoteResults_Photon(const std::vector<int>& defence, Port::Action done) override
    {
        Add("AnnounceInitialVoteResults_Photon(" + Ids(defence) + ")", std::move(done));
    }
    void ShowExitedPlayer(int id) override { Add("ShowExitedPlayer(" + std::to_string(id) + ")"); }
    void AnnounceFinalShot(int id, Port::Action done) override
    {
        Add("AnnounceFinalShot(" + std::to_string(id) + ")", std::move(done));
    }
    // Two actions come in and only the last, done, is kept for pending. The unnamed float and the
    // first action do not reach the text.
    void HandleNight_Photon(int exited, bool reset, int day, int silenced, RoleList role, bool alive, bool vertigo,
                            float, Port::Action, Port::Action done) override
    {
        Add("HandleNight_Photon(" + std::to_string(exited) + "," + B(reset) + "," + std::to_string(day) + "," +
                std::to_string(silenced) + "," + std::to_string(int(role)) + "," + B(alive) + "," + B(vertigo) + ")",
            std::move(done));
    }
    void AnnounceMayorAction(const std::map<int, std::vector<int>>& votes, const BoardGame::Logic::MayorAbilityData& a,
                             Port::Action done) override
    {
        // The votes appear as the number of map entries, so {3: [0]} is written as 1 whoever
        // voted.
        Add("AnnounceMayorAction(" + std::to_string(votes.size()) + "," + B(a.abilityUsed) + "," +
                std::to_string(a.selectedId) + ")",
            std::move(done));
    }
    void AnnounceVertigo(int id, Port::Action done) override
    {
        Add("AnnounceVertigo(" + std::to_string(id) + ")", std::move(done));
    }
    void AnnounceGreenPath(int exit, int green, Port::Action done) override
    {
        Add("AnnounceGreenPath(" + std::to_string(exit) + "," + std::to_string(green) + ")", std::move(done));
    }
    void AnnounceBeautifulMind(const std::pair<int, RoleList>& pair, int exit, bool success, Port::Action done) override
    {
        Add("AnnounceBeautifulMind(" + std::to_string(pair.first) + "," + std::to_string(int(pair.second)) + "," +
                std::to_string(exit) + "," + B(success) + ")",
            std::move(done));
    }
    void AnnounceRedCarpet(int exit, int red, Port::Action done) override
    {
        Add("AnnounceRedCarpet(" + std::to_string(exit) + "," + std::to_string(red) + ")", std::move(done));
    }
    void AnnounceEndOfNight(const std::optional<BoardGame::Logic::Kovra::AbilityUse>& inquiry, bool show,
                            Port::Action done) override
    {
        // Three outcomes need three words: no inquiry gives "none", otherwise the inquiry's own
        // flag picks "success" or "failed".
        Add("AnnounceEndOfNight(" + std::string(inquiry ? (inquiry->success ? "success" : "failed") : "none") + "," +
                B(show) + ")",
            std::move(done));
    }
    void HideLastMoveMarks() override { Add("HideLastMoveMarks()"); }
    void AnnounceFinalVoteResults_Photon(const AnnounceFinalVoteResultsData_Photon& data, bool canShow,
                                         Port::Action done, float) override
    {
        Add("AnnounceFinalVoteResults_Photon(" + Ids(data.exitPlayers) + "," + B(canShow) + ")", std::move(done));
    }
};

// Plays the local player's side of the waiting steps. Callbacks are mostly reduced to whether one
// was supplied, so a test can tell a missing callback from a present one without running it.
class RecordingRole : public ILegacyRole {
public:
    std::vector<std::string> calls;
    void ActivateVoice_Photon(int speaker, int next, bool isDefence, Action, bool canEmote, bool canChallenge,
                              bool isChallenge, float spent, float timer, BoolAction talk) override
    {
        // The unnamed Action is not recorded. The last value tells whether a talk callback was
        // given at all.
        calls.push_back("ActivateVoice_Photon(" + std::to_string(speaker) + "," + std::to_string(next) + "," +
                        B(isDefence) + "," + B(canEmote) + "," + B(canChallenge) + "," + B(isChallenge) + "," +
                        S(spent) + "," + S(timer) + "," + B(bool(talk)) + ")");
    }
    void WaitForBeautifulMindSelect_Photon(bool canSelect, float timer, BoardGame::Command::DateTime) override
    {
        calls.push_back("WaitForBeautifulMindSelect_Photon(" + B(canSelect) + "," + S(timer) + ")");
    }
    void WaitForHandshake_Photon(float spent, const std::vector<int>& players, int voter, bool canSelect,
                                 Action done) override
    {
        calls.push_back("WaitForHandshake_Photon(" + S(spent) + "," + Ids(players) + "," + std::to_string(voter) + "," +
                        B(canSelect) + "," + B(bool(done)) + ")");
    }
    void WaitForNightAction_Photon(float spent, float timer, const RoleInfo& info, Action done, bool canAction) override
    {
        // Of the role information only MyId is written, which is enough to show that the entry of
        // the right player was chosen.
        calls.push_back("WaitForNightAction_Photon(" + S(spent) + "," + S(timer) + "," + std::to_string(info.MyId) + "," +
                        B(canAction) + ")");
        nightDone = std::move(done);
    }
    void WaitForVote(int toBeVoted, int next, bool amIOut, float spent, bool initial,
                     const std::vector<int>& defence) override
    {
        calls.push_back("WaitForVote(" + std::to_string(toBeVoted) + "," + std::to_string(next) + "," + B(amIOut) + "," +
                        S(spent) + "," + B(initial) + "," + Ids(defence) + ")");
    }
    void WaitForPlayerPick(const std::vector<int>& defence, bool canIVote, float spent) override
    {
        calls.push_back("WaitForPlayerPick(" + Ids(defence) + "," + B(canIVote) + "," + S(spent) + ")");
    }
    void WaitForRedCarpetSelect(float spent, bool canSelect) override
    {
        calls.push_back("WaitForRedCarpetSelect(" + S(spent) + "," + B(canSelect) + ")");
    }
    void WaitForGreenPathSelect(float spent, bool canSelect) override
    {
        calls.push_back("WaitForGreenPathSelect(" + S(spent) + "," + B(canSelect) + ")");
    }
    void WaitForVertigoSelect(float spent, bool canSelect) override
    {
        calls.push_back("WaitForVertigoSelect(" + S(spent) + "," + B(canSelect) + ")");
    }
    void WaitForLastMoveSelectFrom(float spent, bool canSelect, int exit, const std::vector<LastMove>& cards,
                                   float timer) override
    {
        // The cards are turned into their enum numbers so that Ids can print them; Vertigo and
        // GreenPath come out as [0,1].
        std::vector<int> ids;
        for (LastMove card : cards) ids.push_back(int(card));
        calls.push_back("WaitForLastMoveSelectFrom(" + S(spent) + "," + B(canSelect) + "," + std::to_string(exit) + "," +
                        Ids(ids) + "," + S(timer) + ")");
    }
    void WaitForAbilityUse(float spent, bool canAction, Action finish) override
    {
        calls.push_back("WaitForAbilityUse(" + S(spent) + "," + B(canAction) + "," + B(bool(finish)) + ")");
    }
    Action nightDone;
};

// The position in this list is the seat: index 2 is the local detective, 3 the doctor and 4 the
// mayor. Several rows depend on these places, so reordering the list breaks them.
const std::vector<RoleList> kSix = {R::Godfather, R::NormalKovra, R::Detective, R::Doctor, R::Mayor, R::NormalCitizen};

// Six seats, the local player the detective at seat 2, the clock stopped at kNow.
struct Fixture {
    // Builds the model from the bottom up: the clock is stopped, six players are seated, and then
    // the match deals one role to each seat. The local id picks seat 2 out of them, and the
    // recording port is connected at the end.
    Fixture() : model(BoardGame::Logic::MatchRuleSet::NightAndDay)
    {
        Platform::UtcClock::UseSimulated(kNow);
        std::vector<BoardGame::Logic::PlayerData> seats;
        for (int i = 0; i < 6; ++i) {
            BoardGame::Logic::PlayerData p;
            p.userId = i;
            p.uuid = "uuid-" + std::to_string(i);
            seats.push_back(p);
        }
        model.SetPlayers(seats);
        match = std::make_unique<BoardGame::Logic::NightDayMatch>(model, BoardGame::Logic::NightDaySettings{});
        EXPECT_TRUE(match->logic->ApplyRoles(kSix));
        Players().localPlayerId = 2;
        // An empty sink swallows reported player ids, so the tests do not depend on where they
        // would otherwise go.
        Players().reportedPlayersSink = [](const std::string&) {};
        model.SetPorts(&port, nullptr, nullptr);
    }
    // The clock is switched through static calls and so is shared by the process; without this,
    // later tests would run with time standing still.
    ~Fixture() { Platform::UtcClock::UseSystem(); }
    BoardGame::Logic::PlayerController& Players() { return *model.playerController; }
    BoardGame::Logic::CommandFlow& Flow() { return *model.commandFlow; }
    // Lists the port's calls first and then the role's, the latter marked "role ". The order
    // between a port call and a role call is therefore lost; the order within each list holds.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> all = port.calls;
        for (const auto& c : role.calls) all.push_back("role " + c);
        return all;
    }

    GameModel model;
    // Built on the model, so it is declared after it: members are destroyed in reverse order and
    // the match goes first.
    std::unique_ptr<BoardGame::Logic::NightDayMatch> match;
    // Must stay above port, whose initialiser takes it; members are constructed in the order they
    // are declared.
    Port::MainGamePresenterManager presenter;
    RecordingPort port{presenter, nullptr};
    RecordingRole role;
};

// Builds a command of the given type on the fixture's model. The role is not a constructor
// argument, so it is set here, before any Execute. The command keeps plain pointers into the
// fixture, which must therefore outlive it.
template <typename Cmd, typename Record>
std::shared_ptr<ICommand> Make(Fixture& f, Record record)
{
    auto command = std::make_shared<Cmd>(&f.model, std::move(record));
    command->role = &f.role;
    return command;
}

// Puts the same four leading values in front of the ones that belong to the record. The 7 is the
// command number, which the text-form test reads back as commandNumber.
template <typename Record, typename... Values>
Record Rec(Values&&... values)
{
    return Record("name", 7, 2, 6, std::forward<Values>(values)...);
}

// One command with its expected effects. The test runs before on a new fixture, then make, then
// Execute, compares the calls, finishes the step and runs check at the end.
struct Row {
    std::string name;  // the GetName text
    std::function<void(Fixture&)> before;
    std::function<std::shared_ptr<ICommand>(Fixture&)> make;
    // The exact result of Fixture::Calls. An empty list says that the command must change the
    // model without calling a slot.
    std::vector<std::string> calls;
    // False means the command waits for the port: it counts as finished only after the kept
    // completion has run.
    bool finishesAtOnce;
    // Runs after the step has finished, so it sees changes made by Execute as well as those made
    // by the completion.
    std::function<void(Fixture&)> check;
};

// Fills a before or check that has nothing to do. The test calls both without a test for
// emptiness, so each row needs a callable there.
void Nothing(Fixture&) {}

// Builds the table afresh on each call. The lambdas outlive this function, so they capture the
// local records below by value; a reference would dangle once the table is returned.
std::vector<Row> Rows()
{
    using V = std::vector<int>;
    BoardGame::Logic::Kovra::NightResultsData night;
    // The 8 makes this entry count as the inquiry. The edge cases show the contrast: the same use
    // paired with 0 yields no inquiry.
    night.abilitySuccess = {{BoardGame::Logic::Kovra::AbilityUse(true, true), 8}};
    BoardGame::Logic::DayAnnouncementData silenced;
    silenced.silencedId = 5;
    BoardGame::Logic::MatchStatsData stats;
    stats.players.push_back({});
    // This is the uuid of seat 2, so the one entry in the statistics belongs to the local player.
    stats.players.back().uuid = "uuid-2";
    std::vector<BoardGame::Logic::PlayerData> seats(6);
    for (int i = 0; i < 6; ++i) seats[size_t(i)].userId = i;
    // The night entry of seat 2. The waiting step has to pick it by MyId and pass on that the
    // player can act.
    RoleInfo mine;
    mine.MyId = 2;
    mine.CanAction = true;
    mine.CustomProperty2 = R::Detective;

    // Names are compared character by character with GetName, so leading spaces and unusual
    // spellings are part of the expectation. Two rows carry the name AnnounceGreenPath: one
    // announces the path, the other waits for its selection.
    return {
        {"ActivateSimVoice", Nothing,
         [](Fixture& f) { return Make<ActivateSimVoiceCommand_Photon>(f, Rec<ActivateSimVoiceCommandData_Photon>(V{0, 1}, kAgo4, 3, true)); },
         {"ShowExitedPlayer(3)", "ActivateVoice_Photon(2,-2,false,false,false,false,[0,1])"}, true, Nothing},
        {"ActivateVoice", Nothing,
         [](Fixture& f) {
             // The next speaker is the head of the queue, so {4, 5} gives 4. Speaker 2 is the
             // local player and gets a talk callback; the edge case with speaker 4 gets none.
             return Make<ActivateVoiceCommand_Photon>(
                 f, Rec<ActivateVoiceCommandData_Photon>(2, V{4, 5}, false, false, V{2}, V{2}, kAgo4));
         },
         {"role ActivateVoice_Photon(2,4,false,true,true,false,4,0,true)"}, true,
         [](Fixture& f) {
             // Apart from the call, the step moves the flow on: the speaker is set, the challenge
             // speaker is cleared to -1, and the waiting start is the record's time rather than
             // the current one.
             EXPECT_EQ(f.Flow().currentSpeakerId, 2);
             EXPECT_TRUE(f.Flow().hasFirstSpoken);
             EXPECT_EQ(f.Flow().challengeSpeakerId, -1);
             EXPECT_EQ(f.Flow().waitForStartTime, kAgo4);
         }},
        {"AnnounceBeautifulMind", [](Fixture& f) { f.Players().SetSpectatorState(3); },
         [](Fixture& f) {
             // The pair holds the guess, player 4 as mayor, and 3 is the player on the way out. In
             // the expected call the mayor appears as role number 0.
             return Make<AnnounceBeautifulMindCommand_Photon>(
                 f, Rec<AnnounceBeautifulMindCommandData_Photon>(std::pair{4, R::Mayor}, true, 3));
         },
         {"AnnounceBeautifulMind(4,0,3,true)"}, false,
         [](Fixture& f) {
             // A successful guess brings player 3 back: the spectator state set beforehand is gone
             // and no exit is pending. The guessed player 4 is listed as exposed.
             EXPECT_EQ(f.Players().spectators.count(3), 0u);
             EXPECT_EQ(f.Players().PendingExitingPlayerId(), -1);
             EXPECT_EQ(f.Players().exposedRolePlayers, V{4});
         }},
        {"AnnounceChallenge", [](Fixture& f) { f.Flow().canCurrentSpeakerGiveChallenge = false; },
         [](Fixture& f) {
             // The flag is set to false on the flow beforehand and to true on the record, so the
             // final check can pass only if the command carries it over.
             auto data = Rec<AnnounceChallengeCommandData_Photon>(std::pair{1, 2});
             data.canGiveChallenge = true;
             return Make<AnnounceChallengeCommand_Photon>(f, data);
         },
         {"AnnounceChallenge(1,true)"}, true, [](Fixture& f) { EXPECT_TRUE(f.Flow().canCurrentSpeakerGiveChallenge); }},
        {" AnnounceFinalVoteResultsCommand", Nothing,
         [](Fixture& f) {
             return Make<AnnounceFinalVoteResultsCommand_Photon>(
                 f, Rec<AnnounceFinalVoteResultsData_Photon>(std::map<int, V>{{3, {0, 1}}}, V{3}, true));
         },
         {"AnnounceFinalVoteResults_Photon([3],true)"}, false,
         [](Fixture& f) {
             // A single exiting player also becomes the pending one. With two exits the pending id
             // is left as it was, which the edge cases check.
             EXPECT_EQ(f.Players().exitingPlayers, V{3});
             EXPECT_EQ(f.Players().PendingExitingPlayerId(), 3);
         }},
        {"AnnounceGreenPath", Nothing,
         [](Fixture& f) { return Make<AnnounceGreenPathCommand_Photon>(f, Rec<AnnounceGreenPathCommandData_Photon>(4, 3)); },
         {"AnnounceGreenPath(3,4)"}, false,
         [](Fixture& f) {
             // The record names the green player first and the exiting one second, while the port
             // takes them the other way round: (4, 3) becomes the call (3,4).
             EXPECT_TRUE(f.Players().lastMoveModel.isInGreenPath);
             EXPECT_EQ(f.Players().lastMoveModel.greenPathPlayerId, 4);
         }},
        {"AnnounceHandshakeResult", Nothing,
         [](Fixture& f) {
             return Make<AnnounceHandshakeResultCommand_Photon>(f, Rec<AnnounceHandshakeResultCommandData_Photon>(0, false));
         },
         {"AnnounceHandshakeResult(0,false,3)"}, false, Nothing},
        {"AnnounceHandshakeSelect", Nothing,
         [](Fixture& f) {
             return Make<AnnounceHandshakeSelectCommand_Photon>(
                 f, Rec<AnnounceHandshakeSelectCommandData_Photon>(std::pair{0, 1}, 1));
         },
         {"AnnounceHandshakeSelect(0,1)"}, false, Nothing},
        {"UpdateInitalVotes", Nothing,
         [](Fixture& f) {
             return Make<AnnounceInitialVoteCommand_Photon>(
                 f, Rec<AnnounceInitialVoteCommandData_Photon>(std::tuple{1, 0, 3}, V{3}));
         },
         {"UpdateVotes(0,[3])"}, true,
         [](Fixture& f) {
             // In the tuple {1, 0, 3} the 3 is the player voted for and becomes the key in
             // initialVotes, while 0 is the voter passed to UpdateVotes.
             ASSERT_EQ(f.model.initialVotes.count(3), 1u);
             EXPECT_EQ(f.model.initialVotes[3][0], 1);
             EXPECT_EQ(f.model.initialVoteCount, 1);
         }},
        {"AnnounceInitialVoteResults", Nothing,
         [](Fixture& f) {
             return Make<AnnounceInitialVoteResultsCommand_Photon>(
                 f, Rec<AnnounceInitialVoteResultsCommandData_Photon>(std::map<int, V>{{3, {0}}}, V{3, 5}, V{}));
         },
         {"AnnounceInitialVoteResults_Photon([3,5])", "HideLastMoveMarks()"}, false,
         [](Fixture& f) {
             // The record's map holds votes for player 3 alone, so a size of 2 shows that
             // finalVotes gets an entry for each of the defendants 3 and 5.
             EXPECT_EQ(f.model.finalVotes.size(), 2u);
             EXPECT_EQ(f.Players().inDefensePlayers, (V{3, 5}));
             // Cleared so that the coming defence round starts without a first speaker having
             // spoken.
             EXPECT_FALSE(f.Flow().hasFirstSpoken);
         }},
        {"AnnounceLastMove",
         [](Fixture& f) {
             // Fills the defence list and leaves two cards open, so the checks can see the list
             // being emptied and one card being taken away.
             f.Players().SetExcludedPlayers({3});
             f.Players().lastMoveModel.availableLastMoves = {LastMove::Vertigo, LastMove::Insomnia};
         },
         [](Fixture& f) {
             return Make<AnnounceLastMoveCommand_Photon>(f, Rec<AnnounceLastMoveCommandData_Photon>(std::pair{3, LastMove::Insomnia}));
         },
         {"AnnounceLastMove(3,5,2)"}, false,
         [](Fixture& f) {
             // Insomnia empties the defence list and leaves the stock, so Vertigo is the one card
             // still to be drawn. A final shot would keep the list, as the edge cases show.
             EXPECT_TRUE(f.Players().inDefensePlayers.empty());
             EXPECT_EQ(f.Players().lastMoveModel.selectedLastMove, LastMove::Insomnia);
             EXPECT_EQ(f.Players().lastMoveModel.availableLastMoves, std::vector<LastMove>{LastMove::Vertigo});
         }},
        {"AnnounceMayorAction", Nothing,
         [](Fixture& f) {
             return Make<AnnounceMayorActionCommand_Photon>(
                 f, Rec<AnnounceMayorActionCommandData_Photon>(std::map<int, V>{{3, {0}}}, V{3},
                                                               BoardGame::Logic::MayorAbilityData{true, 3}));
         },
         {"AnnounceMayorAction(1,true,3)"}, false,
         [](Fixture& f) {
             // The ability data must reach the mayor's own role object. Once it is marked used,
             // the role refuses another use, and the selected player 3 becomes the pending exit.
             auto* mayor = f.Players().GetMayorRole();
             ASSERT_NE(mayor, nullptr);
             EXPECT_TRUE(mayor->GetAbilityData().abilityUsed);
             EXPECT_FALSE(mayor->CanUseAbilityOnce());
             EXPECT_EQ(f.Players().PendingExitingPlayerId(), 3);
         }},
        {"AnnounceRedCarpet", Nothing,
         [](Fixture& f) { return Make<AnnounceRedCarpetCommand_Photon>(f, Rec<AnnounceRedCarpetCommandData_Photon>(5, 3)); },
         {"AnnounceRedCarpet(3,5)"}, false,
         [](Fixture& f) {
             // As with the green path, the record's order is turned round for the port: (5, 3) is
             // announced as (3,5), with 5 as the red carpet player.
             EXPECT_TRUE(f.Players().lastMoveModel.isInRedCarpet);
             EXPECT_EQ(f.Players().lastMoveModel.redCarpetPlayerId, 5);
         }},
        {"Announce Start Vote", Nothing,
         [](Fixture& f) {
             auto data = Rec<AnnounceStartVoteCommandData_Photon>();
             // Candidates are required: without them the command logs an error and finishes
             // without calling the port. The local player 2 is among the players in the game, so
             // the call says that he can vote.
             data.whoCanBeVoted = {0, 1};
             data.inGamePlayerIds = {0, 1, 2};
             return Make<AnnounceStartVoteCommand_Photon>(f, data);
         },
         {"AnnounceStartVote(true)"}, false, Nothing},
        {"DayAnnouncement", [](Fixture& f) { f.model.isNight = true; },
         [silenced](Fixture& f) {
             return Make<DayAnnouncementCommand_Photon>(f, Rec<DayAnnouncementCommandData_Photon>(silenced, V{}));
         },
         {}, true,
         [](Fixture& f) {
             // The model was put into night beforehand, so this shows the announcement turning it
             // into day.
             EXPECT_FALSE(f.model.isNight);
             EXPECT_EQ(f.Players().silencedId, 5);
         }},
        {"EndOfTheNight", Nothing,
         [night](Fixture& f) {
             // The day data travels with the end of the night and is stored on the model, where
             // the check finds the silenced id 1 again.
             BoardGame::Logic::DayAnnouncementData day;
             day.silencedId = 1;
             return Make<EndOfTheNightCommand_Photon>(f, Rec<EndOfTheNightCommandData_Photon>(night, day, true));
         },
         {"AnnounceEndOfNight(success,true)"}, false, [](Fixture& f) { EXPECT_EQ(f.model.dayAnnouncement.silencedId, 1); }},
        {"FinishGameCommand_Photon", Nothing,
         [stats](Fixture& f) { return Make<FinishGameCommand_Photon>(f, Rec<FinishGameCommandData_Photon>(1, stats)); },
         {"FinishGame(1,false)"}, false, [](Fixture& f) { EXPECT_EQ(f.model.matchStatsData["players"].size(), 1u); }},
        {"HandleNightCommand_Photon", Nothing,
         [](Fixture& f) {
             // The role list needs an entry for seat 2, because the local player's card is looked
             // up there; a list of two makes the step finish without effect. The ids {0, 1, 2}
             // include the local player, who is expected to be alive.
             return Make<HandleNightCommand_Photon>(
                 f, Rec<HandleNightCommandData_Photon>(V{0, 1, 2}, false, 4,
                                                       std::vector<RoleList>{R::Godfather, R::NormalKovra, R::Detective,
                                                                             R::Doctor, R::Mayor, R::NormalCitizen}));
         },
         {"HandleNight_Photon(4,false,2,-1,7,true,true)"}, false, [](Fixture& f) { EXPECT_TRUE(f.model.isNight); }},
        {"RandomPlayerExit_Photon", Nothing,
         [](Fixture& f) {
             return Make<RandomPlayerExitCommand_Photon>(f, Rec<RandomPlayerExitCommandData_Photon>(5, V{3, 5}));
         },
         {"AnnounceRandomExit(5,[3,5])"}, false, [](Fixture& f) { EXPECT_EQ(f.Players().PendingExitingPlayerId(), 5); }},
        {"SetChallengeSpeaker", Nothing,
         [](Fixture& f) {
             // The pair is getter then giver: player 3 receives the challenge from player 2.
             return Make<SetChallengeSpeakerCommand_Photon>(f, Rec<SetChallengeSpeakerCommandData_Photon>(std::pair{3, 2}));
         },
         {"SetChallengeSpeaker_Photon(3,2)"}, true,
         [](Fixture& f) {
             EXPECT_EQ(f.Flow().challengeSpeakerId, 3);
             // Once the challenge is handed over the speaker cannot give another, until an
             // AnnounceChallenge record allows it again.
             EXPECT_FALSE(f.Flow().canCurrentSpeakerGiveChallenge);
         }},
        {"SetFinalShot", Nothing,
         [](Fixture& f) { return Make<SetFinalShotCommand_Photon>(f, Rec<SetFinalShotCommandData_Photon>(3)); },
         {"AnnounceFinalShot(3)"}, false,
         [](Fixture& f) {
             // The shot only marks player 3 as the temporary one. The change of role comes with
             // the night actions step, which the edge cases cover.
             EXPECT_TRUE(f.Players().lastMoveModel.isInFinalShot);
             EXPECT_EQ(f.Players().tempKovraId, 3);
         }},
        {"SetupGame", [](Fixture& f) { f.model.isNight = true; },
         [seats](Fixture& f) {
             return Make<SetupGameCommand_Photon>(
                 f, Rec<SetupGameCommandData_Photon>(std::vector<BoardGame::Logic::UserSmallData>{}, seats, 2,
                                                     std::string("room-7"), std::vector<BoardGame::Logic::PlayerModelData>{}));
         },
         {}, true,
         [](Fixture& f) {
             // Setup works on the model alone: it ends the night set beforehand and keeps the
             // record's voice room id, with no slot called.
             EXPECT_FALSE(f.model.isNight);
             EXPECT_EQ(f.Flow().voiceRoomId, "room-7");
         }},
        {"SetVertigoOnPlayer", [](Fixture& f) { f.Players().PendingExitingPlayerId() = 3; },
         [](Fixture& f) {
             return Make<SetVertigoOnPlayerCommand_Photon>(f, Rec<SetVertigoOnPlayerCommandData_Photon>(5, 3));
         },
         {"AnnounceVertigo(5)"}, false,
         [](Fixture& f) {
             // In the record (5, 3) player 5 gets the vertigo, and player 3, pending exit until
             // now, ends up among the spectators.
             EXPECT_EQ(f.Players().lastMoveModel.vertigoPlayerId, 5);
             EXPECT_TRUE(f.Players().lastMoveModel.isInVertigo);
             EXPECT_EQ(f.Players().spectators.count(3), 1u);
         }},
        {"StartGame", Nothing,
         [](Fixture& f) { return Make<StartGameCommand_Photon>(f, Rec<StartGameCommandData_Photon>(kSix, V{1, 2})); },
         {"StartGame_Photon(6 roles,2,2)"}, false,
         [](Fixture& f) {
             // The first speaker is the head of the speaker list, so {1, 2} gives 1. A list
             // without speakers stops the step early.
             EXPECT_EQ(f.Flow().firstSpeakerId, 1);
             EXPECT_EQ(f.Players().speakers, (V{1, 2}));
             EXPECT_TRUE(f.model.isNight);
             // An ASSERT because the next line dereferences the pointer; an EXPECT would go on and
             // crash.
             ASSERT_NE(f.model.gameInformationController.serverRolesConfig, nullptr);
             EXPECT_EQ(f.model.gameInformationController.serverRolesConfig->GetAllRoles(6), kSix);
         }},
        {"UpdateFinalVotes", Nothing,
         [](Fixture& f) {
             // The voter appears both in the pair and in its own field, and both are set to 4. No
             // defence list is passed on, so the call ends with an empty one.
             auto data = Rec<UpdateFinalVotesCommandData_Photon>(std::pair{4, 3});
             data.voterId = 4;
             return Make<UpdateFinalVotesCommand_Photon>(f, data);
         },
         {"UpdateVotes(4,[])"}, true, Nothing},
        {"UpdateNightActionSelectionCommand_Photon", Nothing,
         [](Fixture& f) {
             return Make<UpdateNightActionSelectionCommand_Photon>(
                 f, Rec<UpdateNightActionSelectionCommandData_Photon>(BoardGame::Command::RoleActionsData{}, kAgo4));
         },
         {}, true, Nothing},
        {"waitForBeautifulMindSelect", Nothing,
         [](Fixture& f) {
             return Make<WaitForBeautifulMindSelectCommand_Photon>(f, Rec<WaitForBeautifulMindSelectCommandData_Photon>(2, kAgo4));
         },
         {"role WaitForBeautifulMindSelect_Photon(true,0)"}, true, Nothing},
        {"WaitForFinalVote", Nothing,
         [](Fixture& f) {
             // Two defendants lead to a pick instead of a yes or no vote. The local player 2 is in
             // the game and is not a defendant, so he can vote.
             auto data = Rec<WaitForFinalVoteCommandData_Photon>(V{3, 5}, kAgo4);
             data.inGamePlayerIds = {0, 1, 2, 3, 5};
             return Make<WaitForFinalVoteCommand_Photon>(f, data);
         },
         {"role WaitForPlayerPick([3,5],true,4)"}, true, [](Fixture& f) { EXPECT_EQ(f.Flow().waitForStartTime, kAgo4); }},
        {"AnnounceGreenPath", Nothing,
         [](Fixture& f) {
             return Make<WaitForGreenPathSelectCommand_Photon>(f, Rec<WaitForGreenPathSelectCommandData_Photon>(2, kAgo4));
         },
         {"role WaitForGreenPathSelect(4,true)"}, true, Nothing},
        {"WaitForHandshake", Nothing,
         [](Fixture& f) {
             // The list {0, 1} is what reaches the role as the players to choose from; the {3}
             // before it does not appear in the call. Voter 2 is the local player, so he can
             // select and receives a callback.
             return Make<WaitForHandshakeCommand_Photon>(
                 f, Rec<WaitForHandshakeCommandData_Photon>(2, 1, kAgo4, V{3}, V{0, 1}, std::map<int, int>{}));
         },
         {"role WaitForHandshake_Photon(4,[0,1],2,true,true)"}, true, Nothing},
        {" WaitForInitialVote", Nothing,
         [](Fixture& f) {
             // The record leaves the local player 2 out of the game ids, so the call reports him
             // as out. Its spent time is 0 although the record's start lies four seconds back.
             auto data = Rec<WaitForInitialVoteCommandData_Photon>(3, V{4, 5}, kAgo4);
             data.inGamePlayerIds = {0, 1, 3};
             return Make<WaitForInitialVoteCommand_Photon>(f, data);
         },
         {"role WaitForVote(3,4,true,0,true,[])"}, true, [](Fixture& f) { EXPECT_EQ(f.Flow().currentSpeakerId, 3); }},
        {"WaitForLastMoveSelect", Nothing,
         [](Fixture& f) {
             // Player 2 is both the one leaving and the local player, so he can choose between the
             // two cards.
             return Make<WaitForLastMoveSelectCommand_Photon>(
                 f, Rec<WaitForLastMoveSelectCommandData_Photon>(2, kAgo4, std::vector<LastMove>{LastMove::Vertigo,
                                                                                              LastMove::GreenPath}));
         },
         {"role WaitForLastMoveSelectFrom(4,true,2,[0,1],0)"}, true, Nothing},
        {"WaitForMayorAction", Nothing,
         [](Fixture& f) {
             auto data = Rec<WaitForMayorActionCommandData_Photon>(4, kAgo4);
             // The local player is the detective, not the mayor; the expected permission to act
             // follows this flag on the record. No finish callback is passed, which is the last
             // false in the call.
             data.canMayorAction = true;
             data.startTime = kAgo4;
             return Make<WaitForMayorActionCommand_Photon>(f, data);
         },
         {"role WaitForAbilityUse(4,true,false)"}, true, Nothing},
        {"WaitForNightActionsCommand_Photon", Nothing,
         [mine](Fixture& f) {
             // The record's start is ignored for timing: the role is told 0 seconds spent and the
             // flow's waiting start becomes kNow. The entry for the local player is found in the
             // list by its id.
             return Make<WaitForNightActionsCommand_Photon>(
                 f, Rec<WaitForNightActionsCommandData_Photon>(V{0, 1, 2}, kAgo4, std::vector<RoleInfo>{mine}));
         },
         {"role WaitForNightAction_Photon(0,0,2,true)"}, true, [](Fixture& f) { EXPECT_EQ(f.Flow().waitForStartTime, kNow); }},
        {"WaitForRedCarpetSelect", Nothing,
         [](Fixture& f) {
             // Player 3 is to choose, and the local player is 2, so he is shown the step without
             // the right to select. The vertigo row below has id 2 and allows it.
             return Make<WaitForRedCarpetSelectCommand_Photon>(f, Rec<WaitForRedCarpetSelectCommandData_Photon>(3, kAgo4));
         },
         {"role WaitForRedCarpetSelect(4,false)"}, true, Nothing},
        {"WaitForVertigoSelect", Nothing,
         [](Fixture& f) {
             return Make<WaitForVertigoSelectCommand_Photon>(f, Rec<WaitForVertigoSelectCommandData_Photon>(2, kAgo4));
         },
         {"role WaitForVertigoSelect(4,true)"}, true, Nothing},
    };
}

}  // namespace

// Each row gets a new fixture, so no row sees state left by another. The call list and the
// finished flag are compared before the completion runs, because running it could change both.
TEST(LegacyCommands, EachStepCallsItsSlotChangesTheModelAndFinishesAsItShould)
{
    const auto rows = Rows();
    // Guards against a row being lost by accident; adding or removing a row means changing this
    // number.
    ASSERT_EQ(rows.size(), 36u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        // The preparation comes before the command is built, so a constructor that reads the model
        // sees the prepared state too.
        row.before(f);
        auto command = row.make(f);
        EXPECT_EQ(command->GetName(), row.name);
        command->Execute();
        EXPECT_EQ(f.Calls(), row.calls);
        EXPECT_EQ(command->IsFinished(), row.finishesAtOnce);
        if (!row.finishesAtOnce) {
            // The rest finish when the port calls the step's completion.
            ASSERT_TRUE(static_cast<bool>(f.port.pending));
            // Plays the presenter reporting that it is done. The assertion before it makes sure a
            // completion was in fact handed over.
            f.port.pending();
            EXPECT_TRUE(command->IsFinished());
        }
        row.check(f);
    }
}

// ToString has two outcomes: the record as JSON, or the bare type name. The commands are built but
// not executed, so one fixture can serve the whole table.
TEST(LegacyCommands, TextFormsAreTheRecordOrTheTypeName)
{
    Fixture f;
    for (const auto& row : Rows()) {
        SCOPED_TRACE(row.name);
        auto command = row.make(f);
        const std::string text = command->ToString();
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        const bool typeName = text.rfind("BoardGame.Command.Kovra.", 0) == 0;
        // The five commands whose text is the type name. A command that moves from one form to the
        // other has to be added or removed here.
        const bool named = row.name == "ActivateSimVoice" || row.name == "AnnounceHandshakeResult" ||
                           row.name == "AnnounceHandshakeSelect" || row.name == "WaitForHandshake" ||
                           row.name == "WaitForNightActionsCommand_Photon";
        EXPECT_EQ(typeName, named) << text;
        // The type name is not JSON and parsing it would throw, so only the other texts are
        // parsed.
        if (!typeName) EXPECT_EQ(BoardGame::Command::Json::parse(text)["commandNumber"], 7);
    }
    // A default record gives the same text, so the type name does not depend on what the record
    // holds.
    EXPECT_EQ(Make<WaitForHandshakeCommand_Photon>(f, WaitForHandshakeCommandData_Photon{})->ToString(),
              "BoardGame.Command.Kovra.WaitForHandshakeCommand_Photon");
}

// Commands can be built from loose values or from a finished record. The seven built from values
// carry their own opcode; those built from records report opcode 0, apart from two that raise when
// asked.
TEST(LegacyCommands, OnlyTheSevenHostSideConstructorsSetAnOpcode)
{
    Fixture f;
    GameModel* m = &f.model;
    // The first argument of each constructor is the command number, read back through Number
    // below. The voice command must stay last, because it is fetched with back() and cast.
    const std::vector<std::pair<std::shared_ptr<ICommand>, OpCode>> built = {
        {std::make_shared<SetChallengeSpeakerCommand_Photon>(1, 2, 0, m, std::pair{3, 4}), OpCode::SetChallengeSpeaker},
        {std::make_shared<AnnounceInitialVoteResultsCommand_Photon>(1, 2, 0, m, std::map<int, std::vector<int>>{},
                                                                    std::vector<int>{3}, std::vector<int>{}),
         OpCode::AnnounceInitialVoteResults},
        {std::make_shared<UpdateFinalVotesCommand_Photon>(1, 2, 0, m, std::pair{3, 4}), OpCode::UpdateFinalVotes},
        {std::make_shared<WaitForFinalVoteCommand_Photon>(1, 2, 0, m, std::vector<int>{3}, kNow), OpCode::WaitForFinalVote},
        {std::make_shared<WaitForInitialVoteCommand_Photon>(1, 2, 0, m, 3, std::vector<int>{4}, kNow),
         OpCode::WaitForInitialVote},
        {std::make_shared<WaitForMayorActionCommand_Photon>(1, 2, 0, m, 4, kNow), OpCode::WaitForMayorAction},
        {std::make_shared<ActivateVoiceCommand_Photon>(1, 2, 0, m, 3, std::vector<int>{4, 5}, false, 9, true, kNow, 0),
         OpCode::ActivateVoice},
    };
    for (const auto& [command, opCode] : built) {
        SCOPED_TRACE(command->GetName());
        EXPECT_EQ(command->GetOpCode(), opCode);
        EXPECT_EQ(command->Number(), 1);
        // Their own name is the record's name text: no timer.
        EXPECT_EQ(BoardGame::Command::Json::parse(command->ToString())["commandTimer"], 0);
    }
    // The static cast does no check at run time, so it is correct only while the last entry of the
    // list is the voice command.
    auto voice = std::static_pointer_cast<ActivateVoiceCommand_Photon>(built.back().first);
    // These checks tie constructor arguments to fields: the queue is {4, 5}, the true marks a
    // challenge turn, and kNow is the start. The list of those who can get a challenge is not
    // among the arguments and stays empty.
    EXPECT_EQ(voice->data.inQueuePlayerList, (std::vector<int>{4, 5}));
    EXPECT_TRUE(voice->data.isCurrentTurnChallenge);
    EXPECT_EQ(voice->data.startTime, kNow);
    EXPECT_TRUE(voice->data.whoCanGetChallenge.empty());
    // Every receiving-side record keeps opcode 0.
    for (const auto& row : Rows()) {
        // These two raise from GetOpCode instead of returning a value, which a later test checks.
        if (row.name == "AnnounceLastMove" || row.name == "RandomPlayerExit_Photon") continue;
        // SetupGame is the name that belongs to opcode 0, so this comparison means that no opcode
        // was set, not that the command sets up a game.
        EXPECT_EQ(row.make(f)->GetOpCode(), OpCode::SetupGame) << row.name;
    }
}

// Each block or loop turn builds its own fixture, so the cases are independent, and the trace text
// says which one failed.
TEST(LegacyCommands, EdgeCasesOfTheSteps)
{
    {
        SCOPED_TRACE("an empty queue gives -1 as the next speaker and the next to be voted");
        Fixture f;
        // Speaker 4 is not the local player, so the expected call has no talk callback. The empty
        // queue has no head to name as next speaker and yields -1.
        Make<ActivateVoiceCommand_Photon>(
            f, Rec<ActivateVoiceCommandData_Photon>(4, std::vector<int>{}, true, false, std::vector<int>{},
                                                    std::vector<int>{2, 4}, kAgo4))
            ->Execute();
        Make<WaitForInitialVoteCommand_Photon>(f, Rec<WaitForInitialVoteCommandData_Photon>(3, std::vector<int>{}, kAgo4))
            ->Execute();
        EXPECT_EQ(f.role.calls, (std::vector<std::string>{"ActivateVoice_Photon(4,-1,true,false,false,false,4,0,false)",
                                                          "WaitForVote(3,-1,true,0,true,[])"}));
    }
    {
        SCOPED_TRACE("a negative speaker finishes without the role");
        Fixture f;
        Platform::LogCapture log;
        auto command = Make<ActivateVoiceCommand_Photon>(
            f, Rec<ActivateVoiceCommandData_Photon>(-1, std::vector<int>{1}, false, false, std::vector<int>{},
                                                    std::vector<int>{}, kAgo4));
        // With speaker -1 nobody can be given the voice. The step logs an error and still
        // finishes, so it does not hold up the commands behind it.
        command->Execute();
        EXPECT_TRUE(command->IsFinished());
        EXPECT_TRUE(f.role.calls.empty());
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "current soeaker is -1"));
    }
    {
        SCOPED_TRACE("two exit players keep the pending id");
        Fixture f;
        // Starts from 1, a value that is in neither list, so an overwrite by 3 or 5 would be
        // noticed.
        f.Players().PendingExitingPlayerId() = 1;
        Make<AnnounceFinalVoteResultsCommand_Photon>(
            f, Rec<AnnounceFinalVoteResultsData_Photon>(std::map<int, std::vector<int>>{}, std::vector<int>{3, 5}, false))
            ->Execute();
        EXPECT_EQ(f.Players().PendingExitingPlayerId(), 1);
        EXPECT_EQ(f.Players().exitingPlayers, (std::vector<int>{3, 5}));
    }
    // Each pair is a card and whether the defence list survives it. The final shot keeps the list;
    // the ordinary card and the default value clear it.
    for (auto [card, keeps] : {std::pair{LastMove::FinalShot, true}, {LastMove::Insomnia, false}, {LastMove::Default, false}}) {
        SCOPED_TRACE("last move " + std::to_string(int(card)));
        Fixture f;
        // Leaves players 3 and 5 in the defence list, without which the check could not tell
        // keeping from clearing.
        f.Players().SetExcludedPlayers({3, 5});
        Make<AnnounceLastMoveCommand_Photon>(f, Rec<AnnounceLastMoveCommandData_Photon>(std::pair{3, card}))->Execute();
        EXPECT_EQ(f.Players().inDefensePlayers.empty(), !keeps);
    }
    {
        SCOPED_TRACE("the last inquiry entry is passed; none gives none");
        Fixture f;
        BoardGame::Logic::Kovra::NightResultsData night;
        // Three entries, of which the middle one, with 0, is not an inquiry. Of the two with 8 the
        // later one wins, and it failed, so the expected text is "failed" although the first
        // succeeded.
        night.abilitySuccess = {{BoardGame::Logic::Kovra::AbilityUse(true, true), 8},
                                {BoardGame::Logic::Kovra::AbilityUse(true, true), 0},
                                {BoardGame::Logic::Kovra::AbilityUse(true, false), 8}};
        Make<EndOfTheNightCommand_Photon>(f, Rec<EndOfTheNightCommandData_Photon>(night, BoardGame::Logic::DayAnnouncementData{}, true))
            ->Execute();
        // With the entry for 0 alone there is no inquiry left to pass, so the port gets none.
        night.abilitySuccess = {{BoardGame::Logic::Kovra::AbilityUse(true, true), 0}};
        f.Players().localPlayerId = 0;  // not the detective: the inquiry is not shown
        Make<EndOfTheNightCommand_Photon>(f, Rec<EndOfTheNightCommandData_Photon>(night, BoardGame::Logic::DayAnnouncementData{}, true))
            ->Execute();
        EXPECT_EQ(f.port.calls, (std::vector<std::string>{"AnnounceEndOfNight(failed,true)", "AnnounceEndOfNight(none,false)"}));
    }
    {
        SCOPED_TRACE("one defendant asks yes or no, two ask for a pick");
        Fixture f;
        // A single defendant goes through WaitForVote, with -1 as next because no one follows. The
        // local player 2 is in the game, so he is not reported as out.
        auto one = Rec<WaitForFinalVoteCommandData_Photon>(std::vector<int>{3}, kAgo4);
        one.inGamePlayerIds = {2, 3};
        Make<WaitForFinalVoteCommand_Photon>(f, one)->Execute();
        // Now the local player is himself one of the two defendants, which is why the pick is
        // offered without the right to vote. It reports 4 seconds spent, where the single vote
        // reports 0.
        auto two = Rec<WaitForFinalVoteCommandData_Photon>(std::vector<int>{2, 3}, kAgo4);
        two.inGamePlayerIds = {2, 3};
        Make<WaitForFinalVoteCommand_Photon>(f, two)->Execute();
        EXPECT_EQ(f.role.calls, (std::vector<std::string>{"WaitForVote(3,-1,false,0,false,[])",
                                                          "WaitForPlayerPick([2,3],false,4)"}));
    }
    {
        SCOPED_TRACE("a pending temporary killer is converted; AmITempKovra answers for that id");
        Fixture f;
        // Seat 3 was dealt the doctor. With this id pending, the night actions command turns the
        // seat into the temporary role, and the question is answered with yes for 3 and no for 2.
        f.Players().tempKovraId = 3;
        WaitForNightActionsCommand_Photon command(&f.model, {});
        EXPECT_TRUE(command.AmITempKovra(3));
        EXPECT_EQ(f.Players().GetRoleTypeOfPlayer(3), R::TempKovra);
        EXPECT_FALSE(command.AmITempKovra(2));
    }
    {
        SCOPED_TRACE("the speaker's phase: discussion, defence, or final vote when all in queue are offline");
        Fixture f;
        // Builds a voice command for speaker 1, runs just its SetGameState and reads the phase
        // back from the checker. Nothing is executed, so the calls differ only in their arguments
        // and in who is offline.
        auto phase = [&f](bool defence, std::vector<int> queue) {
            ActivateVoiceCommand_Photon command(&f.model, Rec<ActivateVoiceCommandData_Photon>(
                                                              1, queue, defence, false, std::vector<int>{},
                                                              std::vector<int>{}, kNow));
            command.SetGameState();
            return f.model.commandChecker.GetGameState();
        };
        using BoardGame::Command::GameStates;
        EXPECT_EQ(phase(false, {3}), GameStates::Discussion);
        // A defence turn with nobody queued behind it is the last one, so the phase is already the
        // final vote.
        EXPECT_EQ(phase(true, {}), GameStates::FinalVote);
        EXPECT_EQ(phase(true, {3}), GameStates::Defense);
        // The same queue {3} gave Defense one line earlier. With player 3 offline no one in the
        // queue can speak, and the phase becomes the final vote; the order of these lines matters.
        f.Players().offlinePlayers.Add(3, 0);
        EXPECT_EQ(phase(true, {3}), GameStates::FinalVote);
    }
}

// Two of the commands store a new number. The final shot raises instead, and its number stays at
// the 0 of its default record.
TEST(LegacyCommands, SetNumberStoresOrIsNotImplemented)
{
    Fixture f;
    AnnounceInitialVoteCommand_Photon vote(&f.model, {});
    vote.SetNumber(41);
    EXPECT_EQ(vote.Number(), 41);
    RandomPlayerExitCommand_Photon exit(&f.model, {});
    exit.SetNumber(42);
    EXPECT_EQ(exit.Number(), 42);
    SetFinalShotCommand_Photon shot(&f.model, {});
    EXPECT_THROW(shot.SetNumber(43), NotImplementedError);
    EXPECT_EQ(shot.Number(), 0);
}

// Some slots raise NotImplementedError by design, others accept the call and do nothing. Either
// way no port call may result and the command must not count as finished.
TEST(LegacyCommands, NotImplementedSlotsRaiseAndChangeNothing)
{
    Fixture f;
    AnnounceLastMoveCommand_Photon lastMove(&f.model, {});
    RandomPlayerExitCommand_Photon randomExit(&f.model, {});
    HandleNightCommand_Photon night(&f.model, {});
    SetFinalShotCommand_Photon shot(&f.model, {});
    EXPECT_THROW(lastMove.GetOpCode(), NotImplementedError);
    EXPECT_THROW(randomExit.GetOpCode(), NotImplementedError);
    EXPECT_THROW(randomExit.GetDayNumber(), NotImplementedError);
    EXPECT_THROW(night.GetDayNumber(), NotImplementedError);
    EXPECT_THROW(shot.SpareStepA(), NotImplementedError);
    EXPECT_THROW(shot.SpareStepB(), NotImplementedError);
    SetupGameCommand_Photon setup(&f.model, {});
    StartGameCommand_Photon start(&f.model, {});
    // The same spare slots that raise on the final shot are harmless here, so a caller cannot
    // assume one behaviour for the whole family.
    EXPECT_NO_THROW(setup.SpareStepA());
    EXPECT_NO_THROW(start.SpareStepB());
    EXPECT_TRUE(f.port.calls.empty());
    EXPECT_FALSE(shot.IsFinished());

    // At the invoker's boundary the raise is logged and the queue moves on.
    struct Raising : SetFinalShotCommand_Photon {
        using SetFinalShotCommand_Photon::SetFinalShotCommand_Photon;
        // Sends a raising slot through Execute, the way the command manager reaches a command,
        // instead of calling the slot directly.
        void Execute() override { SpareStepA(); }
    };
    // Starts after the direct calls above, so a match in this capture comes from the command
    // manager's handling.
    Platform::LogCapture log;
    f.model.commandManager.AddCommand(std::make_shared<Raising>(&f.model, SetFinalShotCommandData_Photon{}));
    // The exception must not leave this call. It is logged with the command and slot name, and the
    // manager is idle afterwards, so one raising command does not block the queue.
    f.model.commandManager.HandleCommands();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "SetFinalShot.SpareStepA is not implemented"));
    EXPECT_TRUE(f.model.commandManager.IsIdle());
}

// A record can arrive without a list that its step needs. Such a step must log an error and
// finish, with no slot called and no model change, so that it neither crashes nor blocks.
TEST(LegacyCommands, RecordsWithoutTheirListsFinishWithoutEffect)
{
    struct Case {
        std::string what;
        std::function<std::shared_ptr<ICommand>(Fixture&)> make;
    };
    // What is missing differs: the speaker list is empty, the role list has two entries and so
    // none for seat 2, and the vote has no candidates.
    const std::vector<Case> cases = {
        {"start without speakers",
         [](Fixture& f) { return Make<StartGameCommand_Photon>(f, Rec<StartGameCommandData_Photon>(kSix, std::vector<int>{})); }},
        {"night without my card",
         [](Fixture& f) {
             return Make<HandleNightCommand_Photon>(
                 f, Rec<HandleNightCommandData_Photon>(std::vector<int>{2}, true, 1, std::vector<RoleList>{R::Mayor, R::Doctor}));
         }},
        {"start vote without candidates",
         [](Fixture& f) { return Make<AnnounceStartVoteCommand_Photon>(f, Rec<AnnounceStartVoteCommandData_Photon>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // Starting by day means that a start or night step that went too far would show up as
        // night in the check below.
        f.model.isNight = false;
        // Serves as a marker. The night record asks for a reset, which would clear this flag, so
        // finding it still set shows that the step stopped before touching the model.
        f.Players().lastMoveModel.isInVertigo = true;
        Platform::LogCapture log;
        auto command = c.make(f);
        command->Execute();
        EXPECT_TRUE(command->IsFinished());
        // Covers port and role together, so neither side may have been told about the incomplete
        // record.
        EXPECT_TRUE(f.Calls().empty());
        EXPECT_FALSE(f.model.isNight);
        EXPECT_TRUE(f.Players().speakers.empty());
        EXPECT_TRUE(f.Players().lastMoveModel.isInVertigo) << "the night's reset did not run";
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "the record lacks"));
    }
}
