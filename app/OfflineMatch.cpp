#include "app/OfflineMatch.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "devtools/MatchTranscript.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameModel.h"
#include "net/AIGamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"

namespace App {

namespace {

using BoardGame::Logic::MatchRuleSet;
using Json = nlohmann::ordered_json;

// Frames of the game's pace; the simulated clock takes longer steps (a bot thinks for a second
// or more, so a quarter second loses nothing) to spend less time on frames where nothing is due.
constexpr double kFrame = 1.0 / 30;
constexpr double kSimulatedFrame = 0.25;
// Far beyond any match: a bound, not a limit a match should meet.
constexpr double kMaxMatchSeconds = 12 * 3600.0;

std::string CountList(const std::vector<int>& counts)
{
    std::string out;
    for (int c : counts) out += (out.empty() ? "" : ", ") + std::to_string(c);
    return out;
}

std::string ResultLine(const BoardGame::Logic::GameModel& model, bool policyCard, int commands)
{
    std::string side = Devtools::MatchTranscript::SideName(model.winnerSide, policyCard);
    return "result: " + (side.empty() ? std::string("no winner") : "the " + side + " win") + " after " +
           std::to_string(commands) + " commands";
}

void PrintRoles(const BoardGame::Logic::GameModel& model, int players, std::ostream& out)
{
    for (int seat = 0; seat < players; ++seat) {
        const auto role = model.playerController->GetRoleTypeOfPlayer(seat);
        out << "  " << Devtools::MatchTranscript::Seat(seat) << ": " << Devtools::MatchTranscript::RoleName(role) << "\n";
    }
}

// Runs frames until the match is finished or the bound is hit.
bool RunFrames(EssentialServices::Network::AIGamePlayManager& manager, bool realtime)
{
    double elapsed = 0;
    while (!manager.IsFinished() && elapsed < kMaxMatchSeconds) {
        // The simulated UTC clock follows the loop, so the game's pace is only a matter of sleeping.
        if (realtime) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
        const double dt = realtime ? kFrame : kSimulatedFrame;
        Platform::Loop::Main().Tick(dt);
        elapsed += dt;
    }
    return manager.IsFinished();
}

bool IsStoredCommand(int opCode)
{
    // The game server stores the host's commands, not player messages, game data or reacts.
    return opCode != 32 && opCode != 39 && opCode != 43;
}

}  // namespace

MatchScope::MatchScope(uint64_t seed)
{
    Platform::Debug::SetStderrSink(std::getenv("PARDAVEL_LOG") != nullptr);
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
    Platform::Random::Shared().Seed(seed);
}

MatchScope::~MatchScope()
{
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSystem();
    Foundation::ServiceLocator::Clear();
    Platform::Debug::SetStderrSink(true);
}

std::string AssetsFolder(const std::string& given)
{
    if (!given.empty()) return given;
    if (const char* env = std::getenv("PARDAVEL_ASSETS"); env && *env) return env;
#ifdef PARDAVEL_ASSETS_DIR
    return PARDAVEL_ASSETS_DIR;
#else
    return BoardGame::Logic::RulesAssets::DefaultFolder;
#endif
}

std::string FinalState(const BoardGame::Logic::GameModel& model)
{
    Json game = Json::object();
    model.BackupData().ToJson(game);
    return game.dump() + "|" + model.gameStateDataManager.BackupAllData();
}

BotMatchRun RunBotMatch(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players, uint64_t seed,
                        const AgentCommandObserver& observer)
{
    BotMatchRun run;
    MatchScope scope(seed);
    EssentialServices::Network::AIGamePlayManager manager(
        assets, policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay, players);
    manager.onHostCommand = [&run](const BoardGame::Command::ICommand& command) {
        if (IsStoredCommand(command.GetCommandOpCode())) run.commandTexts.push_back(command.ToString());
    };
    manager.onAgentCommand = observer;
    manager.Setup();
    run.finished = RunFrames(manager, false);
    run.winnerSide = manager.HostModel().winnerSide;
    run.routinesLeft = manager.RunningRoutines();
    run.finalState = FinalState(manager.HostModel());
    return run;
}

BotMatchRun ReplayBotMatch(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players,
                           const std::vector<std::string>& commandTexts)
{
    BotMatchRun run;
    MatchScope scope(0);
    EssentialServices::Network::AIGamePlayManager manager(
        assets, policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay, players);
    manager.onHostCommand = [&run](const BoardGame::Command::ICommand& command) {
        if (IsStoredCommand(command.GetCommandOpCode())) run.commandTexts.push_back(command.ToString());
    };
    manager.SetupReplay(commandTexts, players - 1);
    run.finished = RunFrames(manager, false);
    run.winnerSide = manager.HostModel().winnerSide;
    run.finalState = FinalState(manager.HostModel());
    run.replayDropped = manager.DroppedReplayMessages();
    run.replayStatsSent = manager.StatsSent();
    return run;
}

std::vector<int> SupportedSeatCounts(const BoardGame::Logic::RulesAssets& assets, bool policyCard)
{
    return EssentialServices::Network::AIGamePlayManager::SupportedPlayerCounts(
        assets, policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay);
}

std::string SeatCountError(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players)
{
    const auto counts = SupportedSeatCounts(assets, policyCard);
    if (std::find(counts.begin(), counts.end(), players) != counts.end()) return "";
    return std::string(policyCard ? "the policy-card game" : "the night-and-day game") + " seats " + CountList(counts) +
           " players, not " + std::to_string(players);
}

int PlayOfflineMatch(const OfflineMatchOptions& options, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto assets = BoardGame::Logic::RulesAssets::Load(AssetsFolder(options.assetsFolder), &error);
    if (!assets) {
        err << "pardavel: cannot load the game configuration: " << error << "\n";
        return 2;
    }
    const auto ruleSet = options.policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay;
    if (auto seatError = SeatCountError(*assets, options.policyCard, options.players); !seatError.empty()) {
        err << "pardavel: " << seatError << "\n";
        return 2;
    }
    std::ofstream history, stats;
    if (!options.historyFile.empty()) {
        history.open(options.historyFile, std::ios::trunc);
        if (!history) {
            err << "pardavel: cannot write " << options.historyFile << "\n";
            return 2;
        }
    }
    if (!options.statsFile.empty()) {
        stats.open(options.statsFile, std::ios::trunc);
        if (!stats) {
            err << "pardavel: cannot write " << options.statsFile << "\n";
            return 2;
        }
    }

    MatchScope scope(options.seed);
    if (!options.quiet)
        out << (options.policyCard ? "policy-card" : "night-and-day") << " match, " << options.players
            << " seats, seed " << options.seed << "\n";
    Devtools::MatchTranscript transcript;
    Json stored = Json::array();
    int commands = 0;
    EssentialServices::Network::AIGamePlayManager manager(*assets, ruleSet, options.players);
    manager.onHostCommand = [&](const BoardGame::Command::ICommand& command) {
        if (!IsStoredCommand(command.GetCommandOpCode())) return;
        const std::string text = command.ToString();
        ++commands;
        stored.push_back(Json{{"data", text}});
        const size_t before = transcript.Lines().size();
        transcript.Add(text);
        if (!options.quiet)
            for (size_t i = before; i < transcript.Lines().size(); ++i) out << transcript.Lines()[i] << "\n";
    };
    manager.InitializeApplicationSettings();
    manager.Setup();
    const bool finished = RunFrames(manager, options.realtime);
    const auto& model = manager.HostModel();
    out << ResultLine(model, options.policyCard, commands) << (finished ? "" : " (stopped: no end in time)") << "\n";
    if (!options.quiet) PrintRoles(model, options.players, out);
    if (history) history << stored.dump() << "\n";
    if (stats) stats << manager.StatsRecord() << "\n";
    return finished ? 0 : 1;
}

int ReplayMatch(const ReplayOptions& options, std::ostream& out, std::ostream& err)
{
    std::ifstream in(options.historyFile);
    if (!in) {
        err << "pardavel: cannot read " << options.historyFile << "\n";
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json records = Json::parse(buffer.str(), nullptr, false);
    std::vector<std::string> texts;
    int players = 0;
    bool policyCard = false;
    if (records.is_array())
        for (const auto& r : records) {
            if (!r.is_object() || !r.contains("data") || !r["data"].is_string()) continue;
            texts.push_back(r["data"].get<std::string>());
            Json command = Json::parse(texts.back(), nullptr, false);
            if (!command.is_object()) continue;
            const int op = command.value("opCode", -1);
            if (op >= 48 && op <= 82 && op != 74 && op != 76) policyCard = true;
            if (op == 0 && command.contains("playersData") && command["playersData"].is_array())
                players = static_cast<int>(command["playersData"].size());
        }
    if (texts.empty() || players < 2) {
        err << "pardavel: " << options.historyFile << " is not a match history (a JSON list of {\"data\": command})\n";
        return 2;
    }
    std::string error;
    auto assets = BoardGame::Logic::RulesAssets::Load(AssetsFolder(options.assetsFolder), &error);
    if (!assets) {
        err << "pardavel: cannot load the game configuration: " << error << "\n";
        return 2;
    }

    MatchScope scope(0);
    if (!options.quiet)
        out << (policyCard ? "policy-card" : "night-and-day") << " match, " << players << " seats, replayed\n";
    Devtools::MatchTranscript transcript;
    int commands = 0;
    const auto ruleSet = policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay;
    EssentialServices::Network::AIGamePlayManager manager(*assets, ruleSet, players);
    manager.onHostCommand = [&](const BoardGame::Command::ICommand& command) {
        if (!IsStoredCommand(command.GetCommandOpCode())) return;
        ++commands;
        const size_t before = transcript.Lines().size();
        transcript.Add(command.ToString());
        if (!options.quiet)
            for (size_t i = before; i < transcript.Lines().size(); ++i) out << transcript.Lines()[i] << "\n";
    };
    manager.SetupReplay(texts, players - 1);
    const bool finished = RunFrames(manager, false);
    const auto& model = manager.HostModel();
    out << ResultLine(model, policyCard, commands) << (finished ? "" : " (stopped: the history has no end)") << "\n";
    if (!options.quiet) PrintRoles(model, players, out);
    return finished ? 0 : 1;
}

}  // namespace App
