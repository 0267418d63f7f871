// The friendly lobby's join flow against the local main and game servers: creating, reusing and
// remaking a lobby, joining one, the refusal codes and their popups, the guard against a
// second attempt, the owner's close, the scene change and the rejoin check.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/FriendlyMatchEvents.h"
#include "meta/matchmaking/FriendlyMatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchJoinRequests.h"
#include "meta/startup/GameStartupEvents.h"
#include "net/NakamaManager.h"
#include "net/NakamaMatchmaker.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"
#include "tests/servers/GameServerTestSupport.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerTwo::FriendlyMatchJoinflow;
namespace Fields = Foundation::DataFields;
namespace Net = EssentialServices::Network;
using nlohmann::json;
using Servers::MainServer::ControlPath;

// The gameplay side: a real game-server client made from the cached endpoint fields.
class LobbyPort : public Foundation::AbstractMetaGameplayPort {
public:
    // Notes the call and lets go of the port's client. The client itself ends here only if nobody
    // else holds a copy of the shared pointer.
    void TerminateGameplaySession(bool wipe) override {
        terminated.push_back(wipe);
        manager.reset();
    }
    void TerminateGameplayPhoton(bool) override {}
    // Replaces the client with one built from the fields stored in the data manager, so the flow
    // has to store the endpoint and the player's UUID before it calls this. A wrong or missing
    // field shows up as a failed connection.
    void SetupANewGameplaySession(bool friendly) override {
        setups.push_back(friendly);
        auto data = Foundation::ServiceLocator::Find<Foundation::DataManager>();
        manager = std::make_shared<Net::NakamaManager>(true, false);
        manager->SetClientSettings({data->GetFieldOfType<Fields::NakamaScheme>().value, data->GetFieldOfType<Fields::NakamaIP>().value,
                                    int(data->GetFieldOfType<Fields::NakamaPort>().value),
                                    data->GetFieldOfType<Fields::NakamaServerKey>().value});
        const std::string uuid = data->GetFieldOfType<Fields::UUID>().value;
        manager->SetCredentials({uuid});
        // The lambda keeps its own copy of the UUID, so a later change of player doesn't alter
        // this client. LobbyOf builds the same form, which gives one account the same device id on
        // both paths.
        manager->deviceIdProvider = [uuid] { return "device-of-" + uuid; };
    }
    // Without a client the callback is dropped, so a flow that connects before setting up a
    // session would wait in vain.
    void RequestToConnectToNakama(std::function<void()> done) override {
        if (manager) manager->HandleNakamaActivityPrequesites(std::move(done));
    }
    // An empty id stands for no session.
    std::string GetMatchId() const override { return manager ? manager->GetMatchmaker().GetMatchID() : ""; }
    // Keeps the raw text unparsed; the join test needs just the fact that a list arrived.
    void MakeThePlayersPresentationDataInLobby(const std::string& raw) override { lobbyLists.push_back(raw); }

    // Shared because the flow receives copies through its gameServer hook.
    std::shared_ptr<Net::NakamaManager> manager;
    // One entry per call, holding the flag it was given. The size of setups tells how many
    // gameplay sessions were made, which shows whether a lobby was reused.
    std::vector<bool> terminated, setups;
    std::vector<std::string> lobbyLists;
};

class EventLog : public Foundation::EventListener {
public:
    // Stores the type's name as a string and not the event, so nothing refers to the event after
    // the call.
    void OnEvent(const Foundation::GameEvent& e, const void*) override { names.emplace_back(e.TypeName()); }
    // Compares the whole name including its namespaces; a short name would count 0.
    int Count(std::string_view name) const { return int(std::count(names.begin(), names.end(), std::string(name))); }
    std::vector<std::string> names;
};

// The two strings serve different servers: access is the bearer token for the main server's
// requests, and uuid is the credential for the game server.
struct Account {
    int64_t id = 0;
    std::string uuid, access;
};

// A room member played by the test itself: its own game-server client and lobby room.
struct Peer {
    // Declared before the lobby, which is built from a reference to it. Members are destroyed in
    // reverse order, so the lobby goes first.
    std::unique_ptr<Net::NakamaManager> manager;
    std::unique_ptr<Net::CustomMatch> lobby;
    // Empty until the room's creation has answered, then success and the error text; LobbyOf waits
    // on it.
    std::optional<std::pair<bool, std::string>> result;
};

// Runs a main server joined to the base fixture's game server, and registers the client services
// that the flow works with.
class FriendlyJoinFlowTest : public GameServerTesting::GameServerFixture {
protected:
    void SetUp() override {
        // Comes first because the folder and the game server's port used below belong to the base
        // fixture.
        GameServerFixture::SetUp();
        Platform::SetDataFolder(folder_ / "data");
        Platform::ResetDefaultStores();
        // Tests that deal with times count from this fixed second, so their expected texts and
        // stored ticks are exact.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(1800000000));
        Servers::MainServer::MainServerOptions o;
        // Opens the control paths that NewAccount and the friendship setup depend on.
        o.testControls = true;
        o.internalKey = "internal-test-key";
        o.gameServerPort = options_.port;
        o.gameServerKey = "test-key";
        o.keepAliveTimeoutSeconds = 1;
        o.readTimeoutSeconds = 1;
        main = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(main->Start()) << main->Error();
        http = std::make_unique<httplib::Client>("127.0.0.1", main->Port());
        http->set_read_timeout(20, 0);

        Foundation::ServiceLocator::Clear();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(main->BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        port = std::make_shared<LobbyPort>();
        Foundation::ServiceLocator::Register<Foundation::AbstractMetaGameplayPort>(port);
        overlay = std::make_shared<LoadingOverlay>();
        Foundation::ServiceLocator::Register(overlay);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // A plain pointer to an object the fixture owns, so TearDown has to clear it once popups
        // is gone.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        // The flow is installed after the services, so it can find them from its start.
        flow = FriendlyMatchJoinFlowHandlerService_ServiceInstaller::Install();
        // Reads the port's client at the moment of the call. A stored copy would go on pointing at
        // the old client after a new session has been set up.
        flow->gameServer = [this] { return port->manager; };
        // Scene changes are replaced by counters, so a test can also see one that happens twice.
        flow->changeSceneToMeta = [this] { ++metaScenes; };
        flow->changeSceneToGameplay = [this] { ++gameplayScenes; };
        events->Register(&log);
        me = NewAccount(1000);
        BecomeMe();
    }
    void TearDown() override {
        // The log is a member of the fixture, so it is taken off the event manager while both
        // still exist.
        events->UnRegister(&log);
        flow.reset();
        // The flow, the peers and the port hold game-server clients or lead to them, so they are
        // released before the servers stop.
        peers.clear();
        port.reset();
        popups.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        Foundation::ServiceLocator::Clear();
        main->Stop();
        // The simulated clock is set for the whole process; left on, it would reach tests that
        // expect real time.
        Platform::UtcClock::UseSystem();
        GameServerFixture::TearDown();
        Platform::ResetDefaultStores();
    }

    // Returns the reply's JSON with the HTTP status added as __status. If no reply came at all the
    // result is null, so a status comparison in the caller fails. An empty token sends no
    // Authorization header, and the body is ignored for GET.
    json Call(const std::string& method, const std::string& path, const json& body, const std::string& token = "") {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto r = method == "GET" ? http->Get(path, h)
                                 : http->Post(path, h, body.is_null() ? "{}" : body.dump(), "application/json");
        if (!r) return json();
        json out = json::parse(r->body, nullptr, false);
        out["__status"] = r->status;
        return out;
    }
    // Makes an account through the control path and sets its coins in a second request. The tests
    // use 1000, which is enough for the lobby creations and joins that are expected to be allowed.
    Account NewAccount(int64_t coins) {
        auto made = Call("POST", ControlPath("tokens"), json::object());
        Account a{made["id"].get<int64_t>(), made["uuid"].get<std::string>(), made["access"].get<std::string>()};
        EXPECT_EQ(Call("POST", ControlPath("player/" + std::to_string(a.id)), {{"coins", coins}})["__status"], 200);
        return a;
    }
    void BecomeMe() { Become(me); }
    // Changes id, UUID and access token together. Changing just one would leave the main server
    // and the game server seeing two different players.
    void Become(const Account& a) {
        data->SetValueForFieldOfType<Fields::ID>(std::to_string(a.id));
        data->SetValueForFieldOfType<Fields::UUID>(a.uuid);
        UnityServerConnection::StoreAccessToken(a.access);
    }
    bool Run(const std::function<bool()>& done, double seconds = 20) {
        return GameServerTesting::PumpUntil(done, seconds);
    }
    // A lobby owned by `owner`, its room made on the game server by a peer.
    int LobbyOf(const Account& owner, bool shared) {
        Become(owner);
        auto peer = std::make_unique<Peer>();
        peer->manager = std::make_unique<Net::NakamaManager>(true, false);
        peer->manager->SetClientSettings({"http", "127.0.0.1", int(options_.port), "test-key"});
        peer->manager->SetCredentials({owner.uuid});
        peer->manager->deviceIdProvider = [u = owner.uuid] { return "device-of-" + u; };
        peer->lobby = std::make_unique<Net::CustomMatch>(*peer->manager, Net::GameScenario::Default, 8, std::nullopt);
        // The callbacks hold this plain pointer. It stays valid when the unique_ptr moves into
        // peers below, because the object itself doesn't move.
        Peer* raw = peer.get();
        peer->manager->HandleNakamaActivityPrequesites([raw] {
            // Nested because the room can be made only once the client has finished connecting.
            raw->lobby->CreateCustomMatch([raw](bool ok, const std::string& e) { raw->result = {ok, e}; });
        });
        EXPECT_TRUE(Run([&] { return raw->result.has_value(); }));
        // Making the room leaves its name in the shared data manager, so it is read from there and
        // has to be taken after the wait above.
        const std::string room = data->GetFieldOfType<Fields::LastFriendlyRoomName>().value;
        // The full room name goes into name and its cleaned form into uuid. The link is sent with
        // {id} in it because the id does not exist until the server has answered.
        auto made = Call("POST", "/api/lobby/",
                         {{"match_type", 4}, {"owner", owner.id}, {"shared", shared}, {"visibility", 0},
                          {"link", main->BaseUrl() + "/api/dl/?pardavel://game?join_lobby?id!{id}"}, {"name", room},
                          {"uuid", Features::LayerThree::MatchJoinFlow::CleanMatchId(room)}, {"servers", {"nakama2", "photon_voice"}}},
                         owner.access);
        EXPECT_EQ(made["__status"], 201) << made.dump();
        // Keeps the owner's client and room alive until TearDown, so there is a room for the guest
        // to enter.
        peers.push_back(std::move(peer));
        BecomeMe();
        return made.value("id", 0);
    }
    // Replaces the server's answer for one path. With times set to 1 the scripted answer is used
    // up by the next request, and the one after it reaches the real handler, which the test of the
    // match types relies on.
    void Script(const std::string& path, int status, const json& body, int times = -1) {
        Servers::MainServer::MainServer::ScriptedReply r;
        r.status = status;
        r.body = body.dump();
        r.times = times;
        main->SetReply(path, r);
    }
    // Null both when no popup is open and when the top one is of another kind.
    Popup_Message* TopMessage() const { return dynamic_cast<Popup_Message*>(popups->Top()); }
    std::string Field(const std::string& which) const {
        if (which == "lobby") return data->GetFieldOfType<Fields::LastFriendlyLobbyID>().value;
        if (which == "owner") return data->GetFieldOfType<Fields::LastFriendlyLobbyOwner>().value;
        // A name other than lobby or owner falls through to the room name, so a misspelt one does
        // not fail by itself.
        return data->GetFieldOfType<Fields::LastFriendlyRoomName>().value;
    }
    // Counters and not flags, so a callback that runs twice shows as 2.
    struct Outcome {
        int allowed = 0, refused = 0;
    };
    Outcome Create(bool shared) {
        Outcome o;
        // The payment mode is set before the attempt, since it decides between reusing the stored
        // lobby and making a new one.
        flow->SetIsFriendlyMatchShared(shared);
        flow->TryToCreateAFriendlyLobby([&o] { ++o.allowed; }, [&o] { ++o.refused; });
        EXPECT_TRUE(Run([&] { return o.allowed + o.refused > 0; }));
        // Goes on pumping after the first callback, so that a second callback or a late change of
        // the overlay is seen before the result is checked.
        GameServerTesting::PumpFor(0.2);
        return o;
    }
    Outcome Join(int lobby) {
        Outcome o;
        // Takes the callbacks in the same order as the create call: allowed first, refused second.
        flow->TryJoinALobby(lobby, [&o] { ++o.allowed; }, [&o] { ++o.refused; });
        EXPECT_TRUE(Run([&] { return o.allowed + o.refused > 0; }));
        GameServerTesting::PumpFor(0.2);
        return o;
    }

    std::unique_ptr<Servers::MainServer::MainServer> main;
    std::unique_ptr<httplib::Client> http;
    std::shared_ptr<UnityServerConnection> connection;
    std::shared_ptr<Foundation::BasicEventManager> events;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LobbyPort> port;
    std::shared_ptr<LoadingOverlay> overlay;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::shared_ptr<FriendlyMatchJoinFlowHandlerService> flow;
    std::vector<std::unique_ptr<Peer>> peers;
    EventLog log;
    Account me;
    // Raised by the two scene hooks set in SetUp, once per requested change.
    int metaScenes = 0, gameplayScenes = 0;
};

TEST_F(FriendlyJoinFlowTest, CreateMakesTheRoomRegistersTheLobbyThenReusesOrRemakesIt) {
    auto first = Create(false);
    ASSERT_EQ(first.allowed, 1);
    EXPECT_EQ(first.refused, 0);
    EXPECT_FALSE(overlay->IsShown());
    ASSERT_NE(flow->CurrentLobby(), nullptr);
    EXPECT_TRUE(flow->CurrentLobby()->IsHost());
    // One session was set up, and it was marked as friendly.
    EXPECT_EQ(port->setups, std::vector<bool>{true});
    EXPECT_EQ(Field("owner"), std::to_string(me.id));
    EXPECT_TRUE(flow->AmIOwnerOfALobby());
    EXPECT_EQ(std::to_string(flow->LobbyID()), Field("lobby"));
    EXPECT_EQ(flow->LobbyName(), Field("room"));
    EXPECT_NE(Field("room").find(".nakama-node-1"), std::string::npos);
    EXPECT_EQ(flow->AllServers(), (std::vector<std::string>{"nakama2", "photon_voice"}));
    EXPECT_EQ(log.Count("Features.LayerTwo.FriendlyMatchJoinflow.OnLobbyCreatedEvent"), 1);
    // The link the main server stored names the new id.
    EXPECT_NE(flow->LobbyLink().find("id!" + Field("lobby")), std::string::npos) << flow->LobbyLink();
    // The baseline for what follows: reusing the lobby must leave this at 1, and remaking it must
    // bring it to 2.
    EXPECT_EQ(main->RequestCount("/api/lobby/"), 1);
    // Copies, because the remade lobby overwrites both fields.
    const std::string firstLobby = Field("lobby"), firstRoom = Field("room");

    // Same payment mode: that lobby, no new room.
    auto again = Create(false);
    EXPECT_EQ(again.allowed, 1);
    EXPECT_EQ(port->setups.size(), 1u);
    EXPECT_EQ(Field("lobby"), firstLobby);
    EXPECT_EQ(main->RequestCount("/api/lobby/"), 1);
    // A reused lobby raises the created event again, so listeners can't take the event as proof of
    // a new room.
    EXPECT_EQ(log.Count("Features.LayerTwo.FriendlyMatchJoinflow.OnLobbyCreatedEvent"), 2);

    // The other mode: deleted, made anew on the old lobby's servers.
    auto other = Create(true);
    EXPECT_EQ(other.allowed, 1);
    // The old lobby's own path is asked once, to delete it; the plain path counted below is the
    // one that creates.
    EXPECT_EQ(main->RequestCount("/api/lobby/" + firstLobby + "/"), 1);
    EXPECT_EQ(main->RequestCount("/api/lobby/"), 2);
    EXPECT_NE(Field("lobby"), firstLobby);
    EXPECT_NE(Field("room"), firstRoom);
    EXPECT_EQ(port->setups.size(), 2u);
}

TEST_F(FriendlyJoinFlowTest, JoinEntersTheOwnersRoomAndTheOwnerClosingTellsTheGuestOnce) {
    Account owner = NewAccount(1000);
    ASSERT_EQ(Call("POST", ControlPath("friendship"), {{"a", owner.id}, {"b", me.id}})["__status"], 200);
    const int lobby = LobbyOf(owner, false);
    ASSERT_GT(lobby, 0);
    auto joined = Join(lobby);
    // Exactly one callback, even after the extra pumping in Join.
    ASSERT_EQ(joined.allowed, 1);
    EXPECT_EQ(joined.refused, 0);
    EXPECT_EQ(flow->GetJoinFlowState(), FriendlyMatchJoinFlowState::AllowedToMakeMatch);
    EXPECT_EQ(Field("lobby"), std::to_string(lobby));
    EXPECT_EQ(Field("owner"), std::to_string(owner.id));
    EXPECT_FALSE(flow->AmIOwnerOfALobby());
    EXPECT_EQ(log.Count("Features.LayerTwo.FriendlyMatchJoinflow.OnCanJoinToLobbyEvent"), 1);
    ASSERT_NE(flow->CurrentLobby(), nullptr);
    EXPECT_FALSE(flow->CurrentLobby()->IsHost());
    // The room's player list reaches the port.
    EXPECT_TRUE(Run([&] { return !port->lobbyLists.empty(); }));

    // Nothing is pumped between this and the checks, so the handler has to show the popup and
    // clear the fields within the call itself.
    events->Propagate(OnLobbyClosedEvent(), nullptr);
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->TitleText().GetText(), "پیغام سیستم");
    EXPECT_EQ(TopMessage()->ContentText().GetText(), "\nاتاق توسط مدیر گروه بسته شد");
    // One open page in total, so the message was neither shown twice nor stacked on another popup.
    EXPECT_EQ(popups->OpenPages().size(), 1u);
    EXPECT_EQ(Field("lobby"), "");
    EXPECT_EQ(Field("owner"), "");
}

TEST_F(FriendlyJoinFlowTest, TheOwnersCloseChangesNothingForTheOwner) {
    ASSERT_EQ(Create(false).allowed, 1);
    const std::string lobby = Field("lobby");
    // The same event that clears a guest's fields must leave the owner's alone, or the owner would
    // lose the lobby just closed from the reuse check.
    events->Propagate(OnLobbyClosedEvent(), nullptr);
    EXPECT_EQ(popups->Top(), nullptr);
    EXPECT_EQ(Field("lobby"), lobby);
}

TEST_F(FriendlyJoinFlowTest, RefusalCodesShowTheirPopupAndClearTheLobby) {
    // The same codes are not handled alike on both paths, so each row names its path. An unknown
    // code on create is refused without a popup.
    struct Case {
        const char* path;  // "join" or "create"
        const char* code;
        const char* title;  // "" : no popup
        bool modal;
    };
    const Case cases[] = {
        {"join", "LOBBY_NOT_FOUND", "خطا", true},
        {"join", "permission_denied", "خطا در جمع اوری داده ها", true},
        {"join", "INSUFFICIENT_FUND", "کمبود سکه", false},
        {"join", "server_not_available", "عدم آمادگی سرورها", false},
        {"join", "maintenance_mode", "بروز رسانی سرورها", true},
        {"create", "NOT_ENOUGH_CREDIT", "کمبود سکه", false},
        {"create", "maintenance_mode", "بروز رسانی سرورها", true},
        {"create", "some_other_code", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.code);
        // A popup left from the row before would be on top and be taken for this row's answer.
        popups->CloseAllPopups();
        // Filled with made-up values so that clearing them can be seen; fields that were empty
        // from the start would prove nothing.
        data->SetValueForFieldOfType<Fields::LastFriendlyLobbyID>(std::string("77"));
        data->SetValueForFieldOfType<Fields::LastFriendlyRoomName>(std::string("r.nakama-node-1"));
        data->SetValueForFieldOfType<Fields::LastFriendlyLobbyOwner>(std::string("5"));
        const bool join = std::string(c.path) == "join";
        // Both paths are stopped at their first question to the server. The answer is scripted for
        // one request, so it does not reach into the next row.
        Script(join ? "/api/lobby/77/can_join/" : "/api/match/type/4/can_create_friendly/", 400,
               {{"code", c.code}, {"detail", "x"}}, 1);
        auto o = join ? Join(77) : Create(false);
        EXPECT_EQ(o.allowed, 0);
        EXPECT_EQ(o.refused, 1);
        EXPECT_FALSE(overlay->IsShown());
        if (*c.title) {
            ASSERT_NE(TopMessage(), nullptr);
            EXPECT_EQ(TopMessage()->TitleText().GetText(), c.title);
        } else {
            EXPECT_EQ(TopMessage(), nullptr);
        }
        if (join) {
            EXPECT_EQ(Field("lobby"), "");
            EXPECT_EQ(Field("room"), "");
            EXPECT_EQ(Field("owner"), "");
        }
        // A refusal comes before any gameplay session is set up, so nothing is left to end.
        EXPECT_TRUE(port->setups.empty());
    }
}

TEST_F(FriendlyJoinFlowTest, ABlockedJoinRefusesFirstThenTellsTheTimeLeft) {
    // Two hours and 30 seconds after the simulated now. The message below names just the 02 hours:
    // no full minute is left over, and the seconds are not shown.
    data->SetValueForFieldOfType<Fields::UnBlockTime>(int64_t(1800000000 + 2 * 3600 + 30));
    Script("/api/lobby/5/can_join/", 403, {{"code", "you_are_blocked"}, {"detail", "x"}}, 1);
    std::vector<std::string> order;
    flow->TryJoinALobby(5, [&] { order.push_back("allowed"); }, [&] {
        // Looks at the popup stack inside the callback, which records the order: the caller is
        // told of the refusal while no popup is open yet.
        order.push_back(popups->Top() ? "refused after a popup" : "refused");
    });
    ASSERT_TRUE(Run([&] { return !order.empty(); }));
    EXPECT_EQ(order, std::vector<std::string>{"refused"});
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->ContentText().GetText(), "به دلیل گزارش تخلف در بازی های قبلی، شما تا 02 ساعت  اجازه ورود به بازی ندارید");
    // Under a minute left: the time text is empty.
    data->SetValueForFieldOfType<Fields::UnBlockTime>(int64_t(1800000000 + 30));
    // With 30 seconds left neither hours nor minutes remain to name, so the text comes out empty
    // and not as a zero.
    EXPECT_EQ(flow->GetRemainingBlockTime(), "");
}

TEST_F(FriendlyJoinFlowTest, ASecondAttemptWhileOneRunsIsRefusedAndAnUnknownStatusIsARefusal) {
    // 202 is a success code in HTTP but not one the flow knows here, so it must end as a refusal
    // and not as permission.
    Script("/api/match/type/4/can_create_friendly/", 202, json::object(), 1);
    Outcome first, second;
    flow->TryToCreateAFriendlyLobby([&] { ++first.allowed; }, [&] { ++first.refused; });
    // Sent before anything is pumped, so the first attempt is still waiting. The refusal is
    // checked straight away, which means the guard answers within the call.
    flow->TryJoinALobby(3, [&] { ++second.allowed; }, [&] { ++second.refused; });
    EXPECT_EQ(second.refused, 1);
    EXPECT_EQ(second.allowed, 0);
    ASSERT_TRUE(Run([&] { return first.allowed + first.refused > 0; }));
    GameServerTesting::PumpFor(0.2);
    EXPECT_EQ(first.refused, 1);
    EXPECT_EQ(first.allowed, 0);
    EXPECT_FALSE(overlay->IsShown());
    // The guard stops the second attempt before it reaches the server.
    EXPECT_EQ(main->RequestCount("/api/lobby/3/can_join/"), 0);
    // The guard has to be released after a refusal too; otherwise no later attempt could start.
    EXPECT_FALSE(flow->IsBusy());
}

TEST_F(FriendlyJoinFlowTest, ATypesListWithoutTheFriendlyTypeFailsAndKeepsTheFields) {
    // A marker value: still reading 50 after the failed call shows that nothing was written.
    data->SetValueForFieldOfType<Fields::FriendlyMatchEntryCost>(50);
    Script("/api/match/type/", 200, json::array({{{"id", 1}, {"name", "simple_8players"}}}), 1);
    int ok = 0, failed = 0;
    flow->GetFriendlyMatchTypes([&] { ++ok; }, [&] { ++failed; });
    ASSERT_TRUE(Run([&] { return ok + failed > 0; }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(data->GetFieldOfType<Fields::FriendlyMatchEntryCost>().value, 50);
    // The shipped types: the friendly one's fields.
    flow->GetFriendlyMatchTypes([&] { ++ok; }, [&] { ++failed; });
    // Waits on ok alone, because failed is already 1 from the first call and would end the wait at
    // once.
    ASSERT_TRUE(Run([&] { return ok > 0; }));
    EXPECT_GT(data->GetFieldOfType<Fields::FriendlyMatchEntryCost>().value, 0);
    // Means that the win is at least the entry cost: with a cost of 50, a win of 50 passes and 49
    // fails.
    EXPECT_GT(data->GetFieldOfType<Fields::ThisMatchWinCoinAmount>().value,
              data->GetFieldOfType<Fields::FriendlyMatchEntryCost>().value - 1);
}

TEST_F(FriendlyJoinFlowTest, TheStartChangesTheSceneOnceASecondLaterAndKeepsTheMatchId) {
    ASSERT_EQ(Create(false).allowed, 1);
    events->Propagate(OnStartMatch(), nullptr);
    // The event is raised twice on purpose; the second must not start another timer or change the
    // scene again.
    events->Propagate(OnStartMatch(), nullptr);
    // On the game clock: 0.9 s, nothing yet; by 1.1 s, one change.
    for (int i = 0; i < 90; ++i) Platform::Loop::Main().Tick(0.01);
    EXPECT_EQ(gameplayScenes, 0);
    // Twenty more ticks of 0.01 s bring the clock from 0.9 s to 1.1 s, past the one-second delay.
    for (int i = 0; i < 20; ++i) Platform::Loop::Main().Tick(0.01);
    EXPECT_EQ(gameplayScenes, 1);
    // Two more seconds, long enough for a second timer to run out if the repeated event had
    // started one.
    for (int i = 0; i < 200; ++i) Platform::Loop::Main().Tick(0.01);
    EXPECT_EQ(gameplayScenes, 1);
    // The id is kept after the start because the rejoin check works from this field.
    EXPECT_EQ(data->GetFieldOfType<Fields::LastFriendlyMatchID>().value, port->GetMatchId());
    EXPECT_EQ(flow->LobbyModel(), nullptr);
}

TEST_F(FriendlyJoinFlowTest, RejoinCheck) {
    int done = 0;
    std::vector<bool> fails;
    // Clears the counters first, so each check sees its own answer alone. Either callback ends the
    // wait, and the flag given to the failure callback tells a refusal from a call that went
    // wrong.
    auto check = [&] {
        done = 0;
        fails.clear();
        flow->CheckIfCanUserRejoinAFriendlyMatch([&] { ++done; }, [&](bool refused) { fails.push_back(refused); });
        EXPECT_TRUE(Run([&] { return done + int(fails.size()) > 0; }));
        GameServerTesting::PumpFor(0.2);
    };
    // Compared as a difference, because requests made before the check may already have been
    // counted.
    const int before = main->RequestCount("/api/match/type/");
    check();  // no match id: no request
    EXPECT_EQ(fails, std::vector<bool>{true});
    EXPECT_EQ(main->RequestCount("/api/match/type/"), before);

    // The stored id carries the node's name, while the scripted path has just m-9: the part from
    // the dot on is dropped for the request.
    data->SetValueForFieldOfType<Fields::LastFriendlyMatchID>(std::string("m-9.nakama-node-1"));
    // A successful reply can still be a refusal: can_rejoin decides, not the status.
    Script("/api/match/m-9/re_join/", 200, {{"can_rejoin", false}}, 1);
    check();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(fails, std::vector<bool>{true});

    // An error that carries a code is the server's own word on the match, so it counts as a
    // refusal as well.
    Script("/api/match/m-9/re_join/", 400, {{"code", "match_not_found"}, {"detail", "x"}}, 1);
    check();
    EXPECT_EQ(fails, std::vector<bool>{true});

    // Not the server's answer: the match is kept for another try.
    Script("/api/match/m-9/re_join/", 502, json("not json"), 1);
    check();
    EXPECT_EQ(fails, std::vector<bool>{false});
}

TEST_F(FriendlyJoinFlowTest, MatchFindFailuresTellTheirSourceAndStoreTheTime) {
    // The argument names where the failure came from and decides the popup's title; the event and
    // the stored time don't depend on it.
    flow->OnMatchFindFail("mw");
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->TitleText().GetText(), "خطا");
    // The simulated clock stands at this second, so the field holds the time of the failure in
    // Unix seconds.
    EXPECT_EQ(data->GetFieldOfType<Fields::EndMatchmakingTick>().value, 1800000000);
    // Needed so that the next title is read from the second failure's popup and not from this one.
    popups->CloseAllPopups();
    flow->OnMatchFindFail("nakama");
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->TitleText().GetText(), "نتيجه درخواست جستجوي بازي");
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.MatchmakingUnsuccessful"), 2);
}

TEST_F(FriendlyJoinFlowTest, OwnershipNeedsAnOwnerThatIsThisPlayer) {
    // An empty owner means there is no lobby, and that must not count as being one's own.
    data->SetValueForFieldOfType<Fields::LastFriendlyLobbyOwner>(std::string());
    EXPECT_FALSE(flow->AmIOwnerOfALobby());
    // The neighbouring id makes sure that ids are compared as a whole and that a filled field
    // alone is not enough.
    data->SetValueForFieldOfType<Fields::LastFriendlyLobbyOwner>(std::to_string(me.id + 1));
    EXPECT_FALSE(flow->AmIOwnerOfALobby());
    data->SetValueForFieldOfType<Fields::LastFriendlyLobbyOwner>(std::to_string(me.id));
    EXPECT_TRUE(flow->AmIOwnerOfALobby());
}

}  // namespace
