#pragma once
// A Socket.IO v4 client over Engine.IO v4 on the websocket transport only: the handshake and
// its sid, the server's ping with its interval and time-out, one namespace connected with an
// auth payload, events both ways, acknowledgements, disconnect reasons and reconnection with
// a capped, jittered back-off. Everything (listeners, acknowledgements) runs on the main
// thread; timers follow the main loop's unscaled clock.
//
// Event names match without regard to letter case. Besides the server's events the client
// raises its own notices: "connect" ([{"sid": ...}]) when the namespace accepted us,
// "connect_error" ([error]) when it refused us or the attempt failed, "disconnect"
// ([reason]) with the reasons "io server disconnect", "io client disconnect", "ping timeout",
// "transport close" and "parse error", "reconnect_attempt" ([n]) and "reconnect_failed" ([]).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/net/SocketIoPacket.h"

namespace Platform::Net {

class WebSocketClient;

struct SocketIoOptions {
    std::string url;  // "http://host:port" or "ws://host:port" (plain connections only)
    std::string path = "/socket.io/";
    std::string nsp = "/";
    bool reconnection = true;
    int reconnectionAttempts = -1;  // -1: no limit
    double reconnectionDelay = 1.0;
    double reconnectionDelayMax = 5.0;
    double randomizationFactor = 0.5;
    double connectTimeout = 20.0;  // from the transport's start to the namespace's acceptance
    double ackTimeout = 10.0;
    size_t maxMessageSize = size_t(1) << 20;
    size_t maxBufferedEmits = 256;  // emitted while not connected, sent once connected
};

class SocketIoClient {
public:
    // args is the array of the event's arguments.
    using Handler = std::function<void(const SioJson& args)>;
    // For events that ask for an acknowledgement: reply with the array of its arguments.
    using AckingHandler = std::function<void(const SioJson& args, const std::function<void(SioJson)>& reply)>;
    // ok false (and args empty) when no acknowledgement came in time or the link went down.
    using AckCallback = std::function<void(bool ok, const SioJson& args)>;

    explicit SocketIoClient(SocketIoOptions options);
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    // Built again at each connection attempt, so that a refreshed credential is used.
    std::function<SioJson()> authProvider;
    // Handshake query parameters, built again at each attempt like authProvider and
    // percent-encoded. They may carry credentials: the address with its query is never logged.
    std::function<std::vector<std::pair<std::string, std::string>>()> queryProvider;

    void Open();
    // Leaves the namespace and closes; no reconnection follows.
    void Close();

    int On(const std::string& event, Handler handler);
    int OnWithAck(const std::string& event, AckingHandler handler);
    // Every handler of that event name.
    void Off(const std::string& event);
    void OffHandler(int handle);

    // args: an array of arguments (anything else is sent as the one argument).
    void Emit(const std::string& event, SioJson args = SioJson::array(), AckCallback ack = {});

    bool IsConnected() const { return state_ == State::Connected; }
    bool IsActive() const { return state_ != State::Closed; }
    const std::string& Sid() const { return sid_; }            // the namespace's socket id
    const std::string& EngineSid() const { return engineSid_; }  // the Engine.IO session id
    int ReconnectAttempts() const { return attempts_; }
    // The pause before the latest reconnection attempt (0 before the first).
    double LastReconnectDelay() const { return lastDelay_; }

private:
    enum class State { Closed, Opening, Connected, Waiting };
    struct Listener {
        int handle;
        std::string nameLower;
        AckingHandler handler;
    };
    struct PendingAck {
        double deadline;
        AckCallback done;
    };

    void EnsureHook();
    void StartAttempt();
    void OnTransportMessage(uint64_t attempt, const std::string& text);
    void OnTransportClosed(uint64_t attempt, const std::string& reason);
    void OnSocketIoPacket(const SocketIoPacket& packet);
    void Lost(const std::string& reason, bool mayReconnect);
    void ScheduleReconnect();
    void Raise(const std::string& event, const SioJson& args, std::optional<uint64_t> ackId = std::nullopt);
    void SendPacket(const SocketIoPacket& packet);
    void SendRaw(const std::string& text);
    void FailAcks(const std::string& why);
    void Tick();

    SocketIoOptions options_;
    State state_ = State::Closed;
    std::unique_ptr<WebSocketClient> ws_;
    uint64_t attempt_ = 0;
    bool engineOpen_ = false;
    std::string sid_;
    std::string engineSid_;
    double pingDeadline_ = 0;
    double pingWindow_ = 0;
    double connectDeadline_ = 0;
    double reconnectAt_ = 0;
    double lastDelay_ = 0;
    int attempts_ = 0;
    std::vector<Listener> listeners_;
    int nextHandle_ = 1;
    std::map<uint64_t, PendingAck> acks_;
    uint64_t nextAckId_ = 0;
    std::vector<SocketIoPacket> buffered_;
    int frameHook_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The back-off's jitter has its own generator: a reconnection never shifts a seeded match.
    Random jitter_;
};

}  // namespace Platform::Net
