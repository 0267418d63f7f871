#pragma once
// The program's main job: a whole match against bots on this machine, printed as a
// transcript, and the replay of a written history through a fresh client.
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace BoardGame::Logic {
struct RulesAssets;
class GameModel;
}  // namespace BoardGame::Logic
namespace BoardGame::Command {
class ICommand;
}

namespace App {

struct OfflineMatchOptions {
    bool policyCard = true;
    int players = 7;
    uint64_t seed = 0;
    bool realtime = false;
    bool quiet = false;
    std::string historyFile;
    std::string statsFile;
    // The options were given (an empty name is refused, not taken for "no file").
    bool historyGiven = false;
    bool statsGiven = false;
    // The configuration assets; empty: $PARDAVEL_ASSETS or the shipped folder.
    std::string assetsFolder;
    // Seat 0 played through the match screen by the scripted person: "auto", "idle" or
    // "late"; empty: a bot like every other seat.
    std::string person;
};

// Why a match with seat 0 on the screen cannot seat this many players, or empty.
std::string ScreenSeatCountError(bool policyCard, int players);

struct ReplayOptions {
    std::string historyFile;
    bool quiet = false;
    std::string assetsFolder;
};

// One all-bot match on the simulated clock, for tests and benchmarks.
struct BotMatchRun {
    bool finished = false;
    int winnerSide = -1;
    // The host's commands as the game server stores them, in order.
    std::vector<std::string> commandTexts;
    // Per-frame routines still running after the end (all stop in the finishing frame).
    int routinesLeft = -1;
    // The final model as a rejoin snapshot and state backup would carry it.
    std::string finalState;
    // A replay: what its client would have sent, by opcode (its network drops all of it), and
    // how many statistics records it sent.
    std::map<int, int> replayDropped;
    int replayStatsSent = 0;
};
// Sees every command each agent executes, with the agent's seat and model.
using AgentCommandObserver =
    std::function<void(int seat, BoardGame::Logic::GameModel& model, const BoardGame::Command::ICommand& command)>;
BotMatchRun RunBotMatch(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players, uint64_t seed,
                        const AgentCommandObserver& observer = nullptr);
// One match with seat 0 played through the match screen by the scripted person ("auto",
// "idle" or "late"), on the simulated clock.
struct PersonMatchRun : BotMatchRun {
    int clicks = 0;
    // The popups still open on seat 0's screen when the match ended.
    std::vector<std::string> openPopups;
    // The moderator lines and popups seat 0's screen showed, in order.
    std::vector<std::string> moderator;
    // Every agent's final state, by seat (as finalState is the host's).
    std::vector<std::string> agentStates;
};
PersonMatchRun RunPersonMatch(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players,
                              uint64_t seed, const std::string& person, const AgentCommandObserver& observer = nullptr);
// Replays stored command texts through a fresh passive client; its final state.
BotMatchRun ReplayBotMatch(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players,
                           const std::vector<std::string>& commandTexts);

// A fresh process state for one match (clocks, generator, services, log quiet on stderr),
// put back when it ends.
struct MatchScope {
    explicit MatchScope(uint64_t seed);
    ~MatchScope();
    MatchScope(const MatchScope&) = delete;
    MatchScope& operator=(const MatchScope&) = delete;
};

// The configuration folder: `given`, else $PARDAVEL_ASSETS, else the built-in folder.
std::string AssetsFolder(const std::string& given);

// Why the rule set cannot seat this many players ("the policy-card game seats 5, ... players,
// not 4"), or empty when it can.
std::string SeatCountError(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players);
// The seat counts of the rule set.
std::vector<int> SupportedSeatCounts(const BoardGame::Logic::RulesAssets& assets, bool policyCard);

// A written history read and checked before it is replayed.
struct ReadHistory {
    std::vector<std::string> texts;
    int players = 0;
    bool policyCard = false;
    std::string error;  // the first bad record; empty when the history may be replayed
};
constexpr size_t kMaxHistoryBytes = 64 * 1024 * 1024;
ReadHistory ReadHistoryText(const std::string& text, const BoardGame::Logic::RulesAssets& assets);

// Exit codes: 0 the match ended, 1 it did not end within its bound, 2 bad options or files
// (a history that breaks its frame, or output that could not be written).
int PlayOfflineMatch(const OfflineMatchOptions& options, std::ostream& out, std::ostream& err);
int ReplayMatch(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace App
