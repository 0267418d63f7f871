/*
 * Builds Socket.IO sockets on demand from a list of configurations and keeps one per id until it
 * is closed. GetSocket creates and caches; OpenSocket and CloseSocket act only on sockets already
 * built, so GetSocket has to come first for an id. Each socket owns its client and the
 * authenticator which that client asks for its payload.
 */
#include "net/chat/SocketManagementService.h"

#include "foundation/DataManager.h"

namespace EssentialServices::Network::Socket {

using Platform::Debug;

// Ignores the payload passed in. Without a DataManager the token key is still present, with an
// empty string.
SioJson CustomMiddleWareAuthenticator::GetAuthPayload(const SioJson&)
{
    std::string token;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        token = data->GetFieldOfType<Foundation::DataFields::AccessToken>().value;
    return SioJson{{"token", token}};
}

std::unique_ptr<ISocketAuthenticator> SocketAuthenticateConfig::GetAuthenticator() const
{
    // A custom factory wins over whatever kind says.
    if (custom) return custom();
    if (kind == Kind::MiddleWare) return std::make_unique<MiddleWareAuthenticator>();
    return std::make_unique<CustomMiddleWareAuthenticator>();
}

// The client's callback holds a raw pointer to the authenticator, so _socketAuthenticator must
// stay declared before _socket: members are destroyed in reverse order and the client goes first.
SocketIoSocket::SocketIoSocket(const SocketIoConfig& config, std::unique_ptr<ISocketAuthenticator> authenticator)
    : _config(config), _socketAuthenticator(std::move(authenticator))
{
    Platform::Net::SocketIoOptions options;
    options.url = config.serverUri;
    options.nsp = config.socketNamespace.empty() ? "/" : config.socketNamespace;
    options.reconnectionDelay = config.reconnectionDelay;
    options.reconnectionDelayMax = config.reconnectionDelayMax;
    _socket = std::make_unique<Platform::Net::SocketIoClient>(options);
    // Asked at every connection attempt, so that a reconnect carries the refreshed token.
    _socket->authProvider = [auth = _socketAuthenticator.get()] { return auth ? auth->GetAuthPayload(SioJson()) : SioJson(); };
    if (config.autoConnect) _socket->Open();
}

SocketIoSocket::~SocketIoSocket() = default;

void SocketIoSocket::Open()
{
    if (_socket) _socket->Open();
}

// Closing is final for this object: with the client gone, a later Open does nothing and Emit only
// logs. A usable socket for the id comes from a new GetSocket.
void SocketIoSocket::Close()
{
    if (!_socket) return;
    _socket->Close();
    _socket.reset();
}

void SocketIoSocket::Emit(const ISocketEmitter& emitter)
{
    if (!_socket) {
        Debug::LogWarning("[Socket]: \"" + emitter.EventName + "\" not sent: the socket is closed");
        return;
    }
    // The argument is wrapped in a one-element array, so an argument that is itself a list stays
    // one argument: [1,2] goes out as [[1,2]].
    auto arg = emitter.Arg();
    _socket->Emit(emitter.EventName, arg ? SioJson::array({*arg}) : SioJson::array());
}

void SocketIoSocket::RegisterListener(const std::shared_ptr<ISocketListener>& listener)
{
    if (!_socket || !listener) return;
    // Registration does not keep the listener alive; its owner must hold it, and events after its
    // release are ignored.
    std::weak_ptr<ISocketListener> weak = listener;
    _socket->On(listener->EventName, [weak](const SioJson& args) {
        if (auto l = weak.lock()) l->OnEvent(args);
    });
}

void SocketIoSocket::UnregisterListener(const std::shared_ptr<ISocketListener>& listener)
{
    if (!_socket || !listener) {
        Debug::LogWarning("[Socket]: cannot unregister a listener: the socket is closed");
        return;
    }
    _socket->Off(listener->EventName);
}

std::shared_ptr<ISocket> SocketManagementService::GetSocket(const std::string& id)
{
    // A cached socket is returned even if Configure has replaced the configurations since; they
    // count only when a socket is built. Among duplicate ids the first entry wins.
    if (auto it = _sockets.find(id); it != _sockets.end()) return it->second;
    for (const auto& config : _socketConfigRepository.socketConfigs) {
        if (config.id != id) continue;
        auto socket = std::make_shared<SocketIoSocket>(config.socketBaseConfig, config.socketAuthenticateConfig.GetAuthenticator());
        _sockets[id] = socket;
        return socket;
    }
    Debug::LogError("Failed to get socket with id " + id + ": no socket configuration has that id");
    return nullptr;
}

bool SocketManagementService::OpenSocket(const std::string& id)
{
    auto it = _sockets.find(id);
    if (it == _sockets.end()) {
        Debug::LogError("[Socket]: no socket " + id + " to open");
        return false;
    }
    it->second->Open();
    return true;
}

bool SocketManagementService::CloseSocket(const std::string& id)
{
    auto it = _sockets.find(id);
    if (it == _sockets.end()) {
        Debug::LogError("[Socket]: no socket " + id + " to close");
        return false;
    }
    // Holds a reference across the erase, so the socket survives until Close has run.
    auto socket = it->second;
    _sockets.erase(it);
    socket->Close();
    return true;
}

void SocketManagementService::CloseAllSockets()
{
    // CloseSocket erases from _sockets, which would invalidate an iterator over the map itself, so
    // the loop walks a copy.
    auto copy = _sockets;
    for (const auto& [id, socket] : copy) CloseSocket(id);
}

}  // namespace EssentialServices::Network::Socket
