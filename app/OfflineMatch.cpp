/*
 * Runs whole matches inside the process, with bots, with a scripted person at the screen, or from
 * a written history, and reports the outcome. Each run opens a MatchScope, which resets the shared
 * loop, clock and random source, then builds a manager, hooks its host commands, sets it up and
 * hands it to RunFrames. The Run and ReplayBotMatch functions return the collected data, while
 * PlayOfflineMatch and ReplayMatch print a transcript and return an exit code. The history that
 * PlayOfflineMatch writes has the form ReadHistoryText checks and ReplayMatch plays. Callbacks
 * must be in place before the set-up, and the scope must outlive the manager.
 */
#include "app/OfflineMatch.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "app/ScreenPlayer.h"
#include "devtools/MatchTranscript.h"
#include "match/commands/CommandRegistry.h"
#include "match/commands/OpCode.h"
#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameModel.h"
#include "match/screen/MainGamePresenterManager.h"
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

// Joins the counts for an error message: {5, 6, 7} gives "5, 6, 7", and an empty list gives an
// empty text.
std::string CountList(const std::vector<int>& counts)
{
    std::string out;
    for (int c : counts) out += (out.empty() ? "" : ", ") + std::to_string(c);
    return out;
}

// An empty side name means no winner, and then the win path is left out even if the transcript has
// one. With a side, a path and 42 commands the line reads "result: the <side> win (<path>) after
// 42 commands".
std::string ResultLine(const BoardGame::Logic::GameModel& model, bool policyCard, int commands,
                       const Devtools::MatchTranscript& transcript)
{
    std::string side = Devtools::MatchTranscript::SideName(model.winnerSide, policyCard);
    const std::string& path = transcript.WinPath();
    return "result: " + (side.empty() ? std::string("no winner") : "the " + side + " win") +
           (side.empty() || path.empty() ? "" : " (" + path + ")") + " after " + std::to_string(commands) + " commands";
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
    // Counts loop time, not wall time. The bound of 43200 seconds is reached after 172800
    // simulated ticks of 0.25 s, so a match that cannot end still lets the caller go on. The
    // return value tells a finished match from a stopped one.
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

// Used both to collect and to count commands, so the number in the result line equals the length
// of the stored list.
bool IsStoredCommand(int opCode)
{
    // The game server stores the host's commands, not player messages, game data or reacts.
    return opCode != 32 && opCode != 39 && opCode != 43;
}

// Writes text to path whole or not at all: a regular file through a temporary file that is
// renamed over it, anything else (a device, a pipe) directly; every write and the close are
// checked.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error)
{
    namespace fs = std::filesystem;
    // The error-code overloads are used so that a file system failure is returned as text and does
    // not throw.
    std::error_code ec;
    // A path that does not exist yet is not special: it goes through the temporary file like a
    // regular one. A device or pipe must be opened itself, as a rename would replace it with a
    // plain file.
    const bool special = fs::exists(path, ec) && !fs::is_regular_file(path, ec);
    // The temporary file lies beside the target, so the rename stays within one folder, and the
    // process id keeps two runs from sharing it: match.json in process 812 is written as
    // match.json.tmp812.
    const std::string target = special ? path : path + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // The flush brings out errors that buffering would hide until the close. errno is saved on the
    // next line because fclose may overwrite it.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // When the write went through, the close is what failed and errno is its own; otherwise
        // the saved value names the cause. The half-written temporary file is removed and an
        // earlier file at path stays as it was.
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno);
        if (!special) fs::remove(target, ec);
        return false;
    }
    if (!special) {
        fs::rename(target, path, ec);
        // The message is built before the clean-up, since remove reuses ec and would wipe the
        // reason for the failed rename.
        if (ec) {
            error = "cannot write " + path + ": " + ec.message();
            fs::remove(target, ec);
            return false;
        }
    }
    return true;
}

// Why the output files cannot be used, checked before the match is played; empty when fine.
std::string OutputFilesError(const OfflineMatchOptions& options, bool historyGiven, bool statsGiven)
{
    namespace fs = std::filesystem;
    // An option given with an empty name is refused here; one not given at all also has an empty
    // name, and the loop below passes over it.
    if ((historyGiven && options.historyFile.empty()) || (statsGiven && options.statsFile.empty()))
        return "an output file needs a name";
    if (historyGiven && statsGiven) {
        std::error_code ec;
        // Compares resolved paths, and the files need not exist yet: with a folder out present,
        // out/m.json and out/../out/m.json are the same file. Without this the second write would
        // replace the first.
        if (fs::weakly_canonical(options.historyFile, ec) == fs::weakly_canonical(options.statsFile, ec))
            return "--history and --stats name the same file " + options.statsFile;
    }
    for (const std::string* file : {&options.historyFile, &options.statsFile}) {
        if (file->empty()) continue;
        // A bare file name has no parent and means the current folder, so there is nothing to look
        // up.
        const fs::path parent = fs::path(*file).parent_path();
        std::error_code ec;
        if (!parent.empty() && !fs::is_directory(parent, ec)) return "cannot write " + *file + ": no folder " + parent.string();
    }
    return "";
}

// The opcodes that belong to one rule set only; the rest serve both.
bool PolicyCardOnly(int op) { return op == 11 || op == 13 || op == 20 || op == 38 || (op >= 48 && op <= 82 && op != 73 && op != 74 && op != 76); }
// The two sets must not overlap, or a single command would make a history look mixed. 11, 13 and
// 20 lie inside this range but belong to the policy-card set, and 32 belongs to neither.
bool NightAndDayOnly(int op) { return (op >= 3 && op <= 37 && op != 11 && op != 13 && op != 20 && op != 32) || op == 42; }

}  // namespace

// Reads and checks a written history before it is replayed: a list of {"data": command text},
// numbers rising, set-up first and once, one rule set, a seat count the rule set seats, the
// end only last.
namespace {

// Works in two passes. The first checks the shape, order and rule set of the records and gathers
// their texts; the second decodes each text in full, once the seat count has been accepted. It
// stops at the first error, and some of those returns leave texts partly filled, which
// ReadHistoryText clears.
ReadHistory ReadHistoryRecords(const std::string& text, const BoardGame::Logic::RulesAssets& assets)
{
    ReadHistory read;
    // Bounded in size and depth.
    auto parsed = Foundation::JsonSerializer::Parse(text, kMaxHistoryBytes);
    if (!parsed || !parsed.value->is_array() || parsed.value->empty()) {
        read.error = "is not a match history (a JSON list of {\"data\": command})";
        return read;
    }
    const auto& records = *parsed.value;
    // Starting from 0 makes 1 the lowest number the first record can carry.
    int lastNumber = 0;
    bool policy = false, night = false;
    std::vector<int> opCodes;  // of read.texts, as read here
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string where = "record " + std::to_string(i + 1) + ": ";
        const Json& r = records[i];
        // find is called on objects only; anything else gets end(), and the test below refuses it
        // before data is followed.
        auto data = r.is_object() ? r.find("data") : r.end();
        if (!r.is_object() || data == r.end() || !data->is_string()) {
            read.error = where + "not an object with a \"data\" text";
            return read;
        }
        const std::string& commandText = data->get_ref<const std::string&>();
        auto commandParsed = Foundation::JsonSerializer::Parse(commandText);
        // Stands in for a text that did not parse. Being null it is no object, so one test below
        // covers broken JSON and JSON of the wrong kind.
        const Json none;
        const Json& command = commandParsed ? *commandParsed.value : none;
        auto op = command.is_object() ? command.find("opCode") : command.end();
        auto number = command.is_object() ? command.find("commandNumber") : command.end();
        if (!command.is_object() || op == command.end() || !op->is_number_integer() || number == command.end() ||
            !number->is_number_integer()) {
            read.error = where + "no command with a whole opCode and commandNumber";
            return read;
        }
        // Read as a wide number and checked before it is narrowed: 4294967296 cut to a 32-bit int
        // would be 0 and pass for the set-up.
        const auto opCode = op->get<long long>();
        if (opCode < 0 || opCode > BoardGame::Command::kLastMatchOpCode ||
            !BoardGame::Command::CommandRegistry::Find(static_cast<int>(opCode))) {
            read.error = where + "opCode " + std::to_string(opCode) + " is no command";
            return read;
        }
        const long long commandNumber = number->get<long long>();
        // Gaps are accepted, repeats and steps back are not: 1, 2, 5 passes, while 1, 2, 2 is
        // refused at record 3. The upper bound also keeps the value within the int it is cast to.
        if (commandNumber <= lastNumber || commandNumber > 1000000000) {
            read.error = where + "command number " + std::to_string(commandNumber) + " does not rise";
            return read;
        }
        lastNumber = static_cast<int>(commandNumber);
        // The two sides differ in just two cases: the first record is not the set-up, or a later
        // one is.
        if ((opCode == 0) != (i == 0)) {
            read.error = where + (i == 0 ? "the history does not start with the set-up" : "a second set-up");
            return read;
        }
        // Only an end that comes too early is refused. A history with no end at all is accepted
        // here, and ReplayMatch then reports it as stopped.
        if (opCode == 41 && i + 1 != records.size()) {
            read.error = where + "the match ends before the history does";
            return read;
        }
        // Both flags stay set once raised, so the error names the record where the second rule set
        // first shows up, however far it is from the first sign of the other.
        policy = policy || PolicyCardOnly(static_cast<int>(opCode));
        night = night || NightAndDayOnly(static_cast<int>(opCode));
        if (policy && night) {
            read.error = where + "a command of the other rule set";
            return read;
        }
        if (opCode == 0) {
            auto seats = command.find("playersData");
            // A missing or malformed seat list leaves 0 players, which goes to the seat check
            // after the loop.
            read.players = seats != command.end() && seats->is_array() ? static_cast<int>(seats->size()) : 0;
        }
        read.texts.push_back(commandText);
        opCodes.push_back(static_cast<int>(opCode));
    }
    // Known only after the last record, since the set-up's opcode does not tell the rule sets
    // apart; that is why the seats are checked down here although they come from record 1. A
    // history with no policy-card command counts as night-and-day.
    read.policyCard = policy;
    if (auto seatError = SeatCountError(assets, policy, read.players); !seatError.empty()) {
        read.texts.clear();
        read.error = "record 1: " + seatError;
        return read;
    }
    // Every field through the registry's checked decode, as a client reads the command.
    for (size_t i = 0; i < read.texts.size(); ++i) {
        // opCodes and texts were filled side by side, one entry per record, so i is also the
        // record's place in the file.
        const int opCode = opCodes[i];
        if (!BoardGame::Command::CommandRegistry::Decode(opCode, read.texts[i])) {
            read.error = "record " + std::to_string(i + 1) + ": a " +
                         std::string(BoardGame::Command::OpCodeName(static_cast<BoardGame::Command::OpCode>(opCode))) +
                         " command that does not decode";
            read.texts.clear();
            return read;
        }
    }
    return read;
}

}  // namespace

// The entry point for callers: either error is empty and texts holds the whole history, or error
// is set and texts is empty.
ReadHistory ReadHistoryText(const std::string& text, const BoardGame::Logic::RulesAssets& assets)
{
    ReadHistory read = ReadHistoryRecords(text, assets);
    if (!read.error.empty()) read.texts.clear();  // nothing of a refused history is replayed
    return read;
}

// Puts the process-wide loop, clock and random source into the same starting state for each run,
// so that a seed can reproduce a match. Having PARDAVEL_LOG in the environment, even with an empty
// value, keeps the log on stderr. Only one scope should be alive at a time, as they all set the
// same globals.
MatchScope::MatchScope(uint64_t seed)
{
    Platform::Debug::SetStderrSink(std::getenv("PARDAVEL_LOG") != nullptr);
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
    Platform::Random::Shared().Seed(seed);
}

// Locals are destroyed in reverse order, so a manager declared after the scope is gone before the
// loop is reset and the services are cleared. Keep that order of declaration in new callers.
MatchScope::~MatchScope()
{
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSystem();
    Foundation::ServiceLocator::Clear();
    Platform::Debug::SetStderrSink(true);
}

// The caller's folder comes first, then PARDAVEL_ASSETS, then the folder set at build time or the
// rules' default. An environment variable that is set but empty is passed over.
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

// Puts the game's backup and the state manager's backup into one text, so that two models can be
// compared with a plain string comparison.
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
    // Hooked before Setup, so that commands sent during the set-up are recorded too. The lambda
    // writes into run, which outlives the manager.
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

// Like RunBotMatch, but the local seat is played through the real screen by a ScreenPlayer that
// clicks in the given mode. An unknown mode returns an empty run before any global state is
// touched.
PersonMatchRun RunPersonMatch(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players,
                              uint64_t seed, const std::string& person, const AgentCommandObserver& observer)
{
    PersonMatchRun run;
    ScreenPlayer::Mode mode = ScreenPlayer::Mode::Auto;
    if (!ScreenPlayer::ParseMode(person, mode)) return run;
    MatchScope scope(seed);
    EssentialServices::Network::AIGamePlayManager manager(
        assets, policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay, players);
    manager.onHostCommand = [&run](const BoardGame::Command::ICommand& command) {
        if (IsStoredCommand(command.GetCommandOpCode())) run.commandTexts.push_back(command.ToString());
    };
    manager.onAgentCommand = observer;
    // Asked for before Setup, with the match's own seed; the ScreenPlayer below takes that seed as
    // well, so a run can be repeated.
    manager.UseScreenForLocalSeat(seed);
    manager.Setup();
    auto* screen = manager.LocalScreen();
    if (!screen) return run;
    screen->SetModeratorObserver([&run](const std::string& text, bool) { run.moderator.push_back(text); });
    ScreenPlayer player(screen->ScreenManager().Root(), mode, seed);
    // The player acts from inside the loop's frames, on the loop's clock. The hook holds a
    // reference to the local player and is removed below, before player goes out of scope.
    const int hook =
        Platform::Loop::Main().AddFrameHook([&player] { player.Update(Platform::Loop::Main().UnscaledTime()); });
    run.finished = RunFrames(manager, false);
    // The screen goes on after the last command: the end's popups settle.
    for (int frame = 0; frame < 12; ++frame) Platform::Loop::Main().Tick(kSimulatedFrame);
    Platform::Loop::Main().RemoveFrameHook(hook);
    // Read only after the extra 12 ticks, which are 3 simulated seconds, so clicks made on the
    // closing popups are counted as well.
    run.clicks = player.Clicks();
    run.winnerSide = manager.HostModel().winnerSide;
    run.routinesLeft = manager.RunningRoutines();
    run.finalState = FinalState(manager.HostModel());
    // One state per agent, in the same form as the host's finalState, so a caller can check
    // whether an agent's copy of the game has drifted from the host's.
    for (const auto& agent : manager.multipleAgent->agents) run.agentStates.push_back(FinalState(*agent->gameModel));
    // Only popups still active after the settling frames are listed; the inactive children are
    // skipped.
    auto& popups = screen->ScreenManager().popupsParent;
    for (size_t i = 0; i < popups.ChildCount(); ++i)
        if (popups.Child(i).ActiveSelf()) run.openPopups.push_back(popups.Child(i).Name());
    return run;
}

// Feeds recorded commands to a manager instead of letting bots decide, and records what the host
// sends in turn, so the two lists can be compared. The history is not checked here, so the rule
// set and seat count must be the ones it was played with.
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

// An empty text means the count is fine. If the assets allow 5, 6 and 7 for the policy-card game,
// asking for 4 gives "the policy-card game seats 5, 6, 7 players, not 4".
std::string SeatCountError(const BoardGame::Logic::RulesAssets& assets, bool policyCard, int players)
{
    const auto counts = SupportedSeatCounts(assets, policyCard);
    if (std::find(counts.begin(), counts.end(), players) != counts.end()) return "";
    return std::string(policyCard ? "the policy-card game" : "the night-and-day game") + " seats " + CountList(counts) +
           " players, not " + std::to_string(players);
}

// A further limit on top of SeatCountError, needed only when a person plays through the screen: 5
// players pass in the policy-card game and are refused in night-and-day.
std::string ScreenSeatCountError(bool policyCard, int players)
{
    // The seat table seats 5 to 10; night-and-day role sets start at 6.
    const int low = policyCard ? 5 : 6;
    if (players >= low && players <= 10) return "";
    return std::string("a match played through the screen seats ") + std::to_string(low) + " to 10 players in " +
           (policyCard ? "the policy-card game" : "the night-and-day game") + ", not " + std::to_string(players);
}

// Returns 2 for unusable options, assets or output files, 1 when the match met the time bound, and
// 0 when it finished or the person left. The options are checked before the scope is opened, so a
// refusal changes no global state and costs no played match.
int PlayOfflineMatch(const OfflineMatchOptions& options, std::ostream& out, std::ostream& err)
{
    ScreenPlayer::Mode mode = ScreenPlayer::Mode::Auto;
    if (!options.person.empty() && !ScreenPlayer::ParseMode(options.person, mode)) {
        err << "pardavel: --person takes auto, idle or late\n";
        return 2;
    }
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
    if (!options.person.empty())
        if (auto screenError = ScreenSeatCountError(options.policyCard, options.players); !screenError.empty()) {
            err << "pardavel: " << screenError << "\n";
            return 2;
        }
    // A file name set without its flag counts as given too, so callers that fill in only the name
    // get the same checks.
    if (auto fileError = OutputFilesError(options, options.historyGiven || !options.historyFile.empty(),
                                          options.statsGiven || !options.statsFile.empty());
        !fileError.empty()) {
        err << "pardavel: " << fileError << "\n";
        return 2;
    }

    MatchScope scope(options.seed);
    // The seed is always told, so that any match can be played again.
    if (!options.quiet)
        out << (options.policyCard ? "policy-card" : "night-and-day") << " match, " << options.players
            << " seats, seed " << options.seed << "\n";
    else
        err << "seed " << options.seed << "\n";
    Devtools::MatchTranscript transcript;
    Json stored = Json::array();
    int commands = 0;
    EssentialServices::Network::AIGamePlayManager manager(*assets, ruleSet, options.players);
    manager.onHostCommand = [&](const BoardGame::Command::ICommand& command) {
        // Unstored commands are dropped before the count, the history and the transcript, which
        // keeps the three in step.
        if (!IsStoredCommand(command.GetCommandOpCode())) return;
        const std::string text = command.ToString();
        ++commands;
        stored.push_back(Json{{"data", text}});
        // One command may add no line, one or several. If the transcript grows from 7 lines to 9,
        // those at index 7 and 8 are printed.
        const size_t before = transcript.Lines().size();
        transcript.Add(text);
        if (!options.quiet)
            for (size_t i = before; i < transcript.Lines().size(); ++i) out << transcript.Lines()[i] << "\n";
    };
    manager.InitializeApplicationSettings();
    if (!options.person.empty()) manager.UseScreenForLocalSeat(options.seed);
    manager.Setup();
    // Declared after the manager, so it is destroyed first, while the screen it clicks on still
    // exists. The frame hook refers to this pointer, so it must not be reset while the hook is in
    // place.
    std::unique_ptr<ScreenPlayer> person;
    // 0 stands for no hook, which is the case when no screen was asked for.
    int frameHook = 0;
    if (auto* screen = manager.LocalScreen()) {
        if (!options.quiet)
            screen->SetModeratorObserver([&out](const std::string& text, bool popup) {
                out << "  " << (popup ? "[moderator] " : "moderator: ") << text << "\n";
            });
        person = std::make_unique<ScreenPlayer>(screen->ScreenManager().Root(), mode, options.seed);
        person->onClick = [&out, &options](const std::string& path) {
            if (!options.quiet) out << "  > seat 1 (person) clicks " << path << "\n";
        };
        frameHook = Platform::Loop::Main().AddFrameHook(
            [&person] { person->Update(Platform::Loop::Main().UnscaledTime()); });
    }
    const bool finished = RunFrames(manager, options.realtime);
    if (frameHook) Platform::Loop::Main().RemoveFrameHook(frameHook);
    // Leaving is a normal way out: no result line is printed, no file is written, and the exit
    // code is 0.
    if (manager.PersonLeft()) {
        out << "the player at seat 1 left the match\n";
        return 0;
    }
    const auto& model = manager.HostModel();
    out << ResultLine(model, options.policyCard, commands, transcript) << (finished ? "" : " (stopped: no end in time)") << "\n";
    if (!options.quiet) PrintRoles(model, options.players, out);
    bool written = true;
    std::string writeError;
    // Each entry is an object with one "data" text, the form ReadHistoryRecords expects. A match
    // stopped by the time bound is written as well.
    if (!options.historyFile.empty() && !WriteWhole(options.historyFile, stored.dump() + "\n", writeError)) written = false;
    if (!written) err << "pardavel: " << writeError << "\n";
    // Tried even when the history could not be written, so one bad path does not cost both files.
    // The first error is already printed above, as writeError is reused here.
    if (!options.statsFile.empty() && !WriteWhole(options.statsFile, manager.StatsRecord() + "\n", writeError)) {
        err << "pardavel: " << writeError << "\n";
        written = false;
    }
    // A failed write outranks the match's own outcome: 2 is returned even if the match finished.
    if (!written) return 2;
    return finished ? 0 : 1;
}

// Checks the whole history before the first command is played, so a refused file prints no part of
// a match. Rule set and seat count come from the history itself, not from the options. Returns 2
// for an unreadable or refused file or missing assets, 1 when the history stops short of an end,
// and 0 otherwise.
int ReplayMatch(const ReplayOptions& options, std::ostream& out, std::ostream& err)
{
    std::ifstream in(options.historyFile);
    if (!in) {
        err << "pardavel: cannot read " << options.historyFile << "\n";
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The log stays off the terminal from here (the reader's decode logs what it drops).
    MatchScope scope(0);
    std::string error;
    auto assets = BoardGame::Logic::RulesAssets::Load(AssetsFolder(options.assetsFolder), &error);
    if (!assets) {
        err << "pardavel: cannot load the game configuration: " << error << "\n";
        return 2;
    }
    ReadHistory read = ReadHistoryText(buffer.str(), *assets);
    if (!read.error.empty()) {
        // The reader's errors are written to follow the file name: "match.json is not a match
        // history", or "match.json record 3: ...".
        err << "pardavel: " << options.historyFile << " " << read.error << "\n";
        return 2;
    }
    const std::vector<std::string>& texts = read.texts;
    const int players = read.players;
    const bool policyCard = read.policyCard;

    if (!options.quiet)
        out << (policyCard ? "policy-card" : "night-and-day") << " match, " << players << " seats, replayed\n";
    Devtools::MatchTranscript transcript;
    int commands = 0;
    const auto ruleSet = policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay;
    EssentialServices::Network::AIGamePlayManager manager(*assets, ruleSet, players);
    // Counts and prints by the same rules as PlayOfflineMatch, so the lines of a replay can be set
    // beside those of the match it came from.
    manager.onHostCommand = [&](const BoardGame::Command::ICommand& command) {
        if (!IsStoredCommand(command.GetCommandOpCode())) return;
        ++commands;
        const size_t before = transcript.Lines().size();
        transcript.Add(command.ToString());
        if (!options.quiet)
            for (size_t i = before; i < transcript.Lines().size(); ++i) out << transcript.Lines()[i] << "\n";
    };
    manager.SetupReplay(texts, players - 1);
    // Runs on simulated time, so a long match replays without its pauses.
    const bool finished = RunFrames(manager, false);
    const auto& model = manager.HostModel();
    out << ResultLine(model, policyCard, commands, transcript) << (finished ? "" : " (stopped: the history has no end)") << "\n";
    if (!options.quiet) PrintRoles(model, players, out);
    return finished ? 0 : 1;
}

}  // namespace App
