// `pardavel meta season-pass` against the local main server on 127.0.0.1: the ladder, a
// claim that moves the local and the server's wallet alike, a refused claim, and a local progress.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/MetaSignin.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

namespace {

// Keeps normal and error output apart, so a check on printed lines can't be met by an error
// message.
struct Run {
    int code;
    std::string out, err;
};

// Adds no options of its own, unlike a helper with a fixed player, so each call spells out its
// folder and the bad calls can leave things out. Input is empty, so nothing can be typed at a
// prompt.
Run Meta(std::vector<std::string> args) {
    std::istringstream noInput;
    std::ostringstream out, err;
    const int code = App::RunMetaCommand(args, noInput, out, err);
    return {code, out.str(), err.str()};
}

TEST(MetaSeasonPass, LadderClaimAndLocalProgress) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-season-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string url = server.BaseUrl();

    // The claim index counts from 0 while the printed steps count from 1, so --claim 0 claims step
    // 1.
    auto first = Meta({"season-pass", "--main-server", url, "--data", dir.string(), "--phone", "09127654000", "--claim", "0"});
    ASSERT_EQ(first.code, 0) << first.err << first.out;
    // The fragments are searched for one by one, so their order isn't checked. They come from a
    // listing before and after the claim: claimable becomes claimed and unclaimed falls from 1 to
    // 0. The reward of 100 brings both wallets to 1100.
    for (const char* line : {"season 1: ", "premium: not held (pardavel.seasonpass.premium, 120000 ت)",
                             "step 1 free: 100 coin | 0/0 completed claimable\n", "step 4 free: 200 coin + avatar_21 | 0/300\n",
                             "step 7 free: (nothing) | 0/600\n", "unclaimed: 1\n", "claim step 1 free: granted\n",
                             "step 1 free: 100 coin | 0/0 completed claimed\n", "unclaimed: 0\n", "wallet coin: 1100\n",
                             "server wallet coin: 1100\n"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;

    // No phone is given, since the folder already holds the sign-in. The premium pass isn't held,
    // so the claim exits 1 and the server's wallet stays at 1100.
    auto premium = Meta({"season-pass", "--main-server", url, "--data", dir.string(), "--claim", "0", "--premium"});
    EXPECT_EQ(premium.code, 1);
    EXPECT_NE(premium.out.find("claim step 1 premium: refused\n"), std::string::npos) << premium.out;
    EXPECT_NE(premium.out.find("server wallet coin: 1100\n"), std::string::npos) << premium.out;

    // A score of 250 passes the 200 of step 3, whose display is capped at 200/200, and falls short
    // of the 300 of step 4, shown as 250/300. The change stays local.
    auto progress = Meta({"season-pass", "--main-server", url, "--data", dir.string(), "--progress", "250"});
    ASSERT_EQ(progress.code, 0) << progress.err;
    EXPECT_NE(progress.out.find("progress 250 (not sent to the server)\nscore: 250\n"), std::string::npos) << progress.out;
    EXPECT_NE(progress.out.find("step 3 free: 5 Gem | 200/200 completed claimable\n"), std::string::npos) << progress.out;
    EXPECT_NE(progress.out.find("step 4 free: 200 coin + avatar_21 | 250/300\n"), std::string::npos) << progress.out;

    // A claim index that isn't a number, a claim without its index, and --premium on a command
    // that doesn't take it all count as usage errors and exit 2.
    for (std::vector<std::string> bad : {std::vector<std::string>{"season-pass", "--main-server", url, "--claim", "x"},
                                         {"season-pass", "--main-server", url, "--claim"},
                                         {"match", "--main-server", url, "--premium"}})
        EXPECT_EQ(Meta(bad).code, 2) << bad.back();
    fs::remove_all(dir);
}

}  // namespace
