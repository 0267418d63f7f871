// The main server's log route: both body forms stored by the caller, read back by report
// code; its own body cap; malformed bodies refused with nothing stored.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <nlohmann/json.hpp>

#include <string>

#include "servers/mainserver/MainServer.h"

namespace {

using nlohmann::json;
using Servers::MainServer::MainServer;
using Servers::MainServer::MainServerOptions;

// Uploads logs as one signed-in player and reads them back by name through a test route, which
// needs no token. Upload and Stored are the only two ways the tests reach the logs, apart from the
// upload without a token.
class MainServerLogs : public ::testing::Test {
protected:
    void SetUp() override {
        MainServerOptions o;
        o.testControls = true;
        o.smsOut = "/dev/null";
        server = std::make_unique<MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        // Taken straight from the server object, without an HTTP request.
        token = server->IssueTokens().access;
    }
    // The path can be changed so that the same upload can be tried against another route. The
    // result is empty if no reply came, so callers check it before using it.
    httplib::Result Upload(const std::string& body, const std::string& path = "/api/common/log/") {
        return client->Post(path, {{"Authorization", "Bearer " + token}}, body, "application/json");
    }
    // A missing log, a failed request and an empty log all read as "". The name goes into the URL
    // as it is, so it must need no encoding.
    std::string Stored(const std::string& name) {
        auto r = client->Get("/test/logs?name=" + name);
        return r && r->status == 200 ? r->body : std::string();
    }
    std::unique_ptr<MainServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string token;
};

// One form has an empty text as config, the other an object along with target ids. Both must be
// accepted.
TEST_F(MainServerLogs, StoresBothBodyFormsByName) {
    auto report = Upload(json{{"category", 0}, {"config", ""}, {"content", "QUJD"}, {"name", "K3P9QZ"}}.dump());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, 201);
    EXPECT_EQ(json::parse(report->body), json::object());
    auto batch = Upload(json{{"name", "LOG_1_short_0"},
                             {"content", R"(["Log :: a"])"},
                             {"config", {{"device_model", "m"}, {"os", "linux"}}},
                             {"category", 2},
                             {"target_id", "match-1"},
                             {"secondary_id", "7"}}
                            .dump());
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->status, 201);
    // A second upload under the same name is added as a new line. The line break inside its
    // content is dropped, so one upload stays one line: "REVG\nR0hJ" is stored as "REVGR0hJ".
    Upload(json{{"category", 0}, {"config", ""}, {"content", "REVG\nR0hJ"}, {"name", "K3P9QZ"}}.dump());
    EXPECT_EQ(Stored("K3P9QZ"), "QUJD\nREVGR0hJ\n");
    EXPECT_EQ(Stored("LOG_1_short_0"), "[\"Log :: a\"]\n");
    // A reset empties the logs too: they point at players, so leaving them would stop it midway.
    server->Reset();
    EXPECT_EQ(Stored("K3P9QZ"), "");
}

// Each named body uses the name BADONE, so one look at that log after the loop covers them
// together.
TEST_F(MainServerLogs, RefusesBadBodiesAndStoresNothing) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // 3 << 20 is 3145728 bytes, over the log route's cap; the test below shows that 1 << 20 still
    // passes.
    const Case cases[] = {
        {"malformed", R"({"name": "BADONE", "content": )", 400},
        {"no name", json{{"category", 0}, {"content", "x"}}.dump(), 400},
        {"content a number", json{{"name", "BADONE"}, {"category", 0}, {"content", 5}}.dump(), 400},
        {"category a text", json{{"name", "BADONE"}, {"category", "0"}, {"content", "x"}}.dump(), 400},
        {"config a list", json{{"name", "BADONE"}, {"category", 0}, {"content", "x"}, {"config", {1}}}.dump(), 400},
        {"too large", json{{"name", "BADONE"}, {"category", 0}, {"content", std::string(3 << 20, 'A')}}.dump(), 413},
    };
    for (const auto& c : cases) {
        auto r = Upload(c.body);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name;
        // value() throws on anything but an object, so each refusal must also answer with a JSON
        // object.
        const std::string code = json::parse(r->body, nullptr, false).value("code", "");
        if (c.status == 413) EXPECT_EQ(code, "too_large");
        if (std::string(c.name) == "malformed") EXPECT_EQ(code, "parse_error");
    }
    EXPECT_EQ(Stored("BADONE"), "");
    // Without a token nothing is stored either.
    auto anonymous = client->Post("/api/common/log/", json{{"name", "BADONE"}, {"category", 0}, {"content", "x"}}.dump(),
                                  "application/json");
    EXPECT_EQ(anonymous->status, 401);
    EXPECT_EQ(Stored("BADONE"), "");
}

TEST_F(MainServerLogs, OnlyTheLogRouteTakesBodiesOver64KB) {
    const std::string big(1 << 20, 'A');
    auto log = Upload(json{{"name", "BIGONE"}, {"category", 0}, {"content", big}}.dump());
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 201);
    // The extra byte is the line break added after each upload: 1048576 + 1.
    EXPECT_EQ(Stored("BIGONE").size(), big.size() + 1);
    // 100 * 1024 is 102400 bytes, well under what the log route just took but over the 65536
    // allowed here.
    auto other = Upload(json{{"values", {{"k", std::string(100 * 1024, 'A')}}}}.dump(), "/api/cache/");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 413);
}

}  // namespace
