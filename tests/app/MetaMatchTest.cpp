// `pardavel meta match` against the local main server on 127.0.0.1: the types, the entry
// button and the can-join outcome; a blocked player exits 4 with the popup's text; the game
// server's key is neither printed nor logged.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/MetaApp.h"
#include "app/MetaSignin.h"
#include "platform/core/Debug.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

// The commands share one data folder. Only the first passes a phone number; the later ones rely on
// the sign-in it saved there.
TEST(MetaMatch, TypesEntryAndCanJoinThenABlockExitsFour) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    // A recognisable key, so that a plain text search at the end can find it in any log line or
    // output.
    options.gameServerKey = "client-key-never-shown";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-match-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::istringstream noInput;
    // Created before the first command so that the log of all three runs is checked for the key.
    Platform::LogCapture capture;
    std::ostringstream out, err;
    ASSERT_EQ(App::RunMetaCommand({"match", "--main-server", server.BaseUrl(), "--data", dir.string(), "--phone", "09127654321"},
                                  noInput, out, err),
              0)
        << err.str() << out.str();
    EXPECT_NE(out.str().find("1 simple_8players: 8-8 seats, entry 0, rules policy, window always  <- chosen"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("5 nightday_10players: 10-10 seats, entry 100, rules nightday"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("entry: free"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("can join: allowed"), std::string::npos) << out.str();

    std::ostringstream costly, costlyErr;
    // Naming a type moves the choice away from the default free one, and the entry button then has
    // to show that type's cost, 200.
    ASSERT_EQ(App::RunMetaCommand({"match", "--main-server", server.BaseUrl(), "--data", dir.string(), "--type", "simple_6players"},
                                  noInput, costly, costlyErr),
              0)
        << costlyErr.str();
    EXPECT_NE(costly.str().find("entry: x200"), std::string::npos) << costly.str();

    std::smatch id;
    // The match results hold iterators into the searched string, so it needs a named copy that
    // outlives them; a temporary from str() would not do.
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, id, std::regex("id: (\\d+)")));
    httplib::Client control("127.0.0.1", server.Port());
    // The block is set on the server through its test controls, after the player has signed in, so
    // the next run must learn of it from the server. Its end lies far ahead, which gives the popup
    // days to count.
    auto blocked = control.Post("/test/player/" + id[1].str(), R"({"blocked_until": 4102444800})", "application/json");
    // The result is empty when the request itself failed, so it is tested before the status is
    // read.
    ASSERT_TRUE(blocked && blocked->status == 200);
    std::ostringstream refused, refusedErr;
    // Exit code 4 sets a refused player apart from the code 2 of bad options; the refusal text
    // goes to the normal output.
    EXPECT_EQ(App::RunMetaCommand({"match", "--main-server", server.BaseUrl(), "--data", dir.string()}, noInput, refused, refusedErr), 4)
        << refusedErr.str();
    EXPECT_NE(refused.str().find("can join: not allowed\nعدم اجازه ورود به بازی\n"), std::string::npos) << refused.str();
    EXPECT_NE(refused.str().find(" روز "), std::string::npos) << refused.str();

    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("client-key-never-shown"), std::string::npos) << line.text;
    // Standard output of the runs is searched here, the log in the loop above.
    EXPECT_EQ((out.str() + costly.str() + refused.str()).find("client-key-never-shown"), std::string::npos);
    fs::remove_all(dir);
}

TEST(MetaMatch, BadOptionsExitTwo) {
    std::istringstream noInput;
    // The rows cover an unknown option, a scheme that isn't HTTP, an option without its value, and
    // --refresh given to signin. Only the first row needs its type spelled out, as the element
    // type is deduced from it.
    for (std::vector<std::string> args : {std::vector<std::string>{"match", "--main-server", "http://127.0.0.1:1", "--bogus"},
                                          {"match", "--main-server", "ftp://x"},
                                          {"match", "--main-server", "http://127.0.0.1:1", "--type"},
                                          {"signin", "--main-server", "http://127.0.0.1:1", "--refresh"}}) {
        std::ostringstream out, err;
        // The last argument of each row is the offending one, so it names the failing case.
        EXPECT_EQ(App::RunMetaCommand(args, noInput, out, err), 2) << args.back();
    }
}

// The application's start-up fetches the match types in its cohort task, so that the main page
// opens with the normal type's id, cost and rewards.
TEST(MetaMatch, TheStartUpAsksForTheMatchTypesInItsCohortTask) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-startup-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::istringstream in;
    std::ostringstream out, err;
    // Unlike RunMetaCommand, this takes no command word. Stopping at meta lets the start-up tasks
    // finish and then ends the run, so their lines can be checked.
    ASSERT_EQ(App::RunMetaApp({"--main-server", server.BaseUrl(), "--data", dir.string(), "--fast", "--until", "meta", "--phone",
                               "09127650009"},
                              in, out, err),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("task: GetCohortData: completed"), std::string::npos) << out.str();
    // An exact count: the types must be fetched during start-up, and not a second time when the
    // main page opens.
    EXPECT_EQ(server.RequestCount("/api/match/type/"), 1);
    fs::remove_all(dir);
}
