/*
 * Runs the game server's network side: one server thread drives HTTP, websockets and ticks through
 * a single io_context, while writer threads make the sendmsg calls. An accepted socket starts as
 * an HttpConnection, which answers requests one by one or, on an upgrade to /ws with a known
 * token, gives its socket to a BeastWsConnection. That passes incoming text to Impl and queues
 * outgoing text in its OutboundSocket, whose WriteQueue a writer empties. Writers report back by
 * posting events to the server loop. Sessions, matches and connections have no lock: they belong
 * to the server thread while it runs.
 */
#include "servers/gameserver/GameServer.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <tuple>

#include "platform/core/Debug.h"
#include "platform/net/Url.h"
#include "servers/gameserver/GameServerImpl.h"
#include "servers/gameserver/GameServerRequests.h"

namespace Servers::GameServer {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Codec = EssentialServices::Network::GameServerCodec;
using Platform::Debug;

namespace {

// A message frame needs two entries, header and body, so one gathered write takes at most 32 of
// them.
constexpr size_t kMaxIovecs = 64;

// The outgoing bytes of one connection. The server thread queues; a writer thread puts them
// on the wire, so that the system calls, the dearest part of relaying, run beside the match
// logic instead of in its way. Whatever queues up while the writer is busy leaves in its next
// gathered write.
class WriteQueue : public std::enable_shared_from_this<WriteQueue> {
public:
    // Blocked: the socket takes no more for now and the queue stays scheduled. Failed: the write
    // broke and the queue was emptied for good. Drained: a teardown was waiting and nothing is
    // left to write.
    enum class Event { Blocked, Failed, Drained };

    // A message frame has its header in head and can share its body with other connections sending
    // the same text. Bytes the websocket stream wrote itself have headSize 0 and lie wholly in
    // body.
    struct Chunk {
        std::array<uint8_t, 10> head{};
        uint8_t headSize = 0;
        SharedText body;
        size_t Size() const { return headSize + (body ? body->size() : 0); }
    };

    WriteQueue(int descriptor, size_t writerIndex, asio::io_context& server)
        : writer(writerIndex), fd_(descriptor), server_(server)
    {
    }

    const size_t writer;
    // Server thread only: told of what the writer ran into.
    std::function<void(Event)> onEvent;

    std::mutex mutex;  // guards what follows, up to the private part
    std::deque<Chunk> chunks;  // deque: chunks being written keep their place as more arrive
    size_t bytes = 0;          // of the chunks, what is not written yet
    bool scheduled = false;    // a writer has the queue: to write, writing, or waiting for room
    bool failed = false;
    bool closeSent = false;    // nothing may follow a close frame
    bool waitingDrain = false;

    // Server thread; the descriptor is never written after this returns.
    template <class Close>
    void CloseDescriptor(Close&& close)
    {
        // Waits for a sendmsg in progress to return. Afterwards the writer finds fd_ at -1 and
        // drops the queue, so it cannot write to a descriptor number the system has meanwhile
        // given to another socket.
        std::lock_guard<std::mutex> lock(fdMutex_);
        fd_ = -1;
        close();
    }

    // Writer thread.
    void Write()
    {
        // fdMutex_ is held for the whole run, mutex only around the queue's data, so that a Push
        // on the server thread need not wait for a system call.
        std::lock_guard<std::mutex> fdLock(fdMutex_);
        std::unique_lock<std::mutex> lock(mutex);
        if (fd_ < 0) {
            chunks.clear();
            bytes = 0;
            scheduled = false;
            return;
        }
        std::array<iovec, kMaxIovecs> iov;
        for (;;) {
            // Finding the queue empty and clearing scheduled happen under one lock. A Push either
            // comes before and is written in this run, or comes after, sees scheduled false and
            // hands the queue over again.
            if (chunks.empty()) {
                scheduled = false;
                if (waitingDrain) {
                    waitingDrain = false;
                    Notify(Event::Drained);
                }
                return;
            }
            // skip carries the bytes of the front chunk that are already out. With frontSent_ 3
            // and a front chunk of 2 header and 10 body bytes, the header is passed over, skip
            // falls to 1, and the body entry starts at its second byte with 9 to go. A part of
            // size 0 makes no entry.
            size_t count = 0, skip = frontSent_;
            auto add = [&](const void* data, size_t size) {
                if (skip >= size) {
                    skip -= size;
                    return;
                }
                iov[count++] = iovec{const_cast<char*>(static_cast<const char*>(data)) + skip, size - skip};
                skip = 0;
            };
            for (const auto& c : chunks) {
                if (count + 2 > iov.size()) break;
                add(c.head.data(), c.headSize);
                if (c.body) add(c.body->data(), c.body->size());
            }
            msghdr message{};
            message.msg_iov = iov.data();
            message.msg_iovlen = count;
            // The entries stay valid without the lock: push_back on a deque does not move its
            // elements, and only Write removes chunks.
            lock.unlock();
            ssize_t n = ::sendmsg(fd_, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
            // Read before the lock is taken again, which could change errno.
            int error = errno;
            lock.lock();
            if (n < 0) {
                if (error == EINTR) continue;
                // scheduled stays true, so new chunks just line up behind. The server loop waits
                // for room and hands the queue back to the same writer, which goes on at
                // frontSent_.
                if (error == EAGAIN || error == EWOULDBLOCK) return Notify(Event::Blocked);
                failed = true;
                chunks.clear();
                bytes = 0;
                frontSent_ = 0;
                scheduled = false;
                waitingDrain = false;
                return Notify(Event::Failed);
            }
            size_t sent = size_t(n);
            bytes -= std::min(bytes, sent);
            // Takes the written bytes off the front. With chunks of 130 and 12 bytes and 132
            // written, the first is removed, 2 bytes remain and frontSent_ becomes 2.
            while (sent > 0) {
                size_t left = chunks.front().Size() - frontSent_;
                if (sent < left) {
                    frontSent_ += sent;
                    break;
                }
                sent -= left;
                frontSent_ = 0;
                chunks.pop_front();
            }
        }
    }

private:
    // Called on the writer thread; onEvent runs later on the server thread. The posted handler
    // holds the queue, which may outlive its connection.
    void Notify(Event event)
    {
        asio::post(server_, [self = shared_from_this(), event] {
            if (self->onEvent) self->onEvent(event);
        });
    }

    std::mutex fdMutex_;    // held while the descriptor is written or closed
    int fd_;
    size_t frontSent_ = 0;  // bytes of chunks.front() already written
    asio::io_context& server_;
};

}  // namespace

// Threads that write for the connections, each connection always on the same one. Queues
// that became ready during one pass of the server loop go to their writers in one hand-off.
class WriterPool {
public:
    WriterPool(asio::io_context& server, size_t threads) : server_(server)
    {
        // At least one worker exists even for 0 threads, as Assign divides by their number.
        for (size_t i = 0; i < std::max<size_t>(threads, 1); ++i) workers_.push_back(std::make_unique<Worker>());
    }
    ~WriterPool() { Stop(); }

    void Start()
    {
        for (auto& w : workers_) {
            // Stop leaves the context stopped, so it must be restarted before it runs again. The
            // work guard keeps run() from returning while no write is waiting.
            w->ioc.restart();
            w->work.emplace(w->ioc.get_executor());
            w->thread = std::thread([&ioc = w->ioc] {
                // An exception out of a handler is logged and run() is entered again; a normal
                // return ends the thread.
                for (;;) {
                    try {
                        ioc.run();
                        return;
                    } catch (const std::exception& e) {
                        Debug::LogError(std::string("[GameServer]: writer failed: ") + e.what());
                    }
                }
            });
        }
    }

    void Stop()
    {
        // All contexts are told to stop before the first join, so the threads wind down side by
        // side. A second call, as from the destructor, finds nothing to join.
        for (auto& w : workers_) {
            w->work.reset();
            w->ioc.stop();
        }
        for (auto& w : workers_)
            if (w->thread.joinable()) w->thread.join();
    }

    // Goes round the workers in turn: with three of them 0, 1, 2, 0. A queue keeps its number for
    // life, so a single thread writes it and its bytes stay in order.
    size_t Assign() { return next_++ % workers_.size(); }
    asio::io_context& Server() { return server_; }

    // Server thread.
    void Schedule(std::shared_ptr<WriteQueue> queue)
    {
        workers_[queue->writer]->batch.push_back(std::move(queue));
        // Only the first call of a pass posts the hand-off. It runs after the handlers already
        // waiting, and the queues they schedule join the batches, so a worker is woken once for
        // many connections.
        if (handOffPosted_) return;
        handOffPosted_ = true;
        asio::post(server_, [this] { HandOff(); });
    }

private:
    struct Worker {
        asio::io_context ioc;
        std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
        std::thread thread;
        std::vector<std::shared_ptr<WriteQueue>> batch;  // server thread
    };

    void HandOff()
    {
        handOffPosted_ = false;
        for (auto& w : workers_) {
            if (w->batch.empty()) continue;
            asio::post(w->ioc, [batch = std::move(w->batch)] {
                for (const auto& queue : batch) queue->Write();
            });
            // A moved-from vector has no promised content, so it is emptied before it is filled
            // again.
            w->batch.clear();
        }
    }

    asio::io_context& server_;
    std::vector<std::unique_ptr<Worker>> workers_;
    size_t next_ = 0;
    bool handOffPosted_ = false;
};

namespace {

// The websocket stream's next layer. Every byte to the peer goes through one WriteQueue:
// what the websocket stream writes itself (the handshake answer, pongs, the close frame) is
// copied in, and message frames are queued as a small header in front of their shared text.
class OutboundSocket {
public:
    using executor_type = tcp::socket::executor_type;

    // The descriptor is taken from socket_ after the move, so socket_ has to stay declared before
    // queue_.
    OutboundSocket(tcp::socket socket, WriterPool& pool)
        : socket_(std::move(socket)), drained_(socket_.get_executor()), pool_(pool),
          queue_(std::make_shared<WriteQueue>(socket_.native_handle(), pool.Assign(), pool.Server()))
    {
    }

    ~OutboundSocket() { CloseSocket(); }
    OutboundSocket(const OutboundSocket&) = delete;
    OutboundSocket& operator=(const OutboundSocket&) = delete;

    executor_type get_executor() noexcept { return socket_.get_executor(); }

    // Whoever owns this layer: what the writer reports reaches it only while it lives.
    void SetOwner(const std::shared_ptr<void>& owner)
    {
        std::weak_ptr<void> weak = owner;
        // The owner is held weakly: a strong pointer would close a circle from the connection
        // through this layer and its queue back to the connection, and none would be freed.
        // Locking it keeps this layer alive while the event is handled.
        queue_->onEvent = [this, weak](WriteQueue::Event event) {
            if (auto alive = weak.lock()) OnEvent(event);
        };
    }

    // Messages and bytes waiting to be written.
    std::pair<size_t, size_t> Queued()
    {
        std::lock_guard<std::mutex> lock(queue_->mutex);
        return {queue_->chunks.size(), queue_->bytes};
    }

    // One unfragmented text frame; servers do not mask.
    void QueueText(SharedText text)
    {
        WriteQueue::Chunk chunk;
        size_t n = text->size();
        chunk.head[0] = 0x81;
        // The length decides the header's size. In hex, 5 bytes of text give 81 05; 300 give 81 7E
        // 01 2C, the length in two bytes with the high one first; 70000 give 81 7F and then 00 00
        // 00 00 00 01 11 70.
        if (n < 126) {
            chunk.head[1] = uint8_t(n);
            chunk.headSize = 2;
        } else if (n <= 0xFFFF) {
            chunk.head[1] = 126;
            chunk.head[2] = uint8_t(n >> 8);
            chunk.head[3] = uint8_t(n);
            chunk.headSize = 4;
        } else {
            chunk.head[1] = 127;
            for (int i = 0; i < 8; ++i) chunk.head[2 + i] = uint8_t(uint64_t(n) >> (8 * (7 - i)));
            chunk.headSize = 10;
        }
        chunk.body = std::move(text);
        // The result is not looked at: text for a queue that has failed or holds its close frame
        // is dropped.
        Push(std::move(chunk), false);
    }

    // Server thread.
    void CloseSocket()
    {
        // The close runs inside CloseDescriptor, so it cannot fall into a writer's sendmsg. A
        // teardown still waiting for the queue to drain is released afterwards, as nothing more
        // will be written.
        queue_->CloseDescriptor([this] {
            beast::error_code ignored;
            socket_.close(ignored);
        });
        StopWaitingForDrain();
    }

    template <class MutableBufferSequence, class ReadHandler>
    auto async_read_some(const MutableBufferSequence& buffers, ReadHandler&& handler)
    {
        return socket_.async_read_some(buffers, std::forward<ReadHandler>(handler));
    }

    // Takes all of it at once, so that the stream's frames never interleave with queued ones.
    template <class ConstBufferSequence, class WriteHandler>
    auto async_write_some(const ConstBufferSequence& buffers, WriteHandler&& handler)
    {
        return asio::async_initiate<WriteHandler, void(beast::error_code, size_t)>(
            [this](auto done, const ConstBufferSequence& bytes) {
                // The stream's buffers are promised only until the handler is called, so the bytes
                // are copied. The write counts as done once it is queued, perhaps before anything
                // has reached the wire.
                size_t n = asio::buffer_size(bytes);
                auto copy = std::make_shared<std::string>(n, '\0');
                asio::buffer_copy(asio::buffer(copy->data(), n), bytes);
                // The stream hands over a control frame from its first byte, so 0x88 there marks a
                // close frame, after which the queue takes nothing more.
                bool close = n > 0 && uint8_t((*copy)[0]) == 0x88;
                WriteQueue::Chunk chunk;
                chunk.body = std::move(copy);
                beast::error_code ec;
                if (!Push(std::move(chunk), close)) {
                    ec = asio::error::broken_pipe;
                    n = 0;
                }
                // Posted, since the handler must not run inside the call that starts its
                // operation.
                asio::post(socket_.get_executor(), beast::bind_front_handler(std::move(done), ec, n));
            },
            handler, buffers);
    }

    // Beast finds this function by argument-dependent lookup and calls it when one of the stream's
    // time-outs runs out.
    friend void beast_close_socket(OutboundSocket& s) { s.CloseSocket(); }

    // The closing handshake's last step waits until everything queued has gone out.
    template <class TeardownHandler>
    friend void async_teardown(beast::role_type role, OutboundSocket& s, TeardownHandler&& handler)
    {
        bool pending;
        {
            std::lock_guard<std::mutex> lock(s.queue_->mutex);
            s.queue_->closeSent = true;
            // Under the queue's lock the writer cannot slip in between these lines. Either it has
            // finished and pending is false, or it sees waitingDrain once the queue is empty and
            // reports Drained.
            pending = s.queue_->scheduled && !s.queue_->failed;
            s.queue_->waitingDrain = pending;
        }
        if (!pending) return s.TearDown(role, std::forward<TeardownHandler>(handler));
        s.drainArmed_ = true;
        // The timer serves as a signal: it never expires and is woken by cancel, from Drained or
        // from CloseSocket, so the handler ignores the error code. Drained arrives through the
        // server loop and cannot overtake this wait.
        s.drained_.expires_at(asio::steady_timer::time_point::max());
        s.drained_.async_wait([&s, role, h = std::forward<TeardownHandler>(handler)](beast::error_code) mutable {
            s.TearDown(role, std::move(h));
        });
    }

private:
    // False when the queue takes nothing more: failed, or closed by a close frame.
    bool Push(WriteQueue::Chunk chunk, bool isClose)
    {
        bool schedule;
        {
            // The push that finds scheduled false hands the queue over; others only add to it, so
            // a queue is never with a writer twice. closeSent is set after the close frame is in,
            // which makes that frame the last chunk.
            std::lock_guard<std::mutex> lock(queue_->mutex);
            if (queue_->failed || queue_->closeSent) return false;
            queue_->bytes += chunk.Size();
            queue_->chunks.push_back(std::move(chunk));
            if (isClose) queue_->closeSent = true;
            schedule = !queue_->scheduled;
            queue_->scheduled = true;
        }
        if (schedule) pool_.Schedule(queue_);
        return true;
    }

    template <class Handler>
    void TearDown(beast::role_type role, Handler&& handler)
    {
        // Nothing is left to write: the writer is done with the descriptor.
        queue_->CloseDescriptor([] {});
        // The empty action above leaves the socket itself alone, because Beast's TCP teardown
        // still has to shut it down.
        beast::websocket::async_teardown(role, socket_, std::forward<Handler>(handler));
    }

    void StopWaitingForDrain()
    {
        // Drained and CloseSocket both lead here, in either order. drainArmed_ lets only the first
        // through, and none when no teardown waits.
        if (!drainArmed_) return;
        drainArmed_ = false;
        drained_.cancel();
    }

    void OnEvent(WriteQueue::Event event)
    {
        switch (event) {
        // The wait holds the queue weakly and does not capture this layer. If the connection is
        // gone, or closing the socket ends the wait with an error, the queue is not handed over
        // again.
        case WriteQueue::Event::Blocked:
            // The peer's window is full: the writer goes on once there is room.
            socket_.async_wait(tcp::socket::wait_write,
                               [&pool = pool_, weak = std::weak_ptr<WriteQueue>(queue_)](beast::error_code ec) {
                                   auto queue = weak.lock();
                                   if (queue && !ec) pool.Schedule(std::move(queue));
                               });
            return;
        case WriteQueue::Event::Failed:
            // The read side notices the closed socket and ends the session.
            return CloseSocket();
        case WriteQueue::Event::Drained:
            return StopWaitingForDrain();
        }
    }

    tcp::socket socket_;
    asio::steady_timer drained_;
    bool drainArmed_ = false;
    WriterPool& pool_;
    std::shared_ptr<WriteQueue> queue_;
};

// Carries one websocket session. The handlers of its pending operations hold shared pointers to
// it, so it lives at least as long as they do. A failed accept, a read error and a completed close
// all end in Finish.
class BeastWsConnection : public WsConnection {
public:
    BeastWsConnection(GameServer::Impl& server, tcp::socket socket)
        : server_(server), ws_(std::move(socket), *server.writers)
    {
    }

    void Start(http::request<http::string_body> request)
    {
        // Self() needs the shared pointer that owns the object, so this cannot move into the
        // constructor.
        ws_.next_layer().SetOwner(Self());
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(server_.options.maxMessageSize);
        ws_.async_accept(request, [self = Self()](beast::error_code ec) {
            if (ec) {
                Debug::LogWarning("[GameServer]: websocket accept failed: " + ec.message());
                return self->Finish();
            }
            // Set before OnSocketOpen, as Send drops everything while open_ is false. Reading
            // starts last, so no message reaches the server ahead of OnSocketOpen.
            self->open_ = true;
            self->ws_.text(true);
            self->server_.OnSocketOpen(self);
            self->Read();
        });
    }

    void Send(SharedText text) override
    {
        if (!open_ || closing_ || !text) return;
        auto& out = ws_.next_layer();
        auto [messages, bytes] = out.Queued();
        // Bounds the memory a slow peer can take. With a byte limit of 1000 and 950 waiting, a
        // text of 50 is still queued; one of 60 is dropped and the connection closes.
        if (messages >= server_.options.maxOutboxMessages || bytes + text->size() > server_.options.maxOutboxBytes) {
            Debug::LogWarning("[GameServer]: peer too slow (" + std::to_string(messages) + " messages, " +
                              std::to_string(bytes) + " bytes waiting), closing session " + sessionId);
            return Close();
        }
        out.QueueText(std::move(text));
    }

    void Close() override
    {
        // A repeated call does nothing. closing_ also stops Send, so no text is queued once the
        // close was asked for.
        if (!open_ || closing_) return;
        closing_ = true;
        // The close frame queues behind the messages already queued.
        ws_.async_close(websocket::close_code::normal, [self = Self()](beast::error_code) { self->Finish(); });
    }

private:
    std::shared_ptr<BeastWsConnection> Self() { return std::static_pointer_cast<BeastWsConnection>(shared_from_this()); }

    void Read()
    {
        ws_.async_read(buffer_, [self = Self()](beast::error_code ec, size_t n) {
            if (ec) {
                if (ec == websocket::error::message_too_big)
                    Debug::LogWarning("[GameServer]: dropped oversized frame, closing session " + self->sessionId);
                return self->Finish();
            }
            // A flat_buffer holds the message in one piece. The view ends with consume, so
            // whatever the server keeps longer it must copy. The next read starts after the
            // message was handled, which keeps messages in order.
            auto data = self->buffer_.data();
            self->server_.OnSocketMessage(self, std::string_view(static_cast<const char*>(data.data()), data.size()));
            self->buffer_.consume(n);
            self->Read();
        });
    }

    void Finish()
    {
        // Several handlers can end here for one connection, such as those of a pending read and of
        // the close. The first one counts. OnSocketClosed is called only if the handshake had gone
        // through, so it pairs with OnSocketOpen.
        if (finished_) return;
        finished_ = true;
        bool wasOpen = open_;
        open_ = false;
        ws_.next_layer().CloseSocket();
        if (wasOpen) server_.OnSocketClosed(Self());
    }

    GameServer::Impl& server_;
    websocket::stream<OutboundSocket> ws_;
    beast::flat_buffer buffer_;
    bool open_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

// For texts of equal size every byte is compared even after a difference, so the time taken does
// not depend on where they differ.
bool ConstantTimeEquals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= (unsigned char)(a[i] ^ b[i]);
    return diff == 0;
}

// Nakama-style codes: 3 invalid argument, 5 not found, 6 already exists, 7 permission denied,
// 16 unauthenticated.
Json ErrorBody(int code, const std::string& message) { return Json{{"error", message}, {"code", code}, {"message", message}}; }

// The limit counts bytes, not characters: 43 characters of three bytes each make 129 and are
// refused.
bool ValidUsername(const std::string& name)
{
    // Names go into every presence the server sends: they must be whole UTF-8.
    if (name.empty() || name.size() > 128 || !ValidUtf8(name)) return false;
    // As unsigned char the bytes of multi-byte characters are 0x80 or more and pass; as plain char
    // they could be negative and fall below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    return true;
}

// Answers one client's HTTP requests in turn: Read parses a request, Handle picks the method for
// it, and Respond writes the answer and reads again. Accept keeps no pointer to it; the handler of
// the pending operation does, and when a handler starts nothing new, the object and its socket go.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(GameServer::Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}

    void Start() { Read(); }

private:
    void Read()
    {
        // A Beast parser takes one message, so each request gets a new one. buffer_ stays, as it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(server_.options.maxMessageSize);
        // The 30 seconds start again with each read, so a kept-alive connection that stays idle
        // for that long ends with an error.
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                // An oversized body gets an answer, but the connection then ends, as the rest of
                // that body is unread. After other errors nobody is answered.
                if (ec == http::error::body_limit)
                    self->Respond(http::status::payload_too_large, ErrorBody(3, "Request body too large"), false);
                return;
            }
            self->Handle();
        });
    }

    void Handle()
    {
        auto request = parser_->release();
        std::string target(request.target());
        // "/ws?token=abc" gives the path /ws and the query token=abc. Without a question mark q is
        // npos and substr takes the whole target.
        auto q = target.find('?');
        std::string path = target.substr(0, q);
        auto query = ParseQuery(q == std::string::npos ? "" : target.substr(q + 1));

        if (websocket::is_upgrade(request)) {
            if (path != "/ws") return Respond(http::status::not_found, ErrorBody(5, "Not found"), false);
            auto userId = server_.db->FindSession(query["token"], "access", GameServer::Impl::UnixNow());
            if (!userId) return Respond(http::status::unauthorized, ErrorBody(16, "Auth token invalid"), false);
            auto account = server_.db->FindAccountById(*userId);
            if (!account) return Respond(http::status::unauthorized, ErrorBody(16, "Auth token invalid"), false);
            // The HTTP deadline ends here; the websocket sets its own time-outs in Start. With its
            // socket released this object starts nothing more and goes when the handler returns.
            stream_.expires_never();
            auto ws = std::make_shared<BeastWsConnection>(server_, stream_.release_socket());
            // The session exists once the handshake is through (OnSocketOpen): a refused
            // upgrade leaves nothing behind.
            ws->sessionId = server_.NewId();
            ws->userId = account->userId;
            ws->username = account->username;
            ws->Start(std::move(request));
            return;
        }

        // Kept in a member, as Respond may run when this request is long gone, after the main
        // server's answer.
        keepAlive_ = request.keep_alive();
        std::string method(request.method_string());
        if (method == "POST" && path == "/v2/account/authenticate/device") return Authenticate(request, query);
        if (method == "POST" && path == "/v2/account/session/refresh") return Refresh(request);
        if (path == "/healthcheck") return Respond(http::status::ok, Json::object());
        static const std::string storagePrefix = "/v2/storage/";
        // rfind at position 0 tests the beginning only. "/v2/storage/notes" lists the collection
        // notes; the bare "/v2/storage" does not match and is left to PUT.
        if (method == "GET" && path.rfind(storagePrefix, 0) == 0) {
            auto collection = Platform::Net::UrlDecode(path.substr(storagePrefix.size()));
            if (!collection) return Respond(http::status::bad_request, ErrorBody(3, "Invalid collection"));
            return ListStorage(request, *collection, query);
        }
        if (method == "PUT" && path == "/v2/storage") return WriteStorage(request);
        Respond(http::status::not_found, ErrorBody(5, "Not found"));
    }

    bool CheckServerKey(const http::request<http::string_body>& request)
    {
        auto key = BasicServerKey(std::string(request[http::field::authorization]));
        return key && ConstantTimeEquals(*key, server_.options.serverKey);
    }

    // Gives the user id behind the request's access token, or none when the header has another
    // scheme or no session is found. The scheme is matched exactly, so a lower-case "bearer" is
    // refused.
    std::optional<std::string> BearerUser(const http::request<http::string_body>& request)
    {
        std::string auth(request[http::field::authorization]);
        static const std::string bearer = "Bearer ";
        if (auth.rfind(bearer, 0) != 0) return std::nullopt;
        return server_.db->FindSession(auth.substr(bearer.size()), "access", GameServer::Impl::UnixNow());
    }

    // Makes an access and a refresh token and stores both. A token's last part is 32 random bytes,
    // 43 characters in base64 without padding; later requests are checked by looking the whole
    // token up in the database. The refresh token lives four times as long: 3600 seconds become
    // 14400.
    Json IssueSession(const Account& account, bool created, const Json& vars)
    {
        int64_t now = GameServer::Impl::UnixNow();
        auto makeToken = [&](const char* kind, int64_t lifetime) {
            Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
            Json claims = {{"tid", server_.NewId()}, {"uid", account.userId}, {"usn", account.username},
                           {"vrs", vars}, {"exp", now + lifetime}, {"iat", now}};
            // Standard alphabet without padding: readable by every base64 decoder a client uses.
            std::string token = Codec::EncodeBase64(header.dump(), false) + "." +
                                Codec::EncodeBase64(claims.dump(), false) + "." +
                                Codec::EncodeBase64(server_.RandomToken(32), false);
            server_.db->InsertSession(token, account.userId, kind, now + lifetime);
            return token;
        };
        return Json{{"created", created},
                    {"token", makeToken("access", server_.options.tokenLifetimeSeconds)},
                    {"refresh_token", makeToken("refresh", server_.options.tokenLifetimeSeconds * 4)}};
    }

    // Checks the server key, the body and the device ID before it asks the database, and the main
    // server last. A known device gets its session at once; the user name and the create option
    // matter only for a new account.
    void Authenticate(const http::request<http::string_body>& request, std::map<std::string, std::string>& query)
    {
        if (!CheckServerKey(request)) {
            Debug::LogWarning("[GameServer]: sign-in refused: bad server key");
            return Respond(http::status::unauthorized, ErrorBody(16, "Server key invalid"));
        }
        auto body = Codec::Parse(request.body());
        if (!body || !body->is_object()) return Respond(http::status::bad_request, ErrorBody(3, "Invalid body"));
        std::string deviceId = Codec::StringOr(*body, "id");
        if (deviceId.size() < 10 || deviceId.size() > 128)
            return Respond(http::status::bad_request, ErrorBody(3, "Device ID invalid, must be 10-128 bytes."));
        Json vars = Json::object();
        // Only string values are taken over: {"a":"x","b":3} leaves {"a":"x"}, without an error.
        if (body->contains("vars") && body->at("vars").is_object()) {
            for (auto& [k, v] : body->at("vars").items())
                if (v.is_string()) vars[k] = v;
        }
        if (auto existing = server_.db->FindAccountByDevice(deviceId))
            return Respond(http::status::ok, IssueSession(*existing, false, vars));
        // Creating is the default; only the exact text "false" turns it off.
        if (query.count("create") && query["create"] == "false")
            return Respond(http::status::not_found, ErrorBody(5, "User account not found."));
        std::string username = query["username"];
        if (username.empty()) {
            // The first 10 characters of an id are eight hex digits, a dash and one more digit,
            // such as 3f2a9c01-7.
            username = server_.NewId().substr(0, 10);
        } else if (!ValidUsername(username)) {
            return Respond(http::status::bad_request, ErrorBody(3, "Username invalid, no spaces or control characters allowed."));
        }
        if (!server_.mainServer) return CreateAccount(username, deviceId, vars);
        // With a main server an account is a player of it: the name stands for his uuid.
        const std::string uuid = username.substr(0, username.find("___"));
        // "ab12___Bob" gives the uuid ab12; a name without the separator is taken whole. It
        // becomes part of a request path below, hence this check.
        if (!SafePathSegment(uuid)) {
            Debug::LogWarning("[GameServer]: sign-in refused: the user name names no player");
            return Respond(http::status::unauthorized, ErrorBody(16, "Unknown player"));
        }
        // Start gives the link a function that posts to the server loop. The request and its query
        // are gone when the answer comes, so the handler holds copies, and self keeps the
        // connection alive. No further request is read until Respond has run.
        server_.mainServer->Call("GET", "/internal/player/" + uuid + "/", nullptr,
                                 [self = shared_from_this(), username, deviceId, vars](const MainServerLink::Answer& a) {
                                     if (a.Ok()) return self->CreateAccount(username, deviceId, vars);
                                     // Status 0 or a server error says nothing about the player,
                                     // so the client gets 503. Any other failure, such as 404,
                                     // refuses him with 401.
                                     if (a.status == 0 || a.status >= 500)
                                         return self->Respond(http::status::service_unavailable,
                                                              ErrorBody(14, "The main server cannot be reached"));
                                     Debug::LogWarning("[GameServer]: sign-in refused: no such player on the main server");
                                     self->Respond(http::status::unauthorized, ErrorBody(16, "Unknown player"));
                                 });
    }

    // Called directly without a main server, or from its answer. The name is looked up here, right
    // before the insert, because another sign-in may have taken it while the main server was
    // asked.
    void CreateAccount(const std::string& username, const std::string& deviceId, const Json& vars)
    {
        if (server_.db->UsernameTaken(username))
            return Respond(http::status::conflict, ErrorBody(6, "Username is already in use."));
        Account account{server_.NewId(), username, deviceId, GameServer::Impl::UnixNow()};
        if (!server_.db->InsertAccount(account))
            return Respond(http::status::internal_server_error, ErrorBody(13, "Error creating user account."));
        Debug::Log("[GameServer]: created account " + account.userId);
        Respond(http::status::ok, IssueSession(account, true, vars));
    }

    // Looks the token up under "refresh", the kind IssueSession stores for the longer-lived one.
    // The new tokens carry empty vars, as those of the sign-in are not read back.
    void Refresh(const http::request<http::string_body>& request)
    {
        if (!CheckServerKey(request)) return Respond(http::status::unauthorized, ErrorBody(16, "Server key invalid"));
        auto body = Codec::Parse(request.body());
        if (!body || !body->is_object()) return Respond(http::status::bad_request, ErrorBody(3, "Invalid body"));
        auto userId = server_.db->FindSession(Codec::StringOr(*body, "token"), "refresh", GameServer::Impl::UnixNow());
        if (!userId) return Respond(http::status::unauthorized, ErrorBody(16, "Refresh token invalid or expired."));
        auto account = server_.db->FindAccountById(*userId);
        if (!account) return Respond(http::status::not_found, ErrorBody(5, "User account not found."));
        Respond(http::status::ok, IssueSession(*account, false, Json::object()));
    }

    void ListStorage(const http::request<http::string_body>& request, const std::string& collection,
                     std::map<std::string, std::string>& query)
    {
        auto reader = BearerUser(request);
        if (!reader) return Respond(http::status::unauthorized, ErrorBody(16, "Auth token invalid"));
        int limit = 100;
        if (!query["limit"].empty()) {
            try {
                // Text that begins with no number, or one too large for int, throws and becomes
                // -1, which the range check below refuses.
                limit = std::stoi(query["limit"]);
            } catch (...) {
                limit = -1;
            }
            if (limit < 1 || limit > 100)
                return Respond(http::status::bad_request, ErrorBody(3, "Invalid limit - limit must be between 1 and 100."));
        }
        std::string afterUser, afterKey;
        if (!query["cursor"].empty()) {
            auto cursor = ParseStorageCursor(query["cursor"]);
            if (!cursor) return Respond(http::status::bad_request, ErrorBody(3, "Malformed cursor was used."));
            std::tie(afterUser, afterKey) = *cursor;
        }
        // A match's history is readable by the players of that match only.
        bool matchCollection = server_.db->IsMatchCollection(collection);
        if (matchCollection && !server_.db->IsMatchPlayer(collection, *reader))
            return Respond(http::status::forbidden, ErrorBody(7, "Not a player of this match."));
        std::string owner = query["user_id"];
        // One object more than asked for shows whether another page exists. With limit 2 and three
        // objects a, b and c, three are fetched, c is cut off and more is true; with two objects
        // more is false and no cursor is sent.
        auto objects = server_.db->ListObjects(collection, *reader, matchCollection, afterUser, afterKey, limit + 1);
        Json list = Json::array();
        bool more = int(objects.size()) > limit;
        if (more) objects.resize(size_t(limit));
        for (const auto& o : objects) {
            // The owner filter comes after the paging, so a page can hold fewer objects than the
            // limit, even none, and still bring a cursor. A client reads on until no cursor comes.
            if (!owner.empty() && o.userId != owner) continue;
            list.push_back(Json{{"collection", o.collection},
                                {"key", o.key},
                                {"user_id", o.userId},
                                {"value", o.value},
                                {"version", o.version},
                                {"permission_read", o.permissionRead},
                                {"permission_write", o.permissionWrite},
                                {"create_time", o.createTime},
                                {"update_time", o.updateTime}});
        }
        Json reply = {{"objects", list}};
        if (more) {
            // Names the last object of the page before filtering, the one the next page continues
            // behind. back() has an object here, as more is true only with limit at 1 or above.
            Json cursor = Json::array({objects.back().userId, objects.back().key});
            reply["cursor"] = Codec::EncodeBase64(cursor.dump(), false);
        }
        Respond(http::status::ok, reply);
    }

    void WriteStorage(const http::request<http::string_body>& request)
    {
        auto writer = BearerUser(request);
        if (!writer) return Respond(http::status::unauthorized, ErrorBody(16, "Auth token invalid"));
        auto write = ParseStorageWrite(request.body(), *writer, GameServer::Impl::UnixNow());
        if (!write.error.empty()) return Respond(http::status::bad_request, ErrorBody(3, write.error));
        // Match histories are written by the server alone.
        for (const auto& o : write.objects)
            if (server_.db->IsMatchCollection(o.collection) || server_.matches.count(o.collection))
                return Respond(http::status::forbidden, ErrorBody(7, "Collection is reserved."));
        // Nothing is written before all objects have passed the check above, so one reserved
        // collection refuses the whole request.
        const auto& objects = write.objects;
        Json acks = Json::array();
        for (const auto& o : objects) {
            auto version = server_.db->WriteObject(o);
            if (!version) return Respond(http::status::internal_server_error, ErrorBody(13, "Storage write failed"));
            acks.push_back(Json{{"collection", o.collection}, {"key", o.key}, {"version", *version}, {"user_id", o.userId}});
        }
        Respond(http::status::ok, Json{{"acks", acks}});
    }

    void Respond(http::status status, const Json& body, bool keepAlive = true)
    {
        // The write uses the response until it ends, so the handler holds a shared pointer to it.
        // The 11 is Beast's form of HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::content_type, "application/json");
        response->body() = body.dump();
        // The connection stays open only if both the caller and the client's request allow it.
        response->keep_alive(keepAlive && keepAlive_);
        response->prepare_payload();
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, size_t) {
            if (ec || !response->keep_alive()) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                return;
            }
            // The next request is read only once this answer is out, so answers keep the order of
            // the requests.
            self->Read();
        });
    }

    GameServer::Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    bool keepAlive_ = true;
};

}  // namespace

// The writer pool is built from options and ioc, so both have to be declared before writers in
// Impl.
GameServer::Impl::Impl(GameServerOptions o)
    : options(std::move(o)), writers(std::make_unique<WriterPool>(ioc, options.writerThreads)), rng(std::random_device{}())
{
}

// Defined here, where WriterPool is a complete type, as the unique_ptr to it requires.
GameServer::Impl::~Impl() = default;

int64_t GameServer::Impl::UnixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Builds a random version 4 UUID. The masks set the version digit to 4 and the top two bits of the
// fourth group to 10. An a of 123456789ABCDEF0 (hex) gives 12345678-9abc-4ef0, and a fourth group
// of ffff becomes bfff. The buffer holds 36 characters and the closing zero.
std::string GameServer::Impl::NewId()
{
    uint64_t a = rng(), b = rng();
    a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(a >> 32), unsigned((a >> 16) & 0xFFFF),
                  unsigned(a & 0xFFFF), unsigned(b >> 48), (unsigned long long)(b & 0xFFFFFFFFFFFFull));
    return text;
}

// Draws from the system's random device instead of rng. Each draw gives four bytes, the low one
// first: 32 bytes take eight draws, and 6 would take two, with half of the second left over.
std::string GameServer::Impl::RandomToken(size_t bytes)
{
    std::random_device device;
    std::string out;
    while (out.size() < bytes) {
        uint32_t v = device();
        for (int i = 0; i < 4 && out.size() < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
    }
    return out;
}

void GameServer::Impl::Accept()
{
    acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
        // Stop clears running before it closes the acceptor, so the aborted accept ends the chain
        // here. While the server runs, a failed accept is passed over and the next one started.
        if (!running) return;
        if (!ec) {
            // Realtime messages are small and latency-bound: no waiting to fill a segment.
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<HttpConnection>(*this, std::move(socket))->Start();
        }
        Accept();
    });
}

void GameServer::Impl::ScheduleTick()
{
    // Fractions of a millisecond are cut off: 0.0166 seconds become 16. The wait starts again
    // after Tick returns, so ticks do not overlap and the time Tick takes adds to the interval.
    ticker->expires_after(std::chrono::milliseconds(int64_t(options.tickSeconds * 1000)));
    ticker->async_wait([this](beast::error_code ec) {
        if (ec || !running) return;
        Tick();
        ScheduleTick();
    });
}

GameServer::GameServer(GameServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() { Stop(); }

// Opens the database, loads the matches and binds the port on the caller's thread; the server
// thread starts last, when all this is in place. On failure Error() holds the reason and no thread
// has been started. A call while running changes nothing.
bool GameServer::Start()
{
    auto& s = *impl_;
    if (s.running) return true;
    s.db = std::make_unique<GameServerDatabase>(s.options.dbPath);
    if (!s.db->IsOpen()) {
        s.error = "cannot open database " + s.options.dbPath + ": " + s.db->Error();
        return false;
    }
    // Without both the address and the key there is no main server, and Authenticate creates
    // accounts without asking one.
    if (!s.options.mainServerUrl.empty() && !s.options.internalKey.empty())
        s.mainServer = std::make_unique<MainServerLink>(s.options.mainServerUrl, s.options.internalKey,
                                                        [&s](std::function<void()> f) { asio::post(s.ioc, std::move(f)); });
    s.LoadMatches();
    try {
        tcp::endpoint endpoint(asio::ip::make_address(s.options.address), s.options.port);
        s.acceptor.emplace(s.ioc);
        s.acceptor->open(endpoint.protocol());
        s.acceptor->set_option(asio::socket_base::reuse_address(true));
        s.acceptor->bind(endpoint);
        s.acceptor->listen();
        // Read back from the socket, since port 0 lets the system choose one.
        s.port = s.acceptor->local_endpoint().port();
    } catch (const std::exception& e) {
        s.error = std::string("cannot listen: ") + e.what();
        s.acceptor.reset();
        return false;
    }
    s.ticker.emplace(s.ioc);
    s.running = true;
    // Needed after an earlier Stop, which leaves the context stopped. Accept and ScheduleTick then
    // queue the first work before the thread starts; with nothing to do run() would return at once
    // and end it.
    s.ioc.restart();
    s.Accept();
    s.ScheduleTick();
    s.writers->Start();
    s.thread = std::thread([&s] {
        for (;;) {
            try {
                s.ioc.run();
                return;
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[GameServer]: handler failed: ") + e.what());
            }
        }
    });
    Debug::Log("[GameServer]: listening on " + s.options.address + ":" + std::to_string(s.port));
    return true;
}

// Must be called from outside the server thread, which it joins. A server that was not started, or
// is already stopped, has no joinable thread and is left alone, so the destructor may call this
// again.
void GameServer::Stop()
{
    auto& s = *impl_;
    if (!s.thread.joinable()) return;
    asio::post(s.ioc, [&s] {
        s.running = false;
        beast::error_code ignored;
        if (s.acceptor) s.acceptor->close(ignored);
        if (s.ticker) s.ticker->cancel();
        // Goes through a copy of the set, so a connection leaving the set meanwhile does not
        // disturb the loop.
        for (auto& connection : std::set<std::shared_ptr<WsConnection>>(s.connections)) connection->Close();
    });
    // Let the close frames go out, then stop whatever is left.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.ioc.stop();
    s.thread.join();
    // The server thread has ended, so its state can now be changed here. The writers stop after
    // it, because it is the thread that hands them queues.
    if (s.mainServer) s.mainServer->Stop();
    s.mainServer.reset();
    s.writers->Stop();
    s.connections.clear();
    s.sessions.clear();
    s.tickets.clear();
    s.matches.clear();
    s.acceptor.reset();
    s.ticker.reset();
    s.db.reset();
}

// The counts are read on the server thread, as the containers have no lock, and the caller waits
// for them. A call from the server thread itself would wait for ever. With no thread running they
// are read directly.
GameServer::Load GameServer::CurrentLoad()
{
    auto& s = *impl_;
    auto read = [&s] { return Load{s.sessions.size(), s.matches.size()}; };
    if (!s.thread.joinable()) return read();
    std::promise<Load> load;
    asio::post(s.ioc, [&] { load.set_value(read()); });
    return load.get_future().get();
}

uint16_t GameServer::Port() const { return impl_->port; }

const std::string& GameServer::Error() const { return impl_->error; }

}  // namespace Servers::GameServer
