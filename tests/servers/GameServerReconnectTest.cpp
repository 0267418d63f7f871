// The client's connection rules against the local game server: waiting callers served in
// order, and a socket lost during a running match that is not reconnected here.
#include <gtest/gtest.h>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "net/NakamaManager.h"
#include "platform/io/PreferenceStore.h"
#include "tests/servers/GameServerTestSupport.h"

using namespace GameServerTesting;
namespace Fields = Foundation::DataFields;

namespace {

// Gives each test its own NakamaManager aimed at the fixture's local server, together with the
// DataManager that is registered in the process-wide ServiceLocator.
class GameServerReconnectTest : public GameServerFixture {
protected:
    void SetUp() override
    {
        // The base runs first because folder_ and options_.port, both read below, belong to it.
        GameServerFixture::SetUp();
        Platform::SetDataFolder(folder_ / "data");
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        // The data is registered and its device and user ids are set before the manager is built,
        // so a lookup through the locator finds them from the manager's first call on.
        Foundation::ServiceLocator::Register(data);
        data->SetValueForFieldOfType<Fields::DeviceID>("device");
        data->SetValueForFieldOfType<Fields::UUID>("uuid-r");
        manager = std::make_unique<NakamaManager>(false, false);
        manager->SetClientSettings({"http", "127.0.0.1", int(options_.port), "test-key"});
        manager->SetCredentials({"uuid-r"});
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the manager goes while the locator, the data
        // and the server still exist, and the server goes after all of them.
        manager.reset();
        Foundation::ServiceLocator::Clear();
        data.reset();
        GameServerFixture::TearDown();
        Platform::ResetDefaultStores();
    }
    std::shared_ptr<Foundation::DataManager> data;
    std::unique_ptr<NakamaManager> manager;
};

TEST_F(GameServerReconnectTest, CallersWaitingForTheConnectionAreServedInOrder)
{
    std::vector<int> order;
    // No Connect call comes before this, so the first caller is what starts the connection.
    // Nothing is pumped between the three calls, so the status check below still sees IsConnecting
    // and all three have to wait.
    for (int i = 1; i <= 3; ++i) manager->HandleNakamaActivityPrequesites([&order, i] { order.push_back(i); });
    EXPECT_EQ(manager->GetConnectionStatus(), NakamaConnectionStatus::IsConnecting);
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // Once connected, a caller runs at once.
    manager->HandleNakamaActivityPrequesites([&order] { order.push_back(4); });
    // Checked without pumping: the callback has to run inside the call itself.
    EXPECT_EQ(order.back(), 4);
}

TEST_F(GameServerReconnectTest, SocketLostDuringAMatchTellsOnlyTheGameAndDoesNotReconnect)
{
    std::optional<bool> connected;
    manager->Connect([&](bool ok) { connected = ok; });
    ASSERT_TRUE(PumpUntil([&] { return connected.has_value(); }));
    ASSERT_TRUE(*connected);
    std::vector<std::string> told;
    // All three callbacks write to one list, so the comparison with a single entry shows both who
    // was told and that the other two were not.
    manager->RegisterOnSocketCloseInGameCallback([&](bool v) { told.push_back(v ? "game:true" : "game:false"); });
    manager->RegisterOnSocketCloseInLobbyCallback([&] { told.push_back("lobby"); });
    manager->RegisterOnSocketCloseInMatchmakingCallback([&] { told.push_back("matchmaking"); });
    // No match is joined here; setting the status to Done is what puts the manager in the in-match
    // case. The next test leaves it alone and gets a reconnection.
    manager->GetMatchmaker().SetMatchMakingStatus(NakamaMatchmakingStatus::Done);

    RestartServer();  // the server goes away and comes back at once
    ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
    // Half a second more lets a second callback or a reconnection attempt show up before the
    // checks.
    PumpFor(0.5);
    EXPECT_EQ(told, std::vector<std::string>{"game:false"});
    EXPECT_EQ(manager->GetConnectionStatus(), NakamaConnectionStatus::Disconnected) << "no reconnection from here";

    // A send now fails at once: the player goes back to the meta scene and rejoins from there.
    std::string error;
    manager->HandleNakamaActivityPrequesites([] { FAIL() << "ran without a connection"; }, [&](const std::string& e) { error = e; });
    EXPECT_FALSE(error.empty());
}

TEST_F(GameServerReconnectTest, SocketLostOutsideAMatchReconnects)
{
    std::optional<bool> connected;
    manager->Connect([&](bool ok) { connected = ok; });
    ASSERT_TRUE(PumpUntil([&] { return connected.has_value(); }));
    std::vector<std::string> told;
    manager->RegisterOnSocketCloseInLobbyCallback([&] { told.push_back("lobby"); });
    std::string before = manager->GetThisUserUID();
    RestartServer();
    // The status alone is not enough: it can still read Connected before the loss is noticed. The
    // lobby entry proves the loss was seen, so Connected then means a new connection.
    ASSERT_TRUE(PumpUntil([&] { return manager->GetConnectionStatus() == NakamaConnectionStatus::Connected && !told.empty(); }, 10));
    EXPECT_EQ(told, std::vector<std::string>{"lobby"});
    EXPECT_EQ(manager->GetThisUserUID(), before) << "the same account, kept by the server's database";
}

}  // namespace
