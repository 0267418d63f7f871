#include <gtest/gtest.h>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "net/KovraNakamaModel.h"
#include "net/NakamaManager.h"
#include "net/NakamaServicesUtility_PrefsKeyManager.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/servers/GameServerTestSupport.h"

using namespace GameServerTesting;
namespace Fields = Foundation::DataFields;

namespace {

// Several clients share one DataManager, and so one pair of stores, as if they ran on one install.
// A test that needs separate accounts must therefore give its managers different device ids.
class NakamaClientFlowTest : public GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // The folder is redirected and the default stores reset before the DataManager is made, so
        // that it starts on this test's own folder and not on an earlier test's data.
        Platform::SetDataFolder(folder_ / "data");
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        // These two fields feed the default device id, which is the DeviceID value, an underscore
        // and the UUID: here "device-under-test_uuid-7".
        data->SetValueForFieldOfType<Fields::DeviceID>("device-under-test");
        data->SetValueForFieldOfType<Fields::UUID>("uuid-7");
    }
    void TearDown() override
    {
        // Models go first because they hold raw pointers to managers. Managers go before the
        // locator and the data are released, and the base fixture comes after all the clients are
        // gone.
        models.clear();
        managers.clear();
        Foundation::ServiceLocator::Clear();
        data.reset();
        GameServerFixture::TearDown();
        Platform::ResetDefaultStores();
    }
    // An empty name leaves both credentials and device id to the test. A name with ownDevice set
    // to false keeps the default device id built from the DataManager. The returned reference
    // survives later calls, since the vector holds pointers, but ends with managers.clear().
    NakamaManager& NewManager(const std::string& name = "", bool ownDevice = true)
    {
        auto m = std::make_unique<NakamaManager>(false, false);
        m->SetClientSettings({"http", "127.0.0.1", int(options_.port), "test-key"});
        if (!name.empty()) {
            m->SetCredentials({name});
            if (ownDevice) m->deviceIdProvider = [name] { return "device-of-" + name; };
        }
        // Every manager gets the same identity, so they can be matched with each other; a test
        // that wants one kept apart replaces this provider.
        m->GetMatchmaker().identityProvider = [] { return MatchmakerIdentity{1, "100", "1", ""}; };
        managers.push_back(std::move(m));
        return *managers.back();
    }
    // Turns the asynchronous Connect into a plain result. The optional tells "no answer yet" from
    // "answered false"; if the pump runs out, the expectation fails and false is returned.
    bool ConnectNow(NakamaManager& m)
    {
        std::optional<bool> ok;
        m.Connect([&](bool r) { ok = r; });
        EXPECT_TRUE(PumpUntil([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    std::shared_ptr<Foundation::DataManager> data;
    std::vector<std::unique_ptr<NakamaManager>> managers;
    std::vector<std::unique_ptr<KovraNakamaModel>> models;
};

TEST_F(NakamaClientFlowTest, StableDeviceIdSignsIntoTheSameAccountAfterRestart)
{
    std::string firstId, secondId;
    {
        auto& m = NewManager();
        // No deviceIdProvider is set here, so the sign-in uses the default id, which is the same
        // for both managers.
        m.SetCredentials({"uuid-7"});
        ASSERT_TRUE(ConnectNow(m));
        firstId = m.GetThisUserUID();
        EXPECT_EQ(m.GetThisUserUsername(), "uuid-7") << "the user name is the UUID, \"___\" and a random tail";
        // The session keeps the full name with its tail, while GetThisUserUsername gives only the
        // part before "___".
        EXPECT_NE(m.GetSession()->username.find("uuid-7___"), std::string::npos);
        // Destroying the manager plays the part of a restart; the DataManager stays, so the stored
        // fields carry over. The reference m is dead from here on.
        managers.clear();
    }
    auto& again = NewManager();
    again.SetCredentials({"uuid-7"});
    ASSERT_TRUE(ConnectNow(again));
    secondId = again.GetThisUserUID();
    EXPECT_EQ(firstId, secondId) << "a restarted client comes back as the same player";
    EXPECT_EQ(data->Stores().Credentials().GetString("nakama_session_token"), again.GetSession()->token);
    EXPECT_FALSE(data->Stores().Preferences().HasKey("nakama_session_token")) << "tokens stay out of the plain store";
}

TEST_F(NakamaClientFlowTest, FailedConnectionCallsEveryCallerBackAfterBackOff)
{
    // The port is copied first, and once the server is stopped nothing answers on it, so each
    // attempt fails.
    int port = options_.port;
    server_->Stop();
    server_.reset();
    auto& m = NewManager("nobody");
    m.SetClientSettings({"http", "127.0.0.1", port, "test-key"});
    m.SetRetryPolicy({3, 0.05, 0.1});
    std::vector<std::string> failures;
    bool ran = false;
    m.HandleNakamaActivityPrequesites([&] { ran = true; }, [&](const std::string& e) { failures.push_back("a: " + e); });
    // This second request arrives while the first is still pending. Both must get their own
    // failure, which is why the wait is for two entries.
    m.HandleNakamaActivityPrequesites([&] { ran = true; }, [&](const std::string& e) { failures.push_back("b: " + e); });
    ASSERT_TRUE(PumpUntil([&] { return failures.size() == 2; }, 10));
    EXPECT_FALSE(ran);
    EXPECT_NE(failures[0].find("after 3 attempts"), std::string::npos) << failures[0];
    EXPECT_EQ(m.GetConnectionStatus(), NakamaConnectionStatus::Disconnected);
    StartServer();  // for the fixture's tear-down
}

TEST_F(NakamaClientFlowTest, JoinFailuresAlwaysReachTheCaller)
{
    auto& m = NewManager("joiner");
    ASSERT_TRUE(ConnectNow(m));
    auto& mm = m.GetMatchmaker();
    // With the stored id removed, the rejoin has nothing to ask the server about.
    NakamaServicesUtility_PrefsKeyManager::Remove_LastOngoingMatchId();
    std::optional<std::pair<bool, bool>> rejoin;
    mm.RejoinPreviousMatch([&](bool ok, bool wipe) { rejoin = {ok, wipe}; });
    // Nothing is pumped between the call and this check, so the answer has to come before
    // RejoinPreviousMatch returns.
    ASSERT_TRUE(rejoin.has_value()) << "a rejoin with no stored id still answers";
    EXPECT_EQ(*rejoin, std::make_pair(false, false));

    std::string failMessage;
    std::optional<std::pair<bool, bool>> joined;
    mm.JoinMatchOfID("gone.nakama-node-1", [&](bool ok, bool wipe) { joined = {ok, wipe}; },
                     [&](const std::string& msg) { failMessage = msg; });
    ASSERT_TRUE(PumpUntil([&] { return joined.has_value(); }));
    // The second value is true here and false above: a match the server does not know asks for a
    // wipe, while having no stored id does not.
    EXPECT_EQ(*joined, std::make_pair(false, true));
    EXPECT_NE(failMessage.find("Match not found"), std::string::npos);

    std::string matchFailure;
    bool succeeded = false;
    mm.RegisterCallbackForMatchMakeSuccess([&] { succeeded = true; });
    mm.RegisterCallbackForMatchMakeFailure([&](const std::string& e) { matchFailure = e; });
    // The matched message is handed straight to the handler, so the status is set by hand to what
    // it would be during a search. The failed join must leave it at Started.
    mm.SetMatchMakingStatus(NakamaMatchmakingStatus::Started);
    MatchmakerMatchedMessage matched;
    matched.matchId = "gone.nakama-node-1";
    mm.OnReceivedMatchmakerMatched(matched);
    ASSERT_TRUE(PumpUntil([&] { return !matchFailure.empty(); }));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(mm.GetMatchmakingStatus(), NakamaMatchmakingStatus::Started);
    EXPECT_EQ(mm.GetMatchID(), "") << "no match: an empty id, no scene change";
}

TEST_F(NakamaClientFlowTest, MatchRunsOverTheGameServer)
{
    std::vector<NakamaManager*> players;
    for (int i = 0; i < 3; ++i) players.push_back(&NewManager("player" + std::to_string(i)));
    MatchSettings settings;
    // Equal limits mean that only a lobby of exactly three can form.
    settings.minLobbySize = settings.maxLobbySize = 3;
    int successes = 0;
    for (auto* p : players) {
        p->GetMatchmaker().RegisterCallbackForMatchMakeSuccess([&] { ++successes; });
        p->GetMatchmaker().RequestToFindAMatch(settings);
    }
    // Another match type is not put with them.
    auto& outsider = NewManager("outsider");
    outsider.GetMatchmaker().identityProvider = [] { return MatchmakerIdentity{2, "100", "1", ""}; };
    outsider.GetMatchmaker().RequestToFindAMatch(settings);

    ASSERT_TRUE(PumpUntil([&] { return successes == 3; }, 10));
    // Success of the matchmaking does not mean that presence is complete. Each player must also
    // know a host (id 0 or higher) and see all three members before the ids are read below.
    ASSERT_TRUE(PumpUntil([&] {
        for (auto* p : players)
            if (p->GetPresenceManager().GetHostId() < 0 || p->GetPresenceManager().GetLobbySize() != 3) return false;
        return true;
    }));
    EXPECT_EQ(outsider.GetMatchmaker().GetMatchmakingStatus(), NakamaMatchmakingStatus::Started);
    std::string matchId = players[0]->GetMatchmaker().GetMatchID();
    // The three players share one preference store, so this single key holds the id that all of
    // them have joined.
    EXPECT_EQ(NakamaServicesUtility_PrefsKeyManager::Get_LastOngoingMatchId(), matchId);
    EXPECT_EQ(players[0]->GetMatchmaker().GetCleanedMatchID() + ".nakama-node-1", matchId);

    // Sized before the listeners are attached, as each writes to its own slot by index. An entry
    // is op code, text and the sender's logical id.
    std::vector<std::vector<std::tuple<int, std::string, int>>> received(3);
    int started = 0;
    for (int i = 0; i < 3; ++i) {
        auto model = std::make_unique<KovraNakamaModel>(players[size_t(i)], false);
        auto& pm = players[size_t(i)]->GetPresenceManager();
        model->SetLocalLogicalId(pm.GetThisUserID());
        model->SetHostLogicalId(pm.GetHostId());
        model->RegisterOnStartCallback([&] { ++started; });
        // The loop index is captured by value because the listener outlives the loop. Listeners
        // are attached before anything is sent, so no message can slip past them.
        model->AddMessageListener([&received, i](int op, const std::string& text, int sender) {
            received[size_t(i)].emplace_back(op, text, sender);
        });
        models.push_back(std::move(model));
    }
    for (auto* p : players) p->SendMessage_AsMatchState(142, "");
    ASSERT_TRUE(PumpUntil([&] { return started == 3; }));

    int hostIndex = -1;
    for (int i = 0; i < 3; ++i)
        if (models[size_t(i)]->IsHost()) hostIndex = i;
    ASSERT_GE(hostIndex, 0);
    int hostLogical = models[size_t(hostIndex)]->GetLocalLogicalId();
    // Picks the two other indices by wrapping round: with hostIndex 2, guest is 0 and third is 1.
    int guest = (hostIndex + 1) % 3, third = (hostIndex + 2) % 3;
    // With nullopt as the recipients the message goes to the other members; the host's own list,
    // checked below, shows that it does not come back to the sender.
    models[size_t(hostIndex)]->SendToLogicalIds(1, R"({"cmd":"A"})", std::nullopt);
    models[size_t(hostIndex)]->SendToLogicalIds(2, R"({"cmd":"B"})", std::nullopt);
    models[size_t(guest)]->SendToHost(32, R"({"answer":1})");
    ASSERT_TRUE(PumpUntil([&] { return received[size_t(third)].size() >= 2 && !received[size_t(hostIndex)].empty(); }));
    std::vector<std::tuple<int, std::string, int>> commands = {{1, R"({"cmd":"A"})", hostLogical},
                                                               {2, R"({"cmd":"B"})", hostLogical}};
    // The whole list is compared, so this also proves the order A then B, and that the 142
    // messages did not reach the listeners.
    EXPECT_EQ(received[size_t(third)], commands);
    EXPECT_EQ(received[size_t(hostIndex)],
              (std::vector<std::tuple<int, std::string, int>>{{32, R"({"answer":1})", models[size_t(guest)]->GetLocalLogicalId()}}));
    // That something did not arrive can only be checked after giving it time to arrive.
    PumpFor(0.1);
    for (const auto& [op, text, sender] : received[size_t(third)]) EXPECT_NE(op, 32) << "a message to the host reached a guest";

    // The outer optional means "answered", the Result inside it means "succeeded".
    std::optional<Platform::Result<std::vector<std::string>>> history;
    players[size_t(third)]->GetCommandHistoryFromServer([&](auto r) { history = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return history.has_value(); }));
    ASSERT_TRUE(history->IsOk()) << history->Error();
    // The history holds the bodies of the host's two commands in sending order; the guest's answer
    // with op 32 is not in it.
    EXPECT_EQ(history->Value(), (std::vector<std::string>{R"({"cmd":"A"})", R"({"cmd":"B"})"}));

    std::optional<Platform::Result<bool>> alive;
    players[0]->GetMatchAliveFromServer(matchId, [&](auto r) { alive = std::move(r); });
    std::optional<Platform::Result<std::string>> time;
    players[0]->GetCurrentUTCTimeFromServer([&](auto r) { time = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return alive.has_value() && time.has_value(); }));
    EXPECT_TRUE(alive->IsOk() && alive->Value());
    EXPECT_NE(time->Value().find("raw_time"), std::string::npos);

    // The host's socket closes during the match: only the in-game listener hears of it, and
    // the next host takes over.
    std::vector<bool> inGame;
    players[size_t(hostIndex)]->RegisterOnSocketCloseInGameCallback([&](bool wipe) { inGame.push_back(wipe); });
    bool becameHost = false;
    std::vector<int> left;
    int nextHost = -1;
    // The role passes to the next logical id, wrapping at three: after host 2 comes 0. The index
    // has to be searched for, since a player's index need not equal its logical id.
    for (int i = 0; i < 3; ++i)
        if (models[size_t(i)]->GetLocalLogicalId() == (hostLogical + 1) % 3) nextHost = i;
    models[size_t(nextHost)]->RegisterOnBecameHostCallback([&] { becameHost = true; });
    models[size_t(nextHost)]->RegisterOnLeaveCallbackForHost([&](int id) { left.push_back(id); });
    players[size_t(hostIndex)]->KillTheSession();
    ASSERT_TRUE(PumpUntil([&] { return becameHost && !inGame.empty(); }));
    EXPECT_EQ(inGame, std::vector<bool>{false});
    // The vector comparison also proves that the departure was reported once and not twice.
    EXPECT_EQ(left, std::vector<int>{hostLogical});
    EXPECT_TRUE(models[size_t(nextHost)]->IsHost());
    // Leaves time for a reconnect to show itself before the status is checked.
    PumpFor(0.2);
    EXPECT_EQ(players[size_t(hostIndex)]->GetConnectionStatus(), NakamaConnectionStatus::Disconnected) << "no reconnect during a match";
}

TEST_F(NakamaClientFlowTest, KnowingANameAndTheServerKeyTakesNoSeat)
{
    data->SetValueForFieldOfType<Fields::DeviceID>("");  // a fresh install makes its own secret
    // Passing false keeps the default device id, so this client signs in with the secret made for
    // the install, while the other one uses a fixed id of its own.
    auto& victim = NewManager("victim", false);
    auto& other = NewManager("other");
    MatchSettings settings;
    settings.minLobbySize = settings.maxLobbySize = 2;
    int successes = 0;
    for (auto* p : {&victim, &other}) {
        p->GetMatchmaker().RegisterCallbackForMatchMakeSuccess([&] { ++successes; });
        p->GetMatchmaker().RequestToFindAMatch(settings);
    }
    ASSERT_TRUE(PumpUntil([&] { return successes == 2; }, 10));
    const std::string matchId = victim.GetMatchmaker().GetMatchID();

    const std::string secret = data->GetFieldOfType<Fields::DeviceID>().value;
    EXPECT_EQ(secret.size(), 32u) << "128 random bits";
    // The tail is the UUID field and not the credentials name "victim"; the secret in front is
    // what makes the id differ between installs.
    EXPECT_EQ(victim.GetDeviceIdToAuthenticate(), secret + "_uuid-7");
    const auto credentials = data->Stores().Credentials().File();
    EXPECT_EQ(data->Stores().Credentials().GetString(data->GetFieldOfType<Fields::DeviceID>().StorageKey()), secret);
    EXPECT_FALSE(data->Stores().Preferences().HasKey(data->GetFieldOfType<Fields::DeviceID>().StorageKey()));
    // Masking with perms::all leaves the permission bits alone, which must be exactly read and
    // write for the owner (0600).
    EXPECT_EQ(std::filesystem::status(credentials).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Another process knows every name and the key: the old name-made id, and its own secret
    // with the victim's name, both reach other accounts, which the match does not let in.
    for (const std::string forged : {"device-of-victim", "another-install-secret_uuid-7"}) {
        auto& attacker = NewManager("victim");
        // Replaces the provider that NewManager has just set. The first id has the name's form,
        // the second has the right tail behind a different secret.
        attacker.deviceIdProvider = [forged] { return forged; };
        // Signing in is expected to work: an unknown device id gets an account of its own, and it
        // is the match that turns that account away.
        ASSERT_TRUE(ConnectNow(attacker)) << forged;
        EXPECT_NE(attacker.GetThisUserUID(), victim.GetThisUserUID()) << forged;
        std::optional<std::pair<bool, bool>> joined;
        attacker.GetMatchmaker().JoinMatchOfID(matchId, [&](bool ok, bool wipe) { joined = {ok, wipe}; });
        ASSERT_TRUE(PumpUntil([&] { return joined.has_value(); }));
        EXPECT_FALSE(joined->first) << forged << " joined the victim's match";
    }
    // Gives a late presence change time to arrive, so that the lobby size is not read too early.
    PumpFor(0.2);
    EXPECT_EQ(victim.GetPresenceManager().GetLobbySize(), 2) << "the table still holds the victim and the other";
    EXPECT_EQ(victim.GetConnectionStatus(), NakamaConnectionStatus::Connected);
}

}  // namespace
