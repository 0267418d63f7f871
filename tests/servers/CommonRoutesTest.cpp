// The main server's common configuration, cohort and analytics-record routes over HTTP.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "servers/mainserver/MainServer.h"

namespace {

using nlohmann::json;
using Servers::MainServer::MainServer;
using Servers::MainServer::MainServerOptions;

// Each test gets its own MainServer and an HTTP client bound to it, so overrides posted by one
// test never reach another. The client is declared after the server and is therefore destroyed
// before it.
class CommonRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        MainServerOptions o;
        o.testControls = true;
        o.smsOut = "/dev/null";
        o.gameServerHost = "127.0.0.1";
        o.gameServerPort = 7999;
        o.socialUrl = "http://127.0.0.1:7360";
        server = std::make_unique<MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        // The options name no port, so the client must ask the server for it, and only after Start
        // has succeeded.
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    }
    // Without a response the status is 0 and the JSON is null. A body that is not JSON gives a
    // discarded value instead of an exception, and an empty token sends no Authorization header at
    // all.
    std::pair<int, json> Get(const std::string& path, const std::string& token = "") {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto r = client->Get(path, h);
        if (!r) return {0, json()};
        return {r->status, json::parse(r->body, nullptr, false)};
    }
    int Post(const std::string& path, const json& body) {
        auto r = client->Post(path, body.dump(), "application/json");
        return r ? r->status : 0;
    }
    // Returns a pointer into the caller's document, which must outlive it, or nullptr if no entry
    // has that name. The document is const, so "json_config" must already exist in it.
    static const json* Entry(const json& e, const std::string& name) {
        for (const auto& c : e["json_config"])
            if (c.value("name", "") == name) return &c;
        return nullptr;
    }
    std::unique_ptr<MainServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(CommonRoutes, TheConfigurationCarriesLiveValuesAndOverrides) {
    auto [status, reply] = Get("/api/common/configuration/");
    ASSERT_EQ(status, 200);
    ASSERT_TRUE(reply.is_array());
    const json& e = reply[0];
    // Only a lower bound can be checked, as the value depends on when the test runs.
    EXPECT_GT(e["server_time"].get<int64_t>(), 1700000000);
    EXPECT_EQ(e["servers"][0], (json{{"name", "nakama"}, {"url", "http://127.0.0.1:7999"}}));
    EXPECT_EQ(e["servers"][1], (json{{"name", "socket_social"}, {"url", "http://127.0.0.1:7360"}}));
    // Asserted before the next line dereferences the pointer, so a missing entry ends the test
    // with a message rather than a crash.
    ASSERT_NE(Entry(e, "social_socket_config"), nullptr);
    EXPECT_EQ((*Entry(e, "social_socket_config"))["config"]["port"], 7360);
    ASSERT_NE(Entry(e, "adnetwork_policy"), nullptr);
    EXPECT_EQ((*Entry(e, "adnetwork_policy"))["config"]["policy"], "Failover");
    // The policy lives only inside json_config, not as a key of the reply itself.
    EXPECT_FALSE(e.contains("adnetwork_policy"));

    // Three ways in, two ways out: last_bundle_version stays a top-level value, startup_popups
    // comes back as a json_config entry with its array under config.data, and rs_time is addressed
    // by its name in json_config.
    ASSERT_EQ(Post("/test/config", {{"last_bundle_version", 9},
                                    {"startup_popups", json::array({{{"place", "startup"}, {"title", "hi"}}})},
                                    {"json_config", json::array({{{"name", "rs_time"}, {"config", {{"time", 5}}}}})}}),
              200);
    auto [s2, again] = Get("/api/common/configuration/");
    ASSERT_EQ(s2, 200);
    EXPECT_EQ(again[0]["last_bundle_version"], 9);
    EXPECT_EQ((*Entry(again[0], "startup_popups"))["config"]["data"][0]["title"], "hi");
    EXPECT_EQ((*Entry(again[0], "rs_time"))["config"]["time"], 5);

    // Maintenance answers the same route with 503 and a code the caller can read; switching it off
    // brings 200 back without a restart.
    ASSERT_EQ(Post("/test/maintenance", {{"on", true}}), 200);
    auto [s3, down] = Get("/api/common/configuration/");
    EXPECT_EQ(s3, 503);
    EXPECT_EQ(down["code"], "maintenance_mode");
    ASSERT_EQ(Post("/test/maintenance", {{"on", false}}), 200);
    EXPECT_EQ(Get("/api/common/configuration/").first, 200);
}

TEST_F(CommonRoutes, CohortsAreStablePerAccountAndAgreeWithTheProfile) {
    // A request without a token is served the default cohort, whereas the invalid token at the end
    // of the test gets 401.
    auto [status, anonymous] = Get("/api/common/cohort");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(anonymous["name"], "DEF");
    EXPECT_EQ(anonymous["json_config"][0]["name"], "random_match");
    EXPECT_EQ(anonymous["json_config"][0]["config"]["random_match_type_name"], "simple_8players");
    std::map<std::string, int> names;
    // One account can show only one cohort name; twelve give both a chance to turn up, which the
    // size check after the loop relies on.
    for (int i = 0; i < 12; ++i) {
        auto tokens = server->IssueTokens();
        auto [s1, first] = Get("/api/common/cohort", tokens.access);
        auto [s2, second] = Get("/api/common/cohort", tokens.access);
        ASSERT_EQ(s1, 200);
        // The whole replies are compared, so the configuration of the cohort must be stable as
        // well as its name.
        EXPECT_EQ(first, second);
        auto [s3, profile] = Get("/api/player/" + std::to_string(tokens.id) + "/", tokens.access);
        ASSERT_EQ(s3, 200);
        EXPECT_EQ(profile["cohort"]["name"], first["name"]);
        ++names[first["name"].get<std::string>()];
    }
    // Both weighted cohorts of the seed are in use.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(Get("/api/common/cohort", "not-a-token").first, 401);
}

TEST_F(CommonRoutes, AnalyticsRecordsAreTheLedgersMovementsSinceTheLastRead) {
    auto tokens = server->IssueTokens();
    auto [status, first] = Get("/api/player/flurry/", tokens.access);
    ASSERT_EQ(status, 200);
    ASSERT_TRUE(first.is_array());
    // Amounts and session numbers must be strings too. The length of the list is not asserted, so
    // an empty first read passes here.
    for (const auto& r : first)
        for (const char* k : {"currency", "amount", "resourceZone", "createdAt", "sessionNumber", "totalAmount"})
            EXPECT_TRUE(r[k].is_string()) << k;
    auto [s2, second] = Get("/api/player/flurry/", tokens.access);
    ASSERT_EQ(s2, 200);
    // Nothing moved between the two reads, so the first one must have consumed every record.
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(Get("/api/player/flurry/").first, 401);
}

}  // namespace
