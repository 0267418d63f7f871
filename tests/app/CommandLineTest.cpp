// The program as a person runs it: refused options and files exit 2 with one line that says
// why, and a replay refuses a history that breaks its frame.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    // Stays -1 when the pipe can't be opened, which matches no code the tests expect.
    int code = -1;
    std::string out, err;
};

fs::path Folder()
{
    // One folder a process: ctest runs these tests side by side.
    const fs::path dir = fs::path(PARDAVEL_BINARY_DIR) / "command-line-test" / std::to_string(::getpid());
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Runs the program on a data folder of this test process unless another is given.
Result Pardavel(const std::string& args, const fs::path& data = Folder() / "data")
{
    // The pipe carries standard output only, so the error text goes through a file. Each run
    // overwrites it, which is why runs within one process must follow one another.
    const fs::path err = Folder() / "stderr.txt";
    // The shell splits args into words, so callers quote their paths, and a '' in a case reaches
    // the program as an empty argument.
    const std::string command = std::string("PARDAVEL_ASSETS='") + PARDAVEL_SOURCE_DIR + "/match/rules/assets' " +
                                "PARDAVEL_DATA_DIR='" + data.string() + "' '" + PARDAVEL_BINARY_DIR + "/pardavel' " +
                                args + " 2>'" + err.string() + "'";
    Result run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    // Reads to the end of the output before pclose, so the program can't block on a full pipe
    // while the test waits for it.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, n);
    const int status = ::pclose(pipe);
    // A program killed by a signal gives -1, so a crash is not mistaken for a refusal.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAll(err);
    return run;
}

// Holds only for paths without a single quote of their own.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Counts newlines to hold the program to exactly one line of error text; says is a fragment of
// that line, and what only labels a failure.
void ExpectRefused(const Result& run, const std::string& what, const std::string& says)
{
    EXPECT_EQ(run.code, 2) << what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": one line, got " << run.err;
    EXPECT_NE(run.err.find(says), std::string::npos) << what << ": " << run.err;
}

}  // namespace

TEST(CommandLine, RefusedOptionsAndOutputFilesExitTwoWithOneLine)
{
    // Given to both --history and --stats below, to have the clash of the two refused.
    const fs::path same = Folder() / "same.json";
    struct Case {
        std::string args, says;
    };
    const std::vector<Case> cases = {
        {"offline --bogus", "unknown option '--bogus'"},
        {"offline --seed", "--seed takes"},
        {"offline --players seven", "--players takes"},
        {"offline --seed -3", "--seed takes"},
        {"offline --rules chess", "--rules takes policy or nightday"},
        {"offline --players 99", "seats 5, 6, 7, 8, 9, 10 players"},
        {"offline --rules nightday --players 4", "night-and-day game seats 6,"},
        {"offline --history /no/such/folder/h.json", "no folder /no/such/folder"},
        {"offline --history ''", "needs a name"},
        {"offline --stats ''", "needs a name"},
        {"offline --history " + Quote(same) + " --stats " + Quote(same), "name the same file"},
        {"replay", "needs a history file"},
        {"replay /no/such/history.json", "cannot read"},
        {"chess", "unknown command"},
        {"online --main-server http://127.0.0.1:1 --lobby king", "--lobby takes guest or owner"},
        {"online --main-server http://127.0.0.1:1 --lobby guest --shared", "are the lobby owner's"},
        {"online --main-server http://127.0.0.1:1 --lobby owner --start-at 9", "--start-at takes"},
    };
    // With --quiet added at the end, a case such as offline --seed has that option as its next
    // word where the value should be.
    for (const auto& c : cases) ExpectRefused(Pardavel(c.args + " --quiet"), c.args, c.says);
}

// Looks only at the exit code and the wording, which here is bad option and not unknown option; it
// does not ask for a single line as ExpectRefused does.
TEST(CommandLine, TheLobbyRoadRefusesAnUnknownOption)
{
    const Result run = Pardavel("meta lobby --main-server http://127.0.0.1:1 --bogus");
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_NE(run.err.find("bad option '--bogus'"), std::string::npos) << run.err;
}

// The test process holds the lock itself and starts the program as a second process. Each command
// is tried on the held folder, then the lock is released and the same folder must work, which
// shows that the lock was the reason for the refusals.
TEST(CommandLine, EveryMatchCommandRefusesADataFolderInUse)
{
    const fs::path held = Folder() / "held";
    std::string error;
    auto lock = Platform::DataFolderLock::Acquire(held, &error);
    ASSERT_TRUE(lock) << error;
    const fs::path history = Folder() / "history.json";
    // Recorded on the default data folder, which is not locked, because the replay below needs a
    // history that is good in itself.
    ASSERT_EQ(Pardavel("offline --quiet --rules policy --players 5 --seed 2 --history " + Quote(history)).code, 0);
    for (const std::string& args : std::vector<std::string>{"offline --quiet", "replay " + Quote(history) + " --quiet",
                                   "shot --rules policy --players 5 --seed 2 --person auto --step 3 --out " +
                                       Quote(Folder() / "shot.png")}) {
        ExpectRefused(Pardavel(args, held), args, "is in use by another process");
    }
    // The refusal has to come before the program saves anything into the folder.
    EXPECT_FALSE(fs::exists(held / "prefs.json")) << "a refused process wrote the folder";
    lock.reset();
    EXPECT_EQ(Pardavel("offline --quiet", held).code, 0) << "the folder is free again";
}

// On Linux /dev/full can be opened but fails each write for lack of space, so the error shows up
// while writing and not while opening.
TEST(CommandLine, OutputThatCannotBeWrittenFailsTheRun)
{
    for (const char* option : {"--history", "--stats"}) {
        const Result run = Pardavel(std::string("offline --quiet --seed 4 ") + option + " /dev/full");
        EXPECT_EQ(run.code, 2) << option;
        EXPECT_NE(run.err.find("cannot write /dev/full"), std::string::npos) << run.err;
    }
}

TEST(CommandLine, AQuietMatchStillTellsItsSeed)
{
    const Result run = Pardavel("offline --quiet");
    ASSERT_EQ(run.code, 0) << run.err;
    // rfind with position 0 can match only at the start, so this asks whether the error text
    // begins with the seed.
    ASSERT_EQ(run.err.rfind("seed ", 0), 0u) << run.err;
    // The number runs from after the five characters of the prefix to the end of the line: for
    // seed 42 the newline is at 7, so 7 - 5 = 2 characters are taken.
    const std::string seed = run.err.substr(5, run.err.find('\n') - 5);
    // The told seed plays the same match again.
    EXPECT_EQ(Pardavel("offline --quiet --seed " + seed).out, run.out);
}

// Records one good history, proves that it replays, then breaks copies of it in one way each. A
// record keeps its command as JSON text under data, so the helpers parse that text, change it and
// dump it back. The messages count records from 1, the code from 0.
TEST(CommandLine, AReplayRefusesAHistoryThatBreaksItsFrame)
{
    using Json = nlohmann::json;
    const fs::path good = Folder() / "good.json";
    ASSERT_EQ(Pardavel("offline --quiet --rules policy --players 5 --seed 2 --history " + Quote(good)).code, 0);
    const Json records = Json::parse(ReadAll(good));
    // The edits below reach up to index 5, so a short history would make them meaningless.
    ASSERT_GT(records.size(), 10u);
    const Result replayed = Pardavel("replay " + Quote(good) + " --quiet");
    EXPECT_EQ(replayed.code, 0) << replayed.err;

    auto command = [&](size_t i) { return Json::parse(records[i]["data"].get<std::string>()); };
    auto withCommand = [&](size_t i, const Json& changed) {
        Json copy = records;
        copy[i]["data"] = changed.dump();
        return copy;
    };
    // Fills the set-up with copies of the first player's data, so the seat count is what varies: 3
    // is below the 5 to 10 seats of the policy game, 64 and 2000 are above.
    auto withSeats = [&](size_t seats) {
        Json setup = command(0);
        setup["playersData"] = Json::array();
        for (size_t s = 0; s < seats; ++s) setup["playersData"].push_back(command(0)["playersData"][0]);
        return withCommand(0, setup);
    };
    // Takes any JSON value, so an opCode can be a text, an object or a number far out of range.
    auto withOpCode = [&](size_t i, const Json& op) {
        Json c = command(i);
        c["opCode"] = op;
        return withCommand(i, c);
    };
    // After the swap record 4 holds the later command and record 5 the earlier one, and the
    // refusal is expected at record 5.
    Json shuffled = records;
    std::swap(shuffled[3], shuffled[4]);
    // The copy goes in at index 5 and pushes the original to index 6, so the repeat is met at
    // record 7.
    Json duplicated = records;
    duplicated.insert(duplicated.begin() + 5, records[5]);
    // The last record is placed at index 5, which is record 6, with more commands after it.
    Json endInMiddle = records;
    endInMiddle.insert(endInMiddle.begin() + 5, records.back());
    // Still valid JSON, so it gets past the parser and must be refused when the command's fields
    // are decoded.
    Json badField = command(1);
    badField["playerRoles"] = "not a list";  // the start command's roles
    Json otherRules = records;
    Json night = command(5);
    night["opCode"] = 31;  // a night of the other rule set
    otherRules[5]["data"] = night.dump();

    struct Case {
        std::string what;
        Json history;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"a null opCode", Json::parse(R"([{"data": "{\"opCode\": null}"}])"), "record 1: no command"},
        {"a text opCode", withOpCode(2, "50"), "record 3: no command"},
        {"an object opCode", withOpCode(2, Json::object()), "record 3: no command"},
        {"an opCode of 10^30", withOpCode(2, 1e30), "record 3: no command"},
        {"an opCode of -7", withOpCode(2, -7), "record 3: opCode -7"},
        {"shuffled records", shuffled, "record 5: command number"},
        {"a duplicated record", duplicated, "record 7: command number"},
        {"a finish in the middle", endInMiddle, "record 6: the match ends"},
        {"a command of the other rule set", otherRules, "record 6: a command of the other rule set"},
        {"3 seats", withSeats(3), "record 1: the policy-card game seats"},
        {"64 seats", withSeats(64), "record 1: the policy-card game seats"},
        {"2000 seats", withSeats(2000), "record 1: the policy-card game seats"},
        {"no set-up first", Json(records.begin() + 1, records.end()), "record 1: the history does not start"},
        {"not a list", Json::object(), "is not a match history"},
        {"a field of the wrong type", withCommand(1, badField), "record 2: a StartGame command that does not decode"},
    };
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // program opens it. Each case overwrites the file of the one before.
    for (const auto& c : cases) {
        const fs::path file = Folder() / "bad.json";
        std::ofstream(file) << c.history.dump();
        ExpectRefused(Pardavel("replay " + Quote(file) + " --quiet"), c.what, c.says);
    }
}
