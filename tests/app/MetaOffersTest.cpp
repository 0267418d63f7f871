// `pardavel meta offers` against the local main server on 127.0.0.1: the cards' lines, a free
// offer bought once, and the real-money offer through the market stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/MetaSignin.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

// The order matters, as the second run relies on the purchase made by the first.
TEST(MetaOffers, CardsThenAFreeOfferAndARealMoneyOne) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-offers-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto run = [&](std::vector<std::string> args, std::string& text) {
        // All three runs use the same phone number and folder, so the server sees one player and
        // remembers what was bought.
        args.insert(args.begin() + 1, {"--main-server", server.BaseUrl(), "--data", dir.string(), "--phone", "09127654301"});
        std::istringstream in;
        std::ostringstream out, err;
        const int code = App::RunMetaCommand(args, in, out, err);
        text = out.str() + err.str();
        return code;
    };
    std::string text;
    // One run prints the cards first and then buys, so the checks below cover both the list and
    // the purchase result.
    ASSERT_EQ(run({"offers", "--buy", "112"}, text), 0) << text;
    // The expected text stops before the remaining time, which changes from run to run. The stock
    // of 5 and the price cut from 50 to 40 are fixed.
    EXPECT_NE(text.find("offer 110 (fox avatar, gem): on sale, 40 (was 50), quantity: 5 عدد باقی مانده , زمان باقیمانده: "), std::string::npos)
        << text;
    // An end time that can't be parsed drops just that offer, with the reason printed; the command
    // still succeeds and lists the others.
    EXPECT_NE(text.find("offer 117: left out (Invalid EndOfferAt format: 12a)"), std::string::npos) << text;
    EXPECT_NE(text.find("offer 102 (trio second, gem): on sale, 20"), std::string::npos) << text;
    EXPECT_NE(text.find("turn 2/3"), std::string::npos) << text;
    EXPECT_NE(text.find("limited 73 (gold frame soon): 25 gem, 5 left"), std::string::npos) << text;
    EXPECT_NE(text.find("purchase 112: succeeded; card: bought"), std::string::npos) << text;
    // Bought: the card says so, and the server refuses a second.
    EXPECT_EQ(run({"offers", "--buy", "112"}, text), 1) << text;
    EXPECT_NE(text.find("offer 112 (free coins, coin): bought"), std::string::npos) << text;
    // This offer is paid with real money, so the purchase passes through the market step before it
    // is reported as succeeded.
    ASSERT_EQ(run({"offers", "--buy", "114"}, text), 0) << text;
    EXPECT_NE(text.find("purchase 114: succeeded"), std::string::npos) << text;
    EXPECT_NE(text.find("Gem 100"), std::string::npos) << text;
    fs::remove_all(dir);
}
