// `pardavel meta social` against the local main server on 127.0.0.1: a request by mobile number
// from one player, accepted by the other from his requests, then a pin and the history.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>

#include "app/MetaSignin.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

// The two players are two folders under dir, each with its own number, on one server. Each run
// starts from what the server holds by then, so a change made by one player shows up in the
// other's next run.
TEST(MetaSocial, ARequestByNumberIsAcceptedAndPinned) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-social-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto run = [&](const std::string& who, const std::string& phone, std::vector<std::string> args, std::string& text) {
        // Unlike the options of a single command, the subcommand itself is added here, so args may
        // be empty: the run then just prints the player's lists.
        args.insert(args.begin(), {"social", "--main-server", server.BaseUrl(), "--data", (dir / who).string(), "--phone", phone});
        std::istringstream in;  // closed at once: no live phase
        std::ostringstream out, err;
        const int code = App::RunMetaCommand(args, in, out, err);
        text = out.str() + err.str();
        return code;
    };
    std::string text;
    ASSERT_EQ(run("a", "09121110001", {}, text), 0) << text;
    EXPECT_NE(text.find("requests: 0\nfriends: 0\nplaymates: 0\nleaderboard:\n  1. "), std::string::npos) << text;

    // These are the Persian digits of 09121110001, the number of player a, whose account exists
    // because a ran first.
    ASSERT_EQ(run("b", "09121110002", {"--add", "۰۹۱۲۱۱۱۰۰۰۱"}, text), 0) << text;
    EXPECT_NE(text.find("request: sent"), std::string::npos) << text;
    // A player's own number is refused with exit code 1 and a reason.
    EXPECT_EQ(run("b", "09121110002", {"--add", "09121110002"}, text), 1);
    EXPECT_NE(text.find("that is you"), std::string::npos) << text;

    ASSERT_EQ(run("a", "09121110001", {}, text), 0) << text;
    std::smatch m;
    // The captured number is the sender's player id, which --accept, --pin and --unfriend take.
    // The request has a number of its own in the brackets, which is only matched.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("requests: 1\n  (\\d+) .*\\(request \\d+\\)"))) << text;
    // Copied out at once, because m points into text and the next run overwrites text.
    const std::string other = m[1];
    ASSERT_EQ(run("a", "09121110001", {"--accept", other}, text), 0) << text;
    EXPECT_NE(text.find("accepted: now friends with " + other), std::string::npos) << text;
    // The accepting run prints the lists again: the request is gone and the same id now stands
    // under friends.
    EXPECT_NE(text.find("requests: 0\nfriends: 1\n  " + other), std::string::npos) << text;

    ASSERT_EQ(run("a", "09121110001", {"--pin", other}, text), 0) << text;
    EXPECT_NE(text.find("[offline] pinned"), std::string::npos) << text;
    ASSERT_EQ(run("a", "09121110001", {"--history"}, text), 0) << text;
    EXPECT_NE(text.find("history: 0 matches"), std::string::npos) << text;
    // The other side unfriends: gone from both.
    ASSERT_EQ(run("b", "09121110002", {}, text), 0) << text;
    // The same lookup from the other side: b's only friend is a, so this is a's id.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("friends: 1\n  (\\d+) "))) << text;
    const std::string first = m[1];
    ASSERT_EQ(run("b", "09121110002", {"--unfriend", first}, text), 0) << text;
    EXPECT_NE(text.find("friends: 0\n"), std::string::npos) << text;
    // a did nothing in between, so the missing friend shows that b's unfriending took effect for
    // both.
    ASSERT_EQ(run("a", "09121110001", {}, text), 0) << text;
    EXPECT_NE(text.find("friends: 0\n"), std::string::npos) << text;
    fs::remove_all(dir);
}
