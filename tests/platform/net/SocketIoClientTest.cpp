// The Socket.IO client against the real npm socket.io server (tests/peers/chat_server.mjs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/SocketIoClient.h"
#include "tests/peers/NodeProcess.h"

namespace {

using Platform::Net::SioJson;
using Platform::Net::SocketIoClient;
using Platform::Net::SocketIoOptions;
using namespace PeerTesting;

// Each key is a token the server accepts and each value is the player behind it. A client that
// sends token-a is told id 11 by whoami, while a token that is not a key here, such as "stolen",
// is refused with connect_error.
const std::string kPlayers = R"({"token-a": {"id": 11, "profile_name": "a"}, "token-b": {"id": 22, "profile_name": "b"}})";

class SocketIoClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main loop is shared by the whole process, so it is reset before and after each test.
        // Work left over from one test could otherwise run during the next, when the locals it
        // captured no longer exist.
        Platform::Loop::Main().Reset();
        auto missing = PeersMissing();
        // A fatal failure in SetUp makes gtest skip the test body, so an absent peer is named here
        // instead of showing up later as a time-out.
        ASSERT_TRUE(missing.empty()) << "missing " << missing;
    }
    void TearDown() override { Platform::Loop::Main().Reset(); }

    // The ping values are in milliseconds. A test that restarts the server passes the earlier
    // port, because the client keeps the address it was built with.
    void StartServer(const std::string& players = kPlayers, int port = 0, int pingInterval = 25000, int pingTimeout = 20000)
    {
        ASSERT_TRUE(server.Start("chat_server.mjs", {"--port", std::to_string(port), "--players", players, "--ping-interval",
                                                     std::to_string(pingInterval), "--ping-timeout",
                                                     std::to_string(pingTimeout), "--test-events"}));
    }

    // Must be called after StartServer, since the port is read from the running server. Times are
    // in seconds and kept short: reconnect delays stay within 0.4, so a wait of 0.6 or more is
    // long enough to prove that no retry was scheduled.
    SocketIoOptions Options() const
    {
        SocketIoOptions o;
        o.url = "http://127.0.0.1:" + std::to_string(server.Port());
        o.reconnectionDelay = 0.1;
        o.reconnectionDelayMax = 0.4;
        o.connectTimeout = 3;
        o.ackTimeout = 1;
        return o;
    }

    // Records every notice and event the client raises.
    void Record(SocketIoClient& client, const std::vector<std::string>& events)
    {
        // The name is captured by value because the listener outlives this loop. Capturing the
        // fixture is fine, as the client is a local of the test body and goes away before the
        // fixture does.
        for (const auto& e : events)
            client.On(e, [this, e](const SioJson& args) { seen.push_back({e, args}); });
    }
    // Gives the argument lists of one event in arrival order, so Seen("disconnect")[1][0] is the
    // first argument of the second disconnect.
    std::vector<SioJson> Seen(const std::string& event) const
    {
        std::vector<SioJson> out;
        for (const auto& [name, args] : seen)
            if (name == event) out.push_back(args);
        return out;
    }

    NodeProcess server;
    // Entries carry the name as it was passed to Record, not as the server spelled it, so a lookup
    // must use the same case: "ECHOED" here, not "echoed".
    std::vector<std::pair<std::string, SioJson>> seen;
};

TEST_F(SocketIoClientTest, ConnectsWithAuthAndExchangesEventsAndAcknowledgements)
{
    StartServer();
    SocketIoClient client(Options());
    client.authProvider = [] { return SioJson{{"token", "token-a"}}; };
    // Names differ in case from the client's own "connect" and the server's "echoed".
    Record(client, {"Connect", "ECHOED", "answer"});
    // The server's "ask" handler sends "question" back with an acknowledgement request. What is
    // passed to reply returns to the server, which then emits it as "answer".
    client.OnWithAck("question", [](const SioJson& args, const std::function<void(SioJson)>& reply) {
        reply(SioJson::array({"re: " + args[0].get<std::string>()}));
    });
    client.Emit("echo", SioJson::array({"queued before connecting"}));
    client.Open();
    ASSERT_TRUE(PumpRealUntil([&] { return client.IsConnected() && !Seen("Connect").empty(); }));
    EXPECT_EQ(Seen("Connect")[0][0]["sid"], client.Sid());
    EXPECT_FALSE(client.Sid().empty());

    // The emit queued while connecting went out once connected.
    ASSERT_TRUE(PumpRealUntil([&] { return !Seen("ECHOED").empty(); }));
    EXPECT_EQ(Seen("ECHOED")[0], SioJson::array({"queued before connecting"}));

    // Our acknowledgement request, answered by the server.
    std::vector<SioJson> acked;
    client.Emit("echo", SioJson::array({1, SioJson{{"k", "v"}}}), [&](bool ok, const SioJson& args) {
        EXPECT_TRUE(ok);
        acked.push_back(args);
    });
    SioJson who;
    // The null value marks "no reply yet" for the wait below. A failed acknowledgement stores a
    // string instead, so the wait ends at once rather than running to its limit.
    client.Emit("whoami", SioJson::array(), [&](bool ok, const SioJson& args) { who = ok ? args : SioJson("failed"); });
    ASSERT_TRUE(PumpRealUntil([&] { return acked.size() == 1 && !who.is_null(); }));
    EXPECT_EQ(acked[0], SioJson::array({1, SioJson{{"k", "v"}}}));
    EXPECT_EQ(who[0]["id"], 11);

    // The server's acknowledgement request, answered by us.
    client.Emit("ask", SioJson::array({"ping?"}));
    ASSERT_TRUE(PumpRealUntil([&] { return !Seen("answer").empty(); }));
    EXPECT_EQ(Seen("answer")[0], SioJson::array({"re: ping?"}));

    // A request the server never answers fails once at its time-out.
    int failures = 0;
    // A success adds 100 and a failure adds 1, so a total of exactly 1 proves one failure and no
    // success; a second failure would read 2.
    client.Emit("nobody-listens", SioJson::array(), [&](bool ok, const SioJson&) { failures += ok ? 100 : 1; });
    EXPECT_TRUE(PumpRealUntil([&] { return failures > 0; }, 3));
    // Keeps pumping after the first failure so that a repeated callback would be counted.
    PumpRealFor(0.1);
    EXPECT_EQ(failures, 1);
}

TEST_F(SocketIoClientTest, RefusedAuthRaisesConnectErrorAndIsNotRetried)
{
    StartServer();
    SocketIoClient client(Options());
    client.authProvider = [] { return SioJson{{"token", "stolen"}}; };
    Record(client, {"connect", "connect_error", "reconnect_attempt"});
    int acks = 0;
    client.Emit("echo", SioJson::array({1}), [&](bool ok, const SioJson&) { acks += ok ? 100 : 1; });
    client.Open();
    ASSERT_TRUE(PumpRealUntil([&] { return !Seen("connect_error").empty(); }));
    EXPECT_EQ(Seen("connect_error")[0][0]["message"], "unauthorized");
    // Twice the longest reconnect delay of 0.4 seconds, so a retry would have been recorded by
    // now.
    PumpRealFor(0.8);
    EXPECT_TRUE(Seen("connect").empty());
    EXPECT_TRUE(Seen("reconnect_attempt").empty());
    EXPECT_FALSE(client.IsActive());
    EXPECT_EQ(acks, 1);  // the waiting emit was told once
}

TEST_F(SocketIoClientTest, ServerRestartReconnectsWithBackOffAndTheRefreshedToken)
{
    StartServer(R"({"token-a": {"id": 11, "profile_name": "a"}})");
    // The port is kept because the second server has to listen at the address already stored in
    // the client's options.
    int port = server.Port();
    std::string token = "token-a";
    SocketIoClient client(Options());
    // The token is captured by reference, so a handshake made after the change below sends the new
    // value without the provider being replaced.
    client.authProvider = [&] { return SioJson{{"token", token}}; };
    Record(client, {"connect", "disconnect", "reconnect_attempt"});
    client.Open();
    ASSERT_TRUE(PumpRealUntil([&] { return client.IsConnected(); }));
    std::string firstSid = client.Sid();

    // The server goes away; meanwhile the access token was refreshed and only the new one is valid.
    server.Stop();
    token = "token-b";
    ASSERT_TRUE(PumpRealUntil([&] { return !Seen("disconnect").empty(); }));
    EXPECT_EQ(Seen("disconnect")[0][0], "transport close");
    // A second attempt means that the first one failed while the server was down, so the back-off
    // has really been used.
    ASSERT_TRUE(PumpRealUntil([&] { return Seen("reconnect_attempt").size() >= 2; }));
    EXPECT_GT(client.LastReconnectDelay(), 0.0);
    EXPECT_LE(client.LastReconnectDelay(), 0.4);

    // This server knows only token-b. A stale token would be refused, and a refusal is not
    // retried, so the wait below would fail.
    StartServer(R"({"token-b": {"id": 22, "profile_name": "b"}})", port);
    ASSERT_TRUE(PumpRealUntil([&] { return client.IsConnected(); }, 8));
    EXPECT_NE(client.Sid(), firstSid);
    SioJson who;
    client.Emit("whoami", SioJson::array(), [&](bool, const SioJson& args) { who = args; });
    ASSERT_TRUE(PumpRealUntil([&] { return !who.is_null(); }));
    EXPECT_EQ(who[0]["id"], 22);
    EXPECT_EQ(client.ReconnectAttempts(), 0);  // reset by the success
}

TEST_F(SocketIoClientTest, SilentServerIsDetectedByThePingTimeOut)
{
    // With an interval and a time-out of 300 ms each, silence is noticed about 600 ms after the
    // last ping. The one-second wait further down exceeds that, so a client that left pings
    // unanswered would already be disconnected.
    StartServer(kPlayers, 0, 300, 300);
    SocketIoClient client(Options());
    client.authProvider = [] { return SioJson{{"token", "token-a"}}; };
    Record(client, {"disconnect", "connect"});
    client.Open();
    ASSERT_TRUE(PumpRealUntil([&] { return client.IsConnected(); }));
    // Pings answered for a while keep the link up.
    PumpRealFor(1.0);
    EXPECT_TRUE(client.IsConnected());

    // Suspending leaves the process and its socket open, so only the missing pings can reveal the
    // silence. Stopping it would give "transport close" instead.
    server.Suspend();
    ASSERT_TRUE(PumpRealUntil([&] { return !Seen("disconnect").empty(); }, 3));
    EXPECT_EQ(Seen("disconnect")[0][0], "ping timeout");
    server.Resume();
    // The count of 2 is the first connection plus the one made after the server resumed.
    EXPECT_TRUE(PumpRealUntil([&] { return client.IsConnected() && Seen("connect").size() == 2; }, 8));
}

TEST_F(SocketIoClientTest, ServerAndClientDisconnectsEndTheLink)
{
    StartServer();
    SocketIoClient client(Options());
    client.authProvider = [] { return SioJson{{"token", "token-a"}}; };
    Record(client, {"disconnect", "reconnect_attempt"});
    client.Open();
    ASSERT_TRUE(PumpRealUntil([&] { return client.IsConnected(); }));
    // The server answers "kick" by disconnecting this client, which counts as a deliberate end and
    // so starts no reconnecting.
    client.Emit("kick");
    ASSERT_TRUE(PumpRealUntil([&] { return !Seen("disconnect").empty(); }));
    EXPECT_EQ(Seen("disconnect")[0][0], "io server disconnect");
    PumpRealFor(0.6);
    EXPECT_TRUE(Seen("reconnect_attempt").empty());
    EXPECT_FALSE(client.IsActive());

    client.Open();
    ASSERT_TRUE(PumpRealUntil([&] { return client.IsConnected(); }));
    client.Close();
    // There is no pumping between Close and this check, so Close has to raise the disconnect event
    // before it returns.
    ASSERT_EQ(Seen("disconnect").size(), 2u);
    EXPECT_EQ(Seen("disconnect")[1][0], "io client disconnect");
    PumpRealFor(0.6);
    EXPECT_TRUE(Seen("reconnect_attempt").empty());
}

}  // namespace

namespace {

TEST_F(SocketIoClientTest, AListenerMayDestroyTheClient)
{
    StartServer();
    auto client = std::make_unique<SocketIoClient>(Options());
    client->authProvider = [] { return SioJson{{"token", "token-a"}}; };
    bool gone = false;
    client->On("disconnect", [&](const SioJson&) {
        // Destroys the client while it is still calling this very listener, so the client must not
        // touch its own members once the listener returns.
        client.reset();
        gone = true;
    });
    client->Open();
    ASSERT_TRUE(PumpRealUntil([&] { return client->IsConnected(); }));
    client->Emit("echo", SioJson::array({1}), [](bool, const SioJson&) {});  // pending when the link drops
    server.Stop();
    ASSERT_TRUE(PumpRealUntil([&] { return gone; }));
    // Gives any timer or pending acknowledgement that still refers to the destroyed client a
    // chance to run within the test.
    PumpRealFor(0.3);
}

}  // namespace
