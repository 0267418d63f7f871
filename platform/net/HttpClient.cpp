/*
 * Runs one HTTP request as a chain of asynchronous steps: resolve, connect, write, read. Send
 * checks the address and starts an HttpExchange, whose handlers run on its strand of the network
 * context. Success and failure both end in Finish, which posts the caller's callback to the main
 * loop. A failed exchange reports status 0 and an error text naming the step.
 */
#include "platform/net/HttpClient.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/core/Loop.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/Url.h"

namespace Platform::Net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Nothing else owns an exchange once Send returns: the pending handler holds a shared_ptr to it,
// and it is destroyed when the last handler lets go. Start therefore needs an object already owned
// by a shared_ptr.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
public:
    HttpExchange(HttpRequestSpec spec, Url url, std::function<void(const HttpResponse&)> done)
        : strand_(asio::make_strand(NetworkThread::Context())),
          resolver_(strand_),
          stream_(strand_),
          spec_(std::move(spec)),
          url_(std::move(url)),
          done_(std::move(done))
    {
    }

    void Start()
    {
        asio::dispatch(strand_, [self = shared_from_this()] {
            // Set once and not renewed, so connect, write and read share one deadline, and time
            // spent resolving counts against it too.
            self->stream_.expires_after(std::chrono::milliseconds(int64_t(self->spec_.timeoutSeconds * 1000)));
            self->resolver_.async_resolve(self->url_.host, self->url_.port,
                                          [self](beast::error_code ec, tcp::resolver::results_type r) {
                                              if (ec) return self->Fail("resolve", ec);
                                              self->stream_.async_connect(
                                                  r, [self](beast::error_code ec2, const tcp::endpoint&) {
                                                      self->OnConnect(ec2);
                                                  });
                                          });
        });
    }

private:
    void OnConnect(beast::error_code ec)
    {
        if (ec) return Fail("connect", ec);
        http::verb verb = http::string_to_verb(spec_.method);
        if (verb == http::verb::unknown) return Finish(HttpResponse{0, "", "unknown method " + spec_.method});
        request_.method(verb);
        request_.target(url_.target);
        request_.version(11);
        request_.set(http::field::host, url_.host + ":" + url_.port);
        request_.set(http::field::user_agent, "pardavel");
        // set replaces a field of the same name, so the caller can override Host and User-Agent,
        // and the last of two equal names wins.
        for (const auto& [name, value] : spec_.headers) request_.set(name, value);
        request_.body() = spec_.body;
        // Derives Content-Length from the body, so it must follow the body's assignment.
        request_.prepare_payload();
        http::async_write(stream_, request_, [self = shared_from_this()](beast::error_code ec2, size_t) {
            if (ec2) return self->Fail("write", ec2);
            // Request, buffer and parser are members because the asynchronous calls refer to them
            // until they complete. A body above the limit fails the read.
            self->parser_.emplace();
            self->parser_->body_limit(self->spec_.maxResponseSize);
            http::async_read(self->stream_, self->buffer_, *self->parser_,
                             [self](beast::error_code ec3, size_t) { self->OnRead(ec3); });
        });
    }

    void OnRead(beast::error_code ec)
    {
        if (ec) return Fail("read", ec);
        auto& res = parser_->get();
        // An HTTP error such as 404 is still a response: it keeps its status and body and leaves
        // error empty.
        HttpResponse response;
        response.status = int(res.result_int());
        response.body = std::move(res.body());
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        Finish(std::move(response));
    }

    void Fail(const char* step, beast::error_code ec)
    {
        Finish(HttpResponse{0, "", std::string(step) + ": " + ec.message()});
    }

    void Finish(HttpResponse response)
    {
        // The callback is moved out on the first call, so a second result would be ignored.
        if (!done_) return;
        auto done = std::move(done_);
        done_ = nullptr;
        Loop::Main().Post([done = std::move(done), response = std::move(response)] { done(response); });
    }

    // Declared before the resolver and the stream, which are constructed from it.
    asio::strand<asio::io_context::executor_type> strand_;
    tcp::resolver resolver_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    std::optional<http::response_parser<http::string_body>> parser_;
    HttpRequestSpec spec_;
    Url url_;
    std::function<void(const HttpResponse&)> done_;
};

}  // namespace

void HttpClient::Send(HttpRequestSpec spec, std::function<void(const HttpResponse&)> done)
{
    auto url = Url::Parse(spec.url);
    if (!url || url->scheme != "http") {
        std::string error = url ? "unsupported scheme " + url->scheme : "bad url";
        // Posted rather than called, so done does not run inside Send even for an address rejected
        // at once.
        Loop::Main().Post([done = std::move(done), error] { done(HttpResponse{0, "", error}); });
        return;
    }
    auto exchange = std::make_shared<HttpExchange>(std::move(spec), *url, std::move(done));
    exchange->Start();
}

}  // namespace Platform::Net
