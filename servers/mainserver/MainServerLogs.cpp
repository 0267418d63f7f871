// The log route: players' encrypted reports and log savers' batches, stored by the caller's
// player; the control interface reads a report back by its code.
#include "platform/core/Debug.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

constexpr size_t DefaultBodyBytes = 64 * 1024;
constexpr size_t LogBodyBytes = 2 * 1024 * 1024;
constexpr const char* LogRoute = "/api/common/log/";
constexpr size_t MaxNameLength = 128;

bool Loopback(const std::string& address) {
    return address == "::1" || address == "::ffff:127.0.0.1" || address.rfind("127.", 0) == 0;
}

}  // namespace

size_t MainServerImpl::MaxBodyFor(const std::string& path) {
    return path == LogRoute ? LogBodyBytes : DefaultBodyBytes;
}

size_t MainServerImpl::LargestBody() { return LogBodyBytes; }

void MainServerImpl::LogRoutes() {
    // Two body forms: a player's report ("config" an empty text) and a saver's batch ("config"
    // the device information, with the match and player ids).
    Post(LogRoute, {.auth = true}, [this](Call& call) {
        const Json& b = call.body;
        auto text = [&](const char* key) { return b.contains(key) && b[key].is_string(); };
        if (!text("name") || b["name"].get<std::string>().empty() || b["name"].get<std::string>().size() > MaxNameLength)
            return Error(400, "invalid", "name: expected a text of 1 to 128 characters");
        if (!text("content")) return Error(400, "invalid", "content: expected a text");
        if (!b.contains("category") || !b["category"].is_number_integer())
            return Error(400, "invalid", "category: expected a whole number");
        if (b.contains("config") && !b["config"].is_string() && !b["config"].is_object())
            return Error(400, "invalid", "config: expected a text or an object");
        for (const char* key : {"target_id", "secondary_id"})
            if (b.contains(key) && !b[key].is_string()) return Error(400, "invalid", std::string(key) + ": expected a text");
        const Json config = b.value("config", Json(""));
        Statement s(db->Handle(),
                    "INSERT INTO logs (player_id, name, category, content, config, target_id, secondary_id, created) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);");
        s.Bind(1, call.player->id)
            .Bind(2, b["name"].get<std::string>())
            .Bind(3, b["category"].get<int64_t>())
            .Bind(4, b["content"].get<std::string>())
            .Bind(5, config.is_string() ? config.get<std::string>() : config.dump())
            .Bind(6, b.value("target_id", std::string()))
            .Bind(7, b.value("secondary_id", std::string()))
            .Bind(8, Now());
        if (!s.Run()) return Error(500, "server_error", "database");
        Reply r;
        r.status = 201;
        return r;
    });
}

void MainServerImpl::LogControlRoutes() {
    // The stored contents of one report code as text, one upload a line, oldest first.
    Raw("GET", ControlPath("logs"), [this](const httplib::Request& req, httplib::Response& res) {
        if (!Loopback(req.remote_addr)) {
            res.status = 404;
            res.set_content(Error(404, "not_found", "Not found.").body.dump(), "application/json");
            return;
        }
        const std::string name = req.get_param_value("name");
        if (name.empty()) {
            res.status = 400;
            res.set_content(Error(400, "invalid", "name: required").body.dump(), "application/json");
            return;
        }
        std::string out;
        {
            std::lock_guard<std::mutex> lock(mutex);
            Statement s(db->Handle(), "SELECT content FROM logs WHERE name = ?1 ORDER BY id;");
            s.Bind(1, name);
            while (s.Step()) {
                std::string content = s.Text(0);
                // One upload a line: line breaks inside a content are dropped (Base64 ignores them).
                std::erase_if(content, [](char c) { return c == '\n' || c == '\r'; });
                out += content + "\n";
            }
        }
        res.status = out.empty() ? 404 : 200;
        res.set_content(out, "text/plain; charset=utf-8");
    });
}

}  // namespace Servers::MainServer
