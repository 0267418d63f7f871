// `pardavel online` before a game server is involved, in this process against the local main
// server: bad options exit 2; a blocked player exits 4 with the popup's text, and the game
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

#include "app/MetaSignin.h"
#include "app/OnlineMatch.h"
#include "platform/core/Debug.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

// Each row changes only what it needs to be refused: a URL with both a player and a data folder, a
// URL with a match count of -1, and default options with no URL. The exit code and a non-empty
// error stream are checked together, so a refusal that says nothing fails too.
TEST(OnlineRoad, BadOptionsExitTwo)
{
    struct Case {
        const char* name;
        App::OnlineMatchOptions options;
    };
    App::OnlineMatchOptions both;
    both.mainServerUrl = "http://127.0.0.1:1";
    both.player = "p";
    both.dataFolder = "/tmp/x";
    App::OnlineMatchOptions negative;
    negative.mainServerUrl = "http://127.0.0.1:1";
    negative.matches = -1;
    App::OnlineMatchOptions noServer;
    const Case cases[] = {{"player and data", both}, {"a negative count", negative}, {"no main server", noServer}};
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(App::PlayOnlineMatch(c.options, out, err), 2) << c.name;
        EXPECT_FALSE(err.str().empty()) << c.name;
    }
}

TEST(OnlineRoad, ABlockedPlayerExitsFourWithThePopupsText)
{
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    options.gameServerKey = "client-key-never-shown";
    Servers::MainServer::MainServer server(options);
    // A failed start stops the test here, since the sign-in, the control client and the match all
    // take their address or port from this running server.
    ASSERT_TRUE(server.Start()) << server.Error();
    // The clock's tick count in the name keeps runs from sharing a folder. Sign-in and the match
    // attempt get the same path, which is how the second finds the first's player.
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-online-road-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::istringstream noInput;
    std::ostringstream signedIn, signinErr;
    ASSERT_EQ(App::RunMetaCommand({"signin", "--main-server", server.BaseUrl(), "--data", dir.string(), "--phone", "09127651111"},
                                  noInput, signedIn, signinErr),
              0)
        << signinErr.str();
    // The id exists only in the sign-in's printed text, so it is parsed from there and put into
    // the control path that blocks this same player.
    std::smatch id;
    const std::string text = signedIn.str();
    ASSERT_TRUE(std::regex_search(text, id, std::regex("id: (\\d+)")));
    httplib::Client control("127.0.0.1", server.Port());
    auto blocked = control.Post("/test/player/" + id[1].str(), R"({"blocked_until": 4102444800})", "application/json");
    ASSERT_TRUE(blocked && blocked->status == 200);

    // Capture starts after sign-in and blocking, so the key check below covers the lines logged
    // from here on.
    Platform::LogCapture capture;
    App::OnlineMatchOptions online;
    online.mainServerUrl = server.BaseUrl();
    online.dataFolder = dir.string();
    online.speed = 20;
    online.timeoutSeconds = 60;
    std::ostringstream out, err;
    EXPECT_EQ(App::PlayOnlineMatch(online, out, err), 4) << err.str() << out.str();
    // The match starts at the colon, leaving the text before it free, but the popup's line must
    // follow directly.
    EXPECT_NE(out.str().find(": not allowed to join a match\nعدم اجازه ورود به بازی\n"), std::string::npos) << out.str();
    // The refusal has to come before the search for a match is announced.
    EXPECT_EQ(out.str().find("looking for a match"), std::string::npos) << out.str();
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("client-key-never-shown"), std::string::npos) << line.text;
    EXPECT_EQ((out.str() + err.str()).find("client-key-never-shown"), std::string::npos);
    fs::remove_all(dir);
}
