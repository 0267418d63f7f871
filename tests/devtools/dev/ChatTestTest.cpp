// Developer builds only: the chat test component over the local chat server.
#include <gtest/gtest.h>

#include "devtools/dev/scenes/ChatTest.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "net/chat/ChatServices.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/peers/NodeProcess.h"

namespace {

using namespace EssentialServices::Network::Chat;
using namespace EssentialServices::Network::Socket;
using namespace PeerTesting;

// Presents a fixed token whatever the server sends, so a test can choose which player a socket
// belongs to.
class TokenAuthenticator : public ISocketAuthenticator {
public:
    explicit TokenAuthenticator(std::string token) : token_(std::move(token)) {}
    SioJson GetAuthPayload(const SioJson&) override { return SioJson{{"token", token_}}; }

private:
    std::string token_;
};

// Builds the socket service of one player. The socket is registered under the chat service's own
// id, and low reconnection delays let a failed first attempt be repeated soon.
std::shared_ptr<SocketManagementService> Sockets(int port, const std::string& token) {
    SocketConfig config;
    config.id = ChatActivationManagementService::CHAT_SOCKET_ID;
    config.socketBaseConfig.serverUri = "http://127.0.0.1:" + std::to_string(port);
    config.socketBaseConfig.reconnectionDelay = 0.2;
    config.socketBaseConfig.reconnectionDelayMax = 0.5;
    // The token is captured by value because the function is called after Sockets() has returned.
    config.socketAuthenticateConfig.custom = [token] { return std::make_unique<TokenAuthenticator>(token); };
    return std::make_shared<SocketManagementService>(SocketConfigRepository{{config}});
}

// Two players take part: the scene under test sends as tok-a, and a separate listener for tok-b
// shows that the message really passed through the server.
TEST(ChatTestScene, HelloThereReachesTheRoomOfMatchAbcd) {
    Platform::Loop::Main().Reset();
    Foundation::ServiceLocator::Clear();
    const auto dir = std::filesystem::temp_directory_path() / ("pv-chattest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Platform::SetDataFolder(dir);
    Platform::ResetDefaultStores();
    auto data = std::make_shared<Foundation::DataManager>();
    Foundation::ServiceLocator::Register(data);
    auto missing = PeersMissing();
    ASSERT_TRUE(missing.empty()) << "missing " << missing;
    NodeProcess server;
    // The tokens listed here must be the ones given to Sockets() below, or the server would not
    // know the players.
    ASSERT_TRUE(server.Start("chat_server.mjs", {"--players", R"({"tok-a": {"id": 11, "profile_name": "a"},
                                                                  "tok-b": {"id": 22, "profile_name": "b"}})"}));
    {
        // The inner block ends the scene, the listener and their sockets while the server still
        // runs and before the locator and the loop are reset.
        Platform::LogCapture capture;
        Devtools::Dev::Test scene(Sockets(server.Port(), "tok-a"));
        auto listenerSockets = Sockets(server.Port(), "tok-b");
        ChatActivationManagementService listener(listenerSockets, ChatMatchUuid("abcd"), nullptr);
        scene.SetupChat();
        EXPECT_EQ(data->GetFieldOfType<Foundation::DataFields::LastMatchID>().value, "abcd");
        // Both must be in the room before anything is sent; a listener that joined late could miss
        // the message.
        ASSERT_TRUE(PumpRealUntil([&] { return scene.activation->HasJoinedRoom() && listener.HasJoinedRoom(); }));
        scene.JoinMatch();
        EXPECT_TRUE(capture.Contains("[ChatConnectSocketListener] After"));
        scene.SendChat();
        EXPECT_TRUE(capture.Contains("Before SendChat") && capture.Contains("After SendChat"));
        // The log lines above only show that the call returned. Arrival takes real time, so the
        // test pumps until the other player's model holds the message.
        ASSERT_TRUE(PumpRealUntil([&] { return listener.GetCommunicationService()->GetChatModel().Messages().size() == 1; }));
        EXPECT_EQ(listener.GetCommunicationService()->GetChatModel().Messages()[0].message, "HelloThere");
    }
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
    Platform::ResetDefaultStores();
    std::filesystem::remove_all(dir);
}

}  // namespace
