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
#include "app/OnlineMatch.h"
#include "platform/core/Debug.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

TEST(MetaMatch, TypesEntryAndCanJoinThenABlockExitsFour) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    options.gameServerKey = "client-key-never-shown";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-match-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::istringstream noInput;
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
    ASSERT_EQ(App::RunMetaCommand({"match", "--main-server", server.BaseUrl(), "--data", dir.string(), "--type", "simple_6players"},
                                  noInput, costly, costlyErr),
              0)
        << costlyErr.str();
    EXPECT_NE(costly.str().find("entry: x200"), std::string::npos) << costly.str();

    std::smatch id;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, id, std::regex("id: (\\d+)")));
    httplib::Client control("127.0.0.1", server.Port());
    auto blocked = control.Post("/test/player/" + id[1].str(), R"({"blocked_until": 4102444800})", "application/json");
    ASSERT_TRUE(blocked && blocked->status == 200);
    std::ostringstream refused, refusedErr;
    EXPECT_EQ(App::RunMetaCommand({"match", "--main-server", server.BaseUrl(), "--data", dir.string()}, noInput, refused, refusedErr), 4)
        << refusedErr.str();
    EXPECT_NE(refused.str().find("can join: not allowed\nعدم اجازه ورود به بازی\n"), std::string::npos) << refused.str();
    EXPECT_NE(refused.str().find(" روز "), std::string::npos) << refused.str();

    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("client-key-never-shown"), std::string::npos) << line.text;
    EXPECT_EQ((out.str() + costly.str() + refused.str()).find("client-key-never-shown"), std::string::npos);
    fs::remove_all(dir);
}

TEST(MetaMatch, BadOptionsExitTwo) {
    std::istringstream noInput;
    for (std::vector<std::string> args : {std::vector<std::string>{"match", "--main-server", "http://127.0.0.1:1", "--bogus"},
                                          {"match", "--main-server", "ftp://x"},
                                          {"match", "--main-server", "http://127.0.0.1:1", "--type"},
                                          {"signin", "--main-server", "http://127.0.0.1:1", "--refresh"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(App::RunMetaCommand(args, noInput, out, err), 2) << args.back();
    }
}

// `pardavel online` walks the same road: a blocked player exits 4 with the popup's text before any
// game-server connection, bad options exit 2, and the game server's key is never logged.
TEST(MetaMatch, OnlineRefusesABlockedPlayerWithFourAndBadOptionsWithTwo) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    options.gameServerKey = "client-key-never-shown";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-online-blocked-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::istringstream noInput;
    std::ostringstream signedIn, signinErr;
    ASSERT_EQ(App::RunMetaCommand({"signin", "--main-server", server.BaseUrl(), "--data", dir.string(), "--phone", "09127654329"},
                                  noInput, signedIn, signinErr),
              0)
        << signinErr.str();
    std::smatch id;
    const std::string text = signedIn.str();
    ASSERT_TRUE(std::regex_search(text, id, std::regex("id: (\\d+)"))) << text;
    httplib::Client control("127.0.0.1", server.Port());
    auto blocked = control.Post("/test/player/" + id[1].str(), R"({"blocked_until": 4102444800})", "application/json");
    ASSERT_TRUE(blocked && blocked->status == 200);

    Platform::LogCapture capture;
    App::OnlineMatchOptions online;
    online.mainServerUrl = server.BaseUrl();
    online.dataFolder = dir.string();
    online.timeoutSeconds = 120;
    std::ostringstream out, err;
    EXPECT_EQ(App::PlayOnlineMatch(online, out, err), 4) << err.str() << out.str();
    EXPECT_NE(out.str().find("not allowed to join a match"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("عدم اجازه ورود به بازی"), std::string::npos) << out.str();
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("client-key-never-shown"), std::string::npos) << line.text;
    EXPECT_EQ((out.str() + err.str()).find("client-key-never-shown"), std::string::npos);

    struct Bad {
        const char* what;
        App::OnlineMatchOptions options;
    };
    std::vector<Bad> bad(4, {"", online});
    bad[0].what = "no main server", bad[0].options.mainServerUrl.clear();
    bad[1].what = "speed 0", bad[1].options.speed = 0;
    bad[2].what = "player and data", bad[2].options.player = "p1";
    bad[3].what = "negative matches", bad[3].options.matches = -1;
    for (const auto& b : bad) {
        std::ostringstream o, e;
        EXPECT_EQ(App::PlayOnlineMatch(b.options, o, e), 2) << b.what;
    }
    fs::remove_all(dir);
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
    ASSERT_EQ(App::RunMetaApp({"--main-server", server.BaseUrl(), "--data", dir.string(), "--fast", "--until", "meta", "--phone",
                               "09127650009"},
                              in, out, err),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("task: GetCohortData: completed"), std::string::npos) << out.str();
    EXPECT_EQ(server.RequestCount("/api/match/type/"), 1);
    fs::remove_all(dir);
}
