// `pardavel meta shop` against the local main server on 127.0.0.1 with its control interface: the
// sections and tiles, a store purchase through the market stand-in, and a purchase with gems.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/MetaSignin.h"
#include "servers/mainserver/MainServer.h"

namespace fs = std::filesystem;

// Both purchases and the refused retry are made by one account: each run passes the same folder
// and phone number, so what one run buys is still owned in the next.
TEST(MetaShop, SectionsThenAStorePurchaseAndOneWithGems) {
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    // The clock count gives each run of the test a folder name of its own, so it does not start
    // from an account stored earlier.
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-meta-shop-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    auto run = [&](std::vector<std::string> args, std::string& text) {
        // The common options go in right after the subcommand, so args must hold at least that one
        // word: {"shop", "--buy", "x"} becomes shop, --main-server and the rest, then --buy x.
        args.insert(args.begin() + 1, {"--main-server", server.BaseUrl(), "--data", dir.string(), "--phone", "09127654300"});
        std::istringstream in;
        std::ostringstream out, err;
        const int code = App::RunMetaCommand(args, in, out, err);
        text = out.str() + err.str();
        return code;
    };
    std::string text;
    ASSERT_EQ(run({"shop", "--buy", "gem_pack_6", "--market", "myket", "--buy-with-currency", "21"}, text), 0) << text;
    EXPECT_NE(text.find("section coin\n  11 coin_pack_3: coin 1000 (was 800) for 50,000 ت [Best Selling]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  21 -: avatar_fox 1 for 50 gem\n"), std::string::npos) << text;
    // The adjacent literals form one string, so the purchase, the consume and the success line
    // must follow each other directly, in that order.
    EXPECT_NE(text.find("store: myket Purchase {\"sku\":\"gem_pack_6\"}\nstore: myket Consume {\"sku\":\"gem_pack_6\"}\n"
                        "purchase gem_pack_6: succeeded\n"),
              std::string::npos)
        << text;
    // Item 21 costs 50 gems and 50 are left, so the wallet held 100 once the store purchase was
    // done. The coins stay at 1000.
    EXPECT_NE(text.find("purchase with currency 21: succeeded\nwallet: coin 1000 Gem 50"), std::string::npos) << text;
    // Owned now: the second try is refused.
    EXPECT_EQ(run({"shop", "--buy-with-currency", "21"}, text), 1) << text;
    EXPECT_NE(text.find("purchase with currency 21: failed"), std::string::npos) << text;
    // A sku the shop does not have ends with 1, as the refused purchase does, not with the 2 of
    // bad options.
    EXPECT_EQ(run({"shop", "--buy", "no_such_sku"}, text), 1);
    fs::remove_all(dir);
}
