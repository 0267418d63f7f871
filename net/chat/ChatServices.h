#pragma once
// The in-match text chat over the "InGameChat" socket: the activation service opens the
// socket, waits for the namespace's "Connect" notice, joins the match's chat room and says
// whether chatting is allowed now; the communication service sends messages and collects the
// received ones (the own ones included, as the server echoes them) in a ChatModel.
// Main thread only; the wait for the connection polls on the main loop.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/engine/MatchServices.h"
#include "net/chat/ChatModels.h"
#include "net/chat/SocketManagementService.h"

namespace BoardGame::Logic {
class IGameStateDataManager;
}

namespace EssentialServices::Network::Chat {

class IChatCommunicationManagementService {
public:
    virtual ~IChatCommunicationManagementService() = default;
    virtual void SendChat(const SendChatDto& dto) = 0;
    virtual const ChatModel& GetChatModel() const = 0;
    virtual void RegisterChatModelChanged(std::function<void(const ChatModel&)> callback) = 0;
    virtual void UnregisterChatModelChanged() = 0;
    virtual void UnregisterSocketListeners() = 0;
};

class IChatActivationManagementService {
public:
    virtual ~IChatActivationManagementService() = default;
    virtual void ActivateChatService() = 0;
    virtual void DeactivateChatService() = 0;
    virtual int RegisterActivationStateChanged(std::function<void(const ChatActivationModel&)> callback) = 0;
    virtual void UnregisterActivationStateChanged(int handle) = 0;
    virtual ChatActivationModel& GetActivationModel() = 0;
    virtual const PreparationStatus& GetChatPreparationStatus() const = 0;
    virtual void Dispose() = 0;
};

class ChatCommunicationManagementService : public IChatCommunicationManagementService, public Foundation::IService {
public:
    ChatCommunicationManagementService(std::shared_ptr<Socket::ISocket> socket, std::string matchUuid);
    ~ChatCommunicationManagementService() override;

    void SendChat(const SendChatDto& dto) override;
    const ChatModel& GetChatModel() const override { return *_chatModel; }
    void RegisterChatModelChanged(std::function<void(const ChatModel&)> callback) override;
    void UnregisterChatModelChanged() override;
    void UnregisterSocketListeners() override;

    // A received "in_game_chat" argument (the socket listener's work, public for tests).
    void OnChatMessage(const SioJson& argument);

private:
    std::shared_ptr<Socket::ISocket> _socket;
    std::unique_ptr<ChatModel> _chatModel;
    std::shared_ptr<Socket::ISocketListener> _chatMassageSocketListener;
    std::function<void(const ChatModel&)> _chatModelChangedTrigger = [](const ChatModel&) {};
    std::string _matchUuid;
};

class ChatActivationManagementService : public IChatActivationManagementService,
                                         public BoardGame::Logic::IMatchChatSwitch,
                                         public Foundation::IService {
public:
    static constexpr const char* CHAT_SOCKET_ID = "InGameChat";
    static constexpr double PollSeconds = 0.2;

    // Starts the socket's preparation at once; registers the communication service in the
    // service locator and the activation model with the game-state data manager (when given).
    ChatActivationManagementService(std::shared_ptr<Socket::ISocketManagementService> sockets, std::string matchUuid,
                                    BoardGame::Logic::IGameStateDataManager* stateManager);
    ~ChatActivationManagementService() override;

    void ActivateChatService() override;
    void DeactivateChatService() override;
    // The match commands' switch (a rejoin's restore, the end, the conversation).
    void SetMatchChatActive(bool active) override { active ? ActivateChatService() : DeactivateChatService(); }
    bool IsMatchChatActive() const override;
    int RegisterActivationStateChanged(std::function<void(const ChatActivationModel&)> callback) override;
    void UnregisterActivationStateChanged(int handle) override;
    ChatActivationModel& GetActivationModel() override { return _chatActivationModel; }
    const PreparationStatus& GetChatPreparationStatus() const override { return _chatPreparationStatus; }
    void Dispose() override;

    std::shared_ptr<ChatCommunicationManagementService> GetCommunicationService() const { return _communicationManagementService; }
    bool HasJoinedRoom() const { return joinsSent_ > 0; }

private:
    void Poll();
    void SendJoin();
    void Notify();

    std::map<int, std::function<void(const ChatActivationModel&)>> _chatServiceActivationStateChangedTrigger;
    int nextHandle_ = 1;
    ChatActivationModel _chatActivationModel;
    std::vector<std::shared_ptr<Socket::ISocketListener>> _socketListeners;
    PreparationStatus _chatPreparationStatus;
    std::shared_ptr<Socket::ISocketManagementService> _socketManagementService;
    std::shared_ptr<ChatCommunicationManagementService> _communicationManagementService;
    std::string _matchUuid;
    bool _isDisposed = false;
    bool waiting_ = false;
    double nextPoll_ = 0;
    int joinsSent_ = 0;
    int pollHook_ = -1;
    BoardGame::Logic::IGameStateDataManager* stateManager_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace EssentialServices::Network::Chat
