/*
 * Runs the room logic behind websockets on a single thread. The accept loop makes a session for
 * each connection, the session's read loop hands text frames to the logic, and whatever the logic
 * returns is queued on the sessions it names. The logic, the session map and the ids have no lock:
 * once the thread runs, its handlers use them, and calls from outside post their work to it and
 * wait. Stop joins that thread before it frees the state.
 */
#include "servers/roomserver/RoomServer.h"

#include <deque>
#include <future>
#include <map>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/core/Debug.h"

namespace Servers::RoomServer {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

class Session;

struct RoomServer::Impl {
    explicit Impl(int players) : logic(players) {}
    asio::io_context ioc;
    std::optional<tcp::acceptor> acceptor;
    std::thread thread;
    RoomLogic logic;
    // Each session is also held by its own pending handlers, so erasing an entry here does not
    // destroy a session in the middle of a callback.
    std::map<ConnId, std::shared_ptr<Session>> sessions;
    ConnId nextId = 1;
    uint16_t port = 0;

    void Accept();
    void Deliver(std::vector<Outgoing> out);
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(RoomServer::Impl& server, tcp::socket socket, ConnId id) : server_(server), ws_(std::move(socket)), id_(id)
    {
    }

    void Start()
    {
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        // A message above 1 << 20 = 1048576 bytes fails the read, which ends the session through
        // Closed.
        ws_.read_message_max(RoomLogic::MaxFrameSize);
        ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->Closed();
            self->Read();
        });
    }

    // A websocket stream allows one write at a time. With three frames queued, the first makes the
    // size 1 and starts writing; the other two only wait, and Write's handler takes them in order.
    void Send(std::string text)
    {
        queue_.push_back(std::move(text));
        if (queue_.size() == 1) Write();
    }

    void Close()
    {
        beast::error_code ec;
        beast::get_lowest_layer(ws_).close(ec);
    }

private:
    void Read()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Closed();
            std::string text = beast::buffers_to_string(self->buffer_.data());
            // async_read appends to the buffer, so without this the next frame would arrive glued
            // to this one.
            self->buffer_.consume(self->buffer_.size());
            if (!self->ws_.got_text()) {
                Platform::Debug::LogWarning("[RoomServer] frame dropped: not text");
            } else {
                self->server_.Deliver(self->server_.logic.OnFrame(self->id_, text));
            }
            self->Read();
        });
    }

    void Write()
    {
        ws_.text(true);
        // The frame stays at the front until its handler runs, because the write reads straight
        // from that string. Adding to the back of a deque leaves it in place.
        ws_.async_write(asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Closed();
            self->queue_.pop_front();
            if (!self->queue_.empty()) self->Write();
        });
    }

    // A failed read and a failed write can both end here; the flag lets the logic hear of the
    // closing once. The map entry goes first, so frames the logic returns for this id find no
    // session.
    void Closed()
    {
        if (closed_) return;
        closed_ = true;
        auto self = shared_from_this();
        server_.sessions.erase(id_);
        server_.Deliver(server_.logic.OnClosed(id_));
    }

    RoomServer::Impl& server_;
    websocket::stream<tcp::socket> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    ConnId id_;
    bool closed_ = false;
};

void RoomServer::Impl::Accept()
{
    acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) return;  // the acceptor was closed
        // Ids are never reused. The first connection gets 1 and leaves nextId at 2, hence the
        // nextId - 1 below.
        auto session = std::make_shared<Session>(*this, std::move(socket), nextId++);
        sessions[nextId - 1] = session;
        session->Start();
        Accept();
    });
}

// Frames for an id that has no session any more are skipped.
void RoomServer::Impl::Deliver(std::vector<Outgoing> out)
{
    for (auto& o : out) {
        auto it = sessions.find(o.to);
        if (it != sessions.end()) it->second->Send(std::move(o.text));
    }
}

RoomServer::RoomServer(RoomServerOptions options) : options_(std::move(options)) {}

RoomServer::~RoomServer() { Stop(); }

// Everything is built in a local Impl and stored only once the server listens, so after a failure
// impl_ is still null, Port() gives 0 and Start may be called again.
bool RoomServer::Start()
{
    if (impl_) return true;
    auto impl = std::make_unique<Impl>(options_.players);
    beast::error_code ec;
    auto address = asio::ip::make_address(options_.address, ec);
    if (ec) {
        error_ = "bad address " + options_.address;
        return false;
    }
    tcp::endpoint endpoint(address, options_.port);
    impl->acceptor.emplace(impl->ioc);
    impl->acceptor->open(endpoint.protocol(), ec);
    if (!ec) impl->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl->acceptor->bind(endpoint, ec);
    if (!ec) impl->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error_ = "cannot listen on " + options_.address + ":" + std::to_string(options_.port) + ": " + ec.message();
        return false;
    }
    // Read back from the socket, since option 0 leaves the choice to the system.
    impl->port = impl->acceptor->local_endpoint().port();
    // The pending accept must exist before the thread starts: run() returns at once when it has no
    // work.
    impl->Accept();
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->ioc.run(); });
    impl_ = std::move(impl);
    return true;
}

// Must not be called on the server thread, which it joins.
void RoomServer::Stop()
{
    if (!impl_) return;
    Impl* raw = impl_.get();
    asio::post(raw->ioc, [raw] {
        beast::error_code ec;
        raw->acceptor->close(ec);
        // Closing a socket only queues the aborted handlers, so no session erases itself from the
        // map during this loop.
        for (auto& [id, session] : raw->sessions) session->Close();
        raw->ioc.stop();
    });
    if (raw->thread.joinable()) raw->thread.join();
    raw->sessions.clear();
    impl_.reset();
}

uint16_t RoomServer::Port() const { return impl_ ? impl_->port : 0; }

// The promise may live on this stack because get() waits until the posted copy is done. Called on
// the server thread it would wait forever.
std::vector<RecordedAck> RoomServer::Acknowledgements() const
{
    if (!impl_) return {};
    std::promise<std::vector<RecordedAck>> copy;
    auto future = copy.get_future();
    Impl* raw = impl_.get();
    asio::post(raw->ioc, [raw, &copy] { copy.set_value(raw->logic.Acknowledgements()); });
    return future.get();
}

}  // namespace Servers::RoomServer
