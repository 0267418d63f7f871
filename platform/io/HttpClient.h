#pragma once
// HTTP over libcurl's multi interface, polled once a frame from the main loop, so a request
// never blocks the main thread. TLS peers and host names are always verified; only http and
// https URLs are accepted.
//
// Every request completes exactly once, on the main thread:
// - from a frame of Platform::Loop::Main() (or an explicit Poll) when it finishes or fails;
// - inside Cancel(id), with HttpError::Cancelled, when cancelled before it finished;
// - inside the destructor, with HttpError::Cancelled, for every request still open.
// A completion that throws is caught and logged; the other completions still run.
// The frame hook is added again whenever the client goes from idle to busy, so a client
// outlives Loop::Reset between uses (requests open across a Reset wait for the next Send).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

namespace detail {
struct HttpTransfer;
}

enum class HttpMethod { Get, Post, Put, Patch, Delete };

enum class HttpError {
    None,            // a 2xx reply
    Status,          // the server answered outside 2xx; status and body hold its reply
    Connect,         // refused, unreachable or unknown host
    Timeout,         // the request's time-out passed
    TooLarge,        // the reply passed the request's size cap
    Tls,             // handshake or certificate verification failed
    Cancelled,       // Cancel() or the client's destruction
    InvalidRequest,  // bad URL, scheme other than http(s), or a header with a line break
    Network,         // any other transport failure
};

std::string_view HttpMethodName(HttpMethod method);
std::string_view HttpErrorName(HttpError error);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data upload; a part with a fileName is sent as a file.
struct HttpFormPart {
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    // Raw body (not for GET); contentType becomes the Content-Type header unless headers set one.
    std::string body;
    std::string contentType;
    // When not empty the body is sent as multipart/form-data made of these parts instead.
    std::vector<HttpFormPart> form;
    double timeoutSeconds = 30.0;
    size_t maxResponseBytes = size_t(16) << 20;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;      // 0 when no reply arrived
    std::string body;     // the reply's bytes (also on a Status error); empty after a transport error
    HttpHeaders headers;  // names as the server sent them
    std::string errorText;

    bool IsSuccess() const { return error == HttpError::None; }
    std::vector<uint8_t> Bytes() const { return {body.begin(), body.end()}; }
    // First header of that name (case-insensitive), or "".
    std::string Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCallback done);

    HttpRequestId Get(std::string url, HttpCallback done, HttpHeaders headers = {});
    // A GET whose reply is binary (an image, a bundle): read it with HttpResponse::Bytes().
    HttpRequestId GetBytes(std::string url, HttpCallback done, HttpHeaders headers = {});
    HttpRequestId Post(std::string url, std::string body, std::string contentType, HttpCallback done,
                       HttpHeaders headers = {});
    HttpRequestId Put(std::string url, std::string body, std::string contentType, HttpCallback done,
                      HttpHeaders headers = {});
    HttpRequestId Patch(std::string url, std::string body, std::string contentType, HttpCallback done,
                        HttpHeaders headers = {});
    HttpRequestId Delete(std::string url, HttpCallback done, HttpHeaders headers = {});
    // multipart/form-data upload (POST).
    HttpRequestId Upload(std::string url, std::vector<HttpFormPart> parts, HttpCallback done,
                         HttpHeaders headers = {});

    // Completes the request at once with HttpError::Cancelled. False (and no call) when the
    // request already completed or is not known.
    bool Cancel(HttpRequestId id);
    size_t PendingCount() const;

    // Moves transfers along and runs the completions of finished ones. The client's frame
    // hook calls it; it never waits for the network.
    void Poll();

private:
    void* multi_ = nullptr;
    int hook_ = -1;
    bool closing_ = false;
    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, std::unique_ptr<detail::HttpTransfer>> transfers_;
    // Requests refused before they started; completed at the next poll.
    std::vector<std::pair<HttpRequestId, std::pair<HttpCallback, HttpResponse>>> refused_;
};

}  // namespace Platform
