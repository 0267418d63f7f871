#pragma once
// The local stand-in of the main HTTP server: accounts' tokens, a few meta endpoints and a
// scripted-reply table, on 127.0.0.1. Tests start it in-process on a free port (port 0) and
// steer it through the C++ calls below or the control endpoints (ControlPath); the executable
// serves the same for local play. Header-only so a test program can hold it without linking
// every area of the game.
//
// Control endpoints under ControlPath (POST, JSON bodies):
//   tokens            -> {"access","refresh"}: issues a fresh pair
//   expire-tokens     every issued access token stops being valid
//   reply             {"path","status","body","delayMs","times"}: scripted replies
//   refresh-behaviour {"fail","delayMs"}
//   reset             forgets scripts, tokens and counters
//   GET stats         {"refreshCount","requests":{path:count}}
#include <string_view>

#include <httplib.h>
// <arpa/nameser_compat.h>, pulled in by httplib, defines DELETE; the request verbs need the name.
#ifdef DELETE
#undef DELETE
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <cctype>
#include <cstdlib>

namespace Servers::MainServer {

// The control endpoints share one prefix, which scripted replies may not take over.
inline std::string ControlPath(std::string_view name) { return std::string("/test") + "/" + std::string(name); }

struct MainServerOptions {
    std::string address = "127.0.0.1";
    int port = 0;  // 0 = any free port
    bool testControl = true;
    // The game server named in the match-join replies.
    std::string gameServerHost = "127.0.0.1";
    int gameServerPort = 7350;
    std::string gameServerScheme = "http";
    std::string gameServerKey;  // empty: $PARDAVEL_GAMESERVER_KEY
    // Seats of every match type (the matchmaker's minimum and maximum).
    int matchMinPlayer = 5;
    int matchMaxPlayer = 5;
};

class MainServer {
public:
    struct ScriptedReply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        int times = -1;  // -1 = until cleared
    };
    struct TokenPair {
        std::string access;
        std::string refresh;
    };

    explicit MainServer(MainServerOptions options = {}) : options_(std::move(options)) {
        // The library's default also sets SO_REUSEPORT, which would let a second server share a
        // port that is in use instead of failing to bind it.
        server_.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
        });
        Routes();
    }
    ~MainServer() { Stop(); }
    MainServer(const MainServer&) = delete;
    MainServer& operator=(const MainServer&) = delete;

    bool Start() {
        if (thread_.joinable()) return true;
        if (options_.port == 0) {
            port_ = server_.bind_to_any_port(options_.address);
        } else {
            port_ = server_.bind_to_port(options_.address, options_.port) ? options_.port : -1;
        }
        if (port_ <= 0) {
            error_ = "cannot bind " + options_.address + ":" + std::to_string(options_.port);
            return false;
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server_.is_running();
    }
    void Stop() {
        if (!thread_.joinable()) return;
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://" + options_.address + ":" + std::to_string(port_); }
    const std::string& Error() const { return error_; }

    // ---- control ----
    TokenPair IssueTokens() {
        std::lock_guard<std::mutex> lock(mutex_);
        TokenPair pair{NewTokenLocked("a"), NewTokenLocked("r")};
        access_.insert(pair.access);
        refresh_.insert(pair.refresh);
        return pair;
    }
    void ExpireAccessTokens() {
        std::lock_guard<std::mutex> lock(mutex_);
        access_.clear();
    }
    void ExpireRefreshTokens() {
        std::lock_guard<std::mutex> lock(mutex_);
        refresh_.clear();
    }
    // Replies to `path` (any verb) with this instead of its route.
    void SetReply(const std::string& path, ScriptedReply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        scripts_[path].push_back(std::move(reply));
    }
    void SetRefreshBehaviour(bool fail, int delayMs) {
        std::lock_guard<std::mutex> lock(mutex_);
        refreshFails_ = fail;
        refreshDelayMs_ = delayMs;
    }
    void SetImage(const std::string& name, std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        images_[name] = std::move(bytes);
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        scripts_.clear();
        access_.clear();
        refresh_.clear();
        requests_.clear();
        refreshCount_ = 0;
        refreshFails_ = false;
        refreshDelayMs_ = 0;
        cache_.clear();
        lastHeaders_.clear();
        rooms_.clear();
    }
    int RefreshCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return refreshCount_;
    }
    int RequestCount(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }
    // The key-value cache the client sent, with its "received" mark.
    nlohmann::ordered_json CacheState() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return cache_;
    }
    // Headers of the last request to `path` (lower-case names).
    std::map<std::string, std::string> LastHeaders(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = lastHeaders_.find(path);
        return it == lastHeaders_.end() ? std::map<std::string, std::string>{} : it->second;
    }

    // The reply of an access check that failed, as the real server words it.
    static std::string TokenNotValidBody(const std::string& tokenType) {
        nlohmann::ordered_json j;
        j["detail"] = "Given token not valid for any token type";
        j["code"] = "token_not_valid";
        j["messages"] = nlohmann::ordered_json::array(
            {{{"token_class", tokenType == "access" ? "AccessToken" : "RefreshToken"},
              {"token_type", tokenType},
              {"message", "Token is invalid or expired"}}});
        return j.dump();
    }

private:
    static std::string Lower(std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    std::string NewTokenLocked(const char* prefix) {
        static const char* hex = "0123456789abcdef";
        std::string t = prefix;
        t += '-';
        for (int i = 0; i < 24; ++i) t += hex[rng_() % 16];
        return t;
    }
    static nlohmann::ordered_json ParseBody(const httplib::Request& req) {
        auto j = nlohmann::ordered_json::parse(req.body, nullptr, false);
        return j.is_discarded() ? nlohmann::ordered_json::object() : j;
    }
    static void Json(httplib::Response& res, int status, const nlohmann::ordered_json& body) {
        res.status = status;
        res.set_content(body.dump(), "application/json");
    }
    bool Authorized(const httplib::Request& req) {
        std::string h = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        if (h.rfind(prefix, 0) != 0) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        return access_.count(h.substr(prefix.size())) > 0;
    }
    // Runs `fn` for an authorized caller; otherwise the access token's 401.
    template <class Fn>
    httplib::Server::Handler Protected(Fn fn) {
        return [this, fn](const httplib::Request& req, httplib::Response& res) {
            if (!Authorized(req)) {
                res.status = 401;
                res.set_content(TokenNotValidBody("access"), "application/json");
                return;
            }
            fn(req, res);
        };
    }
    void Sleep(int ms) {
        for (int waited = 0; waited < ms && !stopping_; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // The match types: 1 the policy-card game, 2 the night-and-day game.
    nlohmann::ordered_json MatchTypes() const {
        auto type = [this](int id, const char* name) {
            return nlohmann::ordered_json{{"id", id},
                                          {"name", name},
                                          {"is_active", true},
                                          {"min_player", options_.matchMinPlayer},
                                          {"max_player", options_.matchMaxPlayer},
                                          {"matchmaking_query", ""},
                                          {"json_config", nlohmann::ordered_json::array()}};
        };
        return nlohmann::ordered_json::array({type(1, "policy"), type(2, "nightday")});
    }
    // The server list of a can-join or can-rejoin reply: the game server only (no voice).
    nlohmann::ordered_json ServersReply() const {
        std::string key = options_.gameServerKey;
        if (key.empty())
            if (const char* env = std::getenv("PARDAVEL_GAMESERVER_KEY")) key = env;
        nlohmann::ordered_json gameServer{
            {"type", {{"name", "nakama2"}}},
            {"ip", options_.gameServerHost},
            {"port", options_.gameServerPort},
            {"config", nlohmann::ordered_json::array(
                           {{{"name", "nakama2_client_key"},
                             {"config", {{"key", key}, {"scheme", options_.gameServerScheme}}}}})}};
        return {{"servers", nlohmann::ordered_json::array({gameServer})}};
    }
    static bool ValidMatchId(const std::string& id) {
        if (id.empty() || id.size() > 128) return false;
        for (char c : id)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
        return true;
    }
    nlohmann::ordered_json RoomLocked(const std::string& matchId) const {
        auto it = rooms_.find(matchId);
        nlohmann::ordered_json players = nlohmann::ordered_json::array();
        if (it != rooms_.end())
            for (const auto& p : it->second) players.push_back(p);
        return {{"players", players}};
    }

    void MatchRoutes() {
        server_.Get("/api/match/type/", Protected([this](const httplib::Request&, httplib::Response& res) {
            Json(res, 200, MatchTypes());
        }));
        server_.Get(R"(/api/match/type/(\d+)/can_join/)", Protected([this](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.matches[1];
            if (id != "1" && id != "2") return Json(res, 404, {{"code", "not_found"}, {"detail", "no such match type"}});
            Json(res, 200, ServersReply());
        }));
        // A matched player names itself for the room; the reply lists the room so far.
        server_.Post(R"(/api/match/([^/]+)/join/)", Protected([this](const httplib::Request& req, httplib::Response& res) {
            const std::string matchId = req.matches[1];
            auto body = ParseBody(req);
            if (!ValidMatchId(matchId) || !body.is_object() || !body.contains("uuid") || !body["uuid"].is_string() ||
                body["uuid"].get<std::string>().empty())
                return Json(res, 400, {{"code", "invalid"}, {"detail", "a match id and the player's uuid are needed"}});
            auto text = [&](const char* key, const char* fallback) {
                return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string(fallback);
            };
            std::lock_guard<std::mutex> lock(mutex_);
            auto& room = rooms_[matchId];
            const std::string uuid = body["uuid"].get<std::string>();
            bool known = false;
            for (const auto& p : room) known = known || p["uuid"] == uuid;
            if (!known) {
                if (room.size() >= 64) return Json(res, 409, {{"code", "room_full"}, {"detail", "the room is full"}});
                room.push_back({{"profile_name", text("profile_name", "")},
                                {"avatar", {{"current", text("avatar", "")}}},
                                {"frame", text("frame", "1")},
                                {"nameplate", text("nameplate", "1")},
                                {"id", static_cast<int64_t>(nextPlayerId_++)},
                                {"uuid", uuid}});
            }
            Json(res, 200, RoomLocked(matchId));
        }));
        server_.Post(R"(/api/match/([^/]+)/re_join/)", Protected([this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!rooms_.count(req.matches[1])) return Json(res, 404, {{"code", "not_found"}, {"detail", "no such match"}});
            Json(res, 200, ServersReply());
        }));
        server_.Get(R"(/api/match/([^/]+)/)", Protected([this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            Json(res, 200, RoomLocked(req.matches[1]));
        }));
    }

    void Routes() {
        MatchRoutes();
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            std::optional<ScriptedReply> scripted;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++requests_[req.path];
                auto& h = lastHeaders_[req.path];
                h.clear();
                for (const auto& [k, v] : req.headers) h[Lower(k)] = v;
                auto it = scripts_.find(req.path);
                if (it != scripts_.end() && !it->second.empty()) {
                    scripted = it->second.front();
                    if (it->second.front().times > 0 && --it->second.front().times == 0) it->second.pop_front();
                }
            }
            if (!scripted) return httplib::Server::HandlerResponse::Unhandled;
            Sleep(scripted->delayMs);
            res.status = scripted->status;
            if (!scripted->body.empty()) res.set_content(scripted->body, "application/json");
            return httplib::Server::HandlerResponse::Handled;
        });

        // Echo of what the client sent; headers by lower-case name.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            nlohmann::ordered_json headers = nlohmann::ordered_json::object();
            for (const auto& [k, v] : req.headers) headers[Lower(k)] = v;
            Json(res, 200, {{"method", req.method}, {"headers", headers}, {"body", req.body}});
        };
        server_.Get("/api/echo/", echo);
        server_.Post("/api/echo/", echo);
        server_.Put("/api/echo/", echo);
        server_.Patch("/api/echo/", echo);
        server_.Delete("/api/echo/", echo);
        server_.Get("/api/protected/echo/", Protected(echo));
        server_.Post("/api/protected/echo/", Protected(echo));

        server_.Post("/api/player/token/refresh/", [this](const httplib::Request& req, httplib::Response& res) {
            auto body = ParseBody(req);
            std::string refresh = body.value("refresh", std::string());
            int delay;
            bool fail;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++refreshCount_;
                delay = refreshDelayMs_;
                fail = refreshFails_;
            }
            Sleep(delay);
            std::lock_guard<std::mutex> lock(mutex_);
            if (fail || !refresh_.count(refresh)) {
                res.status = 401;
                res.set_content(TokenNotValidBody("refresh"), "application/json");
                return;
            }
            std::string access = NewTokenLocked("a");
            access_.insert(access);
            Json(res, 200, {{"access", access}});
        });

        server_.Post("/api/fcm/", Protected([](const httplib::Request& req, httplib::Response& res) {
            auto body = ParseBody(req);
            if (!body.contains("registration_id") || !body.contains("device_id")) {
                Json(res, 400, {{"code", "invalid"}, {"detail", "registration_id and device_id are required"}});
                return;
            }
            Json(res, 201, body);
        }));

        // The server-side key-value cache: the client's values, and whether they arrived.
        server_.Post("/api/cache/", [this](const httplib::Request& req, httplib::Response& res) {
            auto body = nlohmann::ordered_json::parse(req.body, nullptr, false);
            if (body.is_discarded() || !body.is_object() || !body.contains("values") || !body["values"].is_object()) {
                Json(res, 400, {{"code", "invalid"}, {"detail", "values must be an object"}});
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (!cache_.is_object()) cache_ = nlohmann::ordered_json::object();
            for (auto& [k, v] : body["values"].items()) cache_["values"][k] = v;
            cache_["received"] = body.value("received", false);
            Json(res, 200, cache_);
        });

        server_.Get(R"(/media/([A-Za-z0-9_.\-]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = images_.find(req.matches[1]);
            if (it == images_.end()) {
                Json(res, 404, {{"code", "not_found"}, {"detail", "no such image"}});
                return;
            }
            res.status = 200;
            res.set_content(it->second, "image/png");
        });

        if (!options_.testControl) return;
        server_.Post(ControlPath("tokens"), [this](const httplib::Request&, httplib::Response& res) {
            auto pair = IssueTokens();
            Json(res, 200, {{"access", pair.access}, {"refresh", pair.refresh}});
        });
        server_.Post(ControlPath("expire-tokens"), [this](const httplib::Request&, httplib::Response& res) {
            ExpireAccessTokens();
            Json(res, 200, nlohmann::ordered_json::object());
        });
        server_.Post(ControlPath("reply"), [this](const httplib::Request& req, httplib::Response& res) {
            auto body = ParseBody(req);
            ScriptedReply r;
            r.status = body.value("status", 200);
            r.body = body.value("body", std::string());
            r.delayMs = body.value("delayMs", 0);
            r.times = body.value("times", -1);
            std::string path = body.value("path", std::string());
            if (path.empty() || path.rfind(ControlPath(""), 0) == 0) {
                Json(res, 400, {{"code", "invalid"}, {"detail", "path"}});
                return;
            }
            SetReply(path, r);
            Json(res, 200, nlohmann::ordered_json::object());
        });
        server_.Post(ControlPath("refresh-behaviour"), [this](const httplib::Request& req, httplib::Response& res) {
            auto body = ParseBody(req);
            SetRefreshBehaviour(body.value("fail", false), body.value("delayMs", 0));
            Json(res, 200, nlohmann::ordered_json::object());
        });
        server_.Post(ControlPath("reset"), [this](const httplib::Request&, httplib::Response& res) {
            Reset();
            Json(res, 200, nlohmann::ordered_json::object());
        });
        server_.Get(ControlPath("stats"), [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            nlohmann::ordered_json requests = nlohmann::ordered_json::object();
            for (const auto& [k, v] : requests_) requests[k] = v;
            Json(res, 200, {{"refreshCount", refreshCount_}, {"requests", requests}});
        });
    }

    MainServerOptions options_;
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
    std::string error_;

    mutable std::mutex mutex_;
    std::mt19937_64 rng_{std::random_device{}()};
    std::set<std::string> access_;
    std::set<std::string> refresh_;
    std::map<std::string, std::deque<ScriptedReply>> scripts_;
    std::map<std::string, int> requests_;
    std::map<std::string, std::map<std::string, std::string>> lastHeaders_;
    std::map<std::string, std::string> images_;
    nlohmann::ordered_json cache_ = nlohmann::ordered_json::object();
    std::map<std::string, std::vector<nlohmann::ordered_json>> rooms_;
    int64_t nextPlayerId_ = 1;
    int refreshCount_ = 0;
    bool refreshFails_ = false;
    int refreshDelayMs_ = 0;
};

}  // namespace Servers::MainServer
