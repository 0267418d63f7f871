/*
 * Checks how a request turns a server's answer into one outcome: the headers and body it sends,
 * which failure text, event or handler an answer leads to, and what happens when tokens expire.
 * Most tests store a token, prepare the server's answer, send, tick the loop until a callback has
 * counted, and then settle for some frames so that a second outcome would show. The refresh tests
 * also count requests on the server, which proves what was shared or sent again. Later tests cover
 * parsers and callbacks that misbehave, sending again, and the installers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/DataFields.h"
#include "platform/core/Debug.h"
#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ApplicationManager.h"
#include "server/RESTfulConnectionServiceInstaller.h"
#include "server/MatchResultRequest.h"
#include "server/RefreshFCMTokenRequest.h"
#include "ui/ToastController.h"
#include "tests/server/MainServerFixture.h"

using namespace TestSupport;
using Foundation::JsonNode;

namespace {

// Counters instead of flags, so a request that reports twice is told apart from one that reports
// once.
struct Outcome {
    int succeeded = 0;
    int failed = 0;
    std::string failureText;
    JsonNode reply;
};

// The callbacks keep a reference to out, so it must stay in place until the request has finished.
// The request is returned so that a test can inspect it afterwards.
std::shared_ptr<JsonRequest> Send(std::shared_ptr<JsonRequest> request, Outcome& out) {
    request->SendRequest(
        [&out](const JsonNode& reply) {
            ++out.succeeded;
            out.reply = reply;
        },
        [&out](const std::string& text) {
            ++out.failed;
            out.failureText = text;
        });
    return request;
}

}  // namespace

TEST_F(MainServerTest, DefaultHeadersAndBearerOnlyWhenAskedAndStored) {
    Platform::LogCapture log;
    struct Case {
        bool withToken;
        std::string stored;
        std::string expectedAuthorization;  // "" = absent
    };
    // The middle row asks for a token while none is stored: the header must then be absent, not a
    // "Bearer" with nothing after it.
    const Case cases[] = {
        {true, "secret-token-1", "Bearer secret-token-1"},
        {true, "", ""},
        {false, "secret-token-1", ""},
    };
    for (const auto& c : cases) {
        UnityServerConnection::StoreAccessToken(c.stored);
        Outcome out;
        auto req = std::make_shared<JsonRequest>("/api/echo/", HTTPRequestType::GET, c.withToken);
        req->AppendHeader("X-Extra", "1");
        Send(req, out);
        ASSERT_TRUE(TickUntil([&] { return out.succeeded + out.failed > 0; }));
        ASSERT_EQ(out.succeeded, 1) << out.failureText;
        // The echo route answers with the headers it received, under lower-cased names.
        JsonNode h = out.reply["headers"];
        EXPECT_EQ(h.GetString("content-type"), "application/json");
        // The fixture's zone is 210 minutes ahead, and 210 / 60 = 3.5.
        EXPECT_EQ(h.GetString("time-zone-offset"), "3.5");
        EXPECT_FALSE(h.GetString("accept-language").empty());
        EXPECT_EQ(h.GetString("x-extra"), "1");
        // Presence is checked apart from the value, because a missing key also reads as an empty
        // string.
        EXPECT_EQ(h.ContainsKey("authorization"), !c.expectedAuthorization.empty());
        EXPECT_EQ(h.GetString("authorization"), c.expectedAuthorization);
    }
    // Covers all three rows, so the token must not appear in the log even when it was sent.
    EXPECT_FALSE(log.Contains("secret-token-1"));
}

TEST_F(MainServerTest, TimeZoneOffsetKeepsFractions) {
    EXPECT_EQ(MainServerRequest::FormatTimeZoneOffset(210), "3.5");
    EXPECT_EQ(MainServerRequest::FormatTimeZoneOffset(-570), "-9.5");
    // 345 / 60 = 5.75 needs two decimals, while whole hours such as -300 / 60 = -5 are written
    // without a point.
    EXPECT_EQ(MainServerRequest::FormatTimeZoneOffset(345), "5.75");
    EXPECT_EQ(MainServerRequest::FormatTimeZoneOffset(0), "0");
    EXPECT_EQ(MainServerRequest::FormatTimeZoneOffset(-300), "-5");
}

TEST_F(MainServerTest, BodyOfPostAndVerbs) {
    struct Case {
        HTTPRequestType type;
        std::string method;
        bool hasBody;
    };
    const Case cases[] = {{HTTPRequestType::POST, "POST", true},
                          {HTTPRequestType::PUT, "PUT", true},
                          {HTTPRequestType::PATCH, "PATCH", true},
                          {HTTPRequestType::DELETE, "DELETE", false},
                          {HTTPRequestType::GET, "GET", false}};
    for (const auto& c : cases) {
        Outcome out;
        auto req = std::make_shared<JsonRequest>("/api/echo/", c.type, false);
        // The filler is set for each verb, so the empty body seen for GET and DELETE shows that
        // the request left it out.
        req->body_ = [](Foundation::JsonObject& b) { b.Add("n", 3); };
        Send(req, out);
        ASSERT_TRUE(TickUntil([&] { return out.succeeded + out.failed > 0; }));
        ASSERT_EQ(out.succeeded, 1) << c.method;
        EXPECT_EQ(out.reply.GetString("method"), c.method);
        EXPECT_EQ(out.reply.GetString("body"), c.hasBody ? "{\"n\":3}" : "") << c.method;
    }
    Outcome none;
    Send(std::make_shared<JsonRequest>("/api/echo/", HTTPRequestType::NONE, false), none);
    // Checked without a tick: a request with no verb fails inside SendRequest and does not wait
    // for the network.
    EXPECT_EQ(none.failed, 1);
}

// One row per failure kind: what the server answers, how the request is set up, and what
// must happen.
TEST_F(MainServerTest, FailureDispatchTable) {
    auto refresher = std::make_shared<TestRefresher>();
    connection->SetTokenRefresher(refresher);
    auto tokens = server.IssueTokens();
    refresher->refreshToken = tokens.refresh;
    // This server did not issue that token, so its protected route answers 401 and the first row
    // has something to refresh.
    UnityServerConnection::StoreAccessToken("stale-access");

    const std::string refreshBody = Servers::MainServer::MainServer::TokenNotValidBody("refresh");
    // The defaults describe the plain case: one failure whose text is the raw body, no events and
    // no handlers called. A row names mainly what differs. For the handlers "-" means not called,
    // since an empty detail is a possible result.
    struct Case {
        std::string name = "";
        int status = 200;
        std::string body = "";
        int delayMs = 0;
        bool handleError = true;
        std::string baseURL = "NaN";
        double timeout = 0;
        // expectations
        int succeeded = 0;
        int failed = 1;
        std::string failureText = "";  // "" = the body
        int accessEvents = 0;
        int refreshEvents = 0;
        std::string specificError = "-";   // detail given to the "limit" handler, "-" = not called
        std::string specificStatus = "-";  // detail given to the (400, "bad") handler, "-" = not called
        std::string specificCode = "-";  // body given to the 204 handler
    };
    std::vector<Case> cases;
    // Refreshed and sent again: the second answer is the echo route's.
    cases.push_back({.name = "access expired", .status = 401, .body = "", .succeeded = 1, .failed = 0,
                     .accessEvents = 1, .specificError = "-", .specificStatus = "-"});
    // The same status as the row above, but the body names the refresh token. That cannot be cured
    // by a refresh, so the request fails at once with the other event.
    cases.push_back({.name = "refresh expired", .status = 401, .body = refreshBody, .refreshEvents = 1,
                     .specificError = "-", .specificStatus = "-"});
    // A missing user ends the session in the same way as an expired refresh token, although the
    // status is 404.
    cases.push_back({.name = "user not found", .status = 404, .body = R"({"code":"user_not_found","detail":"x"})",
                     .refreshEvents = 1, .specificError = "-", .specificStatus = "-"});
    cases.push_back({.name = "registered code", .status = 429, .body = R"({"code":"limit","detail":"slow down"})",
                     .specificError = "slow down", .specificStatus = "-"});
    // The same answer as in the row before. Switching the handling off silences the registered
    // handler, while the failure callback still gets the body.
    cases.push_back({.name = "registered code, handleError off", .status = 429,
                     .body = R"({"code":"limit","detail":"slow down"})", .handleError = false,
                     .specificError = "-", .specificStatus = "-"});
    cases.push_back({.name = "specific status", .status = 400, .body = R"({"code":"bad","detail":"why"})",
                     .specificError = "-", .specificStatus = "why"});
    // An empty body would not parse as JSON, yet 204 counts as a success. Its handler receives "",
    // which differs from the "-" of a handler that was not called.
    cases.push_back({.name = "no content", .status = 204, .body = "", .succeeded = 1, .failed = 0,
                     .specificError = "-", .specificStatus = "-", .specificCode = ""});
    cases.push_back({.name = "malformed failure", .status = 500, .body = "{oops", .specificError = "-",
                     .specificStatus = "-"});
    // A 200 whose body cannot be parsed is a failure, and the caller gets the broken text as it
    // came.
    cases.push_back({.name = "malformed success", .status = 200, .body = "{\"a\":", .specificError = "-",
                     .specificStatus = "-"});
    // The answer is held back for 1.5 seconds against a limit of 0.3, so the limit passes first.
    cases.push_back({.name = "timeout", .status = 200, .body = "{}", .delayMs = 1500, .timeout = 0.3,
                     .failureText = "timeout", .specificError = "-", .specificStatus = "-"});
    cases.push_back({.name = "unreachable", .status = 200, .body = "", .baseURL = "http://127.0.0.1:1",
                     .failureText = "host is unreachable", .specificError = "-", .specificStatus = "-"});

    // Numbers the routes, so that a prepared answer belongs to one row and cannot be used up by
    // another.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = "/api/protected/echo/";
        // This row needs a route that refuses the old token and accepts the new one. The others
        // get one prepared answer, whatever token they carry.
        if (c.name != "access expired") {
            path = "/api/case" + std::to_string(n++) + "/";
            server.SetReply(path, {c.status, c.body, c.delayMs, 1});
        } else {
            server.ExpireAccessTokens();
        }
        // The listener lives for the whole test, so its counts start again with each row.
        listener.accessExpired = listener.refreshExpired = 0;
        Outcome out;
        std::string specificError = "-", specificError2 = "-", specificStatus = "-", specificCode = "-";
        auto req = std::make_shared<JsonRequest>(path, HTTPRequestType::GET, true, c.baseURL);
        req->SetHandleError(c.handleError);
        req->AddSpecificError("limit", [&](const std::string& d) { specificError = d; });
        req->AddSpecificError("limit", [&](const std::string& d) { specificError2 = d; });
        req->AddSpecificStatus({400, "bad"}, [&](const std::string& d) { specificStatus = d; });
        req->AddSpecificCode(204, [&](const std::string& b) { specificCode = b; });
        if (c.timeout > 0) req->SetTimeoutSeconds(c.timeout);
        Send(req, out);
        ASSERT_TRUE(TickUntil([&] { return out.succeeded + out.failed > 0; }));
        // The first outcome has arrived; the extra frames give a wrong second one time to show
        // before the counts are compared.
        Settle();
        EXPECT_EQ(out.succeeded, c.succeeded);
        EXPECT_EQ(out.failed, c.failed);
        if (c.failed) {
            EXPECT_EQ(out.failureText, c.failureText.empty() ? c.body : c.failureText);
        }
        EXPECT_EQ(listener.accessExpired, c.accessEvents);
        EXPECT_EQ(listener.refreshExpired, c.refreshEvents);
        if (c.accessEvents) {
            // The sender is the request itself, which lets a listener tell whose token was
            // refused.
            EXPECT_EQ(listener.lastSender, static_cast<const void*>(req.get()));
        }
        EXPECT_EQ(specificError, c.specificError);
        EXPECT_EQ(specificError2, "-");  // the first registration of a code wins
        EXPECT_EQ(specificStatus, c.specificStatus);
        EXPECT_EQ(specificCode, c.specificCode);
        EXPECT_TRUE(req->IsFinished());
    }
}

TEST_F(MainServerTest, FailureIsLoggedRawButSignInRepliesAreNot) {
    Platform::LogCapture log;
    server.SetReply("/api/fail/", {400, R"({"code":"x","detail":"d"})", 0, 1});
    Outcome out;
    Send(std::make_shared<JsonRequest>("/api/fail/", HTTPRequestType::GET, false), out);
    ASSERT_TRUE(TickUntil([&] { return out.failed > 0; }));
    // An ordinary failure is logged with its whole body, which is what makes the silence checked
    // below meaningful.
    EXPECT_TRUE(log.Contains(R"(Server Raw Response:{"code":"x","detail":"d"})"));

    // The same secret is in the request's body and in the reply, so one search of the log covers
    // both directions.
    server.SetReply("/api/player/token/refresh/", {400, R"({"code":"x","detail":"refresh-secret"})", 0, 1});
    auto refresh = std::make_shared<RefreshTokenRequest>("refresh-secret");
    int failed = 0;
    refresh->SendRequest([](const std::string&) {}, [&](const std::string&) { ++failed; });
    ASSERT_TRUE(TickUntil([&] { return failed > 0; }));
    EXPECT_FALSE(log.Contains("refresh-secret"));
}

TEST_F(MainServerTest, ExceptionInSuccessCallbackIsLoggedAndNotAFailure) {
    Platform::LogCapture log;
    int failed = 0;
    bool called = false;
    auto req = std::make_shared<JsonRequest>("/api/echo/", HTTPRequestType::GET, false);
    req->SendRequest(
        [&](const JsonNode&) {
            called = true;
            // By now the outcome has been handed over. The exception must therefore end in the log
            // and not turn a delivered success into a failure.
            throw std::runtime_error("caller bug");
        },
        [&](const std::string&) { ++failed; });
    ASSERT_TRUE(TickUntil([&] { return called; }));
    Settle();
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "caller bug"));
    EXPECT_TRUE(req->IsFinished());
}

TEST_F(MainServerTest, TenRequestsWithAnExpiredTokenShareOneRefresh) {
    auto refresher = std::make_shared<TestRefresher>();
    connection->SetTokenRefresher(refresher);
    auto tokens = server.IssueTokens();
    refresher->refreshToken = tokens.refresh;
    UnityServerConnection::StoreAccessToken(tokens.access);
    server.ExpireAccessTokens();
    // The refresh succeeds after 200 ms, long enough for the ten refusals to arrive while it is
    // still running.
    server.SetRefreshBehaviour(false, 200);

    // Sized before the first send, because the callbacks hold references to the elements and
    // growing the vector would move them.
    std::vector<Outcome> outs(10);
    std::vector<std::shared_ptr<JsonRequest>> reqs;
    for (auto& o : outs) reqs.push_back(Send(std::make_shared<JsonRequest>("/api/protected/echo/", HTTPRequestType::GET, true), o));
    ASSERT_TRUE(TickUntil([&] {
        for (auto& o : outs)
            if (o.succeeded + o.failed == 0) return false;
        return true;
    }));
    Settle(40);
    EXPECT_EQ(server.RefreshCount(), 1);
    EXPECT_EQ(refresher->calls, 1);
    for (auto& o : outs) {
        EXPECT_EQ(o.succeeded, 1);
        EXPECT_EQ(o.failed, 0);
        // The second attempt must carry the refreshed token; repeating the old header would be
        // refused again.
        EXPECT_NE(o.reply["headers"].GetString("authorization"), "Bearer " + tokens.access);
    }
    // The event is raised once for each refused request, although the refresh is shared. The
    // server sees ten refusals and ten repeats, hence 20.
    EXPECT_EQ(listener.accessExpired, 10);
    EXPECT_EQ(server.RequestCount("/api/protected/echo/"), 20);
}

TEST_F(MainServerTest, FailedRefreshFailsEachParkedRequestOnce) {
    auto refresher = std::make_shared<TestRefresher>();
    connection->SetTokenRefresher(refresher);
    auto tokens = server.IssueTokens();
    refresher->refreshToken = tokens.refresh;
    UnityServerConnection::StoreAccessToken(tokens.access);
    server.ExpireAccessTokens();
    // Here the refresh itself is refused, after 100 ms.
    server.SetRefreshBehaviour(true, 100);

    std::vector<Outcome> outs(10);
    std::vector<std::shared_ptr<JsonRequest>> reqs;
    for (auto& o : outs) reqs.push_back(Send(std::make_shared<JsonRequest>("/api/protected/echo/", HTTPRequestType::GET, true), o));
    ASSERT_TRUE(TickUntil([&] {
        for (auto& o : outs)
            if (o.succeeded + o.failed == 0) return false;
        return true;
    }));
    Settle(40);
    EXPECT_EQ(server.RefreshCount(), 1);
    for (auto& o : outs) {
        EXPECT_EQ(o.succeeded, 0);
        EXPECT_EQ(o.failed, 1);
        EXPECT_NE(o.failureText.find("token_not_valid"), std::string::npos);
    }
    // Nothing may stay parked after the failure, or a later refresh would send requests whose
    // callers were already told they failed.
    EXPECT_EQ(connection->ParkedCount(), 0u);
}

TEST_F(MainServerTest, WithoutARefresherAnExpiredTokenFailsOnce) {
    // No refresher is set in this test. The event still goes out, and the request fails instead of
    // being parked for a refresh that will not come.
    UnityServerConnection::StoreAccessToken("gone");
    Outcome out;
    Send(std::make_shared<JsonRequest>("/api/protected/echo/", HTTPRequestType::GET, true), out);
    ASSERT_TRUE(TickUntil([&] { return out.failed + out.succeeded > 0; }));
    Settle();
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(listener.accessExpired, 1);
}

TEST_F(MainServerTest, ATokenStillRefusedAfterTheRefreshFailsInsteadOfLooping) {
    auto refresher = std::make_shared<TestRefresher>();
    connection->SetTokenRefresher(refresher);
    refresher->refreshToken = server.IssueTokens().refresh;
    UnityServerConnection::StoreAccessToken("old");
    // The -1 repeats the answer without end, where 1 gives it once, so even a fresh token is
    // refused.
    server.SetReply("/api/always/", {401, Servers::MainServer::MainServer::TokenNotValidBody("access"), 0, -1});
    Outcome out;
    Send(std::make_shared<JsonRequest>("/api/always/", HTTPRequestType::GET, true), out);
    ASSERT_TRUE(TickUntil([&] { return out.failed + out.succeeded > 0; }));
    Settle();
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(refresher->calls, 1);
    // The first send and one repeat after the refresh. A second refusal is final, which is what
    // bounds the retries.
    EXPECT_EQ(server.RequestCount("/api/always/"), 2);
}

TEST_F(MainServerTest, RefreshFCMTokenRequestSendsItsBody) {
    UnityServerConnection::StoreAccessToken(server.IssueTokens().access);
    int ok = 0, failed = 0;
    auto req = std::make_shared<RefreshFCMTokenRequest>("ali", "dev-1", "push-1");
    req->SendRequest([&](const RefreshFCMTokenResponseData&) { ++ok; }, [&](const std::string&) { ++failed; });
    ASSERT_TRUE(TickUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(server.RequestCount("/api/fcm/"), 1);
}

TEST_F(MainServerTest, MatchResultManagerAsksForTheResultAndReportsTheOutcome) {
    UnityServerConnection::StoreAccessToken(server.IssueTokens().access);
    // The prepared answer replaces the route's own for one request, so the second half can prepare
    // a different one for the same route.
    server.SetReply("/api/match/result/history/", {200, R"({"profile_name":"ali"})", 0, 1});
    MatchResultManager manager;
    int ok = 0, failed = 0;
    manager.SendMatchResultRequest([&] { ++ok; }, [&] { ++failed; });
    ASSERT_TRUE(TickUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(server.RequestCount("/api/match/result/history/"), 1);

    server.SetReply("/api/match/result/history/", {500, R"({"code":"boom","detail":"x"})", 0, 1});
    manager.SendMatchResultRequest([&] { ++ok; }, [&] { ++failed; });
    // Waits on failed alone, since ok is still 1 from the first request and would end the wait at
    // once.
    ASSERT_TRUE(TickUntil([&] { return failed > 0; }));
    EXPECT_EQ(ok, 1);
}

TEST_F(MainServerTest, UpdateTimeoutValueKeepsTheDefaultForZeroOrLess) {
    struct Case {
        int stored;
        double expected;
    };
    for (auto c : {Case{0, UnityServerConnection::DefaultTimeoutSeconds}, Case{-4, UnityServerConnection::DefaultTimeoutSeconds},
                   Case{7, 7.0}}) {
        // Writes the stored value directly under the field's key; UpdateTimeoutValue then reads it
        // back. 0 and -4 give the default and 7 gives 7.0 seconds.
        Platform::Preferences().SetInt(Foundation::DataFields::ServerTimeoutValue().StorageKey(), c.stored);
        connection->UpdateTimeoutValue();
        EXPECT_DOUBLE_EQ(connection->TimeoutSeconds(), c.expected) << c.stored;
    }
}

namespace {
// A reply parser with a fault: it throws before it hands anything over.
class ThrowingParserRequest : public JsonRequest {
public:
    // Uses the echo route, whose reply is valid, so the thrown error is the sole reason for the
    // failure.
    ThrowingParserRequest() : JsonRequest("/api/echo/", HTTPRequestType::GET, false) {}
    void ManageSucceedResponse(const JsonNode&) override { throw std::runtime_error("parser fault"); }
};
}  // namespace

TEST_F(MainServerTest, AReplyParserThatThrowsFailsTheRequestOnce) {
    Platform::LogCapture log;
    int succeeded = 0, failed = 0;
    auto req = std::make_shared<ThrowingParserRequest>();
    req->SendRequest([&](const JsonNode&) { ++succeeded; }, [&](const std::string&) { ++failed; });
    // No outcome had been delivered when the parser threw, so the request must report a failure.
    // An exception from the success callback comes after delivery and is just logged.
    ASSERT_TRUE(TickUntil([&] { return succeeded + failed > 0; }));
    Settle();
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "parser fault"));
}

namespace {
// A reply parser with another fault: it returns without handing anything over.
class SilentParserRequest : public JsonRequest {
public:
    SilentParserRequest() : JsonRequest("/api/echo/", HTTPRequestType::GET, false) {}
    // Leaves out the Succeed call that would normally end the request. Unless the base class
    // notices, the caller would wait forever.
    void ManageSucceedResponse(const JsonNode&) override {}
};
}  // namespace

TEST_F(MainServerTest, AReplyParserThatDeliversNothingFailsTheRequestOnce) {
    Platform::LogCapture log;
    Outcome silent;
    auto req = std::make_shared<SilentParserRequest>();
    Send(req, silent);
    ASSERT_TRUE(TickUntil([&] { return silent.succeeded + silent.failed > 0; }));
    Settle();
    EXPECT_EQ(silent.succeeded, 0);
    EXPECT_EQ(silent.failed, 1);
    EXPECT_TRUE(req->IsFinished());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "/api/echo/ reply handled without a result"));

    // A request sent again from its own success callback is a new send, not a missing result.
    Outcome again;
    auto echo = std::make_shared<JsonRequest>("/api/echo/", HTTPRequestType::GET, false);
    // The request stores its callbacks, so a callback holding a strong pointer to it would keep it
    // alive in a cycle.
    std::weak_ptr<JsonRequest> weak = echo;
    echo->SendRequest(
        [&, weak](const JsonNode&) {
            ++again.succeeded;
            // The condition limits this to one repeat. That repeat uses the callbacks from Send,
            // which count on the same record and bring the successes to 2.
            if (auto self = weak.lock(); self && again.succeeded == 1) Send(self, again);
        },
        [&](const std::string&) { ++again.failed; });
    ASSERT_TRUE(TickUntil([&] { return again.succeeded == 2; }));
    Settle();
    EXPECT_EQ(again.failed, 0);
    EXPECT_TRUE(echo->IsFinished());
}

// The failure text stays the transport's, and a switched-off debug log still tells why.
TEST_F(MainServerTest, AReplyOverTheSizeCapFailsAsUnreachableWithTheReasonLogged) {
    // One byte more than a default HTTP request accepts, so the size alone makes this reply fail.
    server.SetReply("/api/huge/", {200, std::string(Platform::HttpRequest{}.maxResponseBytes + 1, 'x'), 0, 1});
    Platform::LogCapture log;
    Platform::Debug::SetEnabled(false);
    Outcome out;
    auto req = Send(std::make_shared<JsonRequest>("/api/huge/", HTTPRequestType::GET, false), out);
    // Kept in a variable so that the debug log is switched on again before the assertion, which
    // may leave the test. The longer wait allows for the size of the body.
    const bool answered = TickUntil([&] { return out.succeeded + out.failed > 0; }, 20);
    Platform::Debug::SetEnabled(true);
    ASSERT_TRUE(answered);
    Settle();
    EXPECT_EQ(out.succeeded, 0);
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(out.failureText, "host is unreachable");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "/api/huge/ reply over the HTTP client's size cap"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "larger than"));
}

TEST_F(MainServerTest, ASecondSendWhileInFlightIsRefusedAndTheFirstKeepsItsCallbacks) {
    Platform::LogCapture log;
    Outcome first, second;
    auto req = std::make_shared<JsonRequest>("/api/echo/", HTTPRequestType::GET, false);
    Send(req, first);
    // No tick lies between the two sends, so the first is still in flight. The second is refused
    // with a log entry and neither of its callbacks runs.
    Send(req, second);
    ASSERT_TRUE(TickUntil([&] { return first.succeeded + first.failed > 0; }));
    Settle();
    EXPECT_EQ(first.succeeded, 1);
    EXPECT_EQ(second.succeeded + second.failed, 0);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "sent again before its outcome"));
    EXPECT_EQ(server.RequestCount("/api/echo/"), 1);
}

// A retry from the failure callback is a new send with its own outcome; the request stays
// alive for it although the caller holds no reference.
TEST_F(MainServerTest, AFailureCallbackMaySendTheRequestAgain) {
    // One prepared 500; after it the route echoes again, so the retry succeeds.
    server.SetReply("/api/echo/", {500, R"({"code":"x","detail":"d"})", 0, 1});
    int failed = 0, succeeded = 0;
    {
        auto req = std::make_shared<JsonRequest>("/api/echo/", HTTPRequestType::GET, false);
        std::weak_ptr<JsonRequest> weak = req;
        req->SendRequest([&](const JsonNode&) { ++succeeded; },
                         [&, weak](const std::string&) {
                             ++failed;
                             // The pointer can still be locked although the block below has ended,
                             // because the sending side holds the request while its callback runs.
                             if (auto self = weak.lock())
                                 self->SendRequest([&](const JsonNode&) { ++succeeded; },
                                                   [&](const std::string&) { ++failed; });
                         });
    }
    ASSERT_TRUE(TickUntil([&] { return succeeded > 0; }));
    Settle();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(server.RequestCount("/api/echo/"), 2);
}

// A refusal that arrives after the refresh for its token failed belongs to the same burst and
// fails without a second refresh; a request sent after that failure may try again.
TEST_F(MainServerTest, ALateRefusalAfterAFailedRefreshFailsButALaterSendRetries) {
    auto refresher = std::make_shared<TestRefresher>();
    connection->SetTokenRefresher(refresher);
    auto tokens = server.IssueTokens();
    refresher->refreshToken = tokens.refresh;
    UnityServerConnection::StoreAccessToken(tokens.access);
    server.ExpireAccessTokens();
    server.SetRefreshBehaviour(true, 100);
    // This refusal takes 600 ms, while the refresh started by the other request fails after about
    // 100 ms. It thus arrives when that refresh is already over.
    server.SetReply("/api/slow-refusal/", {401, Servers::MainServer::MainServer::TokenNotValidBody("access"), 600, 1});

    Outcome early, late;
    auto a = Send(std::make_shared<JsonRequest>("/api/protected/echo/", HTTPRequestType::GET, true), early);
    auto b = Send(std::make_shared<JsonRequest>("/api/slow-refusal/", HTTPRequestType::GET, true), late);
    ASSERT_TRUE(TickUntil([&] { return early.failed + late.failed == 2; }));
    Settle();
    // The late refusal concerns the token whose refresh has just failed, so asking again would
    // repeat a known answer.
    EXPECT_EQ(refresher->calls, 1);
    EXPECT_EQ(early.succeeded + late.succeeded, 0);

    // The refresh works from now on. The next request is sent after the failure, so it is allowed
    // a refresh of its own, the second in total.
    server.SetRefreshBehaviour(false, 0);
    Outcome after;
    auto c = Send(std::make_shared<JsonRequest>("/api/protected/echo/", HTTPRequestType::GET, true), after);
    ASSERT_TRUE(TickUntil([&] { return after.succeeded + after.failed > 0; }));
    EXPECT_EQ(refresher->calls, 2);
    EXPECT_EQ(after.succeeded, 1);
}

TEST_F(MainServerTest, InstallersRunByTheNamesTheApplicationManagerUses) {
    Foundation::ServiceInstallerRegistry::Clear();
    RESTfulConnectionServiceInstaller::AddToRegistry();
    // Removes the connection the fixture registered, so the one found below can come from the
    // installer alone.
    Foundation::ServiceLocator::Clear();
    // Stored before the installers run, because the new connection must start with this timeout.
    Platform::Preferences().SetInt(Foundation::DataFields::ServerTimeoutValue().StorageKey(), 9);
    Foundation::ApplicationManagerSettings settings;
    // Takes the names from the settings, so a name that differs from the registered one fails here
    // and not when the application starts.
    for (const auto& name : settings.preLayerInstallers) EXPECT_TRUE(Foundation::ServiceInstallerRegistry::Run(name)) << name;
    auto installed = Foundation::ServiceLocator::TryFind<UnityServerConnection>();
    ASSERT_TRUE(installed);
    EXPECT_DOUBLE_EQ(installed->TimeoutSeconds(), 9.0);
    EXPECT_EQ(&UnityServerConnection::Get(), installed.get());
    EXPECT_TRUE(Foundation::ServiceInstallerRegistry::Run("ToastController_ServiceInstaller"));
    EXPECT_TRUE(Foundation::ServiceLocator::TryFind<ToastController>());
    // The registry is shared by the whole process, so it is emptied for the tests that follow.
    Foundation::ServiceInstallerRegistry::Clear();
    // Clearing the locator above also removed the fixture's event manager; this puts it back.
    Foundation::ServiceLocator::Register(events);
}
