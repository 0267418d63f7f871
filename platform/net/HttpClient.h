#pragma once
// A one-shot HTTP/1.1 request (plain http://) run on the network thread; the completion runs
// on the main thread. Used where a server call must share the socket's thread and clock.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Net {

struct HttpResponse {
    int status = 0;       // 0 when no response arrived (see error)
    std::string body;
    std::string error;    // transport failure, empty otherwise
    bool Ok() const { return status >= 200 && status < 300; }
};

struct HttpRequestSpec {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 15.0;
    size_t maxResponseSize = size_t(4) << 20;
};

class HttpClient {
public:
    static void Send(HttpRequestSpec spec, std::function<void(const HttpResponse&)> done);
};

}  // namespace Platform::Net
