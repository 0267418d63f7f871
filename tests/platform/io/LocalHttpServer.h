/*
 * Looks up each request by method and path in a table filled through On, lets the handler fill in
 * a response that starts as 200, and writes it back. mutex_ guards the routes, the socket list and
 * the thread list. Handlers run outside that lock and on different threads, so state they share
 * needs its own protection.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and a free port for client tests: one thread accepts,
// one thread serves each connection; everything stops with the object.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <sys/socket.h>

namespace TestHttp {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using Handler = std::function<void(const Request&, Response&)>;

class LocalHttpServer {
public:
    // Port 0 lets the system choose; the real number is read back before the accept thread starts.
    // The thread starts in the body, when all members exist.
    LocalHttpServer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        port_ = acceptor_.local_endpoint().port();
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer() {
        // Must come before the wake-up connection, or AcceptLoop would serve it as a client and
        // block in accept again.
        stopping_ = true;
        // Wake the blocking accept with a connection of our own.
        try {
            asio::io_context io;
            tcp::socket s(io);
            s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
        } catch (...) {
        }
        // Joined first: after this no socket or connection thread can be added, so the lists below
        // are final.
        acceptThread_.join();
        {
            std::lock_guard lock(mutex_);
            // Makes blocked reads and writes fail, which ends the Serve loops.
            for (int fd : openSockets_) ::shutdown(fd, SHUT_RDWR);
        }
        // Done without the mutex, because Serve takes it to look up a route and a join under the
        // lock could wait forever.
        for (auto& t : connectionThreads_) t.join();
    }

    // method "GET", "POST", ...; path without the query.
    void On(const std::string& method, const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        // The key looks like "GET /ok"; a second handler for the same key replaces the first.
        routes_[method + " " + path] = std::move(handler);
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool Stopping() const { return stopping_; }

private:
    void AcceptLoop() {
        while (!stopping_) {
            // Shared with the connection's thread, which keeps the socket alive after this round
            // of the loop ends.
            auto socket = std::make_shared<tcp::socket>(io_);
            boost::system::error_code ec;
            acceptor_.accept(*socket, ec);
            if (ec || stopping_) break;
            std::lock_guard lock(mutex_);
            openSockets_.push_back(socket->native_handle());
            connectionThreads_.emplace_back([this, socket] { Serve(*socket); });
        }
    }

    void Serve(tcp::socket& socket) {
        // Outside the loop, since a read may pull in the start of the next request on a kept-open
        // connection.
        boost::beast::flat_buffer buffer;
        for (;;) {
            Request req;
            boost::system::error_code ec;
            http::read(socket, buffer, req, ec);
            // Reached when the client closes, sends something that is not HTTP, or the destructor
            // shuts the socket down.
            if (ec) return;
            Response res{http::status::ok, req.version()};
            std::string target(req.target());
            std::string path = target.substr(0, target.find('?'));
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                auto it = routes_.find(std::string(req.method_string()) + " " + path);
                // Copied, so a handler that takes long does not hold the lock against other
                // connections.
                if (it != routes_.end()) handler = it->second;
            }
            if (handler)
                handler(req, res);
            else
                res.result(http::status::not_found);
            // Sets Content-Length from the body the handler left, so it must follow the handler.
            if (!res.chunked()) res.prepare_payload();
            res.keep_alive(req.keep_alive());
            http::write(socket, res, ec);
            if (ec || !req.keep_alive()) return;
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<int> openSockets_;
    std::vector<std::thread> connectionThreads_;
};

}  // namespace TestHttp
