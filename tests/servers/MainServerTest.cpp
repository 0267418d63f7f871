// The local main server as seen over HTTP: what tests and local play can tell it, and how it
// answers. The request layer's own tests use it through the C++ calls.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::MainServer;
using Servers::MainServer::MainServerOptions;
using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

class MainServerHttp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        client->set_read_timeout(5, 0);
    }
    json Post(const std::string& path, const json& body, int expectStatus = 200,
              const httplib::Headers& headers = {}) {
        auto res = client->Post(path, headers, body.dump(), "application/json");
        EXPECT_TRUE(res) << path;
        if (!res) return {};
        EXPECT_EQ(res->status, expectStatus) << path << " " << res->body;
        return json::parse(res->body, nullptr, false);
    }
    MainServer server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_F(MainServerHttp, BindsALoopbackPortOfItsOwn) {
    EXPECT_GT(server.Port(), 0);
    EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()));
    MainServer second;
    ASSERT_TRUE(second.Start());
    EXPECT_NE(second.Port(), server.Port());
    MainServerOptions taken;
    taken.port = server.Port();
    MainServer clash(taken);
    EXPECT_FALSE(clash.Start());
    EXPECT_NE(clash.Error().find("cannot bind"), std::string::npos);
}

TEST_F(MainServerHttp, TokensProtectRoutesAndExpireOnRequest) {
    auto pair = Post(ControlPath("tokens"), json::object());
    std::string access = pair.value("access", "");
    std::string refresh = pair.value("refresh", "");
    ASSERT_FALSE(access.empty());
    ASSERT_NE(access, refresh);

    auto anonymous = client->Get("/api/protected/echo/");
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 401);
    auto refused = json::parse(anonymous->body);
    EXPECT_EQ(refused["code"], "token_not_valid");
    EXPECT_EQ(refused["messages"][0]["token_type"], "access");

    httplib::Headers bearer = {{"Authorization", "Bearer " + access}};
    auto ok = client->Get("/api/protected/echo/", bearer);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);

    Post(ControlPath("expire-tokens"), json::object());
    auto expired = client->Get("/api/protected/echo/", bearer);
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->status, 401);

    // The refresh token still renews; a made-up one is refused as a refresh token.
    auto renewed = Post("/api/player/token/refresh/", {{"refresh", refresh}});
    std::string fresh = renewed.value("access", "");
    ASSERT_FALSE(fresh.empty());
    auto again = client->Get("/api/protected/echo/", httplib::Headers{{"Authorization", "Bearer " + fresh}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    auto bad = Post("/api/player/token/refresh/", {{"refresh", "r-made-up"}}, 401);
    EXPECT_EQ(bad["messages"][0]["token_type"], "refresh");

    Post(ControlPath("refresh-behaviour"), {{"fail", true}, {"delayMs", 0}});
    Post("/api/player/token/refresh/", {{"refresh", refresh}}, 401);
    auto stats = client->Get(ControlPath("stats"));
    ASSERT_TRUE(stats);
    EXPECT_EQ(json::parse(stats->body)["refreshCount"], 3);
}

TEST_F(MainServerHttp, ScriptedRepliesServeTheirTimesThenTheRouteAgain) {
    Post(ControlPath("reply"), {{"path", "/api/echo/"}, {"status", 503}, {"body", R"({"code":"busy","detail":"later"})"}, {"times", 2}});
    for (int i = 0; i < 2; ++i) {
        auto res = client->Get("/api/echo/");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 503);
        EXPECT_EQ(json::parse(res->body)["code"], "busy");
    }
    auto route = client->Get("/api/echo/");
    ASSERT_TRUE(route);
    EXPECT_EQ(route->status, 200);
    EXPECT_EQ(json::parse(route->body)["method"], "GET");

    // A delayed reply makes a client with a short time-out give up.
    Post(ControlPath("reply"), {{"path", "/api/slow/"}, {"status", 200}, {"body", "{}"}, {"delayMs", 600}, {"times", 1}});
    httplib::Client impatient("127.0.0.1", server.Port());
    impatient.set_read_timeout(0, 200 * 1000);
    auto start = std::chrono::steady_clock::now();
    auto slow = impatient.Get("/api/slow/");
    EXPECT_FALSE(slow);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(590));

    // The control routes cannot be scripted away; reset forgets scripts and counters.
    Post(ControlPath("reply"), {{"path", ControlPath("stats")}, {"status", 500}}, 400);
    Post(ControlPath("reply"), {{"path", "/api/echo/"}, {"status", 500}});
    Post(ControlPath("reset"), json::object());
    auto after = client->Get("/api/echo/");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    EXPECT_EQ(server.RequestCount("/api/echo/"), 1);
}

TEST_F(MainServerHttp, CacheAndPushTokenRoutesCheckTheirBodies) {
    auto stored = Post("/api/cache/", {{"received", true}, {"values", {{"k", "v"}}}});
    EXPECT_EQ(stored["values"]["k"], "v");
    EXPECT_EQ(server.CacheState()["received"], true);
    auto refused = Post("/api/cache/", {{"values", "not an object"}}, 400);
    EXPECT_EQ(refused["code"], "invalid");
    auto res = client->Post("/api/cache/", "{broken", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);

    std::string access = Post(ControlPath("tokens"), json::object()).value("access", "");
    httplib::Headers bearer = {{"Authorization", "Bearer " + access}};
    Post("/api/fcm/", {{"registration_id", "t"}, {"device_id", "d"}}, 201, bearer);
    Post("/api/fcm/", {{"device_id", "d"}}, 400, bearer);
}

TEST(MainServerControl, ControlRoutesAreAbsentWhenSwitchedOff) {
    MainServerOptions options;
    options.testControl = false;
    MainServer server(options);
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.Port());
    auto res = client.Post(ControlPath("tokens"), "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    auto echo = client.Get("/api/echo/");
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->status, 200);
}
