/*
 * Runs the HTTP API over one database handle and one mutex. A request first meets the pre-routing
 * handler, which may answer from a script; otherwise Wrap counts it and Serve takes it through
 * checks, a transaction, the handler and the commit. Raw routes skip Serve and lock for
 * themselves. The MainServer methods at the end work on the same state from outside, under the
 * same mutex. Start loads the seed, opens the database and registers the routes before it binds
 * and listens.
 */
#include "servers/mainserver/MainServer.h"

#include <chrono>
#include <cctype>
#include <cstdlib>

#include "platform/core/Debug.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/Sha256.h"
#include "servers/mainserver/MainServerImpl.h"
#include "ui/InputFieldChecker.h"

namespace Servers::MainServer {

namespace {

// Bounds `requests` and with it `lastHeaders`, which CountRequest fills under the same paths.
constexpr size_t MaxStatPaths = 4096;

// The cast is needed because tolower is undefined for a negative char.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool IsLoopbackAddress(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1" ||
           address.rfind("127.", 0) == 0;
}

namespace {

bool IsLoopback(const std::string& address) { return IsLoopbackAddress(address); }

bool SameSecret(const std::string& a, const std::string& b) {
    // Compared by digest so the time taken says nothing about the key.
    return Platform::Sha256::Digest(a) == Platform::Sha256::Digest(b);
}

// Shared by the error handler and the loopback checks, so a control route called from elsewhere
// answers just like a path that does not exist.
Reply NotFound() { return Error(404, "not_found", "Not found."); }

}  // namespace

// Only configures the library; nothing is bound or opened until Start, so a bad address or
// database shows as a failed Start and not here.
MainServerImpl::MainServerImpl(MainServerOptions o) : options(std::move(o)) {
    // The library's default also sets SO_REUSEPORT, which would let a second server share a
    // port that is in use instead of failing to bind it.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
    });
    // Idle connections are closed after their time-outs, and the workers outnumber the idle
    // callers a test or a probe holds open, so an honest request is served meanwhile.
    const int workers = options.workerThreads > 0 ? options.workerThreads : 64;
    // The library owns the pool returned here and deletes it.
    server.new_task_queue = [workers] { return new httplib::ThreadPool(size_t(workers)); };
    server.set_read_timeout(options.readTimeoutSeconds, 0);
    server.set_write_timeout(options.readTimeoutSeconds, 0);
    server.set_keep_alive_timeout(options.keepAliveTimeoutSeconds);
    server.set_payload_max_length(LargestBody());  // each route's own cap: MaxBodyFor
    server.set_tcp_nodelay(true);  // a reply written in parts must not wait for the peer's delayed ack
    // The library calls this for statuses of 400 and up. A reply that already has a body is left
    // alone, so a route's own error JSON is not replaced; only the library's bare 413 and 404 get
    // one.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (res.status == 413) {
            WriteJson(res, 413, {{"code", "too_large"}, {"detail", "Request body too large."}});
            return httplib::Server::HandlerResponse::Handled;
        }
        if (res.status == 404) {
            WriteJson(res, 404, NotFound().body);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    }));
}

// The offset moves token expiry and the idempotency window together: with an offset of 3600, a
// token that has 1800 seconds left counts as expired.
int64_t MainServerImpl::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + clockOffset;
}

// Waits in steps of 5 ms so that Stop, which sets `stopping`, is not held up by a long delay. Call
// it without the mutex, or every other request waits too. Zero or a negative time returns at once.
void MainServerImpl::Sleep(int ms) {
    for (int waited = 0; waited < ms && !stopping; waited += 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The caller must hold the mutex. Counting goes by the concrete path, so two images under /media/
// have two entries.
void MainServerImpl::CountRequest(const httplib::Request& req) {
    // Only known routes are counted, and only so many paths: unknown callers cannot grow it.
    if (requests.size() >= MaxStatPaths && !requests.count(req.path)) return;
    ++requests[req.path];
    auto& h = lastHeaders[req.path];
    // Only the latest request's headers are kept for a path; of a header sent twice, one value
    // remains.
    h.clear();
    for (const auto& [k, v] : req.headers) {
        const std::string name = Lower(k);
        // The stored copy holds no credential.
        h[name] = name == "authorization" || name == "x-internal-key" ? std::string("<set>") : v;
    }
}

// Returns nullopt when the caller is accepted and has then filled `player`, `deviceId` and
// `previousRequest`; otherwise the reply to send. It must run under the mutex and inside Serve's
// transaction, so the new last_request is undone when the request is rolled back.
std::optional<Reply> MainServerImpl::Authenticate(Call& call) {
    const std::string header = call.req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.empty()) return Error(401, "not_authenticated", "Authentication credentials were not provided.");
    // One refusal serves a wrong scheme, an unknown token, an expired one and one of another kind,
    // so the caller cannot tell them apart. Only a missing header gets a different code.
    Reply refused;
    refused.status = 401;
    refused.body = Json::parse(MainServer::TokenNotValidBody("access"));
    if (header.rfind(prefix, 0) != 0) return refused;
    // Tokens are looked up by their hash, so the text sent is never compared with a stored token.
    // A refresh token fails on `kind`, and one that expires exactly now is already refused.
    Statement s(db->Handle(), "SELECT player_id, device_id FROM tokens WHERE hash = ?1 AND kind = 'access' AND expires > ?2;");
    s.Bind(1, Platform::Sha256::Hex(header.substr(prefix.size()))).Bind(2, Now());
    if (!s.Step()) return refused;
    const int64_t playerId = s.Int(0);
    call.deviceId = s.Text(1);
    auto player = FindPlayer(playerId);
    if (!player || player->deleted) return Error(401, "user_not_found", "User not found");
    // Taken from the row as it was before the update below, so a handler can still see when the
    // player last called.
    call.previousRequest = player->lastRequest;
    Statement touch(db->Handle(), "UPDATE players SET last_request = ?1 WHERE id = ?2;");
    touch.Bind(1, Now()).Bind(2, playerId).Run();
    call.player = std::move(player);
    return std::nullopt;
}

// Checks that need no shared state come first, then everything from Begin to Commit or Rollback
// runs under the mutex. A reply status of 400 or more makes each later step skip itself, so the
// first refusal is the one that is sent.
void MainServerImpl::Serve(const std::string& route, const RouteOptions& ro, const Handler& handler,
                           const httplib::Request& req, httplib::Response& res) {
    if (ro.control && !IsLoopback(req.remote_addr)) return WriteJson(res, 404, NotFound().body);
    // The library enforces only the largest cap of all routes, so the smaller cap of this one is
    // checked here.
    if (req.body.size() > MaxBodyFor(req.path)) return WriteJson(res, 413, Error(413, "too_large", "Request body too large.").body);
    Call call(req);
    // Only a POST body is parsed, and one that is sent must be an object. Other methods and an
    // empty POST keep the body that Call starts with.
    if (req.method == "POST" && !req.body.empty()) {
        auto body = Json::parse(req.body, nullptr, false);
        if (body.is_discarded()) return WriteJson(res, 400, Error(400, "parse_error", "Malformed JSON.").body);
        if (!body.is_object()) return WriteJson(res, 400, Error(400, "invalid", "body: expected an object").body);
        call.body = std::move(body);
    }
    // The delay is copied under the mutex and slept without it. The count goes up before the wait,
    // so a caller watching it sees the request while it is still pending.
    if (ro.refreshDelay) {
        int delay;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++refreshCount;
            delay = refreshDelayMs;
        }
        // Other callers are served meanwhile.
        Sleep(delay);
    }
    // Held until after the commit: all requests share one database handle, and a second one must
    // not write into this transaction.
    std::unique_lock<std::mutex> lock(mutex);
    if (!db->Begin()) return WriteJson(res, 500, Error(500, "server_error", "database").body);
    Reply reply;
    std::string idemKey = ro.idempotent ? req.get_header_value("Idempotency-Key") : std::string();
    // Clearing the key also turns off the lookup and the storing below, while the 400 keeps the
    // handler from running.
    if (idemKey.size() > 200) idemKey.clear(), reply = Error(400, "invalid", "Idempotency-Key: too long");
    // Hashes the parsed body written out again, so white space does not count: {"a":1} and { "a" :
    // 1 } give the same hash.
    const std::string bodyHash = Platform::Sha256::Hex(call.body.dump());
    bool replayed = false;
    if (reply.status < 400 && ro.auth) {
        if (auto refused = Authenticate(call)) reply = *refused;
    }
    // Reads `call.player`, so a route that sets `idempotent` must set `auth` too, and
    // authentication has to come first. Keys belong to one player and one route pattern, so two
    // players may use the same key.
    if (reply.status < 400 && !idemKey.empty()) {
        Statement s(db->Handle(),
                    "SELECT body_hash, status, reply FROM idempotency WHERE player_id = ?1 AND route = ?2 AND key = ?3 "
                    "AND time > ?4;");
        s.Bind(1, call.player->id).Bind(2, route).Bind(3, idemKey).Bind(4, Now() - 24 * 3600);
        if (s.Step()) {
            // Set for a mismatched body as well, so the handler runs in neither case.
            replayed = true;
            if (s.Text(0) != bodyHash) {
                reply = Error(422, "idempotency_key_reused", "Idempotency-Key was used with another body.");
            } else {
                reply.status = int(s.Int(1));
                reply.body = Json::parse(s.Text(2), nullptr, false);
                // Credentials are never stored; a replay carries fresh ones.
                if (reply.body.is_object() && reply.body.contains("credentials"))
                    reply.body["credentials"] = Credentials(call.player->id, call.deviceId, false);
            }
        }
    }
    if (reply.status < 400 && !replayed) {
        try {
            // Handlers run under the mutex and inside the transaction, so they must neither lock
            // it again nor begin one of their own. Returning an error status is enough to undo
            // their writes, unless they set `commitAnyway`.
            reply = handler(call);
        } catch (const std::exception& e) {
            // An exception becomes a 500, which also leads to the rollback below; the text goes to
            // the log and not to the caller.
            Platform::Debug::LogError(std::string("[MainServer]: ") + route + ": " + e.what());
            reply = Error(500, "server_error", "Internal error.");
        }
        // Only successes are remembered, so a call that failed may be repeated with the same key
        // and is then really tried again. The row is written in the handler's transaction: the
        // effect and its record are committed together or not at all.
        if (reply.status < 400 && !idemKey.empty()) {
            Json stored = reply.body;
            // An empty object stays in place of the credentials because the replay above looks for
            // that key to know that fresh ones are due.
            if (stored.is_object() && stored.contains("credentials")) stored["credentials"] = Json::object();
            Statement purge(db->Handle(), "DELETE FROM idempotency WHERE time <= ?1;");
            // The same limit as in the lookup, from the other side: rows at or before it are
            // deleted, later ones can be replayed.
            purge.Bind(1, Now() - 24 * 3600).Run();
            Statement s(db->Handle(),
                        "INSERT OR REPLACE INTO idempotency (player_id, route, key, body_hash, status, reply, time) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7);");
            s.Bind(1, call.player->id).Bind(2, route).Bind(3, idemKey).Bind(4, bodyHash).Bind(5, reply.status)
                .Bind(6, stored.dump()).Bind(7, Now());
            s.Run();
        }
    }
    // `commitAnyway` is for an error reply whose writes must still be kept.
    if (reply.status < 400 || reply.commitAnyway) {
        Fault(req.path, "exit_before_commit");
        if (!db->Commit()) {
            db->Rollback();
            reply = Error(500, "server_error", "database");
            // Work queued for after the commit must not run when the data it relies on was rolled
            // back.
            call.afterCommit.clear();
        }
    } else {
        db->Rollback();
        call.afterCommit.clear();
    }
    if (reply.status < 400) Fault(req.path, "exit_after_commit");
    const bool drop = reply.status < 400 && DropReply(req.path);
    // Moved out and run after the unlock, so a callback may take the mutex or be slow without
    // holding up other requests. It must lock before it touches shared state.
    auto after = std::move(call.afterCommit);
    lock.unlock();
    for (auto& f : after) f();
    if (drop) {
        // Committed, but the caller hears nothing: the connection closes without a reply.
        res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
        return;
    }
    WriteJson(res, reply.status, reply.body);
    if (!reply.location.empty()) res.set_header("Location", reply.location);
}

// The closure keeps its own copies of the pattern, options and handler, since it outlives the call
// that registers it. Counting has its own lock scope because Serve locks the same mutex, which is
// not recursive.
httplib::Server::Handler MainServerImpl::Wrap(const std::string& pattern, RouteOptions ro, Handler handler) {
    return [this, pattern, ro, handler](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            CountRequest(req);
        }
        Serve(pattern, ro, handler, req, res);
    };
}

// The pattern serves twice: the library matches paths with it, and Serve uses it as the route's
// name in the idempotency table and the log.
void MainServerImpl::Get(const std::string& pattern, RouteOptions ro, Handler handler) {
    server.Get(pattern, Wrap(pattern, ro, std::move(handler)));
}

void MainServerImpl::Post(const std::string& pattern, RouteOptions ro, Handler handler) {
    server.Post(pattern, Wrap(pattern, ro, std::move(handler)));
}

// For handlers that need no transaction, authentication or parsed body. They run without the mutex
// and must take it before using shared state; RouteOptions do not apply, so a loopback check is up
// to them. A verb not listed below registers nothing.
void MainServerImpl::Raw(const std::string& verb, const std::string& pattern, RawHandler handler) {
    auto counted = [this, handler](const httplib::Request& req, httplib::Response& res) {
        if (req.body.size() > MaxBodyFor(req.path)) return WriteJson(res, 413, Error(413, "too_large", "Request body too large.").body);
        {
            std::lock_guard<std::mutex> lock(mutex);
            CountRequest(req);
        }
        handler(req, res);
    };
    if (verb == "GET") server.Get(pattern, counted);
    else if (verb == "POST") server.Post(pattern, counted);
    else if (verb == "PUT") server.Put(pattern, counted);
    else if (verb == "PATCH") server.Patch(pattern, counted);
    else if (verb == "DELETE") server.Delete(pattern, counted);
}

// ---- routes ----

void MainServerImpl::Routes() {
    // Runs before any route is chosen, so a scripted reply also covers paths that have no route
    // and skips authentication.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::optional<MainServer::ScriptedReply> scripted;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = scripts.find(req.path);
            if (it != scripts.end() && !it->second.empty()) {
                // Counted here because a scripted request never reaches Wrap; one without a script
                // is left for the route to count, so none is counted twice.
                CountRequest(req);
                scripted = it->second.front();
                // With `times` 2 the first request leaves 1 and the second removes the entry, so
                // the next script in line takes over. Zero or a negative number never runs out and
                // keeps later entries waiting. The copy above was made first, so the removal does
                // not touch it.
                if (it->second.front().times > 0 && --it->second.front().times == 0) it->second.pop_front();
            }
        }
        if (req.has_param("fake"))
            Platform::Debug::LogWarning("[MainServer]: a request for a fixed test code was ignored on " + req.path);
        if (!scripted) return httplib::Server::HandlerResponse::Unhandled;
        // Outside the lock, so a slow script holds up only its own caller.
        Sleep(scripted->delayMs);
        res.status = scripted->status;
        if (!scripted->body.empty()) res.set_content(scripted->body, "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    MiscRoutes();
    MatchRoutes();
    MatchItemRoutes();
    EconomyRoutes();
    AccountRoutes();
    CommonRoutes();
    LobbyRoutes();
    SeasonPassRoutes();
    ShopRoutes();
    OfferRoutes();
    // True means there is nothing to object to. The || chain tests the product before it is
    // dereferenced and reaches FulfilSeasonPassPurchase only for a season pass sku.
    purchaseFulfilments.push_back([this](int64_t playerId, const std::string& sku) {
        // Only the running season's premium sku is the season pass's; other skus pass.
        return !ShopProduct(sku) || ShopProduct(sku)->value("fulfilment", "") != "season_pass" ||
               FulfilSeasonPassPurchase(playerId, sku);
    });
    LogRoutes();
    DailyRewardRoutes();
    SocialRoutes();
    FriendRoutes();
    EngagementRoutes();
    LeaderboardRoutes();
    // The condition is needed: get_header_value gives an empty string for a missing header, which
    // would equal an empty key. Without a key the routes do not exist and answer 404.
    if (!options.internalKey.empty()) InternalRoutes(), MatchInternalRoutes();
    // Registered only on request; Serve also refuses callers that are not on loopback when a route
    // has `control` set.
    if (options.testControls) ControlRoutes(), MatchControlRoutes(), CommonControlRoutes(), SeasonPassControlRoutes({.control = true}), EconomyControlRoutes(),
                                  ShopControlRoutes({.control = true});
    if (options.testControls) LogControlRoutes();
}

void MainServerImpl::MiscRoutes() {
    // Echo of what the client sent; headers by lower-case name.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        Json headers = Json::object();
        for (const auto& [k, v] : req.headers) headers[Lower(k)] = v;
        WriteJson(res, 200, {{"method", req.method}, {"headers", headers}, {"body", req.body}});
    };
    for (const char* verb : {"GET", "POST", "PUT", "PATCH", "DELETE"}) Raw(verb, "/api/echo/", echo);
    for (const char* verb : {"GET", "POST"}) {
        const std::string v = verb;
        // The same answer as the plain echo, but through Serve, so it shows whether a token was
        // accepted.
        auto protectedEcho = [this, echo](Call& call) {
            Json headers = Json::object();
            for (const auto& [k, val] : call.req.headers) headers[Lower(k)] = val;
            Reply r;
            r.body = {{"method", call.req.method}, {"headers", headers}, {"body", call.req.body}};
            (void)echo;
            return r;
        };
        if (v == "GET") Get("/api/protected/echo/", {.auth = true}, protectedEcho);
        else Post("/api/protected/echo/", {.auth = true}, protectedEcho);
    }

    // The server-side key-value cache: the client's values, and whether they arrived.
    Post("/api/cache/", {.auth = true}, [this](Call& call) {
        if (!call.body.contains("values") || !call.body["values"].is_object())
            return Error(400, "invalid", "values: expected an object");
        if (!cache.is_object()) cache = Json::object();
        for (auto& [k, v] : call.body["values"].items()) cache["values"][k] = v;
        cache["received"] = call.body.value("received", false);
        Reply r;
        r.body = cache;
        return r;
    });

    // The pattern allows no '/', so a name is one segment, and it is looked up in the `images`
    // map, not on disk. The lock is held until the bytes are copied into the response.
    Raw("GET", R"(/media/([A-Za-z0-9_.\-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = images.find(req.matches[1]);
        if (it == images.end()) return WriteJson(res, 404, Error(404, "not_found", "no such image").body);
        res.status = 200;
        res.set_content(it->second, "image/png");
    });
}

void MainServerImpl::InternalRoutes() {
    // For the chat, game and social servers: who holds this token.
    Post("/internal/token/verify", {}, [this](Call& call) {
        // The route has no `auth`, so the caller proves itself here. A 403 speaks of the calling
        // server's key and a 401 of the token it asks about.
        if (!SameSecret(call.req.get_header_value("X-Internal-Key"), options.internalKey))
            return Error(403, "permission_denied", "Wrong internal key.");
        if (!call.body.contains("token") || !call.body["token"].is_string()) return Error(400, "invalid", "token");
        Statement s(db->Handle(),
                    "SELECT player_id FROM tokens WHERE hash = ?1 AND kind IN ('access', 'jwt') AND expires > ?2;");
        s.Bind(1, Platform::Sha256::Hex(call.body["token"].get<std::string>())).Bind(2, Now());
        Reply refused;
        refused.status = 401;
        refused.body = Json::parse(MainServer::TokenNotValidBody("access"));
        if (!s.Step()) return refused;
        auto p = FindPlayer(s.Int(0));
        if (!p || p->deleted) return Error(401, "user_not_found", "User not found");
        Reply r;
        r.body = {{"id", p->id},
                  {"uuid", p->uuid},
                  {"profile_name", p->profileName ? Json(*p->profileName) : Json(nullptr)},
                  {"avatar", {{"current", p->avatar}}}};
        return r;
    });
}

void MainServerImpl::ControlRoutes() {
    const RouteOptions control{.control = true};
    LobbyControlRoutes(control);
    // Makes a new player on each call. The tokens carry an empty device id.
    Post(ControlPath("tokens"), control, [this](Call&) {
        auto p = CreatePlayer(std::nullopt);
        if (!p) return Error(500, "server_error", "database");
        Reply r;
        r.body = {{"access", IssueToken(p->id, "", "access", options.accessTtlSeconds)},
                  {"refresh", IssueToken(p->id, "", "refresh", options.refreshTtlSeconds)},
                  {"id", p->id},
                  {"uuid", p->uuid}};
        return r;
    });
    // Without "player" an empty optional is passed on, and the kind defaults to access. Both
    // fields are checked before anything expires.
    Post(ControlPath("expire-tokens"), control, [this](Call& call) {
        std::optional<int64_t> player;
        if (call.body.contains("player")) {
            if (!call.body["player"].is_number_integer()) return Error(400, "invalid", "player");
            player = call.body["player"].get<int64_t>();
        }
        std::string kind = "access";
        if (call.body.contains("kind")) {
            if (!call.body["kind"].is_string()) return Error(400, "invalid", "kind");
            kind = call.body["kind"].get<std::string>();
            if (kind != "access" && kind != "refresh" && kind != "all") return Error(400, "invalid", "kind");
        }
        ExpireTokens(player, kind);
        return Reply{};
    });
    Post(ControlPath("reply"), control, [this](Call& call) {
        MainServer::ScriptedReply r;
        r.status = call.body.value("status", 200);
        r.body = call.body.value("body", std::string());
        r.delayMs = call.body.value("delayMs", 0);
        // The default of -1 keeps the script in force until a reset.
        r.times = call.body.value("times", -1);
        std::string path = call.body.value("path", std::string());
        // Scripts are looked up before routing, so one on a control path would hide that route,
        // the reset included.
        if (path.empty() || path.rfind(ControlPath(""), 0) == 0) return Error(400, "invalid", "path");
        scripts[path].push_back(std::move(r));
        return Reply{};
    });
    // Both settings are written on each call: one left out goes back to false or 0.
    Post(ControlPath("refresh-behaviour"), control, [this](Call& call) {
        refreshFails = call.body.value("fail", false);
        refreshDelayMs = call.body.value("delayMs", 0);
        return Reply{};
    });
    Get(ControlPath("stats"), control, [this](Call&) {
        Json counts = Json::object();
        for (const auto& [k, v] : requests) counts[k] = v;
        Reply r;
        r.body = {{"refreshCount", refreshCount}, {"requests", counts}};
        return r;
    });
    Get(ControlPath("sms"), control, [this](Call& call) {
        // `lastCodes` is keyed by the canonical number, so the number asked for has to be brought
        // to that form first.
        auto mobile = InputFieldChecker::CanonicalPhoneNumber(call.req.get_param_value("mobile"));
        if (!mobile) return Error(400, "invalid_mobile", "mobile");
        auto it = lastCodes.find(*mobile);
        if (it == lastCodes.end()) return Error(404, "not_found", "no code was sent to this number");
        Reply r;
        r.body = {{"mobile", *mobile}, {"code", it->second}};
        return r;
    });
    Post(ControlPath("player"), control, [this](Call& call) {
        std::optional<std::string> mobile;
        if (call.body.contains("mobile_number")) {
            if (!call.body["mobile_number"].is_string()) return Error(400, "invalid", "mobile_number");
            mobile = InputFieldChecker::CanonicalPhoneNumber(call.body["mobile_number"].get<std::string>());
            if (!mobile) return Error(400, "invalid_mobile", "Invalid mobile number.");
            // Checked before the player is made, so a taken number gets a clear 400.
            if (FindPlayerByMobile(*mobile)) return Error(400, "invalid", "mobile_number: taken");
        }
        std::string device = call.body.value("device_id", std::string("test-device"));
        auto p = CreatePlayer(mobile);
        if (!p) return Error(500, "server_error", "database");
        Reply r;
        r.body = {{"id", p->id},
                  {"uuid", p->uuid},
                  {"number", mobile ? Json(*mobile) : Json(nullptr)},
                  {"device_id", device},
                  {"credentials", Credentials(p->id, device, true)}};
        return r;
    });
    Post(ControlPath(R"(player/(\d+))"), control, [this](Call& call) {
        // The pattern admits digits only, but a number too large makes stoll throw, which Serve
        // answers with a 500.
        auto p = FindPlayer(std::stoll(call.req.matches[1]));
        if (!p) return Error(404, "not_found", "no such player");
        auto& b = call.body;
        // Types are checked before the first write, since the reads below assume integers.
        for (const char* key : {"coins", "gems", "blocked_until", "age_range"})
            if (b.contains(key) && !b[key].is_number_integer()) return Error(400, "invalid", key);
        if (b.contains("deleted") && !b["deleted"].is_boolean()) return Error(400, "invalid", "deleted");
        // ChangeBalance takes a difference, so the wanted amount less the present one is passed:
        // 500 asked with 120 held gives +380, and 0 gives -120. A key not sent, or a currency the
        // seed lacks, counts as done.
        auto setBalance = [&](const char* key, size_t index) {
            if (!b.contains(key) || index >= seed.accounts.currencies.size()) return true;
            const std::string& currency = seed.accounts.currencies[index].name;
            return ChangeBalance(p->id, currency, b[key].get<int64_t>() - Balance(p->id, currency), "test_control", "");
        };
        // Coins may already have changed when gems fail; the 400 makes Serve roll both back.
        if (!setBalance("coins", 0) || !setBalance("gems", 1)) return Error(400, "invalid", "balance below zero");
        if (auto refused = ApplyTestEconomy(p->id, b)) return *refused;
        if (b.contains("blocked_until"))
            Statement(db->Handle(), "UPDATE players SET blocked_until = ?1 WHERE id = ?2;")
                .Bind(1, b["blocked_until"].get<int64_t>()).Bind(2, p->id).Run();
        if (b.contains("age_range"))
            Statement(db->Handle(), "UPDATE players SET age_range = ?1 WHERE id = ?2;")
                .Bind(1, b["age_range"].get<int64_t>()).Bind(2, p->id).Run();
        if (b.contains("deleted"))
            Statement(db->Handle(), "UPDATE players SET deleted = ?1 WHERE id = ?2;")
                .Bind(1, int64_t(b["deleted"].get<bool>())).Bind(2, p->id).Run();
        return Reply{};
    });
    Post(ControlPath("clock"), control, [this](Call& call) {
        if (!call.body.contains("offset_seconds") || !call.body["offset_seconds"].is_number_integer())
            return Error(400, "invalid", "offset_seconds");
        // Replaces the offset and does not add to it, so 0 returns to real time.
        clockOffset = call.body["offset_seconds"].get<int64_t>();
        return Reply{};
    });
    // Outside the wrapper: it empties the tables the wrapper's transaction would hold.
    Raw("POST", ControlPath("reset"), [this](const httplib::Request& req, httplib::Response& res) {
        // Raw knows no RouteOptions, so the loopback check that Serve makes for the other control
        // routes is repeated here.
        if (!IsLoopback(req.remote_addr)) return WriteJson(res, 404, NotFound().body);
        std::lock_guard<std::mutex> lock(mutex);
        scripts.clear();
        requests.clear();
        lastHeaders.clear();
        refreshCount = 0;
        refreshFails = false;
        refreshDelayMs = 0;
        cache = Json::object();
        lastCodes.clear();
        clockOffset = 0;
        db->Empty();
        WriteJson(res, 200, Json::object());
    });
}

// ---- MainServer ----

MainServer::MainServer(MainServerOptions options) : impl_(std::make_unique<MainServerImpl>(std::move(options))) {}

// Joins the thread before `impl_` goes away, since the thread uses the server inside it;
// destroying a joinable std::thread would also end the program.
MainServer::~MainServer() { Stop(); }

// Returns true at once when already started. On failure `error` tells which step failed, and Start
// may be called again.
bool MainServer::Start() {
    auto& s = *impl_;
    if (s.thread.joinable()) return true;
    // Done once: after a failed bind the database stays, so the next Start does not register the
    // routes a second time. The order counts, as the database is opened only with a good seed.
    if (!s.db) {
        auto seeded = LoadSeed(s.options.seedFolder.empty() ? DefaultSeedFolder() : s.options.seedFolder);
        if (!seeded.seed) {
            s.error = "seed: " + seeded.error;
            return false;
        }
        s.seed = std::move(*seeded.seed);
        s.db = std::make_unique<MainServerDatabase>(s.options.db);
        if (!s.db->IsOpen()) {
            s.error = "database " + s.options.db + ": " + s.db->Error();
            // Cleared so that the next Start goes through the whole set-up again.
            s.db.reset();
            return false;
        }
        s.salt = s.db->MetaValue("code_salt", Platform::SecureRandom::Hex(16));
        s.Routes();
    }
    // Port 0 lets the system choose a free one; `port` then holds the real number. A failed bind
    // gives -1 either way.
    if (s.options.port == 0) {
        s.port = s.server.bind_to_any_port(s.options.address);
    } else {
        s.port = s.server.bind_to_port(s.options.address, s.options.port) ? s.options.port : -1;
    }
    if (s.port <= 0) {
        s.error = "cannot bind " + s.options.address + ":" + std::to_string(s.options.port);
        return false;
    }
    // Stop leaves this true, which would make every Sleep return at once after a restart.
    s.stopping = false;
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Waits at most 500 times 2 ms, about a second, for the listener to come up, so a caller may
    // connect as soon as Start returns true.
    for (int i = 0; i < 500 && !s.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return s.server.is_running();
}

// `stopping` is set first so that delayed requests wake up; otherwise the join would wait for
// their full delay. The database stays open, and a second call does nothing.
void MainServer::Stop() {
    auto& s = *impl_;
    if (!s.thread.joinable()) return;
    s.stopping = true;
    s.server.stop();
    s.thread.join();
}

int MainServer::Port() const { return impl_->port; }
// Uses the bound port, so it is meaningful only after a successful Start.
std::string MainServer::BaseUrl() const { return "http://" + impl_->options.address + ":" + std::to_string(impl_->port); }
const std::string& MainServer::Error() const { return impl_->error; }

// Makes a new player and a token pair for it in a transaction of its own, since Serve is not
// involved. Before the first Start there is no database, and the pair comes back unfilled.
MainServer::TokenPair MainServer::IssueTokens() {
    auto& s = *impl_;
    std::lock_guard<std::mutex> lock(s.mutex);
    TokenPair pair;
    if (!s.db) return pair;
    s.db->Begin();
    auto p = s.CreatePlayer(std::nullopt);
    if (p) {
        pair.access = s.IssueToken(p->id, "", "access", s.options.accessTtlSeconds);
        pair.refresh = s.IssueToken(p->id, "", "refresh", s.options.refreshTtlSeconds);
        pair.id = p->id;
        pair.uuid = p->uuid;
    }
    s.db->Commit();
    return pair;
}

// Passes no player, so it is not limited to one; without a database it does nothing.
void MainServer::ExpireAccessTokens() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->db) impl_->ExpireTokens(std::nullopt, "access");
}

void MainServer::ExpireRefreshTokens() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->db) impl_->ExpireTokens(std::nullopt, "refresh");
}

// Appends to the path's queue: an earlier script with a negative `times` keeps this one from being
// used. The path must equal the request's path, without a query.
void MainServer::SetReply(const std::string& path, ScriptedReply reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->scripts[path].push_back(std::move(reply));
}

void MainServer::SetRefreshBehaviour(bool fail, int delayMs) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->refreshFails = fail;
    impl_->refreshDelayMs = delayMs;
}

// Replaces an image of the same name. Only names of letters, digits, '_', '.' and '-' can be
// fetched, as the /media/ pattern matches no others. Images outlast Reset.
void MainServer::SetImage(const std::string& name, std::string bytes) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->images[name] = std::move(bytes);
}

// Puts the shared state back under one lock, so no request sees it half done. It may be called
// before Start, when there is no database to empty.
void MainServer::Reset() {
    auto& s = *impl_;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scripts.clear();
    s.requests.clear();
    s.lastHeaders.clear();
    s.refreshCount = 0;
    s.refreshFails = false;
    s.refreshDelayMs = 0;
    s.cache = Json::object();
    s.lastCodes.clear();
    s.clockOffset = 0;
    s.maintenance = false;
    s.gameServerDown = false;
    s.LoadMatchTypes();
    if (s.db) s.db->Empty();
}

int MainServer::RefreshCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->refreshCount;
}

// Takes the concrete path, not a route pattern; one never counted gives 0.
int MainServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->requests.find(path);
    return it == impl_->requests.end() ? 0 : it->second;
}

nlohmann::ordered_json MainServer::CacheState() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Copied while the lock is held, so the caller's value does not change with later requests.
    return impl_->cache;
}

// Names are in lower case and credentials read "<set>", as CountRequest stored them; an uncounted
// path gives an empty map.
std::map<std::string, std::string> MainServer::LastHeaders(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->lastHeaders.find(path);
    return it == impl_->lastHeaders.end() ? std::map<std::string, std::string>{} : it->second;
}

// The number must already be in canonical form, since this lookup does not convert it as the sms
// route does. Empty when no code is stored.
std::string MainServer::LastCode(const std::string& mobile) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->lastCodes.find(mobile);
    return it == impl_->lastCodes.end() ? std::string() : it->second;
}

void MainServer::SetClockOffset(int64_t seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->clockOffset = seconds;
}

// Any type but "access" is labelled RefreshToken. The ordered JSON type keeps the keys as written
// here, and the extra braces make `messages` an array holding one object.
std::string MainServer::TokenNotValidBody(const std::string& tokenType) {
    nlohmann::ordered_json j;
    j["detail"] = "Given token not valid for any token type";
    j["code"] = "token_not_valid";
    j["messages"] = nlohmann::ordered_json::array(
        {{{"token_class", tokenType == "access" ? "AccessToken" : "RefreshToken"},
          {"token_type", tokenType},
          {"message", "Token is invalid or expired"}}});
    return j.dump();
}

}  // namespace Servers::MainServer
