// Main-server request bodies: any bytes as the body of any account, profile, cache or control
// route (with a valid token where one is needed) get a JSON reply, never a server error, and
// the server stays up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServer.h"

namespace {

// Holds the running server, the test player's current token and id, and one client that is reused
// for every input. The client is declared after the server, so it would be destroyed first.
struct Target {
    Servers::MainServer::MainServer server;
    std::string access;
    int64_t id = 0;
    std::unique_ptr<httplib::Client> client;

    static Servers::MainServer::MainServerOptions Options() {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.smsOut = "/dev/null";
        // Must equal the X-Internal-Key header sent with each request.
        o.internalKey = "fuzz-key";
        return o;
    }
    Target() : server(Options()) {
        // The server has to be started before the client is built, because the client needs the
        // port it listens on.
        if (!server.Start()) std::abort();
        auto tokens = server.IssueTokens();
        access = tokens.access;
        id = tokens.id;
        client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        client->set_read_timeout(30, 0);
        client->set_tcp_nodelay(true);  // headers and body go in two writes
        client->set_keep_alive(true);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and never deleted, so one server takes all inputs and its state
    // carries over from one to the next.
    static Target* target = [] {
        Platform::Debug::SetStderrSink(false);
        return new Target();
    }();
    if (size == 0) return 0;
    // Rebuilt for each input, since the player id changes whenever new tokens are issued below.
    const std::string me = "/api/player/" + std::to_string(target->id) + "/";
    const std::string routes[] = {
        "/api/player/signup/mobile/", "/api/player/resend/mobile/", "/api/player/signup/mobile/verify/",
        "/api/player/token/refresh/", "/api/player/signin/mobile/", me + "update/", me + "change/profile_name/",
        "/api/fcm/", "/api/cache/", "/api/match/m-1/re_join/", "/internal/token/verify",
        Servers::MainServer::ControlPath("expire-tokens"), Servers::MainServer::ControlPath("player"),
        Servers::MainServer::ControlPath("clock"),
    };
    // The whole first byte picks among the 14 routes, top bit included: 3 gives the token refresh,
    // while 0x83 is 131, and 131 % 14 = 5 gives the profile update, sent with an Idempotency-Key.
    const std::string& path = routes[data[0] % (sizeof routes / sizeof routes[0])];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    httplib::Headers headers = {{"Authorization", "Bearer " + target->access}, {"X-Internal-Key", "fuzz-key"}};
    if (data[0] & 0x80) headers.emplace("Idempotency-Key", "fuzz");
    auto res = target->client->Post(path, headers, body, "application/json");
    // A lost connection or a reply slower than the 30 second read timeout counts as the server
    // being down.
    if (!res) {
        std::fprintf(stderr, "no reply from %s\n", path.c_str());
        std::abort();
    }
    const auto reply = nlohmann::json::parse(res->body, nullptr, false);
    // Refusals in the 4xx range must be JSON objects with a "code"; contains is false for arrays
    // and plain values, so those abort too.
    if (res->status >= 500 || reply.is_discarded() || (res->status >= 400 && !reply.contains("code"))) {
        std::fprintf(stderr, "%s answered %d: %s\n", path.c_str(), res->status, res->body.c_str());
        std::abort();
    }
    // The test player's tokens must outlive what the input asked of the controls.
    if (path == Servers::MainServer::ControlPath("expire-tokens") || path == Servers::MainServer::ControlPath("clock")) {
        // The offset goes back to 0 before the new tokens are issued, so that they are not made
        // under a shifted clock.
        target->client->Post(Servers::MainServer::ControlPath("clock"), R"({"offset_seconds":0})", "application/json");
        auto tokens = target->server.IssueTokens();
        target->access = tokens.access;
        target->id = tokens.id;
    }
    return 0;
}
