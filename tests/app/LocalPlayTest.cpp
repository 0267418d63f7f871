// scripts/play-local as a person runs it, twice: the first run signs up on a fresh stack, the
// second finds the stored sign-in and the kept database; each run stops all it started.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool PortOpen(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return open;
}

// Processes whose command line names the text.
int ProcessesNaming(const std::string& text) {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "cmdline", std::ios::binary);
        std::string cmd((std::istreambuf_iterator<char>(in)), {});
        if (!cmd.empty() && cmd.find(text) != std::string::npos && e.path().filename() != std::to_string(::getpid())) ++n;
    }
    return n;
}

class LocalPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(PARDAVEL_BINARY_DIR) / "local-play-test" / std::to_string(::getpid());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the script through play-local; the output, both streams, in `out`.
    int Run(const std::string& script, bool fresh, std::string& out, const std::string& options = "",
            const std::string& metaOptions = "", int boundSeconds = 240) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        const std::string command = "PARDAVEL_BUILD='" + build + "' PARDAVEL_DATA_DIR='" + (dir / "data").string() +
                                    "' timeout " + std::to_string(boundSeconds) + " bash '" + PARDAVEL_SOURCE_DIR + "/scripts/play-local' " + (fresh ? "--fresh " : "") +
                                    "--speed 20 " + options + " -- --fast " + metaOptions + " --script '" + file.string() + "' 2>&1 </dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return -1;
        out.clear();
        std::array<char, 4096> buffer;
        for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The three ports play-local announced.
    static std::vector<int> Ports(const std::string& out) {
        std::smatch m;
        std::vector<int> ports;
        if (std::regex_search(out, m, std::regex(R"(main server http://127\.0\.0\.1:(\d+), game server 127\.0\.0\.1:(\d+), chat server 127\.0\.0\.1:(\d+))")))
            for (int i = 1; i <= 3; ++i) ports.push_back(std::stoi(m[i]));
        return ports;
    }
    void ExpectNothingLeft(const std::string& out) {
        const auto ports = Ports(out);
        ASSERT_EQ(ports.size(), 3u) << out;
        for (int p : ports) EXPECT_FALSE(PortOpen(p)) << p;
        EXPECT_EQ(ProcessesNaming(dir.string()), 0);
    }
    fs::path dir;
    std::string build = PARDAVEL_BINARY_DIR;  // where play-local finds the programs
};

TEST_F(LocalPlayTest, TwoRunsInARowSignUpOnceKeepTheDatabaseAndLeaveNothingRunning) {
    std::string out;
    ASSERT_EQ(Run("phone 09127651001\ncode\navatar 1\nname Sara\naccept-rules\nexpect بالای 600\nshow\nquit\n", true, out), 0) << out;
    EXPECT_NE(out.find("scene: SignupSigninFlow"), std::string::npos) << out;
    EXPECT_NE(out.find("sms: {\"mobile\":\"09127651001\""), std::string::npos) << out;  // the person's SMS is shown
    EXPECT_NE(out.find("status: Sara | coins 1000"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped what it started"), std::string::npos) << out;
    ExpectNothingLeft(out);
    const fs::path db = dir / "data" / "local-play" / "mainserver.db";
    ASSERT_TRUE(fs::exists(db));

    ASSERT_EQ(Run("wait 200\nshow\nquit\n", false, out), 0) << out;
    EXPECT_EQ(out.find("scene: SignupSigninFlow"), std::string::npos) << out;
    EXPECT_NE(out.find("scene: Meta"), std::string::npos) << out;
    EXPECT_NE(out.find("status: Sara"), std::string::npos) << out;
    ExpectNothingLeft(out);

    // --fresh starts over: a new database, and the person signs up again.
    ASSERT_EQ(Run("wait 200\nshow\nquit\n", true, out), 0) << out;
    EXPECT_NE(out.find("scene: SignupSigninFlow"), std::string::npos) << out;
    ExpectNothingLeft(out);
}

// The person's seat is played through the match screen by the scripted person: its steps wait
// on the screen's own timers, which run on the start-up's reading of the server's time.
TEST_F(LocalPlayTest, ARandomMatchIsPlayedToItsEndAndThePersonComesBackWithTheWalletChanged) {
    std::string out;
    ASSERT_EQ(Run("phone 09127651002\ncode\navatar 1\nname Sara\naccept-rules\nexpect بالای 600\n"
                  "click Canvas/Popup_AgeConsent/Content/FirstButton\nplay\n"
                  "click Canvas/Popup_StepGuide/Content/CloseButton\n"
                  "expect-scene Gameplay 3000\nexpect-scene Meta 20000\nwait 5\nshow\nquit\n",
                  true, out, "--players 5 --speed 40", "--person auto"),
              0)
        << out;
    const size_t seat = out.find("played through the match screen");
    ASSERT_NE(seat, std::string::npos) << out;
    EXPECT_NE(out.find("\nperson: ", seat), std::string::npos) << out;  // prompts answered on the screen
    const size_t result = out.find("match: result: ");
    ASSERT_NE(result, std::string::npos) << out;
    const size_t back = out.find("scene: Meta", result);
    ASSERT_NE(back, std::string::npos) << out;
    // The free match's reward reached the wallet shown on the main page: the loser's package (10 coins)
    // or the winner's (40 coins and a gem), whichever side the person's seat was on.
    const bool lost = out.find("status: Sara | coins 1010 | gems 0", back) != std::string::npos;
    const bool won = out.find("status: Sara | coins 1040 | gems 1", back) != std::string::npos;
    EXPECT_TRUE(lost || won) << out;
    ExpectNothingLeft(out);
}

TEST_F(LocalPlayTest, AMissingBuildStopsWithAClearMessage) {
    const std::string command = "PARDAVEL_BUILD='" + (dir / "nowhere").string() + "' bash '" + PARDAVEL_SOURCE_DIR +
                                "/scripts/play-local' 2>&1 </dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 1024> buffer;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("is missing: run scripts/setup first"), std::string::npos) << out;
}

}  // namespace
