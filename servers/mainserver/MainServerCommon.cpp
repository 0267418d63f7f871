// The common configuration, the cohort and the analytics records of the local main server.
#include <algorithm>
#include <cctype>

#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string LowerText(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// FNV-1a of the decimal id: the same account always falls in the same cohort.
uint64_t StableHash(int64_t id) {
    // CohortFor stores no assignment and recomputes the pick from this value on each call, so
    // changing the start value, the multiplier or the decimal text would move existing players to
    // other cohorts.
    uint64_t h = 1469598103934665603ull;
    for (char c : std::to_string(id)) {
        h ^= uint64_t(uint8_t(c));
        h *= 1099511628211ull;
    }
    return h;
}

// Parts of a URL as ParseAddress returns them; a returned value has a non-empty host and a port
// above 0.
struct Address {
    std::string scheme, host;
    int port = 0;
};

// "scheme://host:port"; nullopt for anything else.
std::optional<Address> ParseAddress(const std::string& url) {
    const auto sep = url.find("://");
    if (sep == std::string::npos) return std::nullopt;
    Address a;
    a.scheme = url.substr(0, sep);
    std::string rest = url.substr(sep + 3);
    // The path has to go before the search for the colon, otherwise a colon inside the path would
    // be taken for the port separator.
    if (auto slash = rest.find('/'); slash != std::string::npos) rest = rest.substr(0, slash);
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos) {
        a.host = rest;
        a.port = a.scheme == "https" ? 443 : 80;
    } else {
        a.host = rest.substr(0, colon);
        // atoi gives 0 for text that does not start with a number, and the check below turns that
        // into nullopt.
        a.port = std::atoi(rest.substr(colon + 1).c_str());
    }
    if (a.host.empty() || a.port <= 0) return std::nullopt;
    return a;
}

}  // namespace

// Without a player id, or without a weighted list whose weights add up to more than 0, the answer
// is the seeded default cohort, or the built-in DEF when the seed has none.
Json MainServerImpl::CohortFor(std::optional<int64_t> playerId) const {
    const Json cohorts = seed.sections.count("cohorts") ? Json(seed.sections.at("cohorts")) : Json::object();
    Json chosen = cohorts.value("default", Json{{"name", "DEF"}, {"uuid", ""}, {"id", 0}, {"random_match_type_name", "simple_8players"}});
    if (playerId && cohorts.contains("weighted") && cohorts["weighted"].is_array()) {
        int64_t total = 0;
        // A negative weight counts as 0 here and in the loop below; both must clamp alike, or the
        // pick could run past the end of the list.
        for (const auto& c : cohorts["weighted"]) total += std::max<int64_t>(0, c.value("weight", int64_t(0)));
        if (total > 0) {
            // The pick lies in 0 to total - 1 and each weight is taken off until it drops below 0.
            // With weights 30 and 70 and a pick of 45, the first leaves 15 and the second -55, so
            // the second cohort is chosen. An entry of weight 0 can't be chosen. Changing a weight
            // or the order of the list can move players.
            int64_t pick = int64_t(StableHash(*playerId) % uint64_t(total));
            for (const auto& c : cohorts["weighted"]) {
                pick -= std::max<int64_t>(0, c.value("weight", int64_t(0)));
                if (pick < 0) {
                    chosen = c;
                    break;
                }
            }
        }
    }
    return chosen;
}

std::string MainServerImpl::CohortNameFor(int64_t playerId) const { return CohortFor(playerId).value("name", "DEF"); }

// Builds the answer afresh on each call from a copy of the seed section, so overrides act from the
// next request and the seed itself stays unchanged.
Json MainServerImpl::CommonConfiguration() const {
    Json e = seed.sections.count("common_config") ? Json(seed.sections.at("common_config")) : Json::object();
    if (!e.is_object()) e = Json::object();
    // The policy is taken out of the top level and goes back in at the end as a json_config entry,
    // after an override had its chance to replace it.
    Json policy = e.contains("adnetwork_policy") ? e["adnetwork_policy"] : Json::object();
    e.erase("adnetwork_policy");
    // The code below appends to json_config, so it must be an array from here on.
    if (!e.contains("json_config") || !e["json_config"].is_array()) e["json_config"] = Json::array();
    // Overrides of the control route: top-level keys replace, json_config entries by name.
    for (auto& [k, v] : commonOverrides.items()) {
        if (k == "json_config" && v.is_array()) {
            for (const auto& entry : v) {
                if (!entry.is_object()) continue;
                const std::string name = entry.value("name", "");
                bool replaced = false;
                // An override entry replaces the whole old entry of that name, not single members
                // of it; a name not found is appended.
                for (auto& old : e["json_config"])
                    if (old.is_object() && old.value("name", "") == name) old = entry, replaced = true;
                if (!replaced) e["json_config"].push_back(entry);
            }
        } else if (k == "startup_popups" && v.is_array()) {
            // The override is the bare list of popups, which is wrapped as the "data" member of
            // the config of the entry with this name.
            bool replaced = false;
            for (auto& old : e["json_config"])
                if (old.is_object() && old.value("name", "") == "startup_popups") old["config"] = {{"data", v}}, replaced = true;
            if (!replaced) e["json_config"].push_back({{"name", "startup_popups"}, {"config", {{"data", v}}}});
        } else if (k == "adnetwork_policy") {
            policy = v;
        } else {
            e[k] = v;
        }
    }
    // server_time here and servers below are set after the overrides, so overrides of these two
    // keys have no effect.
    e["server_time"] = Now();
    Json servers = Json::array();
    servers.push_back({{"name", "nakama"},
                       {"url", options.gameServerScheme + "://" + options.gameServerHost + ":" + std::to_string(options.gameServerPort)}});
    if (!options.socialUrl.empty()) {
        // The social server is listed as soon as its URL is set, but the socket entry is added
        // only when the URL can be split into its parts.
        servers.push_back({{"name", "socket_social"}, {"url", options.socialUrl}});
        if (auto a = ParseAddress(options.socialUrl))
            e["json_config"].push_back({{"name", "social_socket_config"},
                                        {"config", {{"channel", "social"}, {"port", a->port}, {"scheme", a->scheme}, {"url", a->host}, {"ip", a->host}}}});
    }
    e["servers"] = servers;
    // A policy without these members counts as active with an empty config.
    Json entry = {{"name", "adnetwork_policy"}, {"is_active", policy.value("is_active", true)},
                  {"config", policy.value("config", Json::object())}};
    e["json_config"].push_back(entry);
    // The client gets a list that holds this single object.
    return Json::array({e});
}

void MainServerImpl::CommonRoutes() {
    Get("/api/common/configuration/", {}, [this](Call&) {
        if (maintenance) return Error(503, "maintenance_mode", "The servers are being updated.");
        Reply r;
        r.body = CommonConfiguration();
        return r;
    });
    // The caller's cohort; the default one without a token.
    Get("/api/common/cohort", {}, [this](Call& call) {
        std::optional<int64_t> id;
        // A header that fails authentication is refused rather than answered with the default
        // cohort; id is set only after call.player is known.
        if (!call.req.get_header_value("Authorization").empty()) {
            if (auto refused = Authenticate(call)) return *refused;
            id = call.player->id;
        }
        const Json c = CohortFor(id);
        Reply r;
        // The defaults are repeated because a weighted entry is taken from the seed as it stands
        // and may lack members.
        r.body = {{"name", c.value("name", "DEF")},
                  {"uuid", c.value("uuid", "")},
                  {"id", c.value("id", 0)},
                  {"json_config",
                   Json::array({{{"id", 1},
                                 {"uuid", c.value("uuid", "")},
                                 {"is_active", true},
                                 {"name", "random_match"},
                                 {"config", {{"random_match_type_name", c.value("random_match_type_name", "simple_8players")}}}}})}};
        return r;
    });
    // The player's coin and gem movements since the last read, every member a string.
    Get("/api/player/flurry/", {.auth = true}, [this](Call& call) {
        const int64_t player = call.player->id;
        // A reference, so that moving the mark in the loop is remembered for the next read. Rows
        // already passed are not sent again.
        int64_t& mark = flurryReadMark[player];
        // The subquery sums the player's movements in that currency up to and including the row:
        // deltas of 100 and -30 give totals of 100 and 70. It counts rows before the mark too, so
        // totals carry on across reads.
        Statement s(db->Handle(),
                    "SELECT id, currency, delta, reason, time, "
                    "(SELECT SUM(l2.delta) FROM ledger l2 WHERE l2.player_id = l.player_id AND l2.currency = l.currency "
                    "AND l2.id <= l.id) FROM ledger l WHERE player_id = ?1 AND id > ?2 ORDER BY id;");
        s.Bind(1, player).Bind(2, mark);
        Json list = Json::array();
        while (s.Step()) {
            // Moved before the currency check, so that rows of other currencies are passed over
            // once and not read again.
            mark = std::max(mark, s.Int(0));
            const std::string currency = s.Text(1);
            const std::string lower = LowerText(currency);
            if (lower != "coin" && lower != "gem") continue;
            // The currency goes out in the ledger's own spelling; the lower-case copy serves only
            // the comparison.
            list.push_back({{"currency", currency},
                            {"amount", std::to_string(s.Int(2))},
                            {"resourceZone", s.Text(3)},
                            {"createdAt", std::to_string(s.Int(4))},
                            {"sessionNumber", std::to_string(call.player->sessionNumber)},
                            {"totalAmount", std::to_string(s.Int(5))}});
        }
        Reply r;
        r.body = list;
        return r;
    });
}

void MainServerImpl::CommonControlRoutes() {
    const RouteOptions control{.control = true};
    Post(ControlPath("config"), control, [this](Call& call) {
        // Keys add up over several calls, but a key sent again replaces its whole earlier value: a
        // second json_config list drops the entries of the first.
        for (auto& [k, v] : call.body.items()) commonOverrides[k] = v;
        Reply r;
        r.body = {{"overrides", commonOverrides}};
        return r;
    });
}

}  // namespace Servers::MainServer
