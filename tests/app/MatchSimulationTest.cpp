// Whole all-bot matches through the program's own offline bootstrap, for both rule sets and
// every seat count the role sets serve, over a range of seeds (PARDAVEL_SIM_SEEDS for more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/OfflineMatch.h"
#include "tests/ShippedAssets.h"
#include "foundation/JsonSerializer.h"
#include "match/commands/OpCode.h"
#include "match/engine/GameModel.h"
#include "match/rules/RulesAssets.h"

namespace {

const BoardGame::Logic::RulesAssets& Assets() { return TestSupport::ShippedAssets(); }

int Seeds()
{
    const char* env = std::getenv("PARDAVEL_SIM_SEEDS");
    return env ? std::max(1, std::atoi(env)) : 3;
}

constexpr size_t kMaxCommands = 3000;

// The parts (game model, then each state model by id) in which two final states differ.
std::string DifferingParts(const std::string& a, const std::string& b)
{
    auto split = [](const std::string& s) {
        auto bar = s.find('|');
        auto model = nlohmann::ordered_json::parse(s.substr(0, bar), nullptr, false);
        auto states = nlohmann::ordered_json::parse(bar == std::string::npos ? "{}" : s.substr(bar + 1), nullptr, false);
        states["<game model>"] = model;
        return states;
    };
    auto x = split(a), y = split(b);
    std::string out;
    if (!x.is_object() || !y.is_object()) return "unreadable";
    for (auto it = x.begin(); it != x.end(); ++it)
        if (!y.contains(it.key()) || y[it.key()] != it.value()) out += it.key() + " ";
    return out;
}

// Watches every agent of a match at every command of the host's numbering: the game-state
// backup restores to the same text (on the host, and on one client in turn), and a client's
// state after a command is the host's after the same command.
class EveryCommandChecks {
public:
    explicit EveryCommandChecks(int players)
        : states_(static_cast<size_t>(players)), seen_(static_cast<size_t>(players), 0)
    {
    }

    void operator()(int seat, BoardGame::Logic::GameModel& model, const BoardGame::Command::ICommand& command)
    {
        using BoardGame::Command::OpCode;
        const auto op = command.GetOpCode();
        // Player messages and reacts are numbered apart from the host's commands.
        if (op == OpCode::MessageCommand || op == OpCode::SendReact) return;
        // The host at every command, and one client in turn beside it: restoring every agent
        // at every command would cost several times the match.
        const int players = static_cast<int>(states_.size());
        const bool roundTrip = seat == 0 || seat == 1 + command.Number() % (players - 1);
        auto& states = model.gameStateDataManager;
        const std::string backup = states.BackupAllData();
        if (roundTrip) {
            ++roundTrips_[seat == 0 ? 0 : 1];
            if (!states.RestoreAllData(backup))
                Fault(seat, command, "its backup does not restore");
            else if (const std::string again = states.BackupAllData(); again != backup)
                Fault(seat, command, "restoring its backup changes it: " + DifferingParts("{}|" + backup, "{}|" + again));
        }
        // The host alone shuffles the roles at set-up; the start command hands them out.
        if (command.Number() < 2) return;
        nlohmann::ordered_json game = nlohmann::ordered_json::object();
        model.BackupData().ToJson(game);
        Record(seat, command, game.dump() + "|" + backup);
    }

    // The first fault found, empty while there is none.
    const std::string& FirstFault() const { return fault_; }
    int HostRoundTrips() const { return roundTrips_[0]; }
    int ClientRoundTrips() const { return roundTrips_[1]; }
    int Compared() const { return compared_; }
    // Host commands that a client was never compared at, summed over the clients.
    size_t Missed() const
    {
        size_t missed = 0;
        for (size_t seat = 1; seat < states_.size(); ++seat) missed += host().size() - seen_[seat];
        return missed;
    }

private:
    const std::map<int, std::string>& host() const { return states_[0]; }

    void Record(int seat, const BoardGame::Command::ICommand& command, std::string state)
    {
        const int number = command.Number();
        if (seat == 0) {
            states_[0][number] = std::move(state);
            // Clients that ran this command first.
            for (size_t client = 1; client < states_.size(); ++client)
                if (auto it = states_[client].find(number); it != states_[client].end()) {
                    Compare(static_cast<int>(client), command, it->second);
                    states_[client].erase(it);
                }
            return;
        }
        if (auto it = host().find(number); it != host().end())
            Compare(seat, command, state);
        else
            states_[static_cast<size_t>(seat)][number] = std::move(state);
    }

    void Compare(int client, const BoardGame::Command::ICommand& command, const std::string& state)
    {
        ++compared_;
        ++seen_[static_cast<size_t>(client)];
        const std::string& reference = host().at(command.Number());
        if (state != reference) Fault(client, command, "differs from the host in " + DifferingParts(reference, state));
    }

    void Fault(int seat, const BoardGame::Command::ICommand& command, const std::string& what)
    {
        if (!fault_.empty()) return;
        fault_ = "seat " + std::to_string(seat) + " after command " + std::to_string(command.Number()) + " (" +
                 command.GetCommandName() + "): " + what;
    }

    std::vector<std::map<int, std::string>> states_;  // seat -> command number -> state
    std::vector<size_t> seen_;                        // client -> host commands compared
    std::string fault_;
    int roundTrips_[2] = {0, 0};  // host, clients
    int compared_ = 0;
};

}  // namespace

TEST(MatchSimulation, EveryTableEndsDeterministicallyAndItsHistoryReplaysToTheSameState)
{
    for (bool policy : {true, false}) {
        const auto& config = policy ? Assets().policyCard : Assets().nightAndDay;
        ASSERT_FALSE(config.SupportedPlayerCounts().empty());
        for (int players : config.SupportedPlayerCounts()) {
            for (int seed = 1; seed <= Seeds(); ++seed) {
                SCOPED_TRACE((policy ? "policy-card, " : "night-and-day, ") + std::to_string(players) + " seats, seed " +
                             std::to_string(seed));
                const auto run = App::RunBotMatch(Assets(), policy, players, static_cast<uint64_t>(seed));
                ASSERT_TRUE(run.finished);
                EXPECT_GE(run.winnerSide, 0);
                EXPECT_LT(run.commandTexts.size(), kMaxCommands);
                EXPECT_EQ(run.routinesLeft, 0) << "every agent stops in the frame the match ends";

                const auto again = App::RunBotMatch(Assets(), policy, players, static_cast<uint64_t>(seed));
                EXPECT_EQ(again.commandTexts, run.commandTexts) << "a seed replays the same match";

                const auto replay = App::ReplayBotMatch(Assets(), policy, players, run.commandTexts);
                ASSERT_TRUE(replay.finished);
                EXPECT_EQ(replay.winnerSide, run.winnerSide);
                EXPECT_EQ(replay.commandTexts, run.commandTexts);
                // The speaking-time bookkeeping ("PsVCM") is measured on each client's own clock,
                // and a replay runs faster than the match did; everything else must agree.
                std::string differing = DifferingParts(replay.finalState, run.finalState);
                if (differing == "PsVCM ") differing.clear();
                EXPECT_EQ(differing, "");
                // The replaying client sends nothing: what its bot answers ends in its silent
                // network, and it never sends a command or the statistics record.
                EXPECT_EQ(replay.replayStatsSent, 0);
                for (const auto& [opCode, count] : replay.replayDropped)
                    EXPECT_EQ(opCode, static_cast<int>(BoardGame::Command::OpCode::MessageCommand))
                        << count << " messages of opcode " << opCode;
            }
        }
    }
}

TEST(MatchSimulation, AtEveryCommandTheStateBackupRestoresToItselfAndEveryClientAgreesWithTheHost)
{
    // Backing up and comparing every agent at every command costs several times the match
    // itself: the smallest and the largest table of each rule set, one seed.
    for (bool policy : {true, false}) {
        const auto counts = (policy ? Assets().policyCard : Assets().nightAndDay).SupportedPlayerCounts();
        ASSERT_FALSE(counts.empty());
        for (int players : {counts.front(), counts.back()}) {
            SCOPED_TRACE((policy ? "policy-card, " : "night-and-day, ") + std::to_string(players) + " seats");
            EveryCommandChecks checks(players);
            const auto run = App::RunBotMatch(Assets(), policy, players, 1, std::ref(checks));
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(checks.FirstFault(), "");
            EXPECT_EQ(checks.HostRoundTrips(), static_cast<int>(run.commandTexts.size())) << "the host at every command";
            EXPECT_EQ(checks.ClientRoundTrips(), checks.HostRoundTrips()) << "one client beside it at every command";
            EXPECT_GT(checks.Compared(), 0);
            EXPECT_EQ(checks.Missed(), 0u) << "every client is compared at every command of the host";
            // The restores at every command changed nothing the match went on to do.
            EXPECT_EQ(run.commandTexts, App::RunBotMatch(Assets(), policy, players, 1).commandTexts);
        }
    }
}
