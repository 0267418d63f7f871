// `pardavel meta signin` against the local main server on 127.0.0.1: a fresh folder signs up,
// a second run signs in silently, and bad options exit 2.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/MetaSignin.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

// Both runs share one data folder and one server. The first gets a phone number and has to create
// the account, the second gets only the folder and must find everything it needs there.
TEST(MetaSignin, AFreshFolderSignsUpAndASecondRunSignsInSilently) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-signin-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The number mixes a country prefix, spaces and Persian digits. It has to come out as
    // 09127654321: +98 turns into the leading 0 and the last four digits into 4321.
    const std::vector<std::string> args = {"signin", "--main-server", server.BaseUrl(), "--data", dir.string(),
                                           "--phone", "+98 912 765 ۴۳۲۱"};
    // Empty input, so neither run can depend on an answer typed by the user.
    std::istringstream noInput;
    std::ostringstream out, err;
    ASSERT_EQ(App::RunMetaCommand(args, noInput, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("signed in\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("mobile: 09127654321"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("name: Player_"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("coin: 1000"), std::string::npos) << out.str();

    std::ostringstream again, againErr;
    ASSERT_EQ(App::RunMetaCommand({"signin", "--main-server", server.BaseUrl(), "--data", dir.string()}, noInput, again,
                                  againErr),
              0)
        << againErr.str();
    EXPECT_NE(again.str().find("signed in silently"), std::string::npos) << again.str();
    // One request of each kind after two runs: both belong to the sign-up, so the silent run made
    // neither.
    EXPECT_EQ(server.RequestCount("/api/player/signin/mobile/"), 1);
    EXPECT_EQ(server.RequestCount("/api/player/signup/mobile/"), 1);
    fs::remove_all(dir);
}

TEST(MetaSignin, BadOptionsExitTwo) {
    // One way to go wrong per case: no subcommand, an unknown one, no server, a scheme other than
    // http, an unknown option, --player together with --data, a player name that climbs out of its
    // folder, and --phone without its value. The last four give a well-formed server address, so
    // it is the other option that gets them refused.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"signup"},
        {"signin"},
        {"signin", "--main-server", "ftp://x"},
        {"signin", "--main-server", "http://127.0.0.1:1", "--unknown"},
        {"signin", "--main-server", "http://127.0.0.1:1", "--player", "a", "--data", "/tmp/x"},
        {"signin", "--main-server", "http://127.0.0.1:1", "--player", "../up"},
        {"signin", "--main-server", "http://127.0.0.1:1", "--phone"},
    };
    for (const auto& args : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        // The first case is empty, and back() on an empty vector is undefined, hence the check
        // before the failure text is built.
        EXPECT_EQ(App::RunMetaCommand(args, in, out, err), 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(err.str().find("usage: pardavel meta signin"), std::string::npos);
    }
}
