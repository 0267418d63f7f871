#pragma once
// Developer builds only: the chat test component over the in-match chat services: a chat in
// the room of the last match id "abcd", a "HelloThere" message and a join on the socket.
#include <memory>
#include <string>

namespace EssentialServices::Network::Socket {
class ISocketManagementService;
}
namespace EssentialServices::Network::Chat {
class ChatActivationManagementService;
}

namespace Devtools::Dev {

class Test {
public:
    explicit Test(std::shared_ptr<EssentialServices::Network::Socket::ISocketManagementService> sockets);
    ~Test();
    // Sets the last match id data field to "abcd" and activates the in-match chat service.
    void SetupChat();
    void SendChat();
    // Emits the join-match event on the "InGameChat" socket.
    void JoinMatch();
    std::shared_ptr<EssentialServices::Network::Chat::ChatActivationManagementService> activation;

private:
    std::shared_ptr<EssentialServices::Network::Socket::ISocketManagementService> sockets_;
};

}  // namespace Devtools::Dev
