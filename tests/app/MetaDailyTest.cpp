// `pardavel meta daily` and `pardavel meta gift-code` against the local main server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/MetaSignin.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

// The wallet figures chain through the test: the first claim of 50 leaves 1050, so the player
// starts with 1000, and the gift code must add 250 to reach 1300.
TEST(MetaDaily, TracksAClaimTheSameDayAndAGiftCode) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    // The clock's tick count gives each test run a fresh folder, while the four commands inside it
    // share that folder and so act as one returning player.
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-daily-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto run = [&](std::vector<std::string> args, std::string& text) {
        // The shared options go in after the command word, so {"daily", "--claim"} becomes daily,
        // the connection options, then --claim. The list must hold at least the command word, or
        // begin() + 1 is out of range.
        args.insert(args.begin() + 1, {"--main-server", server.BaseUrl(), "--data", dir.string(), "--phone", "09127654321"});
        std::istringstream in;
        std::ostringstream out, err;
        const int code = App::RunMetaCommand(args, in, out, err);
        text = out.str() + err.str();
        return code;
    };
    std::string text;
    ASSERT_EQ(run({"daily", "--claim"}, text), 0) << text;
    EXPECT_NE(text.find("streak: day 1 of 7\n  day 1: 50 coin [claimable]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("milestone: day 1 of 30\n  day 7: 300 coin\n"), std::string::npos) << text;
    EXPECT_NE(text.find("popup: due\nclaimed: 50 coin\ncoin: 1050\n"), std::string::npos) << text;

    ASSERT_EQ(run({"daily", "--claim"}, text), 0) << text;
    EXPECT_NE(text.find("  day 1: 50 coin [claimed]\n  day 2: 80 coin\n"), std::string::npos) << text;
    EXPECT_NE(text.find("popup: not due\nnothing to claim today\n"), std::string::npos) << text;
    // Still one after two claiming runs: the second run sees the day as claimed and sends no
    // request.
    EXPECT_EQ(server.RequestCount("/api/daily_reward/claim/"), 1);

    ASSERT_EQ(run({"gift-code", "NOROOZ1406"}, text), 0) << text;
    EXPECT_NE(text.find("redeemed\ncoin: 1300\n"), std::string::npos) << text;
    // A code the server refuses exits 1, while a missing code, as in the last call, is a usage
    // error and exits 2.
    EXPECT_EQ(run({"gift-code", "NOROOZ1406"}, text), 1);
    EXPECT_NE(text.find("از کد قبلا استفاده شده است."), std::string::npos) << text;
    EXPECT_EQ(run({"gift-code"}, text), 2);
    fs::remove_all(dir);
}
