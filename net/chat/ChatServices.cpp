/*
 * Runs the match chat over one shared socket. The activation service listens for "Connect", opens
 * the socket, polls until the connection is noted and then sends the join, while the communication
 * service emits texts and passes received ones through decoding and a match check into its
 * ChatModel. Activation is a separate local flag that is announced to registered callbacks and
 * does not touch the socket. Dispose undoes the set-up: it stops the polling, detaches the
 * listeners, closes the socket and withdraws the registrations.
 */
#include "net/chat/ChatServices.h"

#include "match/engine/GameStateDataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace EssentialServices::Network::Chat {

using Platform::Debug;

namespace {

// Adapts a plain callback to the socket's listener interface, so each service can handle an event
// in a lambda instead of a class of its own.
class FunctionListener : public Socket::ISocketListener {
public:
    FunctionListener(std::string event, std::function<void(const SioJson&)> action) : action_(std::move(action))
    {
        EventName = std::move(event);
    }
    void OnEvent(const SioJson& args) override
    {
        if (action_) action_(args);
    }

private:
    std::function<void(const SioJson&)> action_;
};

// Pairs an event name with a typed argument held by value. Arg builds the JSON on request through
// the to_json overload for T, so a new parameter type needs only such an overload.
template <typename T>
class ArgEmitter : public Socket::ISocketEmitter {
public:
    ArgEmitter(std::string event, T arg) : arg_(std::move(arg)) { EventName = std::move(event); }
    std::optional<SioJson> Arg() const override
    {
        SioJson j;
        to_json(j, arg_);
        return j;
    }

private:
    T arg_;
};

}  // namespace

ChatCommunicationManagementService::ChatCommunicationManagementService(std::shared_ptr<Socket::ISocket> socket, std::string matchUuid)
    : _socket(std::move(socket)), _matchUuid(std::move(matchUuid))
{
    // The lambda reads _chatModelChangedTrigger at each call, so a callback registered later takes
    // effect without rebuilding the model.
    _chatModel = std::make_unique<ChatModel>([this] { _chatModelChangedTrigger(*_chatModel); });
    // The listener captures this, so UnregisterSocketListeners has to run before the service goes
    // away; the activation service's Dispose does that before letting go of its reference.
    _chatMassageSocketListener = std::make_shared<FunctionListener>("in_game_chat", [this](const SioJson& args) {
        // An argument list is reduced to its first element. An empty list is passed on whole and
        // then refused by Decode, since it is not an object.
        OnChatMessage(args.is_array() && !args.empty() ? args[0] : args);
    });
    if (_socket) _socket->RegisterListener(_chatMassageSocketListener);
}

ChatCommunicationManagementService::~ChatCommunicationManagementService() = default;

// Adds nothing to the model: the sender's own text shows up only when the server's echo arrives in
// OnChatMessage.
void ChatCommunicationManagementService::SendChat(const SendChatDto& dto)
{
    // The text stays out of the log: it is the players' conversation.
    Debug::Log("match UUID for chat communication is = " + _matchUuid + " and message of " + std::to_string(dto.Message.size()) +
               " bytes");
    if (!_socket) return;
    _socket->Emit(ArgEmitter<ChatMassageSocketEmitterParam>("chat", {_matchUuid, dto.Message}));
}

void ChatCommunicationManagementService::OnChatMessage(const SioJson& argument)
{
    auto message = ChatMessage::Decode(argument);
    if (!message) {
        Debug::LogWarning("[ChatMassageSocketListener] dropped a malformed chat message");
        return;
    }
    // The match is compared with the cut uuid, the same value that SendJoin and SendChat emit.
    // With an empty uuid the comparison is skipped.
    if (!_matchUuid.empty() && message->match != _matchUuid) {
        Debug::LogWarning("[ChatMassageSocketListener] dropped a chat message of another match");
        return;
    }
    Debug::Log("[ChatMassageSocketListener] Sender: " + std::to_string(message->sender.id));
    _chatModel->Add(std::move(*message));
}

void ChatCommunicationManagementService::RegisterChatModelChanged(std::function<void(const ChatModel&)> callback)
{
    // There is one callback slot, so a new registration replaces the previous one. A no-op stands
    // in for an empty callback, because calling an empty std::function throws.
    _chatModelChangedTrigger = callback ? std::move(callback) : [](const ChatModel&) {};
}

void ChatCommunicationManagementService::UnregisterChatModelChanged()
{
    _chatModelChangedTrigger = [](const ChatModel&) {};
}

void ChatCommunicationManagementService::UnregisterSocketListeners()
{
    if (_socket) _socket->UnregisterListener(_chatMassageSocketListener);
}

ChatActivationManagementService::ChatActivationManagementService(std::shared_ptr<Socket::ISocketManagementService> sockets,
                                                                 std::string matchUuid,
                                                                 BoardGame::Logic::IGameStateDataManager* stateManager)
    : _socketManagementService(std::move(sockets)), _matchUuid(std::move(matchUuid)), stateManager_(stateManager)
{
    if (!_socketManagementService) {
        Debug::LogError("[ChatActivation]: no socket service; the chat stays off");
    } else if (auto socket = _socketManagementService->GetSocket(CHAT_SOCKET_ID)) {
        std::weak_ptr<bool> guard = alive_;
        _socketListeners.push_back(std::make_shared<FunctionListener>("Connect", [this, guard](const SioJson& args) {
            if (guard.expired() || _isDisposed) return;
            Debug::Log("[ChatConnectSocketListener] Connected to server with sid: " + args.dump());
            _chatPreparationStatus.IsSocketRead = true;
            // A reconnection is a new session on the chat server: the room is joined again.
            if (joinsSent_ > 0) SendJoin();
        }));
        // Listeners are attached before the socket is opened, so a "Connect" raised during opening
        // is not missed.
        for (const auto& l : _socketListeners) socket->RegisterListener(l);
        _socketManagementService->OpenSocket(CHAT_SOCKET_ID);
        waiting_ = true;
        nextPoll_ = Platform::Loop::Main().UnscaledTime() + PollSeconds;
        pollHook_ = Platform::Loop::Main().AddFrameHook([this, guard] {
            if (!guard.expired()) Poll();
        });
        _communicationManagementService = std::make_shared<ChatCommunicationManagementService>(socket, _matchUuid);
        Foundation::ServiceLocator::Register(_communicationManagementService);
    }
    // The manager gets a pointer to a member of this object, so Dispose must unregister it before
    // the object dies. This happens even without a socket, which keeps the activation state in the
    // backup.
    if (stateManager_) stateManager_->Register(&_chatActivationModel);
}

ChatActivationManagementService::~ChatActivationManagementService()
{
    Dispose();
    *alive_ = false;
}

// Runs every frame but acts at most once per PollSeconds. With checks at 10.2 and 10.4, a
// "Connect" at 10.25 leads to the join at 10.4. There is no time limit; the wait ends with the
// connection or with Dispose.
void ChatActivationManagementService::Poll()
{
    if (!waiting_) return;
    double now = Platform::Loop::Main().UnscaledTime();
    if (now < nextPoll_) return;
    nextPoll_ = now + PollSeconds;
    if (_isDisposed) {
        waiting_ = false;
        return;
    }
    if (!_chatPreparationStatus.IsSocketRead) return;
    waiting_ = false;
    Platform::Loop::Main().RemoveFrameHook(pollHook_);
    pollHook_ = -1;
    // The first join is sent only from here: the "Connect" listener joins by itself only once
    // joinsSent_ is above zero, so the first connection does not join twice.
    SendJoin();
}

void ChatActivationManagementService::SendJoin()
{
    auto socket = _socketManagementService ? _socketManagementService->GetSocket(CHAT_SOCKET_ID) : nullptr;
    if (!socket) return;
    Debug::Log("match UUID for chat activation is = " + _matchUuid);
    socket->Emit(ArgEmitter<JoinChatSocketEmitterParam>("join_match", {_matchUuid}));
    // Counts emitted joins, not answers from the server; HasJoinedRoom rests on this count.
    ++joinsSent_;
}

// Callbacks run on every call, even if the chat was already active. Setting the flag through the
// model, as its FromJson does, notifies nobody.
void ChatActivationManagementService::ActivateChatService()
{
    _chatActivationModel.IsActive = true;
    Notify();
}

bool ChatActivationManagementService::IsMatchChatActive() const { return _chatActivationModel.IsActive; }

void ChatActivationManagementService::DeactivateChatService()
{
    _chatActivationModel.IsActive = false;
    Notify();
}

void ChatActivationManagementService::Notify()
{
    // Iterating over a copy lets a callback register or unregister handles without invalidating
    // the loop. One removed during the round is still called in that round.
    auto copy = _chatServiceActivationStateChangedTrigger;
    for (auto& [handle, callback] : copy)
        if (callback) callback(_chatActivationModel);
}

int ChatActivationManagementService::RegisterActivationStateChanged(std::function<void(const ChatActivationModel&)> callback)
{
    // Handles grow from 1 and are not reused. The callback is not called on registration, so a
    // caller that needs the current state reads GetActivationModel.
    int handle = nextHandle_++;
    _chatServiceActivationStateChangedTrigger[handle] = std::move(callback);
    return handle;
}

void ChatActivationManagementService::UnregisterActivationStateChanged(int handle)
{
    _chatServiceActivationStateChangedTrigger.erase(handle);
}

void ChatActivationManagementService::Dispose()
{
    // Both the panel and the destructor call Dispose, so a second call must do nothing.
    if (_isDisposed) return;
    _isDisposed = true;
    waiting_ = false;
    if (pollHook_ >= 0) Platform::Loop::Main().RemoveFrameHook(pollHook_);
    pollHook_ = -1;
    if (_socketManagementService) {
        if (auto socket = _socketManagementService->GetSocket(CHAT_SOCKET_ID)) {
            for (const auto& l : _socketListeners) socket->UnregisterListener(l);
            if (_communicationManagementService) _communicationManagementService->UnregisterSocketListeners();
            _socketManagementService->CloseSocket(CHAT_SOCKET_ID);
        }
    }
    if (_communicationManagementService) {
        // Removal is by instance, so the locator entry is withdrawn while the pointer is still
        // held; only then is the reference dropped.
        Foundation::ServiceLocator::UnRegisterInstance(_communicationManagementService.get());
        _communicationManagementService.reset();
    }
    if (stateManager_) stateManager_->UnRegister(&_chatActivationModel);
    stateManager_ = nullptr;
}

}  // namespace EssentialServices::Network::Chat
