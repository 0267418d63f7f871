// The social socket against the local social server (servers/socialserver on the npm socket.io
// server) and the local main server on 127.0.0.1: connection and token refresh, one live
// connection, the listener guard, every event once, server-side refusals, and a log without
// tokens or message texts.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "meta/social/SocketIOManager.h"
#include "platform/core/Debug.h"
#include "platform/net/SocketIoClient.h"
#include "servers/mainserver/MainServer.h"
#include "tests/peers/NodeProcess.h"
#include "tests/server/MainServerFixture.h"
#include "ui/ToastController.h"

namespace {

using namespace Features::Social;
using nlohmann::json;
using Platform::Net::SioJson;
using Servers::MainServer::ControlPath;
namespace Fields = Foundation::DataFields;

// Given to the main server as its internal key and to the social process as --internal-key. Both
// read this one constant, so the two sides cannot drift apart.
constexpr const char* Key = "social-test-key";

// Built from the source directory compiled into the test, so the result does not depend on the
// folder the test is started from.
std::filesystem::path SocialDir() { return std::filesystem::path(PARDAVEL_SOURCE_DIR) / "servers" / "socialserver"; }

struct Credentials {
    int64_t id = 0;
    std::string access, refresh;
};

// Runs the main server inside the test process and the social server as a separate Node process,
// while the client services under test live in the service locator. The social side answers in
// real time, so tests wait with Pump for a condition instead of assuming an order or a duration.
class SocialSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked before anything is created. GoogleTest still calls TearDown after a skip here,
        // which is why TearDown has to cope with a null main_ and an empty dataDir_.
        if (!std::filesystem::exists(SocialDir() / "node_modules" / "socket.io"))
            GTEST_SKIP() << "servers/socialserver/node_modules is missing (run scripts/setup)";
        Platform::Loop::Main().Reset();
        // The process id and the test name keep runs side by side apart: process 4321 running a
        // test named T uses pv-social-test-4321-T.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("pv-social-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run with the same process id may have left a folder behind, and its stored
        // tokens must not leak into this test.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        Platform::SetDataFolder(dataDir_);
        Platform::ResetDefaultStores();

        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.internalKey = Key;
        main_ = std::make_unique<Servers::MainServer::MainServer>(o);
        // The main server has to be up first: its port goes into the HTTP client, and its address
        // into the social process's arguments and the connection's base URL.
        ASSERT_TRUE(main_->Start()) << main_->Error();
        http_ = std::make_unique<httplib::Client>("127.0.0.1", main_->Port());
        StartSocial();

        Foundation::ServiceLocator::Clear();
        connection_ = std::make_shared<UnityServerConnection>();
        connection_->SetBaseURL(main_->BaseUrl());
        Foundation::ServiceLocator::Register(connection_);
        events_ = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events_);
        data_ = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data_);
        toasts_ = std::make_shared<ToastController>();
        Foundation::ServiceLocator::Register(toasts_);
        refresher_ = std::make_shared<TestSupport::TestRefresher>();
        connection_->SetTokenRefresher(refresher_);
        // These four fields are where the manager finds the social server: schema, host and port
        // form the address, and the channel must equal the --channel argument in StartSocial. The
        // port is known only after that process has started.
        data_->SetValueForFieldOfType<Fields::SocialSocketSchema>(std::string("http"));
        data_->SetValueForFieldOfType<Fields::SocialSocketUrl>(std::string("127.0.0.1"));
        data_->SetValueForFieldOfType<Fields::SocialSocketPort>(social_.Port());
        data_->SetValueForFieldOfType<Fields::SocialSocketChannel>(std::string("social"));
    }
    void TearDown() override {
        // The locator and the fixture's own pointers share the services, so both have to let go
        // before the objects are destroyed. The servers are stopped after that.
        Foundation::ServiceLocator::Clear();
        // The HTTP client's kept-alive connection goes first, so the server stops at once.
        refresher_.reset(), toasts_.reset(), data_.reset(), events_.reset(), connection_.reset();
        // The social process was started with the main server's address, so it goes down before
        // the server it depends on.
        social_.Stop();
        if (main_) main_->Stop();
        Platform::ResetDefaultStores();
        Platform::Loop::Main().Reset();
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
    }

    // Port 0 is the usual request for any free port, and social_.Port() then tells which one was
    // taken. The restart test passes the earlier port instead, so that a client reconnecting to
    // the same address finds the new process.
    void StartSocial(int port = 0) {
        ASSERT_TRUE(social_.Start((SocialDir() / "social.mjs").string(),
                                  {"--port", std::to_string(port), "--main-server", main_->BaseUrl(), "--internal-key", Key,
                                   "--channel", "social"}));
    }
    // Drives the main server's test controls over HTTP. A failed request gives a null value and a
    // body that is not JSON gives a discarded one; neither throws here, so callers that read
    // fields rely on a proper reply.
    json Control(const std::string& name, const json& body) {
        auto r = http_->Post(ControlPath(name), body.dump(), "application/json");
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    // Each call asks the main server for a new player, so tests never share players. The reply
    // must hold a numeric id and both tokens, because the fields are read without a check.
    Credentials NewPlayer() {
        auto made = Control("tokens", json::object());
        return {made["id"].get<int64_t>(), made["access"], made["refresh"]};
    }
    // Without this, a chat between the two is answered with not_friend, as the test with a
    // stranger shows.
    void Befriend(const Credentials& a, const Credentials& b) { Control("friendship", {{"a", a.id}, {"b", b.id}}); }
    // The process's own player: its tokens in the stores, its refresher ready.
    void SignIn(const Credentials& p) {
        // The token store is static, so the process has one signed-in player at a time. A second
        // player in the same test has to hand its token to ConnectToSocket directly.
        UnityServerConnection::StoreAccessToken(p.access);
        refresher_->refreshToken = p.refresh;
    }
    // Reads the stored conversation over HTTP as the viewer sees it. This checks what was saved
    // without relying on the socket events that the same test is judging.
    json List(const Credentials& viewer, int64_t contact) {
        httplib::Headers h{{"Authorization", "Bearer " + viewer.access}};
        auto r = http_->Get("/api/social/chat/list?contact=" + std::to_string(contact) + "&offset=&limit=100&direction=next", h);
        return r ? json::parse(r->body, nullptr, false) : json();
    }

    // Records what one manager raises.
    struct Recorder {
        std::vector<std::pair<SocketChatMessageModel, std::string>> got;
        // The first part is the recipient's id, the second the sender's own message as the server
        // confirmed it.
        std::vector<std::pair<std::string, SocketChatMessageModel>> echoes;
        std::vector<Features::LayerTwo::FriendlyMatch::AddFriendDto> invited;
        std::vector<std::vector<Features::LayerTwo::FriendlyMatch::Invitation>> invitations;
        int subscribed = 0, connected = 0, friendNews = 0;
        // The listeners stay registered as long as these handles live. Clearing the vector
        // releases them and frees their class names for new listeners.
        std::vector<ListenerHandle> handles;
        // The callbacks capture this, so a Recorder must stay where it is once attached. The guard
        // takes one listener per class name, so attaching twice to the same manager would leave
        // the second set refused; separate managers can reuse the same names.
        void Attach(SocketIOManager& m) {
            handles.push_back(m.AddOnGetChat("ChatScreen", "OnGetChat", [this](const SocketChatMessageModel& model, const std::string& name) {
                got.emplace_back(model, name);
            }));
            handles.push_back(m.AddOnChat("ChatScreen", "OnChat", [this](const std::string& r, const SocketChatMessageModel& model) {
                echoes.emplace_back(r, model);
            }));
            handles.push_back(m.AddOnSubscribed("SocialManager", "OnSubscribed", [this] { ++subscribed; }));
            handles.push_back(m.AddOnConnected("SocialManager", "OnConnected", [this] { ++connected; }));
            handles.push_back(m.AddOnSocketMessage("FriendsTab", "Rebuild", [this](const CreateFriendsTabDto&) { ++friendNews; }));
            handles.push_back(m.AddOnFriendlyMatchInvited("FriendlyMatchButtonHandler", "OnInvited",
                                                          [this](const auto& dto) { invited.push_back(dto); }));
            handles.push_back(m.AddOnInvitations("Popup_InitializeFriendlyMatchController", "OnInvitations",
                                                 [this](const auto& list) { invitations.push_back(list); }));
        }
    };

    // The limit is real seconds. A wait ends as soon as the condition holds, so the generous
    // default costs time only when something fails.
    bool Pump(const std::function<bool()>& done, double seconds = 15) { return PeerTesting::PumpRealUntil(done, seconds); }
    // Gives an unwanted second delivery time to arrive. Without it, a check for exactly one event
    // could pass before the duplicate came in.
    void Settle() { PeerTesting::PumpRealFor(0.3); }

    std::filesystem::path dataDir_;
    std::unique_ptr<Servers::MainServer::MainServer> main_;
    std::unique_ptr<httplib::Client> http_;
    PeerTesting::NodeProcess social_;
    std::shared_ptr<UnityServerConnection> connection_;
    std::shared_ptr<Foundation::BasicEventManager> events_;
    std::shared_ptr<Foundation::DataManager> data_;
    std::shared_ptr<ToastController> toasts_;
    std::shared_ptr<TestSupport::TestRefresher> refresher_;
};

TEST_F(SocialSocketTest, ConnectsSubscribesAndSendsChatBothWaysOnce) {
    // Started before the first token exists, so the search at the end covers the connection, the
    // chat and the repeat.
    Platform::LogCapture log;
    Credentials a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    SignIn(a);
    SocketIOManager mine, theirs;
    Recorder me, them;
    // Attached before any connection starts; otherwise the first connected and subscribed events
    // could be missed and the counts below would be off.
    me.Attach(mine);
    them.Attach(theirs);
    // Two meta loads in a row: one live connection, so everything below arrives once.
    events_->Propagate(Manager::Events::MetaSceneWasLoaded{});
    events_->Propagate(Manager::Events::MetaSceneWasLoaded{});
    // Takes b's token as an argument because the store holds a's.
    theirs.ConnectToSocket(b.access);
    ASSERT_TRUE(Pump([&] { return mine.Connected() && theirs.Connected() && me.subscribed && them.subscribed; }));
    EXPECT_EQ(mine.MySocketId(), std::to_string(a.id));
    EXPECT_EQ(theirs.MySocketId(), std::to_string(b.id));
    // Counts connections started, not those that succeeded: two loads make 2. The connected event
    // still came once, since the second load replaced the first connection before the loop had
    // run.
    EXPECT_EQ(mine.ConnectionCount(), 2);
    EXPECT_EQ(me.connected, 1);

    // A forged sender field is ignored: the connection's player sends.
    mine.Emit("chat", std::map<std::string, std::string>{{"recipient", std::to_string(b.id)}, {"message", "secret words"},
                                                         {"client_id", "c-1"}, {"sender", std::to_string(b.id)}});
    // Waits for both ends, because the delivery to b and the confirmation to a are separate events
    // and either may come first.
    ASSERT_TRUE(Pump([&] { return !them.got.empty() && !me.echoes.empty(); }));
    Settle();
    ASSERT_EQ(them.got.size(), 1u);
    EXPECT_EQ(them.got[0].first.message, "secret words");
    EXPECT_EQ(them.got[0].first.sender.uuid, std::to_string(a.id));
    EXPECT_EQ(them.got[0].first.isMyMessage, false);
    EXPECT_GT(them.got[0].first.dateTime, 0);
    ASSERT_EQ(me.echoes.size(), 1u);
    EXPECT_EQ(me.echoes[0].first, std::to_string(b.id));
    EXPECT_EQ(me.echoes[0].second.clientId, "c-1");
    // The same id on both sides shows that the confirmation and the delivery describe one stored
    // message.
    EXPECT_EQ(me.echoes[0].second.id, them.got[0].first.id);
    EXPECT_EQ(me.echoes[0].second.isMyMessage, true);
    EXPECT_EQ(me.echoes[0].second.sender.uuid, std::to_string(a.id));

    // The same client id again is stored once: confirmed again, not delivered again.
    mine.Emit("chat", R"({"recipient": ")" + std::to_string(b.id) + R"(", "message": "secret words", "client_id": "c-1"})");
    // The second confirmation proves that the repeat was handled, so an unchanged delivery count
    // afterwards means it was recognised by its client id and not merely still on its way.
    ASSERT_TRUE(Pump([&] { return me.echoes.size() == 2; }));
    Settle();
    EXPECT_EQ(them.got.size(), 1u);
    const json stored = List(a, b.id);
    ASSERT_EQ(stored["total_docs"], 1);
    // The forged sender did not reach storage either: the message is saved under a, the player of
    // the connection.
    EXPECT_EQ(stored["result"][0]["sender"]["id"], a.id);

    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(a.access), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(b.access), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("secret words"), std::string::npos) << line.text;
    }
}

// Uses the bare Socket.IO client instead of the manager, so the test sees the server's error
// objects themselves and can send payloads of any shape.
TEST_F(SocialSocketTest, AStrangersChatIsAnErrorAndNothingIsStored) {
    Credentials a = NewPlayer(), stranger = NewPlayer();
    Platform::Net::SocketIoOptions o;
    o.url = "http://127.0.0.1:" + std::to_string(social_.Port());
    // The namespace is the channel name with a slash in front, matching --channel social in
    // StartSocial.
    o.nsp = "/social";
    Platform::Net::SocketIoClient raw(o);
    // Asked for the query when a connection is made. It captures stranger by reference, so the
    // credentials are declared before the client and outlive it.
    raw.queryProvider = [&] { return std::vector<std::pair<std::string, std::string>>{{"token", stranger.access}}; };
    std::vector<SioJson> errors;
    raw.On("error", [&](const SioJson& args) { errors.push_back(args[0]); });
    bool connected = false;
    raw.On("connected", [&](const SioJson&) { connected = true; });
    raw.Open();
    ASSERT_TRUE(Pump([&] { return connected; }));
    // The outer array is the event's argument list and the object inside it is the single payload.
    // The client_id comes back in the error, which lets a sender match a refusal to its message.
    raw.Emit("chat", SioJson::array({{{"recipient", std::to_string(a.id)}, {"message", "hi"}, {"client_id", "x-1"}}}));
    raw.Emit("subscribe", SioJson::array({{{"room", "everyone"}}}));
    // The checks below read the answers in the order of the two emits: the chat first, then the
    // room.
    ASSERT_TRUE(Pump([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors[0]["code"], "not_friend");
    EXPECT_EQ(errors[0]["client_id"], "x-1");
    EXPECT_EQ(errors[1]["code"], "invalid_room");
    EXPECT_EQ(List(a, stranger.id)["total_docs"], 0);

    // Between friends: a payload over 16 KB or not an object is dropped without an answer; the
    // connection goes on and the next message is stored.
    Befriend(a, stranger);
    // 17 * 1024 is 17408 characters, so the message alone is already past the 16384 bytes of the
    // limit.
    raw.Emit("chat", SioJson::array({{{"recipient", std::to_string(a.id)}, {"message", std::string(17 * 1024, 'x')}}}));
    raw.Emit("chat", SioJson::array({"not an object"}));
    // 1001 characters are well within the payload limit but too long for a message, so this one is
    // answered with an error instead of being dropped.
    raw.Emit("chat", SioJson::array({{{"recipient", std::to_string(a.id)}, {"message", std::string(1001, 'x')}, {"client_id", "x-2"}}}));
    raw.Emit("chat", SioJson::array({{{"recipient", std::to_string(a.id)}, {"message", "fine"}}}));
    // Needs both outcomes, as the error comes over the socket and the stored message is polled
    // over HTTP. Exactly three errors after the pause then show that the two dropped payloads got
    // no answer.
    ASSERT_TRUE(Pump([&] { return errors.size() >= 3 && List(a, stranger.id)["total_docs"] == 1; }));
    Settle();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2]["code"], "invalid_message");
    EXPECT_EQ(errors[2]["client_id"], "x-2");
    EXPECT_EQ(List(a, stranger.id)["result"][0]["message"], "fine");
}

TEST_F(SocialSocketTest, AnExpiredTokenAtTheFirstConnectIsRefreshedOnceThenConnects) {
    Credentials a = NewPlayer();
    SignIn(a);
    // Expired on the server after SignIn has stored it, so the client still presents it in good
    // faith. The kind access leaves the refresh token usable.
    Control("expire-tokens", {{"player", a.id}, {"kind", "access"}});
    SocketIOManager m;
    Recorder r;
    r.Attach(m);
    m.ConnectToSocket();
    ASSERT_TRUE(Pump([&] { return m.Connected() && r.subscribed == 1; }));
    EXPECT_EQ(refresher_->calls, 1);
    EXPECT_NE(UnityServerConnection::ReadAccessToken(), a.access);  // the refreshed token is stored
    EXPECT_EQ(m.MySocketId(), std::to_string(a.id));
}

TEST_F(SocialSocketTest, AfterARestartWithAnExpiredTokenTheStoredNewTokenIsUsed) {
    Credentials a = NewPlayer();
    SignIn(a);
    SocketIOManager m;
    Recorder r;
    r.Attach(m);
    m.ConnectToSocket();
    ASSERT_TRUE(Pump([&] { return m.Connected() && r.subscribed == 1; }));
    // Read while the first process is running, because the new one must take over the same port
    // for the client's address to stay right.
    const int port = social_.Port();
    // The open connection goes on with the old token; the expiry matters at the next handshake,
    // after the restart.
    Control("expire-tokens", {{"player", a.id}, {"kind", "access"}});
    social_.Stop();
    ASSERT_TRUE(Pump([&] { return !m.Connected(); }));
    StartSocial(port);
    // The client's own reconnection is refused; one refresh, then the stored token connects.
    ASSERT_TRUE(Pump([&] { return m.Connected() && r.subscribed == 2; }, 30));
    EXPECT_EQ(refresher_->calls, 1);
    // One for the first connection and one after the restart. The refused attempt in between did
    // not count as connected.
    EXPECT_EQ(r.connected, 2);
}

TEST_F(SocialSocketTest, ARefusedRefreshLeavesTheSocketDownWithoutMoreAttempts) {
    Credentials a = NewPlayer();
    SignIn(a);
    // The kind all expires the refresh token too, so the refresh itself is refused and there is no
    // token left to try.
    Control("expire-tokens", {{"player", a.id}, {"kind", "all"}});
    SocketIOManager m;
    m.ConnectToSocket();
    // Waits until the refresh has ended, not just begun, so that the quiet period below starts
    // after the refusal is known.
    ASSERT_TRUE(Pump([&] { return refresher_->calls == 1 && !connection_->IsRefreshing(); }));
    PeerTesting::PumpRealFor(2.5);  // several retry delays' worth, were there retries
    EXPECT_EQ(refresher_->calls, 1);
    // Still the one attempt that was refused: without a new token, no second connection was
    // started.
    EXPECT_EQ(m.ConnectionCount(), 1);
    EXPECT_FALSE(m.Connected());
}

TEST_F(SocialSocketTest, ARefusalRightAfterARefreshWaitsLongerEachTime) {
    Credentials a = NewPlayer();
    SignIn(a);
    Control("expire-tokens", {{"player", a.id}, {"kind", "access"}});
    // The refresh "succeeds" with a token the social server refuses.
    Control("reply", {{"path", "/api/player/token/refresh/"}, {"status", 200}, {"body", R"({"access": "not-a-token"})"}});
    SocketIOManager m;
    m.ConnectToSocket();
    // A pending delay above zero means a retry is scheduled. Requiring the call count as well ties
    // the delay to the first refresh.
    ASSERT_TRUE(Pump([&] { return refresher_->calls == 1 && m.PendingRetryDelay() > 0; }));
    EXPECT_EQ(m.PendingRetryDelay(), SocketIOManager::FirstRetryDelay);
    // The canned reply answers the second refresh too, so its token is refused again. Waiting for
    // two calls keeps the first delay from being read a second time.
    ASSERT_TRUE(Pump([&] { return refresher_->calls == 2 && m.PendingRetryDelay() > 0; }));
    // The delay doubles per refusal in a row: with a first delay of d, the waits are d and then
    // 2d.
    EXPECT_EQ(m.PendingRetryDelay(), 2 * SocketIOManager::FirstRetryDelay);
    EXPECT_FALSE(m.Connected());
}

TEST_F(SocialSocketTest, FriendNewsInvitationsAndTheInvitationListReachTheirListeners) {
    Credentials a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    SignIn(a);
    SocketIOManager m;
    Recorder r;
    r.Attach(m);
    m.ConnectToSocket();
    ASSERT_TRUE(Pump([&] { return r.subscribed == 1; }));

    // The control makes the main server send a social event to a, so the test covers the whole way
    // from there through the social server to the listener and the toast.
    Control("social/event", {{"player", a.id}, {"event", "friend_request_received"},
                             {"payload", {{"message", ""}, {"sender", {{"id", b.id}, {"profile_name", "Bita"}}}}}});
    ASSERT_TRUE(Pump([&] { return r.friendNews == 1; }));
    // The payload's message is empty, so the text is chosen by the event and completed with the
    // sender's profile_name.
    EXPECT_EQ(toasts_->TopToast().GetText(), "دریافت درخواست دوستی از طرف Bita");

    // b invites a to a lobby: the lobby feature records it, the socket brings it.
    Control("player/" + std::to_string(b.id), {{"coins", 1000}});
    httplib::Headers hb{{"Authorization", "Bearer " + b.access}};
    // The reply's id is needed for the invitation and is compared below with the LobbyID that
    // arrives over the socket.
    auto lobby = json::parse(http_->Post("/api/lobby/", hb, json{{"match_type", 4}, {"owner", b.id}, {"name", "room"}, {"uuid", "room-9"}}.dump(),
                                         "application/json")->body);
    auto invited = json::parse(http_->Post("/api/lobby/invitation/", hb, json{{"lobby", lobby["id"]}, {"invitee", a.id}}.dump(),
                                           "application/json")->body);
    ASSERT_TRUE(Pump([&] { return r.invited.size() == 1; }));
    EXPECT_EQ(r.invited[0].Id, std::to_string(b.id));
    EXPECT_EQ(r.invited[0].LobbyID, lobby["id"].get<int>());
    EXPECT_EQ(r.invited[0].InvitationId, invited["invitation"].get<int>());

    // Asks for the list with an empty payload. The answer comes back as an event to the
    // invitations listener and must name the same invitation that was pushed above.
    m.Emit("invitations", std::string());
    ASSERT_TRUE(Pump([&] { return r.invitations.size() == 1; }));
    ASSERT_EQ(r.invitations[0].size(), 1u);
    EXPECT_EQ(r.invitations[0][0].id, invited["invitation"].get<int>());
    // The inviter's id is a number here, while the pushed invitation carries it as a string.
    EXPECT_EQ(r.invitations[0][0].inviter.Id, b.id);
}

TEST_F(SocialSocketTest, AfterDisconnectingANewMetaLoadSubscribesAgainAndAReleasedListenerIsNotCalled) {
    Credentials a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    SignIn(a);
    SocketIOManager m;
    Recorder r;
    r.Attach(m);
    m.ConnectToSocket();
    ASSERT_TRUE(Pump([&] { return r.subscribed == 1; }));
    m.DisconnectSocket();
    EXPECT_FALSE(m.Connected());
    // The listeners were not attached again, so a second subscribed event also shows that they
    // survive a disconnect.
    events_->Propagate(Manager::Events::MetaSceneWasLoaded{});
    ASSERT_TRUE(Pump([&] { return r.subscribed == 2; }));

    // The chat screen is destroyed and built again: the new one subscribes, the old one is not called.
    int oldCalls = 0, newCalls = 0;
    // Frees the name ChatScreen, which the recorder holds on this event; otherwise the listener
    // below would be refused.
    r.handles.clear();
    {
        // Held by the inner scope like a screen that still exists. While it lives, a second
        // ChatScreen listener gets an inactive handle; at the closing brace the handle's
        // destructor frees the name.
        auto old = m.AddOnGetChat("ChatScreen", "OnGetChat", [&](const auto&, const auto&) { ++oldCalls; });
        EXPECT_FALSE(m.AddOnGetChat("ChatScreen", "OnGetChat", [&](const auto&, const auto&) { ++newCalls; }).Active());
    }
    auto rebuilt = m.AddOnGetChat("ChatScreen", "OnGetChat", [&](const auto&, const auto&) { ++newCalls; });
    EXPECT_TRUE(rebuilt.Active());
    SocketIOManager theirs;
    theirs.ConnectToSocket(b.access);
    ASSERT_TRUE(Pump([&] { return theirs.Connected(); }));
    theirs.Emit("chat", std::map<std::string, std::string>{{"recipient", std::to_string(a.id)}, {"message", "hello"}});
    // The refused listener above also increments newCalls, so if it had been registered after all,
    // one message would bring the count to 2.
    ASSERT_TRUE(Pump([&] { return newCalls == 1; }));
    EXPECT_EQ(oldCalls, 0);
}

TEST(SocialListenerGuard, OneListenerPerSubscriberClassUntilItIsReleased) {
    Platform::LogCapture log;
    // Shared with the guard as a sign that its owner still exists. Clearing it at the end plays
    // the owner's destruction.
    auto alive = std::make_shared<bool>(true);
    RegisterRemoveAction guard(alive);
    SocketEvent<int> event;
    std::vector<std::string> calls;
    using Listener = std::function<void(int)>;
    // The last argument names the event and appears in the log lines. Of the subscriber's two
    // names, the class decides whether it is accepted; the method does not.
    auto first = guard.Execute<int>(event, "ChatScreen", "OnGetChat", Listener([&](int) { calls.push_back("first"); }), "OnGetChat");
    EXPECT_TRUE(log.Contains("RegisterAction OnGetChat : Register [\"ChatScreen\"]"));
    // Another object or method of the same class is refused.
    auto twin = guard.Execute<int>(event, "ChatScreen", "OnOther", Listener([&](int) { calls.push_back("twin"); }), "OnGetChat");
    EXPECT_FALSE(twin.Active());
    EXPECT_TRUE(log.Contains("RegisterAction : method already exist"));
    auto other = guard.Execute<int>(event, "SocialManager", "OnGetChat", Listener([&](int) { calls.push_back("other"); }), "OnGetChat");
    EXPECT_TRUE(log.Contains("RegisterAction OnGetChat : Register [\"ChatScreen\",\"SocialManager\"]"));
    event.Raise(1);
    // Listeners run in the order they registered, and the refused twin is absent.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "other"}));
    first.Reset();
    EXPECT_TRUE(log.Contains("RegisterAction  OnGetChat : Remove ChatScreen"));
    // The very class and method that were refused above are accepted once the first handle has
    // been released.
    auto again = guard.Execute<int>(event, "ChatScreen", "OnOther", Listener([&](int) { calls.push_back("again"); }), "OnGetChat");
    EXPECT_TRUE(again.Active());
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "again"}));
    // A handle outliving the guard's owner does nothing when released.
    *alive = false;
    // Drops the test's own reference as well, as happens when the owner is gone. Nothing is
    // asserted after the release; it only has to return without touching the owner.
    alive.reset();
    again.Reset();
}

}  // namespace

namespace {

// Needs no server, so it stands outside the fixture and sets up its own folder, stores and
// locator, then undoes them by hand at the end.
TEST(SocialSocketAddress, ASecureAddressFailsWithOneLogLineAndNoConnection) {
    const auto dir = std::filesystem::temp_directory_path() / ("pv-social-address-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Platform::SetDataFolder(dir);
    Platform::ResetDefaultStores();
    Foundation::ServiceLocator::Clear();
    auto data = std::make_shared<Foundation::DataManager>();
    Foundation::ServiceLocator::Register(data);
    data->SetValueForFieldOfType<Foundation::DataFields::SocialSocketSchema>(std::string("https"));
    data->SetValueForFieldOfType<Foundation::DataFields::SocialSocketUrl>(std::string("social.example"));
    data->SetValueForFieldOfType<Foundation::DataFields::SocialSocketPort>(443);
    Features::Social::SocketIOManager m;
    EXPECT_EQ(m.SocialSocketUrIGenerator(), "https://social.example:443");
    // Started just before the connect call, so the count of one error belongs to that call alone.
    Platform::LogCapture log;
    m.ConnectToSocket(std::string("a-token"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    // No client object was created at all, so there is nothing that could retry later.
    EXPECT_EQ(m.Socket(), nullptr);
    EXPECT_FALSE(log.Contains("a-token"));
    Foundation::ServiceLocator::Clear();
    Platform::ResetDefaultStores();
    std::filesystem::remove_all(dir);
}

}  // namespace
