// `pardavel devtools`: absent from a release build (with nothing of the console in the
// program), the developer scenes in a developer build.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Run {
    // Left at -1 when the pipe can't be opened, and set to -1 when a signal kills the program, so
    // neither passes for an expected exit.
    int code = -1;
    std::string out, err;
};

fs::path Folder() {
    const fs::path dir = fs::path(PARDAVEL_BINARY_DIR) / "devtools-command-test" / std::to_string(::getpid());
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& path) {
    // Binary, because the release test also reads the program file itself through this.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The program on a data folder of this process; `input` is its standard input.
Run Pardavel(const std::string& args, const std::string& input = "", const std::string& env = "") {
    const fs::path err = Folder() / "stderr.txt";
    const fs::path in = Folder() / "stdin.txt";
    // The input is written out in full before the program starts, so it meets the end of its input
    // after the last byte; an empty input ends at once.
    std::ofstream(in, std::ios::binary) << input;
    // env comes first as a shell assignment, so it holds for this one run and leaves the test's
    // own environment alone.
    const std::string command = env + " PARDAVEL_ASSETS='" + PARDAVEL_SOURCE_DIR + "/match/rules/assets' " +
                                "PARDAVEL_DATA_DIR='" + (Folder() / "data").string() + "' '" + PARDAVEL_BINARY_DIR +
                                "/pardavel' " + args + " <'" + in.string() + "' 2>'" + err.string() + "'";
    Run run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, n);
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAll(err);
    return run;
}

#ifndef PARDAVEL_DEV_OPTIONS

// Asks in two ways: each scene name, and devtools with no name at all, must be refused with code
// 2, and texts belonging to the console must not occur in the program's bytes.
TEST(DevtoolsCommand, AReleaseBuildHasNoDeveloperScenesAndNoConsole) {
    for (const char* scene : {"console", "decrypt-log", ""}) {
        auto r = Pardavel(std::string("devtools ") + scene);
        EXPECT_EQ(r.code, 2) << scene;
        EXPECT_NE(r.err.find("not available in this build"), std::string::npos) << r.err;
    }
    const std::string program = ReadAll(fs::path(PARDAVEL_BINARY_DIR) / "pardavel");
    // ReadAll gives an empty string for a file it can't open, and the searches below would then
    // pass without having looked at anything.
    ASSERT_GT(program.size(), 100000u);
    for (const char* mark : {"DevelopmentConsoleManager", "DevelopmentOptionsDefinition", "is not supproted",
                             "ExampleDevOptions1"})
        EXPECT_EQ(program.find(mark), std::string::npos) << mark;
    // An ordinary match must still run in the same build.
    auto offline = Pardavel("offline --seed 2 --players 5");
    EXPECT_EQ(offline.code, 0) << offline.err;
    EXPECT_NE(offline.out.find("seat"), std::string::npos);
}

#else

constexpr const char* KeyEnv = "PARDAVEL_LOG_KEY=fixture-key";
// "[2027-01-01 10:00:00] [Log] hello from the plain scheme " by the outside tool.
constexpr const char* PlainSchemeUpload =
    "exzDavm+w5veT0dBNEe0c7GtTV7XqkYePh19v3zA0MEI4n6r0i6LUymJMTkqirlK0LJ75FDJFl8s4CCZPqZJaQ==";

// The good report comes back as plain text with one newline added. The bad inputs include an empty
// one, and each must exit 1 with a reason on the error stream and nothing on standard output, so a
// caller never takes part of a failure for a report.
TEST(DevtoolsCommand, DecryptLogPrintsReportsAndRefusesGarbage) {
    auto ok = Pardavel("devtools decrypt-log", std::string(PlainSchemeUpload) + "\n", KeyEnv);
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "[2027-01-01 10:00:00] [Log] hello from the plain scheme \n");
    for (const char* garbage : {"not base64 at all\n", "", "QUJD\n"}) {
        auto bad = Pardavel("devtools decrypt-log", garbage, KeyEnv);
        EXPECT_EQ(bad.code, 1) << garbage;
        EXPECT_NE(bad.err.find("decrypt-log: "), std::string::npos) << bad.err;
        EXPECT_EQ(bad.out, "");
    }
}

// Every file of the player's data folder with its contents, the scenes' own folder left out.
std::map<std::string, std::string> Snapshot(const fs::path& data) {
    std::map<std::string, std::string> files;
    // No folder counts as no files, so a snapshot can be taken before the folder exists.
    if (!fs::exists(data)) return files;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        const std::string rel = fs::relative(e.path(), data).string();
        // Tests for a prefix, so every path that begins with devscenes is left out, not just what
        // lies in a folder of that exact name.
        if (rel.rfind("devscenes", 0) == 0 || !e.is_regular_file()) continue;
        files[rel] = ReadAll(e.path());
    }
    return files;
}

// Plants a preferences file, then runs the scenes one after another on that same folder. Comparing
// whole snapshots catches a file that was added, removed or changed.
TEST(DevtoolsCommand, ScenesLeaveThePlayersDataAlone) {
    const fs::path data = Folder() / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"ID": "42", "LastMatchID": "m-1", "nakama_username": "ali"})";
    const auto before = Snapshot(data);
    struct Scene {
        const char* args;
        const char* input;
        int code;
        const char* shows;
    };
    // Each row holds the arguments, the typed input, the exit code and a text the output must
    // contain. An empty text is found in any output, so the row for item 9 checks only the code
    // and the untouched data.
    const Scene scenes[] = {
        {"devtools move-item-to-front 4", "", 0, R"(["t","q","w","e","r"])"},
        {"devtools move-item-to-front 9", "", 2, ""},
        {"devtools vivox-sample", "", 0, "[VivoxExample]: output volume 40"},
        {"devtools offline-test-game", "", 0, "the eight-agent match finished"},
        {"devtools console", "Option1\nOption2\n12\nOption2\nnot-a-number\nMove item to front\n0\nquit\n", 0,
         "Example DevOptions 1"},
    };
    for (const auto& s : scenes) {
        auto r = Pardavel(s.args, s.input, KeyEnv);
        EXPECT_EQ(r.code, s.code) << s.args << ": " << r.err;
        EXPECT_NE(r.out.find(s.shows), std::string::npos) << s.args << ": " << r.out;
        // Compared after each scene and not once at the end, so a failure names the scene that
        // wrote.
        EXPECT_EQ(Snapshot(data), before) << s.args;
    }
    // This input stops without quit, so the console has to finish when its input ends; Pardavel
    // reads until the program is done and would otherwise hang here. The chosen value is looked
    // for on the error stream, the prompt on standard output.
    auto console = Pardavel("devtools console", "Option2\n12\n", KeyEnv);
    EXPECT_NE(console.err.find("ExampleDevOptions1:Option1:12"), std::string::npos) << console.err;
    EXPECT_NE(console.out.find("value: "), std::string::npos);
}

// The refusal must name the real scenes; finding one of them, decrypt-log, stands for the list.
TEST(DevtoolsCommand, AnUnknownSceneListsTheScenes) {
    auto r = Pardavel("devtools no-such-scene");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("decrypt-log"), std::string::npos) << r.err;
}

#endif

}  // namespace
