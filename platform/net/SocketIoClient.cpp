/*
 * Keeps one Socket.IO namespace connected over a websocket and moves between Closed, Opening,
 * Connected and Waiting. StartAttempt opens a transport; its messages pass through
 * OnTransportMessage, which handles the Engine.IO layer, to OnSocketIoPacket, which handles the
 * namespace. Failures meet in Lost, which tells the listeners and schedules a retry, and Tick, run
 * by a frame hook, drives every time limit. Two devices protect this flow: attempt_ marks events
 * of an abandoned transport as stale, and weak references to alive_ show whether a callback has
 * destroyed the client.
 */
#include "platform/net/SocketIoClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/SecureRandom.h"
#include "platform/net/Url.h"
#include "platform/net/WebSocketClient.h"

namespace Platform::Net {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

double Now() { return Loop::Main().UnscaledTime(); }

}  // namespace

SocketIoClient::SocketIoClient(SocketIoOptions options) : options_(std::move(options)), jitter_(SecureRandom::UInt64())
{
    // The namespace is compared as text with that of incoming packets, so it needs its leading
    // slash: "chat" becomes "/chat" and an empty name becomes "/".
    if (options_.nsp.empty() || options_.nsp[0] != '/') options_.nsp = "/" + options_.nsp;
}

// The guards elsewhere test whether alive_ has expired, not the bool's value, so alive_ must
// remain the sole owner: a lasting copy would make a destroyed client look alive.
SocketIoClient::~SocketIoClient()
{
    *alive_ = false;
    if (frameHook_ >= 0) Loop::Main().RemoveFrameHook(frameHook_);
    ws_.reset();
}

void SocketIoClient::Open()
{
    // In Waiting the call goes through: it skips the rest of the back-off and starts again with a
    // fresh attempt count.
    if (state_ == State::Opening || state_ == State::Connected) return;
    EnsureHook();
    attempts_ = 0;
    StartAttempt();
}

void SocketIoClient::EnsureHook()
{
    // One hook serves the client's whole life; -1 means none has been added yet.
    if (frameHook_ >= 0) return;
    std::weak_ptr<bool> guard = alive_;
    frameHook_ = Loop::Main().AddFrameHook([this, guard] {
        if (!guard.expired()) Tick();
    });
}

void SocketIoClient::StartAttempt()
{
    state_ = State::Opening;
    engineOpen_ = false;
    reconnectAt_ = 0;
    connectDeadline_ = Now() + options_.connectTimeout;
    // The handlers below carry this number. Once attempt_ moves on, whatever the old transport
    // still delivers is ignored.
    uint64_t attempt = ++attempt_;

    auto url = Url::Parse(options_.url);
    std::string scheme = url ? url->scheme : "";
    if (scheme == "http") scheme = "ws";
    // Only "http" and "ws" addresses pass. Another scheme cannot be cured by retrying, so the
    // client goes to Closed without scheduling one.
    if (!url || scheme != "ws") {
        Debug::LogError("[SocketIo]: unsupported server address " + options_.url);
        state_ = State::Closed;
        Raise("connect_error", SioJson::array({SioJson{{"message", "unsupported server address"}}}));
        return;
    }
    std::string path = options_.path.empty() ? "/socket.io/" : options_.path;
    if (path.back() != '/') path += '/';
    std::string target = "ws://" + url->host + ":" + url->port + path + "?EIO=4&transport=websocket";
    if (queryProvider)
        for (const auto& [key, value] : queryProvider()) target += "&" + UrlEncode(key) + "=" + UrlEncode(value);

    ws_ = std::make_unique<WebSocketClient>();
    ws_->SetMaxMessageSize(options_.maxMessageSize);
    WebSocketClient::Handlers h;
    h.onMessage = [this, attempt](const std::string& text) { OnTransportMessage(attempt, text); };
    h.onClose = [this, attempt](int, const std::string& reason) { OnTransportClosed(attempt, reason); };
    ws_->SetHandlers(std::move(h));
    ws_->Connect(target, {}, options_.connectTimeout);
}

void SocketIoClient::Close()
{
    // Read before the state changes, because a "disconnect" notice is due only if the namespace
    // had accepted us. A client already Closed returns early and keeps the events buffered for a
    // later Open.
    bool wasConnected = state_ == State::Connected;
    if (state_ == State::Closed) return;
    if (ws_ && ws_->IsOpen()) {
        // The namespace is left first, then the Engine.IO session, then the socket: each message
        // needs the layer below it still open.
        if (wasConnected) SendPacket(SocketIoPacket{SocketIoType::Disconnect, options_.nsp, std::nullopt, std::nullopt});
        SendRaw(EngineIoPacket{EngineIoType::Close, ""}.Encode());
        ws_->Close();
    }
    ++attempt_;  // the closing transport's late events are not ours any more
    state_ = State::Closed;
    reconnectAt_ = 0;
    buffered_.clear();
    std::weak_ptr<bool> guard = alive_;
    FailAcks("closed");
    if (guard.expired()) return;
    if (wasConnected) Raise("disconnect", SioJson::array({"io client disconnect"}));
}

int SocketIoClient::On(const std::string& event, Handler handler)
{
    // The wrapper ignores the reply function, so a handler added here does not acknowledge, even
    // when the server asks for it.
    return OnWithAck(event, [handler = std::move(handler)](const SioJson& args, const std::function<void(SioJson)>&) {
        if (handler) handler(args);
    });
}

int SocketIoClient::OnWithAck(const std::string& event, AckingHandler handler)
{
    // Handles are not reused, so a stale one passed to OffHandler cannot remove a newer listener.
    int handle = nextHandle_++;
    listeners_.push_back({handle, Lower(event), std::move(handler)});
    return handle;
}

void SocketIoClient::Off(const std::string& event)
{
    std::string name = Lower(event);
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.nameLower == name; }),
                     listeners_.end());
}

void SocketIoClient::OffHandler(int handle)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.handle == handle; }),
                     listeners_.end());
}

void SocketIoClient::Emit(const std::string& event, SioJson args, AckCallback ack)
{
    // The event name leads the array and the arguments follow: "move" with [1, 2] is sent as
    // ["move", 1, 2], and with the plain value 5 as ["move", 5].
    SioJson data = SioJson::array({event});
    if (args.is_array())
        for (auto& a : args) data.push_back(std::move(a));
    else
        data.push_back(std::move(args));
    SocketIoPacket packet{SocketIoType::Event, options_.nsp, std::nullopt, std::move(data)};
    if (ack) {
        EnsureHook();  // the acknowledgement's time-out runs even before Open
        packet.id = nextAckId_++;
        // The time-out counts from this call, not from the sending, so an event waiting in the
        // buffer can have its acknowledgement fail before it leaves.
        acks_[*packet.id] = {Now() + options_.ackTimeout, std::move(ack)};
    }
    if (state_ == State::Connected) return SendPacket(packet);
    // When the buffer is full the new event is dropped and the older ones keep their place. Its
    // callback fails inside this call, after its entry is erased, so it may call Emit again.
    if (buffered_.size() >= options_.maxBufferedEmits) {
        Debug::LogWarning("[SocketIo]: dropped \"" + event + "\": too many events wait for the connection");
        if (packet.id) {
            auto done = std::move(acks_[*packet.id].done);
            acks_.erase(*packet.id);
            done(false, SioJson::array());
        }
        return;
    }
    buffered_.push_back(std::move(packet));
}

void SocketIoClient::SendPacket(const SocketIoPacket& packet)
{
    SendRaw(EngineIoPacket{EngineIoType::Message, packet.Encode()}.Encode());
}

void SocketIoClient::SendRaw(const std::string& text)
{
    if (ws_) ws_->Send(text);
}

void SocketIoClient::OnTransportMessage(uint64_t attempt, const std::string& text)
{
    // After a loss or a close, messages still on their way from the transport must not revive the
    // connection.
    if (attempt != attempt_ || state_ == State::Closed || state_ == State::Waiting) return;
    auto packet = EngineIoPacket::Decode(text);
    if (!packet) {
        Debug::LogWarning("[SocketIo]: dropped a malformed transport packet of " + std::to_string(text.size()) + " bytes");
        return;
    }
    switch (packet->type) {
    case EngineIoType::Open: {
        auto handshake = EngineIoHandshake::Decode(packet->data);
        // A second handshake within the same attempt is treated like an unreadable one.
        if (!handshake || engineOpen_) {
            Debug::LogError("[SocketIo]: malformed handshake");
            return Lost("parse error", true);
        }
        engineOpen_ = true;
        engineSid_ = handshake->sid;
        // The server pings every interval; silence for interval + time-out means it is gone.
        pingDeadline_ = Now() + double(handshake->pingIntervalMs + handshake->pingTimeoutMs) / 1000.0;
        // Keeps the length of the window so that later pings can renew it: an interval of 25000 ms
        // and a time-out of 20000 ms allow 45 seconds of silence.
        pingWindow_ = pingDeadline_ - Now();
        SioJson auth = authProvider ? authProvider() : SioJson();
        SocketIoPacket connect{SocketIoType::Connect, options_.nsp, std::nullopt, std::nullopt};
        // Anything but an object is left out, and the namespace is then requested without an auth
        // payload.
        if (auth.is_object()) connect.data = std::move(auth);
        SendPacket(connect);
        return;
    }
    case EngineIoType::Ping:
        // Only a ping extends the deadline; events do not. The pong returns the ping's data.
        pingDeadline_ = Now() + pingWindow_;
        SendRaw(EngineIoPacket{EngineIoType::Pong, packet->data}.Encode());
        return;
    case EngineIoType::Close:
        return Lost("transport close", true);
    case EngineIoType::Message: {
        // Namespace traffic counts only after the handshake, and packets for another namespace are
        // skipped below.
        if (!engineOpen_) return;
        auto sio = SocketIoPacket::Decode(packet->data);
        if (!sio) {
            Debug::LogWarning("[SocketIo]: dropped a malformed packet of " + std::to_string(packet->data.size()) + " bytes");
            return;
        }
        if (sio->nsp != options_.nsp) return;
        return OnSocketIoPacket(*sio);
    }
    default:
        return;
    }
}

void SocketIoClient::OnSocketIoPacket(const SocketIoPacket& packet)
{
    switch (packet.type) {
    case SocketIoType::Connect: {
        // A repeated acceptance is ignored, so the buffer is not flushed and "connect" not raised
        // twice.
        if (state_ != State::Opening) return;
        sid_ = packet.data && packet.data->is_object() && packet.data->contains("sid") && (*packet.data)["sid"].is_string()
                   ? (*packet.data)["sid"].get<std::string>()
                   : "";
        state_ = State::Connected;
        attempts_ = 0;
        connectDeadline_ = 0;
        // Waiting events go out before "connect" is raised, so they precede whatever its listeners
        // emit. The state is already Connected then, so those emits are sent directly.
        auto waiting = std::move(buffered_);
        buffered_.clear();
        for (const auto& p : waiting) SendPacket(p);
        Raise("connect", SioJson::array({SioJson{{"sid", sid_}}}));
        return;
    }
    case SocketIoType::ConnectError: {
        SioJson error = packet.data ? *packet.data : SioJson{{"message", "refused"}};
        // A bare string is wrapped as {"message": ...}, the shape the client's own connect_error
        // notices use.
        if (error.is_string()) error = SioJson{{"message", error}};
        Debug::LogWarning("[SocketIo]: the namespace refused the connection");
        // A refusal (a middleware's verdict) is not retried: the caller decides.
        ++attempt_;
        if (ws_) ws_->Close();
        state_ = State::Closed;
        buffered_.clear();
        std::weak_ptr<bool> guard = alive_;
        FailAcks("refused");
        if (guard.expired()) return;
        Raise("connect_error", SioJson::array({error}));
        return;
    }
    case SocketIoType::Disconnect:
        if (state_ != State::Connected) return;
        // Advanced before closing the socket, so that the close is not taken for a lost transport
        // and answered with a reconnection.
        ++attempt_;
        if (ws_) ws_->Close();
        state_ = State::Closed;
        {
            std::weak_ptr<bool> guard = alive_;
            FailAcks("disconnected");
            if (guard.expired()) return;
        }
        Raise("disconnect", SioJson::array({"io server disconnect"}));
        return;
    case SocketIoType::Event:
        if (state_ != State::Connected) return;
        // Needs data to be an array that starts with a string: ["move", 1, 2] raises "move" with
        // [1, 2].
        return Raise((*packet.data)[0].get<std::string>(), SioJson(packet.data->begin() + 1, packet.data->end()), packet.id);
    case SocketIoType::Ack: {
        auto it = acks_.find(*packet.id);
        // An unknown id is an acknowledgement that already timed out or was already answered. A
        // known one is erased before its callback runs, since the callback may change the map.
        if (it == acks_.end()) return;
        auto done = std::move(it->second.done);
        acks_.erase(it);
        Loop::Guard("SocketIo ack", [&] { done(true, *packet.data); });
        return;
    }
    case SocketIoType::BinaryEvent:
    case SocketIoType::BinaryAck:
        Debug::LogWarning("[SocketIo]: dropped a binary packet (not supported)");
        return;
    }
}

void SocketIoClient::Raise(const std::string& event, const SioJson& args, std::optional<uint64_t> ackId)
{
    std::string name = Lower(event);
    std::function<void(SioJson)> reply = [](SioJson) {};
    if (ackId) {
        // The flag is shared by every copy of reply, so one acknowledgement goes out however many
        // listeners answer, now or later. A plain answer is wrapped: 5 becomes [5].
        auto sent = std::make_shared<bool>(false);
        std::weak_ptr<bool> guard = alive_;
        reply = [this, guard, sent, id = *ackId](SioJson replyArgs) {
            if (guard.expired() || *sent) return;
            *sent = true;
            if (!replyArgs.is_array()) replyArgs = SioJson::array({std::move(replyArgs)});
            SendPacket(SocketIoPacket{SocketIoType::Ack, options_.nsp, id, std::move(replyArgs)});
        };
    }
    auto copy = listeners_;  // a listener may add or remove listeners
    std::weak_ptr<bool> guard = alive_;
    // Because the copy is walked, a listener removed during the event still gets it, and one added
    // waits for the next event.
    for (const auto& l : copy) {
        if (guard.expired()) return;
        if (l.nameLower != name || !l.handler) continue;
        Loop::Guard("SocketIo listener " + event, [&] { l.handler(args, reply); });
    }
}

void SocketIoClient::OnTransportClosed(uint64_t attempt, const std::string& reason)
{
    if (attempt != attempt_ || state_ == State::Closed || state_ == State::Waiting) return;
    Debug::LogWarning("[SocketIo]: transport closed" + (reason.empty() ? std::string() : ": " + reason));
    Lost("transport close", true);
}

void SocketIoClient::Lost(const std::string& reason, bool mayReconnect)
{
    // Decides the notice: a working link that breaks raises "disconnect", an attempt that never
    // got accepted raises "connect_error".
    bool wasConnected = state_ == State::Connected;
    ++attempt_;
    if (ws_) ws_->Close();
    // Listeners may close, reopen or even destroy the client.
    std::weak_ptr<bool> guard = alive_;
    // Set before any callback runs, so a callback that calls Open or Close changes it. The checks
    // below then see another state and leave that decision alone. reconnectAt_ is still 0, so Tick
    // does not retry yet.
    state_ = State::Waiting;
    FailAcks(reason);
    if (guard.expired() || state_ != State::Waiting) return;
    if (wasConnected) Raise("disconnect", SioJson::array({reason}));
    else Raise("connect_error", SioJson::array({SioJson{{"message", reason}}}));
    if (guard.expired() || state_ != State::Waiting) return;
    if (mayReconnect && options_.reconnection) return ScheduleReconnect();
    state_ = State::Closed;
}

void SocketIoClient::ScheduleReconnect()
{
    // A negative limit never stops the retries; a limit of 0 gives up at the first loss.
    if (options_.reconnectionAttempts >= 0 && attempts_ >= options_.reconnectionAttempts) {
        state_ = State::Closed;
        buffered_.clear();
        Debug::LogError("[SocketIo]: gave up reconnecting after " + std::to_string(attempts_) + " attempts");
        Raise("reconnect_failed", SioJson::array());
        return;
    }
    // Doubling from the first delay, jittered by the randomization factor, capped.
    double delay = options_.reconnectionDelay * std::pow(2.0, std::min(attempts_, 30));
    // With the defaults and NextDouble giving 0.5, the third retry has a base of 4 s and a
    // deviation of 1 s, so it waits 3 or 5 s. The fourth has 8 s and 2 s, giving 6 or 10, both
    // capped to 5. The cap comes after the jitter for that reason.
    if (options_.randomizationFactor > 0) {
        auto& random = jitter_;
        double deviation = random.NextDouble() * options_.randomizationFactor * delay;
        delay = random.Range(0, 2) == 0 ? delay - deviation : delay + deviation;
    }
    delay = std::max(0.0, std::min(delay, options_.reconnectionDelayMax));
    ++attempts_;
    lastDelay_ = delay;
    reconnectAt_ = Now() + delay;
    state_ = State::Waiting;
}

void SocketIoClient::FailAcks(const std::string& why)
{
    if (acks_.empty()) return;
    // The map is emptied first, so an acknowledgement requested by one of these callbacks is not
    // failed along with them. The local copy also outlives the client if a callback destroys it.
    auto failed = std::move(acks_);
    acks_.clear();
    Debug::Log("[SocketIo]: " + std::to_string(failed.size()) + " acknowledgement(s) lost: " + why);
    std::weak_ptr<bool> guard = alive_;
    for (auto& entry : failed) {
        auto& ack = entry.second;  // a named reference: clang 14 lambdas cannot capture bindings
        Loop::Guard("SocketIo ack", [&] { ack.done(false, SioJson::array()); });
        if (guard.expired()) return;
    }
}

void SocketIoClient::Tick()
{
    double now = Now();
    if (!acks_.empty()) {
        // Expired callbacks are collected first and called after the loop, because a callback may
        // emit or close and so change the map being walked.
        std::vector<AckCallback> expired;
        for (auto it = acks_.begin(); it != acks_.end();) {
            if (it->second.deadline <= now) {
                expired.push_back(std::move(it->second.done));
                it = acks_.erase(it);
            } else {
                ++it;
            }
        }
        std::weak_ptr<bool> guard = alive_;
        for (auto& done : expired) {
            Loop::Guard("SocketIo ack", [&] { done(false, SioJson::array()); });
            if (guard.expired()) return;
        }
    }
    // reconnectAt_ above 0 means a retry is really scheduled. The state is checked again after the
    // notice, since a listener may have closed or reopened the client.
    if (state_ == State::Waiting && reconnectAt_ > 0 && now >= reconnectAt_) {
        std::weak_ptr<bool> guard = alive_;
        Raise("reconnect_attempt", SioJson::array({attempts_}));
        if (!guard.expired() && state_ == State::Waiting) StartAttempt();
        return;
    }
    // Covers the whole attempt up to the namespace's acceptance, which sets the deadline to 0.
    if (state_ == State::Opening && connectDeadline_ > 0 && now >= connectDeadline_) {
        Debug::LogWarning("[SocketIo]: connection attempt timed out");
        return Lost("timeout", true);
    }
    // The ping limit applies from the handshake on, even before acceptance; without a handshake
    // there is no window to measure.
    if ((state_ == State::Connected || (state_ == State::Opening && engineOpen_)) && now >= pingDeadline_) {
        Debug::LogWarning("[SocketIo]: no ping from the server in time");
        return Lost("ping timeout", true);
    }
}

}  // namespace Platform::Net
