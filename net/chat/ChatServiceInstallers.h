#pragma once
// Installers of the match agent set-up: the socket service first, then the chat activation
// service (which builds and registers the communication service itself).
#include <memory>
#include <string>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "net/chat/ChatServices.h"
#include "net/chat/SocketManagementService.h"

namespace EssentialServices::Network::Chat {

class SocketManagementServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    explicit SocketManagementServiceInstaller(Socket::SocketConfigRepository repository) : repository_(std::move(repository)) {}
    void Install() override
    {
        RegisterService(std::make_shared<Socket::SocketManagementService>(repository_), "SocketManagementService");
    }

private:
    Socket::SocketConfigRepository repository_;
};

class ChatActivationManagementServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    // gameMatchId: the game server's match id (the chat room is its part before ".nakama").
    ChatActivationManagementServiceInstaller(std::string gameMatchId, BoardGame::Logic::IGameStateDataManager* stateManager)
        : matchId_(std::move(gameMatchId)), stateManager_(stateManager)
    {
    }
    void Install() override
    {
        auto sockets = Foundation::ServiceLocator::TryFind<Socket::SocketManagementService>();
        RegisterService(std::make_shared<ChatActivationManagementService>(sockets, ChatMatchUuid(matchId_), stateManager_),
                        "ChatActivationManagementService");
    }

private:
    std::string matchId_;
    BoardGame::Logic::IGameStateDataManager* stateManager_;
};

}  // namespace EssentialServices::Network::Chat
