/*
 * Runs a websocket connection on the network thread while its owner stays on the main thread. The
 * client's calls are posted to the session's strand; the session's results travel back through
 * Emit to the main loop, where they update the shared Link and call the handlers. A session goes
 * through resolve, connect and handshake, then keeps a read pending while writes drain a queue.
 * Each pending operation holds a shared_ptr to the session, so it can finish closing after the
 * client has let go of it. Finish is where a session ends and posts onClose.
 */
#include "platform/net/WebSocketClient.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/Url.h"

namespace Platform::Net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Main-thread side shared with the session: the handlers and the state, tagged with the
// connection generation so that a replaced connection's events are ignored.
struct WebSocketClient::Link {
    Handlers handlers;
    // Set by Connect and by tasks on the main loop, so it can lag behind the real socket.
    WebSocketState state = WebSocketState::Idle;
    uint64_t generation = 0;
};

// One connection attempt, never reused: Connect makes a new session each time. After Start its
// members are touched on the strand, which is why they need no lock. It must be owned by a
// shared_ptr before Start, because shared_from_this depends on it.
class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
public:
    // The link is weak, so a session that is still closing does not keep the client's handlers
    // alive. The timeout is cut to whole milliseconds: 2.5 seconds gives 2500.
    WebSocketSession(std::weak_ptr<WebSocketClient::Link> link, uint64_t generation, Url url,
                     WebSocketClient::Headers headers, double timeoutSeconds, size_t maxMessageSize)
        : strand_(asio::make_strand(NetworkThread::Context())),
          resolver_(strand_),
          ws_(strand_),
          link_(std::move(link)),
          generation_(generation),
          url_(std::move(url)),
          headers_(std::move(headers)),
          timeout_(std::chrono::milliseconds(int64_t(timeoutSeconds * 1000))),
          maxMessageSize_(maxMessageSize)
    {
    }

    void Start()
    {
        asio::dispatch(strand_, [self = shared_from_this()] {
            // The deadline starts before the name lookup, so time spent resolving is taken from
            // what is left for the connect.
            beast::get_lowest_layer(self->ws_).expires_after(self->timeout_);
            self->resolver_.async_resolve(
                self->url_.host, self->url_.port,
                [self](beast::error_code ec, tcp::resolver::results_type results) { self->OnResolve(ec, results); });
        });
    }

    // Text sent before the handshake just waits in the queue, and OnHandshake starts the flush.
    // Text that reaches the strand after a close request is dropped.
    void Send(std::string text)
    {
        asio::post(strand_, [self = shared_from_this(), text = std::move(text)]() mutable {
            if (self->finished_ || self->closeRequested_) return;
            self->outbox_.push_back(std::move(text));
            // A websocket stream allows one write at a time. While one is running, OnWrite picks
            // up the next text.
            if (self->opened_ && !self->writing_) self->DoWrite();
        });
    }

    // What happens depends on the progress so far. Before the socket is open everything is
    // cancelled and the close code is 0; when open and idle the closing handshake starts at once;
    // during a write, OnWrite starts it when that write ends, and texts still queued are not sent.
    void Close()
    {
        asio::post(strand_, [self = shared_from_this()] {
            if (self->finished_) return;
            self->closeRequested_ = true;
            if (!self->opened_) {
                self->resolver_.cancel();
                beast::error_code ignored;
                beast::get_lowest_layer(self->ws_).socket().close(ignored);
                self->Finish(0, "closed before open");
            } else if (!self->writing_) {
                self->DoClose();
            }
        });
    }

private:
    void OnResolve(beast::error_code ec, const tcp::resolver::results_type& results)
    {
        if (ec) return Fail("resolve", ec);
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = shared_from_this()](beast::error_code ec2, const tcp::endpoint&) { self->OnConnect(ec2); });
    }

    void OnConnect(beast::error_code ec)
    {
        if (ec) return Fail("connect", ec);
        // The TCP stream's own timer has to be off before the websocket layer's timeouts take
        // over, or the old deadline would still hit an open connection.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout opt{};
        // The handshake gets the full timeout again, on top of what the connect used. The same
        // limit covers the closing handshake.
        opt.handshake_timeout = timeout_;
        // With no idle limit and no automatic pings, a silent connection stays open.
        opt.idle_timeout = websocket::stream_base::none();
        opt.keep_alive_pings = false;
        ws_.set_option(opt);
        // The decorator edits the upgrade request, so it must be set before the handshake. The
        // caller's headers come after the user agent and set replaces, so a caller can override
        // it; for a repeated name the last value wins.
        ws_.set_option(websocket::stream_base::decorator([headers = headers_](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, "pardavel");
            for (const auto& [name, value] : headers) req.set(name, value);
        }));
        ws_.read_message_max(maxMessageSize_);
        ws_.async_handshake(url_.host + ":" + url_.port, url_.target,
                            [self = shared_from_this()](beast::error_code ec2) { self->OnHandshake(ec2); });
    }

    void OnHandshake(beast::error_code ec)
    {
        if (ec) return Fail("handshake", ec);
        opened_ = true;
        ws_.text(true);
        Emit([](WebSocketClient::Link& link, const WebSocketClient::Handlers& h) {
            link.state = WebSocketState::Open;
            if (h.onOpen) h.onOpen();
        });
        // One read and one write may be pending together, so reading begins without waiting for
        // the queued texts.
        DoRead();
        if (closeRequested_) DoClose();
        else if (!outbox_.empty()) DoWrite();
    }

    // The pending read is also what lets the stream notice pings and the peer's close frame, so
    // OnRead issues the next one after each message.
    void DoRead()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t n) { self->OnRead(ec, n); });
    }

    void OnRead(beast::error_code ec, size_t n)
    {
        if (ec) {
            // A close frame from the peer is an orderly end: its code and reason go to onClose
            // with no onError.
            if (ec == websocket::error::closed) {
                auto reason = ws_.reason();
                return Finish(int(reason.code), std::string(reason.reason.c_str()));
            }
            return Fail("read", ec);
        }
        // The text is copied out before the buffer is consumed, because the handler runs later on
        // another thread.
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(n);
        Emit([text = std::move(text)](WebSocketClient::Link&, const WebSocketClient::Handlers& h) {
            if (h.onMessage) h.onMessage(text);
        });
        DoRead();
    }

    // asio::buffer only points at the string, so the text stays at the front of the queue until
    // OnWrite pops it. Appending to a deque does not move that element.
    void DoWrite()
    {
        writing_ = true;
        ws_.async_write(asio::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code ec, size_t) { self->OnWrite(ec); });
    }

    void OnWrite(beast::error_code ec)
    {
        writing_ = false;
        if (ec) return Fail("write", ec);
        outbox_.pop_front();
        if (closeRequested_) DoClose();
        else if (!outbox_.empty()) DoWrite();
    }

    void DoClose()
    {
        // Close, OnHandshake and OnWrite can all lead here; the flag keeps it to one closing
        // handshake.
        if (closing_ || finished_) return;
        closing_ = true;
        // The result is ignored: whether or not the peer answers, the session ends with 1000
        // unless the read has already ended it.
        ws_.async_close(websocket::close_code::normal,
                        [self = shared_from_this()](beast::error_code) { self->Finish(1000, ""); });
    }

    // Posts onError with the step as a prefix, such as "resolve: ", and then onClose with code 0
    // through Finish. Errors that arrive after the end are swallowed.
    void Fail(const char* step, beast::error_code ec)
    {
        if (finished_) return;
        // A closing socket aborts its pending operations; that is not an error to report.
        if (closeRequested_ && (ec == asio::error::operation_aborted || ec == beast::errc::not_connected)) {
            return Finish(1000, "");
        }
        std::string error = std::string(step) + ": " + ec.message();
        Emit([error](WebSocketClient::Link&, const WebSocketClient::Handlers& h) {
            if (h.onError) h.onError(error);
        });
        Finish(0, error);
    }

    // The first caller wins. After a close request the pending read and the closing handshake both
    // complete, and only the earlier one gets to post onClose. Closing the socket here makes
    // operations still pending complete.
    void Finish(int code, std::string reason)
    {
        if (finished_) return;
        finished_ = true;
        outbox_.clear();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        Emit([code, reason = std::move(reason)](WebSocketClient::Link& link, const WebSocketClient::Handlers& h) {
            link.state = WebSocketState::Closed;
            if (h.onClose) h.onClose(code, reason);
        });
    }

    // Carries a change to the main thread. The task does nothing if the client is gone or has
    // connected again since, and because fn also sets the state, a replaced session cannot
    // overwrite the state of its successor.
    template <class Fn>
    void Emit(Fn fn)
    {
        Loop::Main().Post([link = link_, generation = generation_, fn = std::move(fn)]() mutable {
            auto target = link.lock();
            if (!target || target->generation != generation) return;
            // A copy, so that a handler may replace the handlers while it runs.
            WebSocketClient::Handlers handlers = target->handlers;
            // The locked target keeps the Link alive during the call, even if a handler destroys
            // the client.
            fn(*target, handlers);
        });
    }

    // Declared first because the resolver and the stream are constructed from it, and members are
    // built in declaration order.
    asio::strand<asio::io_context::executor_type> strand_;
    tcp::resolver resolver_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    std::weak_ptr<WebSocketClient::Link> link_;
    uint64_t generation_;
    Url url_;
    WebSocketClient::Headers headers_;
    std::chrono::milliseconds timeout_;
    size_t maxMessageSize_;
    bool opened_ = false;
    bool writing_ = false;
    bool closing_ = false;
    // A close is wanted, perhaps still waiting for a write; closing_ means the closing handshake
    // has begun.
    bool closeRequested_ = false;
    bool finished_ = false;
};

WebSocketClient::WebSocketClient() : link_(std::make_shared<Link>()) {}

WebSocketClient::WebSocketClient(Handlers handlers) : WebSocketClient() { link_->handlers = std::move(handlers); }

// The session completes its close on its own. The Link goes with the client, so that close is not
// reported to any handler.
WebSocketClient::~WebSocketClient()
{
    if (session_) session_->Close();
}

void WebSocketClient::SetHandlers(Handlers handlers) { link_->handlers = std::move(handlers); }

bool WebSocketClient::Connect(const std::string& url, Headers headers, double timeoutSeconds)
{
    if (session_) {
        session_->Close();
        session_.reset();
    }
    // Raised for a bad URL too, so events of the connection just closed are dropped in either
    // case.
    ++link_->generation;
    auto parsed = Url::Parse(url);
    // Url::Parse accepts other schemes, so "wss" gets as far as this check and is refused here.
    if (!parsed || parsed->scheme != "ws") {
        std::string error = parsed ? "unsupported scheme " + parsed->scheme : "bad url";
        Debug::LogError("[WebSocket]: cannot connect: " + error);
        link_->state = WebSocketState::Closed;
        // Posted, not called directly, so the caller has its false result before a handler runs.
        Loop::Main().Post([weak = std::weak_ptr<Link>(link_), generation = link_->generation, error] {
            auto link = weak.lock();
            if (!link || link->generation != generation) return;
            Handlers handlers = link->handlers;
            if (handlers.onError) handlers.onError(error);
            if (handlers.onClose) handlers.onClose(0, error);
        });
        return false;
    }
    link_->state = WebSocketState::Connecting;
    session_ = std::make_shared<WebSocketSession>(link_, link_->generation, *parsed, std::move(headers),
                                                  timeoutSeconds, maxMessageSize_);
    // Kept out of the constructor, where shared_from_this would not work yet.
    session_->Start();
    return true;
}

// True means handed to the session, not delivered: the state seen here may be older than the
// socket's, and the session drops text once it has finished.
bool WebSocketClient::Send(std::string text)
{
    auto state = link_->state;
    if (!session_ || (state != WebSocketState::Connecting && state != WebSocketState::Open)) return false;
    session_->Send(std::move(text));
    return true;
}

void WebSocketClient::Close()
{
    if (session_) session_->Close();
}

WebSocketState WebSocketClient::State() const { return link_->state; }

}  // namespace Platform::Net
