/*
 * Runs HTTP requests without blocking, on one curl multi handle driven by the main loop's frame
 * hook. Send checks a request, builds a transfer and hands it to curl; Poll then moves data each
 * frame, the curl callbacks collect headers and body in the transfer, and finished transfers
 * become responses. Requests that cannot start wait in a refused list for the next Poll.
 * Completions are moved out of the shared containers before they run, because they may call back
 * into the client. No lock guards the containers, so calls belong on the loop's thread.
 */
#include "platform/io/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace Platform {

namespace detail {
// One request in flight and what curl needs for it. Curl keeps raw pointers to this object, its
// error buffer and its request body, so it must stay at one address until the easy handle is gone;
// it is therefore held by unique_ptr and only the pointer moves.
struct HttpTransfer {
    HttpRequestId id = 0;
    HttpRequest request;
    // Moved out when the request ends, so it can run after the transfer has left the map.
    HttpCallback done;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    HttpHeaders headers;
    // Set by OnBody when it stops the transfer itself, so that Poll can tell this from other write
    // errors.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~HttpTransfer() {
        // The easy handle goes first because it still refers to the header list and the form. It
        // must already be out of the multi handle by now.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
        if (mime) curl_mime_free(mime);
    }
};
}  // namespace detail

using Transfer = detail::HttpTransfer;

namespace {

using Completions = std::vector<std::pair<HttpCallback, HttpResponse>>;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, hence the casts for
               // bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Also finds a NUL, which would cut short the C strings passed to curl; a CR or LF would end a
// header line early.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos || s.find('\0') != std::string_view::npos; }

// The URL without credentials, query or fragment: enough to read a log, nothing secret.
std::string LoggableUrl(std::string_view url) {
    std::string u(url.substr(0, url.find_first_of("?#")));
    auto scheme = u.find("://");
    if (scheme != std::string::npos) {
        auto hostStart = scheme + 3;
        auto pathStart = u.find('/', hostStart);
        // The search runs backwards from the start of the path, so an '@' later in the path is
        // left alone and one inside the password does not end the credentials too soon.
        auto at = u.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
        if (at != std::string::npos && at >= hostStart) u.erase(hostStart, at + 1 - hostStart);
    }
    return u;
}

// Called by curl for each piece of the body. With a limit of 10 and 8 bytes held, a piece of 2
// fits exactly, while a piece of 3 would make 11 and stops the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->request.maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

// Called by curl once per header line. It returns n even for lines it skips, since a different
// count would abort the transfer. Repeated names are kept as separate entries in order of arrival.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers.clear();  // a new response (after 100 Continue or a redirect) starts over
        return n;
    }
    // Splits at the first colon, so a value may contain more of them. The blank line that ends the
    // headers has none and is skipped.
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
            s.remove_suffix(1);
        return s;
    };
    t->headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
    return n;
}

void GlobalInit() {
    // curl_global_init should run once per process, however many clients are made and on whichever
    // threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Folds curl's codes into the few kinds a caller can act on; a code not listed counts as Network.
// TooLarge also covers OnBody's abort, because Poll replaces the code before calling this.
HttpError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpError::None;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Connect;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::Tls;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpError::InvalidRequest;
        default: return HttpError::Network;
    }
}

void Finish(Transfer& t, HttpResponse response, Completions& out);
// Declared ahead because the destructor, Send and Cancel use it before its definition.
void Dispatch(Completions& done);

}  // namespace

std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Patch: return "PATCH";
        case HttpMethod::Delete: return "DELETE";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about a new method left out.
    return "GET";
}

std::string_view HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::Status: return "status";
        case HttpError::Connect: return "connect";
        case HttpError::Timeout: return "timeout";
        case HttpError::TooLarge: return "too large";
        case HttpError::Tls: return "tls";
        case HttpError::Cancelled: return "cancelled";
        case HttpError::InvalidRequest: return "invalid request";
        case HttpError::Network: return "network";
    }
    return "network";
}

// Ignores case and returns the first match. An absent header and an empty one both give "".
std::string HttpResponse::Header(std::string_view name) const {
    for (auto& [k, v] : headers)
        if (EqualsNoCase(k, name)) return v;
    return "";
}

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
    // The hook captures this, so the client must stay at its address until the destructor removes
    // the hook.
    hook_ = Loop::Main().AddFrameHook([this] { Poll(); });
}

HttpClient::~HttpClient() {
    // Set before the first completion runs, so that a Send from inside one is refused at once
    // instead of starting a new transfer.
    closing_ = true;
    Loop::Main().RemoveFrameHook(hook_);
    // Every open request still gets its one completion. A completion may send again; those
    // are refused as cancelled too (closing_), so the loop ends.
    while (!transfers_.empty() || !refused_.empty()) {
        Completions done;
        // One request per pass, taken out of its container before its completion runs: that
        // completion may cancel others, so no iterator is kept across Dispatch. A refused request
        // is reported here as cancelled, whatever the reason it was refused for.
        if (!refused_.empty()) {
            auto [id, entry] = std::move(refused_.front());
            refused_.erase(refused_.begin());
            HttpResponse r;
            r.error = HttpError::Cancelled;
            r.errorText = "cancelled: the client was destroyed";
            done.emplace_back(std::move(entry.first), std::move(r));
        } else {
            auto it = transfers_.begin();
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            // Detached before t is destroyed at the end of the pass, since its destructor cleans
            // up the easy handle.
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
            HttpResponse r;
            r.error = HttpError::Cancelled;
            r.errorText = "cancelled: the client was destroyed";
            done.emplace_back(std::move(t->done), std::move(r));
        }
        Dispatch(done);
    }
    // Last, when no easy handle is attached any more.
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Counts requests whose completion has not been picked up yet. Those Poll has already collected
// are no longer included while their completions run.
size_t HttpClient::PendingCount() const { return transfers_.size() + refused_.size(); }

// Returns an id whether or not the request could start. Failures also arrive through the
// completion, in a later Poll and not inside this call, so a caller can store the id first; only
// while the client is closing does the completion run before Send returns.
HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback done) {
    const HttpRequestId id = nextId_++;
    if (!closing_ && transfers_.empty() && refused_.empty()) {
        // Going from idle to busy: hook in afresh, in case Loop::Reset dropped the old hook.
        Loop::Main().RemoveFrameHook(hook_);
        hook_ = Loop::Main().AddFrameHook([this] { Poll(); });
    }
    // Takes done by reference and moves it away, so done must still hold the callback when this is
    // called.
    auto refuse = [&](HttpError error, std::string text) {
        HttpResponse r;
        r.error = error;
        r.errorText = std::move(text);
        // No Poll will come once the client is closing, so the answer is given on the spot.
        if (closing_) {
            Completions now;
            now.emplace_back(std::move(done), std::move(r));
            Dispatch(now);
        } else {
            refused_.emplace_back(id, std::make_pair(std::move(done), std::move(r)));
        }
        return id;
    };
    if (closing_) return refuse(HttpError::Cancelled, "cancelled: the client is being destroyed");
    // A colon inside a name would shift the split between name and value: "A:B" would go out as
    // header "A".
    for (auto& [k, v] : request.headers)
        if (k.empty() || HasLineBreak(k) || HasLineBreak(v) || k.find(':') != std::string::npos)
            return refuse(HttpError::InvalidRequest, "invalid request header");
    if (HasLineBreak(request.url) || HasLineBreak(request.contentType))
        return refuse(HttpError::InvalidRequest, "invalid URL or content type");

    auto t = std::make_unique<Transfer>();
    t->id = id;
    // The transfer owns the request from here on, because curl reads the body from it while
    // sending.
    t->request = std::move(request);
    t->done = std::move(done);
    t->easy = curl_easy_init();
    if (!t->easy) {
        // The callback has already moved into the transfer; put it back for refuse to find.
        done = std::move(t->done);
        return refuse(HttpError::Network, "could not create a transfer");
    }
    CURL* e = t->easy;
    const HttpRequest& q = t->request;

    curl_easy_setopt(e, CURLOPT_URL, q.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Redirects are not followed: a 302 reaches the caller as a Status error with its headers,
    // Location included.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Zero, negative or NaN falls back to 30 seconds. The + 0.5 rounds to the nearest millisecond:
    // 0.0015 s becomes 2.
    double timeout = q.timeoutSeconds > 0 ? q.timeoutSeconds : 30.0;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0 + 0.5));
    // Lets curl reject a reply by its announced length before the body arrives. OnBody counts the
    // real bytes, which covers replies that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(q.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Lets Poll get from a finished easy handle back to its transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

    bool hasContentType = false;
    for (auto& [k, v] : q.headers) {
        if (EqualsNoCase(k, "Content-Type")) hasContentType = true;
        // "Name:" with nothing after it would tell curl to leave the header out.
        std::string line = v.empty() ? k + ";" : k + ": " + v;  // "Name;" sends an empty header
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    t->headerList = curl_slist_append(t->headerList, "Expect:");

    // A Get ignores both form and body.
    const bool withBody = q.method != HttpMethod::Get;
    if (!q.form.empty() && withBody) {
        // The form wins over the body when both are set, and curl writes the multipart
        // Content-Type with its boundary, so contentType is not used here. curl_mime_data copies
        // each part, and its explicit size lets parts contain NUL bytes.
        t->mime = curl_mime_init(e);
        for (auto& part : q.form) {
            curl_mimepart* p = curl_mime_addpart(t->mime);
            curl_mime_name(p, part.name.c_str());
            curl_mime_data(p, part.data.data(), part.data.size());
            if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
            if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
    } else if (withBody && (q.method != HttpMethod::Delete || !q.body.empty())) {
        // The explicit size allows NUL bytes and an empty body. POSTFIELDS keeps only the pointer,
        // which stays valid because the transfer owns the body.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(q.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, q.body.data());
        // A header given by the caller wins over contentType. With neither, curl would label the
        // body as a URL-encoded form, hence the neutral default.
        if (!hasContentType) {
            std::string type = "Content-Type: " + (q.contentType.empty() ? std::string("application/octet-stream") : q.contentType);
            t->headerList = curl_slist_append(t->headerList, type.c_str());
        }
    } else {
        // Covers Get and a Delete without a body; the latter gets its method name just below.
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // Changes only the method word; whether a body is sent was settled by the options above.
    if (q.method != HttpMethod::Get && q.method != HttpMethod::Post)
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(HttpMethodName(q.method)).c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        done = std::move(t->done);
        return refuse(HttpError::Network, "could not start the transfer");
    }
    // Moving the pointer leaves the transfer at the address curl was given. Data starts to flow
    // with the next Poll.
    transfers_.emplace(id, std::move(t));
    return id;
}

HttpRequestId HttpClient::Get(std::string url, HttpCallback done, HttpHeaders headers) {
    HttpRequest r;
    r.url = std::move(url);
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(done));
}

// The same as Get: the body is a std::string and holds binary data unchanged.
HttpRequestId HttpClient::GetBytes(std::string url, HttpCallback done, HttpHeaders headers) {
    return Get(std::move(url), std::move(done), std::move(headers));
}

namespace {
HttpRequest WithBody(HttpMethod m, std::string url, std::string body, std::string type, HttpHeaders headers) {
    HttpRequest r;
    r.method = m;
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = std::move(type);
    r.headers = std::move(headers);
    return r;
}
}  // namespace

HttpRequestId HttpClient::Post(std::string url, std::string body, std::string contentType, HttpCallback done,
                               HttpHeaders headers) {
    return Send(WithBody(HttpMethod::Post, std::move(url), std::move(body), std::move(contentType), std::move(headers)),
                std::move(done));
}

HttpRequestId HttpClient::Put(std::string url, std::string body, std::string contentType, HttpCallback done,
                              HttpHeaders headers) {
    return Send(WithBody(HttpMethod::Put, std::move(url), std::move(body), std::move(contentType), std::move(headers)),
                std::move(done));
}

HttpRequestId HttpClient::Patch(std::string url, std::string body, std::string contentType, HttpCallback done,
                                HttpHeaders headers) {
    return Send(WithBody(HttpMethod::Patch, std::move(url), std::move(body), std::move(contentType), std::move(headers)),
                std::move(done));
}

HttpRequestId HttpClient::Delete(std::string url, HttpCallback done, HttpHeaders headers) {
    // With an empty body Send takes the branch without one, so no Content-Type is added.
    return Send(WithBody(HttpMethod::Delete, std::move(url), "", "", std::move(headers)), std::move(done));
}

HttpRequestId HttpClient::Upload(std::string url, std::vector<HttpFormPart> parts, HttpCallback done,
                                 HttpHeaders headers) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    // With no parts Send falls through to its plain body branch and posts an empty body.
    r.form = std::move(parts);
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(done));
}

// Runs the completion with Cancelled before returning true. False means the id is unknown or its
// completion was already picked up; one waiting in Poll's current batch still runs with its own
// result.
bool HttpClient::Cancel(HttpRequestId id) {
    Completions done;
    HttpResponse r;
    r.error = HttpError::Cancelled;
    r.errorText = "cancelled";
    if (auto it = transfers_.find(id); it != transfers_.end()) {
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        done.emplace_back(std::move(t->done), std::move(r));
    } else {
        auto ref = std::find_if(refused_.begin(), refused_.end(), [&](auto& e) { return e.first == id; });
        if (ref == refused_.end()) return false;
        done.emplace_back(std::move(ref->second.first), std::move(r));
        refused_.erase(ref);
    }
    // Nothing of the client is touched after this, as the completion may destroy it.
    Dispatch(done);
    return true;
}

namespace {

// Logs a failure and queues the completion without running it. It moves the callback out, so it is
// called once per transfer.
void Finish(Transfer& t, HttpResponse response, Completions& out) {
    if (!response.IsSuccess() && response.error != HttpError::Cancelled) {
        std::string line = "HttpClient: " + std::string(HttpMethodName(t.request.method)) + " " +
                           LoggableUrl(t.request.url) + " failed: " + response.errorText;
        Debug::LogWarning(line);
    }
    out.emplace_back(std::move(t.done), std::move(response));
}

// Runs completions from a local list: a completion may send, cancel or even destroy the client.
void Dispatch(Completions& done) {
    for (auto& entry : done) {
        // A request may be sent without a callback; its result is dropped.
        if (!entry.first) continue;
        Loop::Guard("HttpClient completion", [&] { entry.first(entry.second); });
    }
}

}  // namespace

void HttpClient::Poll() {
    Completions done;
    // Requests refused by a completion further down land in the emptied list and wait for the next
    // Poll.
    for (auto& [id, entry] : refused_) done.push_back(std::move(entry));
    refused_.clear();

    if (!transfers_.empty()) {
        CURLM* m = static_cast<CURLM*>(multi_);
        int running = 0;
        // Does what can be done without waiting; OnHeader and OnBody run inside this call.
        curl_multi_perform(m, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            // Copied now, because msg is no longer valid once its handle is removed from the multi
            // handle.
            CURLcode code = msg->data.result;
            auto it = raw ? transfers_.find(raw->id) : transfers_.end();
            if (it == transfers_.end()) {
                curl_multi_remove_handle(m, msg->easy_handle);
                continue;
            }
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            curl_multi_remove_handle(m, t->easy);

            HttpResponse r;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.headers = std::move(t->headers);
            // OnBody's abort arrives as CURLE_WRITE_ERROR, which would otherwise map to Network.
            if (t->tooLarge) code = CURLE_FILESIZE_EXCEEDED;
            r.error = ErrorOf(code);
            if (r.error == HttpError::None) {
                // Handed over for an error status as well, so a 404 gives "status 404" together
                // with the server's text. After a transport error the partial body is dropped.
                r.body = std::move(t->body);
                if (r.status < 200 || r.status > 299) {
                    r.error = HttpError::Status;
                    r.errorText = "status " + std::to_string(r.status);
                }
            } else if (r.error == HttpError::TooLarge) {
                r.errorText = "reply larger than " + std::to_string(t->request.maxResponseBytes) + " bytes";
            } else {
                // The buffer usually has more detail than the general text, but curl may leave it
                // empty.
                r.errorText = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(code));
            }
            Finish(*t, std::move(r), done);
        }
    }
    // Runs only after curl's queue is drained, and as the last step, since a completion may
    // destroy the client.
    Dispatch(done);
}

}  // namespace Platform
