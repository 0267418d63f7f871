// The local chat server checks each connection's token with the main server's internal route:
// a signed-in player's chat reaches the others with the identity the main server gives; a
// refused token is turned away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ServiceLocator.h"
#include "match/engine/GameStateDataManager.h"
#include "net/chat/ChatServiceInstallers.h"
#include "platform/core/Loop.h"
#include "servers/mainserver/MainServer.h"
#include "tests/peers/NodeProcess.h"

namespace {

using namespace EssentialServices::Network::Chat;
using namespace EssentialServices::Network::Socket;
using namespace PeerTesting;

// Presents a fixed token to the chat server under the key "token", whatever argument it is called
// with.
class TokenAuthenticator : public ISocketAuthenticator {
public:
    explicit TokenAuthenticator(std::string token) : token_(std::move(token)) {}
    SioJson GetAuthPayload(const SioJson&) override { return SioJson{{"token", token_}}; }

private:
    std::string token_;
};

// One player's chat stack, from sockets to activation. The activation service holds the address of
// state, so a ChatClient must stay where it was built. Members are destroyed in reverse order,
// which ends activation before state and sockets.
struct ChatClient {
    std::shared_ptr<SocketManagementService> sockets;
    BoardGame::Logic::GameStateDataManager state;
    std::shared_ptr<ChatActivationManagementService> activation;
    ChatClient(int port, const std::string& token) {
        SocketConfig config;
        config.id = ChatActivationManagementService::CHAT_SOCKET_ID;
        config.socketBaseConfig.serverUri = "http://127.0.0.1:" + std::to_string(port);
        // Short delays, so that attempts to connect again fit into the waits of this test.
        config.socketBaseConfig.reconnectionDelay = 0.2;
        config.socketBaseConfig.reconnectionDelayMax = 0.5;
        // The token is copied into the lambda, and a new authenticator is made on each call
        // because the caller takes ownership of it.
        config.socketAuthenticateConfig.custom = [token] { return std::make_unique<TokenAuthenticator>(token); };
        sockets = std::make_shared<SocketManagementService>(SocketConfigRepository{{config}});
        activation = std::make_shared<ChatActivationManagementService>(sockets, ChatMatchUuid("m1.nakama-node-1"), &state);
    }
    ChatCommunicationManagementService& Chat() { return *activation->GetCommunicationService(); }
};

TEST(ChatTokenCheck, TheMainServerVouchesForEachConnection) {
    // The test needs outside programs to run; it fails at once and names what is missing.
    auto missing = PeersMissing();
    ASSERT_TRUE(missing.empty()) << "missing " << missing;
    Platform::Loop::Main().Reset();
    Foundation::ServiceLocator::Clear();
    Servers::MainServer::MainServerOptions o;
    // The chat process gets the same key on its command line below, and the two must match for the
    // internal route.
    o.internalKey = "chat-test-key-0123456789";
    o.smsOut = "/dev/null";
    o.testControls = true;
    Servers::MainServer::MainServer main(o);
    // The main server has to be up first, since its address is passed to the chat process.
    ASSERT_TRUE(main.Start()) << main.Error();
    NodeProcess chat;
    ASSERT_TRUE(chat.Start("chat_server.mjs", {"--main-server", main.BaseUrl(), "--internal-key", o.internalKey}));

    const auto a = main.IssueTokens(), b = main.IssueTokens();
    {
        // The inner scope ends the three clients while both servers still run, and before the
        // locator and the loop are cleared.
        ChatClient ca(chat.Port(), a.access), cb(chat.Port(), b.access), refused(chat.Port(), "not-a-token");
        // The chat server is a separate process, so the wait runs in real time, with 10 s as the
        // limit.
        ASSERT_TRUE(PumpRealUntil([&] { return ca.activation->HasJoinedRoom() && cb.activation->HasJoinedRoom(); }, 10));
        ca.activation->ActivateChatService();
        cb.activation->ActivateChatService();
        // Sent only after both players have joined and activated, so that the receiver is there to
        // get it.
        ca.Chat().SendChat({"hello"});
        ASSERT_TRUE(PumpRealUntil([&] { return cb.Chat().GetChatModel().Messages().size() == 1; }, 10));
        // The client supplied only a token, so an id that matches must have come from the server
        // side.
        EXPECT_EQ(cb.Chat().GetChatModel().Messages()[0].sender.id, a.id);
        // Something that must not happen needs time to show itself: half a second covers more than
        // one reconnection delay of 0.2 s.
        PumpRealFor(0.5);
        EXPECT_FALSE(refused.activation->HasJoinedRoom());
        EXPECT_TRUE(refused.Chat().GetChatModel().Messages().empty());
    }
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
}

}  // namespace
