/*
 * Drives HttpClient against a real server on loopback and checks how requests end: the error, the
 * status, the body and the number of completions. A test sends requests with a Probe's callback,
 * ticks Loop::Main() until the condition holds, then reads the Probe. Completions arrive during
 * ticks, or inside Cancel and the client's destructor. A Probe whose request may still be open
 * when the client goes away must therefore be declared before the client.
 */
#include "platform/io/HttpClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "tests/platform/io/LocalHttpServer.h"

using namespace Platform;

namespace {

// Parts of a multipart/form-data body as "name|filename|type|content" lines.
std::string DescribeParts(const TestHttp::Request& req) {
    // Cuts the body at the boundary named in the Content-Type header and prints one line per part,
    // so a test can compare a whole upload with one string.
    std::string type(req[TestHttp::http::field::content_type]);
    auto b = type.find("boundary=");
    if (b == std::string::npos) return "no boundary";
    // In the body a delimiter is two dashes plus the boundary. Everything after "boundary=" (9
    // characters) is taken, so it has to be the last parameter and unquoted.
    std::string boundary = "--" + type.substr(b + 9);
    const std::string& body = req.body();
    std::string out;
    size_t pos = body.find(boundary);
    while (pos != std::string::npos) {
        size_t partStart = pos + boundary.size();
        // A delimiter followed by "--" closes the body; no part comes after it.
        if (body.compare(partStart, 2, "--") == 0) break;
        size_t next = body.find(boundary, partStart);
        if (next == std::string::npos) break;
        // With partStart 10 and next 50 this takes 36 bytes, 12 to 47, and leaves out the line
        // breaks at 10-11 and 48-49.
        std::string part = body.substr(partStart + 2, next - partStart - 4);  // drop CRLFs around it
        // The first blank line ends the part's headers; the content starts 4 bytes later and may
        // itself hold any bytes.
        size_t split = part.find("\r\n\r\n");
        std::string head = part.substr(0, split), content = part.substr(split + 4);
        // Reads a quoted value from the part's headers, or gives an empty string when the key is
        // absent. The first match counts, so name must stand before filename, whose text also
        // contains "name=".
        auto field = [&](const std::string& key) {
            auto k = head.find(key + "=\"");
            if (k == std::string::npos) return std::string();
            auto e = head.find('"', k + key.size() + 2);
            return head.substr(k + key.size() + 2, e - k - key.size() - 2);
        };
        std::string ctype;
        // 14 is the length of "Content-Type: ". If this is the last header, no line break follows
        // it in head; find then gives npos and substr simply stops at the end.
        if (auto c = head.find("Content-Type: "); c != std::string::npos)
            ctype = head.substr(c + 14, head.find("\r\n", c) - c - 14);
        out += field("name") + "|" + field("filename") + "|" + ctype + "|" + content + "\n";
        pos = next;
    }
    return out;
}

// The routes the tests call, on a local server at 127.0.0.1 and a free port.
class LocalServer {
public:
    // The server already accepts connections while the routes are added; On takes the server's
    // lock, so that is no conflict.
    LocalServer() {
        using namespace TestHttp;
        server_.On("GET", "/ok", [](const Request& req, Response& res) {
            // Sends the token back, so a test can see that a request header arrived and read a
            // response header at once.
            res.set("X-Echo", req["X-Token"]);
            res.body() = "hello";
        });
        server_.On("GET", "/missing", [](const Request&, Response& res) {
            res.result(http::status::not_found);
            res.body() = "{\"error\":\"no such thing\"}";
        });
        server_.On("GET", "/bytes", [](const Request&, Response& res) {
            res.set(http::field::content_type, "image/png");
            // The length 11 is given because the content holds NUL bytes, at which a plain C
            // string would end.
            res.body() = std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11);
        });
        // Holds the response until the destructor sets released_, or for 10 seconds at most. The
        // wait gives up the mutex, so several slow requests can be held at the same time.
        server_.On("GET", "/slow", [this](const Request&, Response& res) {
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            res.body() = "late";
        });
        server_.On("GET", "/big", [](const Request&, Response& res) { res.body() = std::string(300000, 'b'); });
        // No Content-Length: the cap has to hold while the bytes stream in.
        server_.On("GET", "/bigchunked", [](const Request&, Response& res) {
            // Beast then sends the body in chunks, and the server skips the step that would set a
            // length.
            res.chunked(true);
            res.body() = std::string(300000, 'c');
        });
        // Answers "method|content type|body". An absent header reads as empty, so a bare DELETE
        // gives "DELETE||".
        auto echo = [](const Request& req, Response& res) {
            res.body() = std::string(req.method_string()) + "|" + std::string(req[http::field::content_type]) + "|" +
                         req.body();
        };
        for (const char* m : {"POST", "PUT", "PATCH", "DELETE"}) server_.On(m, "/echo", echo);
        server_.On("POST", "/upload", [](const Request& req, Response& res) { res.body() = DescribeParts(req); });
    }
    // Runs before the members are destroyed, so held /slow handlers are let go before server_
    // joins their threads. Without it that join could take up to 10 seconds.
    ~LocalServer() {
        {
            // Set under the mutex: otherwise a handler that has just seen false but is not yet
            // waiting would miss the notification.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    TestHttp::LocalHttpServer server_;  // last: stopped first, while the rest is still alive
};

// A port nobody listens on: bound, then closed.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind takes a free one. getsockname then writes the chosen port
    // into the same struct, which is why it is read before the close.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Counts completions and keeps the last response.
struct Probe {
    int calls = 0;
    HttpResponse last;
    // The callback holds a bare pointer to this Probe, so the Probe must stay at its address until
    // the request has completed.
    HttpCallback Callback() {
        return [this](const HttpResponse& r) {
            ++calls;
            last = r;
        };
    }
};

// Gives each test a fresh server and an empty main loop. The loop is shared by the whole process,
// so it is reset on both sides of a test to keep hooks from leaking into the next one. Clients
// local to a test body are gone before TearDown runs, and the server outlives them.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrSink(false);
        Loop::Main().Reset();
    }
    void TearDown() override {
        Loop::Main().Reset();
        Debug::SetStderrSink(true);
    }
    // The network is real, so frames are ticked until the condition holds (bounded in real time).
    template <class Pred>
    bool TickUntil(Pred pred, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested first, so one that already holds costs no tick.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // The loop is told 1/60 s per frame while about 1 ms really passes, so loop time runs
            // ahead of the clock. The limit above uses real time for that reason.
            Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A few more frames, to show that nothing completes twice.
    void TickMore(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    LocalServer server;
};

TEST_F(HttpClientTest, OutcomesEachCompleteExactlyOnce) {
    HttpClient client;
    struct Case {
        const char* name;
        HttpRequest request;
        HttpError error;
        long status;
        std::string body;
    };
    // Defaults are generous, 5 seconds and 16 MiB, so a case fails by time or size only where it
    // asks for it.
    auto req = [](std::string url, double timeout = 5, size_t cap = size_t(16) << 20) {
        HttpRequest r;
        r.url = std::move(url);
        r.timeoutSeconds = timeout;
        r.maxResponseBytes = cap;
        return r;
    };
    std::vector<Case> cases;
    cases.push_back({"success", req(server.Url("/ok")), HttpError::None, 200, "hello"});
    cases.push_back({"non-2xx keeps body", req(server.Url("/missing")), HttpError::Status, 404,
                     "{\"error\":\"no such thing\"}"});
    cases.push_back({"refused", req("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x"), HttpError::Connect, 0, ""});
    // 0.3 seconds against a route that holds its answer for up to 10.
    cases.push_back({"time-out", req(server.Url("/slow"), 0.3), HttpError::Timeout, 0, ""});
    // 300000 bytes against a cap of 100000. The status is still 200 because the headers had
    // arrived, but no partial body is handed over.
    cases.push_back({"oversized with length", req(server.Url("/big"), 5, 100000), HttpError::TooLarge, 200, ""});
    cases.push_back({"oversized chunked", req(server.Url("/bigchunked"), 5, 100000), HttpError::TooLarge, 200, ""});
    // Refused for its scheme, yet reported through the callback like a network failure and not
    // from within Send.
    cases.push_back({"scheme refused", req("file:///etc/passwd"), HttpError::InvalidRequest, 0, ""});

    // Sized before the callbacks are taken: growing the vector later would move the probes and
    // leave the callbacks pointing at the old ones.
    std::vector<Probe> probes(cases.size());
    // The requests are open together on one client, so a slow one must not spoil the results of
    // the others.
    for (size_t i = 0; i < cases.size(); ++i) client.Send(cases[i].request, probes[i].Callback());
    // Nothing completes inside Send.
    for (auto& p : probes) EXPECT_EQ(p.calls, 0);
    ASSERT_TRUE(TickUntil([&] { return client.PendingCount() == 0; }));
    TickMore();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(probes[i].calls, 1);
        EXPECT_EQ(probes[i].last.error, cases[i].error) << probes[i].last.errorText;
        EXPECT_EQ(probes[i].last.status, cases[i].status);
        EXPECT_EQ(probes[i].last.body, cases[i].body);
        if (cases[i].error != HttpError::None) {
            EXPECT_FALSE(probes[i].last.errorText.empty());
        }
    }
}

TEST_F(HttpClientTest, VerbsHeadersAndBodiesReachTheServer) {
    HttpClient client;
    Probe get, bytes, post, put, patch, del, upload;
    client.Get(server.Url("/ok"), get.Callback(), {{"X-Token", "abc"}});
    client.GetBytes(server.Url("/bytes"), bytes.Callback());
    client.Post(server.Url("/echo"), "{\"a\":1}", "application/json", post.Callback());
    client.Put(server.Url("/echo"), "put-body", "text/plain", put.Callback());
    // The content type argument is empty here and the header is given by hand; the echo below
    // shows that the header's value is what the server gets.
    client.Patch(server.Url("/echo"), "patch-body", "", patch.Callback(), {{"Content-Type", "application/merge-patch+json"}});
    client.Delete(server.Url("/echo"), del.Callback());
    // The second part has neither file name nor type, so it prints as "note|||hi". The first holds
    // a NUL byte that has to survive the trip.
    client.Upload(server.Url("/upload"),
                  {{"avatar", std::string("\x89PNG\0\1", 6), "me.png", "image/png"}, {"note", "hi", "", ""}},
                  upload.Callback());
    ASSERT_TRUE(TickUntil([&] { return client.PendingCount() == 0; }));
    for (Probe* p : {&get, &bytes, &post, &put, &patch, &del, &upload}) {
        EXPECT_EQ(p->calls, 1);
        EXPECT_TRUE(p->last.IsSuccess()) << p->last.errorText << " " << p->last.status;
    }
    EXPECT_EQ(get.last.body, "hello");
    // The server set "X-Echo"; the lookup has to ignore case, as HTTP header names do.
    EXPECT_EQ(get.last.Header("x-echo"), "abc");
    EXPECT_EQ(bytes.last.Bytes(), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0xff}));
    EXPECT_EQ(post.last.body, "POST|application/json|{\"a\":1}");
    EXPECT_EQ(put.last.body, "PUT|text/plain|put-body");
    EXPECT_EQ(patch.last.body, "PATCH|application/merge-patch+json|patch-body");
    EXPECT_EQ(del.last.body, "DELETE||");
    EXPECT_EQ(upload.last.body, "avatar|me.png|image/png|" + std::string("\x89PNG\0\1", 6) + "\nnote|||hi\n");
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsRefused) {
    HttpClient client;
    Probe p;
    // Sent as it stands, this value would end its line and reach the server as a second header.
    client.Get(server.Url("/ok"), p.Callback(), {{"X-Token", "a\r\nX-Injected: 1"}});
    ASSERT_TRUE(TickUntil([&] { return p.calls > 0; }));
    TickMore(5);
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(p.last.error, HttpError::InvalidRequest);
}

TEST_F(HttpClientTest, CancelCompletesOnceWithCancelled) {
    HttpClient client;
    Probe slow;
    // /slow does not answer by itself for 10 seconds, so the request is surely still open when it
    // is cancelled.
    auto id = client.Get(server.Url("/slow"), slow.Callback());
    TickMore(5);
    EXPECT_EQ(slow.calls, 0);
    EXPECT_TRUE(client.Cancel(id));
    // No tick lies between Cancel and this check: the callback has run by the time Cancel returns.
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(slow.last.error, HttpError::Cancelled);
    EXPECT_FALSE(client.Cancel(id));  // a second cancel does nothing
    TickMore();
    EXPECT_EQ(slow.calls, 1);

    // Cancelling a finished request does nothing either.
    Probe ok;
    auto done = client.Get(server.Url("/ok"), ok.Callback());
    ASSERT_TRUE(TickUntil([&] { return ok.calls > 0; }));
    EXPECT_FALSE(client.Cancel(done));
    EXPECT_EQ(ok.calls, 1);
    EXPECT_EQ(ok.last.error, HttpError::None);
}

TEST_F(HttpClientTest, DestroyingTheClientCompletesOpenRequestsAsCancelled) {
    // Declared outside the client's scope because its destructor still calls into them.
    Probe a, b, resent;
    {
        HttpClient client;
        client.Get(server.Url("/slow"), a.Callback());
        // A completion that sends again while the client goes away still gets its one call.
        client.Get(server.Url("/slow"), [&](const HttpResponse& r) {
            b.Callback()(r);
            // Runs while the client is being destroyed. The new request must not be dropped
            // silently or left open; it ends as Cancelled although /ok would have answered.
            client.Get(server.Url("/ok"), resent.Callback());
        });
        TickMore(5);
    }
    for (Probe* p : {&a, &b, &resent}) {
        EXPECT_EQ(p->calls, 1);
        EXPECT_EQ(p->last.error, HttpError::Cancelled);
    }
    TickMore();
    // The sum also catches a late second call after the client is gone.
    EXPECT_EQ(a.calls + b.calls + resent.calls, 3);
}

TEST_F(HttpClientTest, ThrowingCompletionIsLoggedAndOthersStillRun) {
    HttpClient client;
    LogCapture cap;
    Probe after;
    int thrown = 0;
    // Sent before the well-behaved request, so an exception that escaped the client's dispatch
    // could keep the second callback from running.
    client.Get(server.Url("/ok"), [&](const HttpResponse&) {
        ++thrown;
        throw std::runtime_error("completion blew up");
    });
    client.Get(server.Url("/ok"), after.Callback());
    ASSERT_TRUE(TickUntil([&] { return client.PendingCount() == 0; }));
    TickMore(5);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(after.calls, 1);
    // The exception's text has to reach the log, since the sender gets no other sign of it.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "completion blew up"));
    // The loop and the client go on.
    Probe again;
    client.Get(server.Url("/ok"), again.Callback());
    ASSERT_TRUE(TickUntil([&] { return again.calls > 0; }));
    EXPECT_TRUE(again.last.IsSuccess());
}

TEST_F(HttpClientTest, PollingNeverWaitsForTheNetwork) {
    Probe slow;  // outlives the client, whose destruction completes the request
    HttpClient client;
    client.Get(server.Url("/slow"), slow.Callback());
    auto start = std::chrono::steady_clock::now();
    // Ticks without sleeping, so nearly all the time measured is the loop's own. 50 frames within
    // 500 ms leaves 10 ms a frame, while a blocking read would sit on /slow for seconds.
    for (int i = 0; i < 50; ++i) Loop::Main().Tick(1.0 / 60.0);
    auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, std::chrono::milliseconds(500));
    EXPECT_EQ(slow.calls, 0);
}

TEST_F(HttpClientTest, ClientKeepsWorkingAcrossLoopReset) {
    HttpClient client;
    Probe first, second;
    client.Get(server.Url("/ok"), first.Callback());
    ASSERT_TRUE(TickUntil([&] { return first.calls > 0; }));
    Loop::Main().Reset();  // forgets every hook, the client's too
    // This completes only if the client hooks itself to the loop again after the reset.
    client.Get(server.Url("/ok"), second.Callback());
    ASSERT_TRUE(TickUntil([&] { return second.calls > 0; }));
    EXPECT_TRUE(second.last.IsSuccess());
}

TEST_F(HttpClientTest, HttpsToAPlainServerFailsAsTls) {
    HttpClient client;
    Probe p;
    std::string url = server.Url("/ok");
    // Swaps the first 4 characters, "http", and keeps host and port, so a TLS handshake reaches a
    // server that speaks plain HTTP.
    url.replace(0, 4, "https");
    client.Get(url, p.Callback());
    ASSERT_TRUE(TickUntil([&] { return p.calls > 0; }));
    // The TCP connection itself succeeds, so this has to be told apart from HttpError::Connect.
    EXPECT_EQ(p.last.error, HttpError::Tls) << p.last.errorText;
    EXPECT_EQ(p.last.body, "");
}

TEST_F(HttpClientTest, FailureLogOmitsQueryAndCredentials) {
    HttpClient client;
    LogCapture cap;
    Probe p;
    // A refused connection makes the client log a failure for a URL with a user name, a password
    // and a query.
    client.Get("http://user:pw@127.0.0.1:" + std::to_string(ClosedPort()) + "/path?token=s3cret", p.Callback());
    ASSERT_TRUE(TickUntil([&] { return p.calls > 0; }));
    // Makes sure a line about this request exists; without it the loop below could pass with
    // nothing to look at.
    ASSERT_TRUE(cap.Contains(LogLevel::Warning, "/path"));
    for (auto& line : cap.Lines()) {
        EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("pw@"), std::string::npos) << line.text;
    }
}

}  // namespace
