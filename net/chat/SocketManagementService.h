#pragma once
// Configured Socket.IO sockets by id: other services ask for a socket by the id of its
// configuration, and talk to it only through emitters (an event and its argument) and
// listeners (an event and a handler of its argument). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "platform/core/Debug.h"
#include "platform/net/SocketIoClient.h"

namespace EssentialServices::Network::Socket {

using Platform::Net::SioJson;

class ISocketAuthenticator {
public:
    virtual ~ISocketAuthenticator() = default;
    virtual SioJson GetAuthPayload(const SioJson& payload) = 0;
};

// The payload is whatever it is given.
class MiddleWareAuthenticator : public ISocketAuthenticator {
public:
    SioJson GetAuthPayload(const SioJson& payload) override { return payload; }
    std::string _token;
};

// {"token": the current AccessToken data field}.
class CustomMiddleWareAuthenticator : public ISocketAuthenticator {
public:
    SioJson GetAuthPayload(const SioJson& payload) override;
};

struct SocketAuthenticateConfig {
    enum class Kind { MiddleWare, CustomMiddleWare };
    Kind kind = Kind::CustomMiddleWare;
    // Replaces the kinds above (several players in one process, in tests and harnesses).
    std::function<std::unique_ptr<ISocketAuthenticator>()> custom;
    std::unique_ptr<ISocketAuthenticator> GetAuthenticator() const;
};

struct SocketIoConfig {
    std::string serverUri = "<Address>";
    double timeoutInSeconds = 20;
    bool autoConnect = false;
    std::vector<std::string> transportTypes{"websocket"};  // the only transport there is
    std::string socketNamespace = "/";
    // The back-off of reconnection (the client's defaults unless a configuration says otherwise).
    double reconnectionDelay = 1.0;
    double reconnectionDelayMax = 5.0;
};

struct SocketConfig {
    std::string id;
    SocketAuthenticateConfig socketAuthenticateConfig;
    SocketIoConfig socketBaseConfig;
};

struct SocketConfigRepository {
    std::vector<SocketConfig> socketConfigs;
};

class ISocketEmitter {
public:
    virtual ~ISocketEmitter() = default;
    std::string EventName;
    // The one argument; none sends the bare event.
    virtual std::optional<SioJson> Arg() const { return std::nullopt; }
};

template <typename T>
class SocketEmitter : public ISocketEmitter {
public:
    T Arg_{};
    std::optional<SioJson> Arg() const override
    {
        SioJson j;
        to_json(j, Arg_);
        return j;
    }
};

class ISocketListener {
public:
    virtual ~ISocketListener() = default;
    std::string EventName;
    // The event's arguments as they came.
    virtual void OnEvent(const SioJson& args) = 0;
};

// Decodes the event's first argument into T; an argument that does not decode is dropped with a log line.
template <typename T>
class SocketListener : public ISocketListener {
public:
    virtual void DoAction(const T& response) = 0;
    void OnEvent(const SioJson& args) override;
};

class ISocketListenerNonGeneric : public ISocketListener {
public:
    virtual void DoAction() = 0;
    void OnEvent(const SioJson&) override { DoAction(); }
};

class ISocket {
public:
    virtual ~ISocket() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Emit(const ISocketEmitter& emitter) = 0;
    virtual void RegisterListener(const std::shared_ptr<ISocketListener>& listener) = 0;
    virtual void UnregisterListener(const std::shared_ptr<ISocketListener>& listener) = 0;
};

class SocketIoSocket : public ISocket {
public:
    SocketIoSocket(const SocketIoConfig& config, std::unique_ptr<ISocketAuthenticator> authenticator);
    ~SocketIoSocket() override;
    void Open() override;
    void Close() override;
    void Emit(const ISocketEmitter& emitter) override;
    void RegisterListener(const std::shared_ptr<ISocketListener>& listener) override;
    void UnregisterListener(const std::shared_ptr<ISocketListener>& listener) override;
    Platform::Net::SocketIoClient* Client() { return _socket.get(); }

private:
    SocketIoConfig _config;
    std::unique_ptr<ISocketAuthenticator> _socketAuthenticator;
    std::unique_ptr<Platform::Net::SocketIoClient> _socket;
};

class ISocketManagementService {
public:
    virtual ~ISocketManagementService() = default;
    virtual bool OpenSocket(const std::string& id) = 0;
    virtual bool CloseSocket(const std::string& id) = 0;
    virtual std::shared_ptr<ISocket> GetSocket(const std::string& id) = 0;
    virtual void CloseAllSockets() = 0;
};

class SocketManagementService : public ISocketManagementService, public Foundation::IService {
public:
    explicit SocketManagementService(SocketConfigRepository repository = {}) : _socketConfigRepository(std::move(repository)) {}
    void Configure(SocketConfigRepository repository) { _socketConfigRepository = std::move(repository); }

    // false (with an error log) for an id without a socket.
    bool OpenSocket(const std::string& id) override;
    bool CloseSocket(const std::string& id) override;
    // Builds the socket on first use; none (with an error log) for an id no configuration carries.
    std::shared_ptr<ISocket> GetSocket(const std::string& id) override;
    void CloseAllSockets() override;

private:
    SocketConfigRepository _socketConfigRepository;
    std::map<std::string, std::shared_ptr<ISocket>> _sockets;
};

template <typename T>
void SocketListener<T>::OnEvent(const SioJson& args)
{
    try {
        T value{};
        from_json(args.is_array() && !args.empty() ? args[0] : args, value);
        DoAction(value);
    } catch (const SioJson::exception& e) {
        Platform::Debug::LogWarning("[Socket]: dropped \"" + EventName + "\" whose argument does not decode: " + e.what());
    }
}

}  // namespace EssentialServices::Network::Socket
