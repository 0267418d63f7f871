#pragma once
// A text websocket client (RFC 6455, plain ws://) whose I/O runs on the network thread.
// Every handler runs on the main thread (posted through Platform::Loop::Main().Post), so game
// code never sees another thread. Sends made while connecting are queued and flushed in order
// once the socket opens. Every Connect ends with exactly one onClose, whatever happened.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Net {

class WebSocketSession;

enum class WebSocketState { Idle, Connecting, Open, Closed };

class WebSocketClient {
public:
    struct Handlers {
        std::function<void()> onOpen;
        std::function<void(const std::string& text)> onMessage;
        // code is the peer's close code, or 0 when the connection failed or broke.
        std::function<void(int code, const std::string& reason)> onClose;
        std::function<void(const std::string& error)> onError;
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static constexpr size_t DefaultMaxMessageSize = size_t(1) << 20;

    WebSocketClient();
    explicit WebSocketClient(Handlers handlers);
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    void SetHandlers(Handlers handlers);
    // Inbound messages above this size end the connection (checked by the frame reader).
    void SetMaxMessageSize(size_t bytes) { maxMessageSize_ = bytes; }

    // Starts connecting; false (with onError and onClose posted) for a bad or unsupported
    // URL. A running connection is closed first; its late events are not delivered.
    bool Connect(const std::string& url, Headers headers = {}, double timeoutSeconds = 30.0);
    // Queues one text message; false when no connection is open or being opened.
    bool Send(std::string text);
    // Closes with code 1000; onClose follows.
    void Close();

    WebSocketState State() const;
    bool IsOpen() const { return State() == WebSocketState::Open; }

    struct Link;

private:
    std::shared_ptr<Link> link_;
    std::shared_ptr<WebSocketSession> session_;
    size_t maxMessageSize_ = DefaultMaxMessageSize;
};

}  // namespace Platform::Net
