// The inbox, player reports with their reasons, the lucky wheel and referrals. Mails, reasons,
// the wheel and the referral slots come from the seed; reports, spins and referrals are stored.
// Grants go through the ledger with the references "lucky_wheel:<player>:<wheel>:<spin time>",
// "referral_invitee:<invitee>" and "referral_inviter:<inviter>:<invitee>".
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// Three and a half hours in seconds, 12600; it must match the fixed "+03:30" suffix that
// TehranTime writes.
constexpr int64_t TehranOffset = 3 * 3600 + 30 * 60;

// ISO 8601 on Tehran's clock with its offset.
std::string TehranTime(int64_t unixSeconds) {
    // The shift comes before gmtime_r, which applies no zone of its own, so the broken-down fields
    // read as Tehran's clock whatever the host's time zone is. Unix time 0 becomes
    // 1970-01-01T03:30:00+03:30.
    std::time_t t = std::time_t(unixSeconds + TehranOffset);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S+03:30", &tm);
    return buf;
}

// One inbox message from the seed. The members beside fields are the ones the server filters and
// sorts out by itself; fields holds the remaining keys, which mailJson passes to the client as
// they are.
struct SeedMail {
    int64_t id = 0;
    std::string mobile;  // the private mail's owner; empty for a public one
    Json fields;         // name, title, description, is_mandatory, config
    int64_t createdAt = 0;
    // Unset means the mail never expires.
    std::optional<int64_t> expiresAt;
};
struct SeedWheelPackage {
    int64_t id = 0, weight = 1;
    std::string imageId;
    // Kept as raw JSON because the same list goes to GrantOnce and is reshaped for the client.
    Json items;  // [{"currency", "amount"}]
};
// The wheel as configured; the wait defaults to 24 hours when the seed gives none.
struct SeedWheel {
    int64_t id = 0, intervalSeconds = 24 * 3600;
    std::vector<SeedWheelPackage> packages;
};
// Rewards of both sides of a referral. The position in slots is the slot number stored in the
// referrals table, so reordering the seed changes what referrals not yet paid will give.
struct SeedReferral {
    std::vector<Json> slots;  // each: [{"currency", "amount"} or {"avatar"}]
    Json inviteePackage = Json::array();
};

// Flattens the two seed lists into one vector, public mails first. The required keys are read with
// at(), so a mail that lacks one throws instead of being loaded half filled.
std::vector<SeedMail> ReadMails(const Json& section) {
    std::vector<SeedMail> mails;
    auto read = [&](const Json& list, bool priv) {
        for (const auto& m : list) {
            SeedMail mail;
            mail.id = m.at("id").get<int64_t>();
            if (priv) mail.mobile = m.at("mobile").get<std::string>();
            mail.createdAt = m.at("created_at").get<int64_t>();
            // A missing key and an explicit null both mean no expiry.
            if (m.contains("expiration_date") && !m["expiration_date"].is_null()) mail.expiresAt = m["expiration_date"].get<int64_t>();
            mail.fields = m;
            // These keys leave the pass-through copy: the owner's mobile must not reach a client,
            // and the raw times would otherwise stand beside the formatted ones. mailJson adds the
            // id and the times back itself.
            for (const char* k : {"id", "mobile", "created_at", "expiration_date"}) mail.fields.erase(k);
            mails.push_back(std::move(mail));
        }
    };
    read(section.at("public"), false);
    read(section.at("private"), true);
    return mails;
}

// Reads the wheel and throws on values the spin could not work with.
SeedWheel ReadWheel(const Json& section) {
    SeedWheel w;
    w.id = section.at("id").get<int64_t>();
    w.intervalSeconds = section.value("interval_seconds", w.intervalSeconds);
    for (const auto& p : section.at("packages")) {
        SeedWheelPackage pkg;
        pkg.id = p.at("id").get<int64_t>();
        pkg.weight = p.at("weight").get<int64_t>();
        pkg.imageId = p.at("image_id").get<std::string>();
        pkg.items = p.at("items");
        // With each weight at least 1, the total in the spin route is at least 1 and the range 0
        // to total - 1 is valid.
        if (pkg.weight <= 0) throw std::runtime_error("weight: must be above 0");
        w.packages.push_back(std::move(pkg));
    }
    // The spin route calls packages.back(), which needs at least one package, and a wait of zero
    // or less would leave the next spin open at once.
    if (w.packages.empty() || w.intervalSeconds <= 0) throw std::runtime_error("packages and interval_seconds are needed");
    return w;
}

// Keeps just the items list of each slot and of the invitee's package, in seed order.
SeedReferral ReadReferral(const Json& section) {
    SeedReferral r;
    for (const auto& s : section.at("slots")) r.slots.push_back(s.at("items"));
    r.inviteePackage = section.at("invitee_package").at("items");
    return r;
}

}  // namespace

// Reads the seed sections once and registers the routes and the match hook. The lambdas run long
// after this method has returned, so they hold the seed data through shared pointers copied into
// them.
void MainServerImpl::EngagementRoutes() {
    auto mails = std::make_shared<std::vector<SeedMail>>(ReadSection(seed, "inbox", ReadMails).value_or(std::vector<SeedMail>{}));
    // Without this section the list is empty, and then each reason id in a report is refused as
    // unknown.
    auto reasons = std::make_shared<Json>(seed.sections.count("reasons") ? Json(seed.sections.at("reasons")) : Json::array());
    // The inner optional stays empty when the seed has no wheel; the wheel routes then answer 404.
    auto wheel = std::make_shared<std::optional<SeedWheel>>(seed.sections.count("lucky_wheel") ? ReadSection(seed, "lucky_wheel", ReadWheel)
                                                                                                : std::nullopt);
    auto referral = std::make_shared<SeedReferral>(ReadSection(seed, "referral", ReadReferral).value_or(SeedReferral{}));

    // Answers that change state or time out must not be kept by any cache.
    auto noStore = [this](const std::string& pattern, RouteOptions ro, Handler handler) {
        // The header is set after the wrapped handler has returned, so error answers carry it as
        // well as good ones.
        server.Get(pattern, [wrapped = Wrap(pattern, ro, std::move(handler))](const httplib::Request& req, httplib::Response& res) {
            wrapped(req, res);
            res.set_header("Cache-Control", "no-store");
        });
    };

    // ---- inbox ----
    auto visible = [this, mails](const Player& p, bool priv) {
        // The pointers lead into the shared mail vector, which is not changed after loading, so
        // they stay valid while the route's copy of the lambda lives.
        std::vector<const SeedMail*> list;
        for (const auto& m : *mails) {
            // A filled mobile marks a private mail. Asking for private ones, a mail without an
            // owner gives true != false and is skipped; asking for public ones, a mail with an
            // owner is skipped.
            if (priv != !m.mobile.empty()) continue;
            // A player with no mobile on record sees no private mail.
            if (priv && (!p.mobile || *p.mobile != m.mobile)) continue;
            // Checked at each request, so a mail disappears without a reload. An expiry equal to
            // the present second already counts as expired.
            if (m.expiresAt && *m.expiresAt <= Now()) continue;
            list.push_back(&m);
        }
        return list;
    };
    // Builds the client's form of a mail: the pass-through fields first, then the times, which are
    // written as Tehran text.
    auto mailJson = [](const SeedMail& m, bool detail, int64_t now) {
        Json j = {{"id", m.id}};
        for (auto& [k, v] : m.fields.items()) j[k] = v;
        j["created_at"] = TehranTime(m.createdAt);
        if (m.expiresAt) j["expiration_date"] = TehranTime(*m.expiresAt);
        // Works on the copy in j, so the shared seed stays unchanged. The label is filled while an
        // expiry lies ahead and is empty for a mail that has none.
        if (detail && j.contains("config") && j["config"].is_object())
            j["config"]["timer_left_text"] = m.expiresAt && *m.expiresAt > now ? "زمان باقی مانده" : "";
        return j;
    };
    noStore("/api/inbox/summary/", {.auth = true}, [visible](Call& call) {
        Reply r;
        // Both lists are created up front, so the client finds two arrays even when there are no
        // mails.
        r.body = {{"public", Json::array()}, {"private", Json::array()}};
        for (bool priv : {false, true})
            for (const auto* m : visible(*call.player, priv))
                r.body[priv ? "private" : "public"].push_back({{"id", m->id}, {"is_mandatory", m->fields.value("is_mandatory", false)}});
        return r;
    });
    // Registers the list and the detail route twice, once per kind; each handler keeps its own
    // copy of priv.
    for (bool priv : {false, true}) {
        const std::string base = priv ? "/api/inbox/private/" : "/api/inbox/public/";
        noStore(base, {.auth = true}, [this, visible, mailJson, priv](Call& call) {
            Reply r;
            r.body = {{"results", Json::array()}};
            for (const auto* m : visible(*call.player, priv)) r.body["results"].push_back(mailJson(*m, false, Now()));
            return r;
        });
        noStore(base + R"((\d+))", {.auth = true}, [this, visible, mailJson, priv](Call& call) {
            const int64_t id = std::stoll(call.req.matches[1].str());
            // Searching just the visible mails makes an expired mail, or a private one of another
            // player, answer the same 404 as an unknown id.
            for (const auto* m : visible(*call.player, priv))
                if (m->id == id) {
                    Reply r;
                    r.body = mailJson(*m, true, Now());
                    return r;
                }
            return Error(404, "not_found", "No such message.");
        });
    }

    // ---- reasons and reports ----
    Get("/api/reason/", {.auth = true}, [reasons](Call&) {
        Reply r;
        r.body = {{"results", *reasons}};
        return r;
    });
    Post("/api/report/", {.auth = true}, [this, reasons](Call& call) {
        const Json& b = call.body;
        auto invalid = [](const std::string& why) { return Error(400, "invalid_report", why); };
        // The type checks come before the get calls below, which throw on a value of the wrong
        // type.
        if (!b.contains("match_uuid") || !b["match_uuid"].is_string()) return invalid("match_uuid: expected a text");
        if (!b.contains("reported") || !b["reported"].is_number_integer()) return invalid("reported: expected a player id");
        if (!b.contains("reason") || !b["reason"].is_array() || b["reason"].empty()) return invalid("reason: expected a list of reason ids");
        const std::string match = b["match_uuid"].get<std::string>();
        const int64_t reporter = call.player->id, reported = b["reported"].get<int64_t>();
        if (reported == reporter) return invalid("A player cannot report himself.");
        if (!IsMatchPlayer(match, reporter, false) || !IsMatchPlayer(match, reported, false))
            return invalid("Both players must be of that match.");
        // All ids are checked and collected before the first insert, so an unknown one late in the
        // list leaves no rows behind.
        std::vector<int64_t> ids;
        for (const auto& r : b["reason"]) {
            if (!r.is_number_integer()) return invalid("reason: expected a list of reason ids");
            bool known = false;
            for (const auto& k : *reasons) known = known || k.value("id", int64_t(-1)) == r.get<int64_t>();
            if (!known) return invalid("Unknown reason " + r.dump() + ".");
            ids.push_back(r.get<int64_t>());
        }
        // The description is optional; one that is not a text is stored as empty instead of
        // refusing the report.
        const std::string description = b.contains("description") && b["description"].is_string() ? b["description"].get<std::string>() : "";
        // One row per reason. A row that hits a uniqueness rule of the table is skipped by OR
        // IGNORE, and the answer is still 201.
        for (int64_t id : ids) {
            Statement s(db->Handle(),
                        "INSERT OR IGNORE INTO reports (reporter, reported, match_uuid, reason, description, created_time) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
            if (!s.Bind(1, reporter).Bind(2, reported).Bind(3, match).Bind(4, id).Bind(5, description).Bind(6, Now()).Run())
                return Error(500, "server_error", "database");
        }
        Reply r;
        r.status = 201;
        return r;
    });

    // ---- lucky wheel ----
    auto wheelJson = [](const SeedWheel& w) {
        Json packages = Json::array();
        for (const auto& p : w.packages) {
            Json items = Json::array();
            // Turns the flat seed form {"currency", "amount"} into a nested currency object. The
            // package weights are not sent.
            for (const auto& i : p.items) items.push_back({{"amount", i.value("amount", 0)}, {"currency", {{"name", i.value("currency", "")}}}});
            packages.push_back({{"id", p.id}, {"image", {{"id", p.imageId}}}, {"items", items}});
        }
        return Json{{"id", w.id}, {"reward_packages", packages}};
    };
    // Gives the stored time of the next spin, or nothing for a player who has not spun yet. The
    // row is kept per player and not per wheel, so a running wait also holds after the seed's
    // wheel changes.
    auto nextSpin = [this](int64_t playerId) -> std::optional<int64_t> {
        Statement s(db->Handle(), "SELECT next_spin_time FROM wheel_spins WHERE player_id = ?1;");
        s.Bind(1, playerId);
        if (s.Step()) return s.Int(0);
        return std::nullopt;
    };
    Get("/api/lucky_wheel/", {.auth = true}, [wheel, wheelJson](Call&) {
        if (!*wheel) return Error(404, "not_found", "No lucky wheel.");
        Reply r;
        r.body = wheelJson(**wheel);
        return r;
    });
    Get("/api/player/lucky_wheel/", {.auth = true}, [nextSpin](Call& call) {
        Reply r;
        // An empty list says the player has no spin on record; otherwise it holds one entry, in
        // Unix seconds.
        r.body = Json::array();
        if (auto next = nextSpin(call.player->id)) r.body.push_back({{"next_spin_time", *next}});
        return r;
    });
    noStore(R"(/api/lucky_wheel/(\d+)/spin/)", {.auth = true, .idempotent = true}, [this, wheel, nextSpin](Call& call) {
        const int64_t id = std::stoll(call.req.matches[1].str());
        if (!*wheel || (*wheel)->id != id) return Error(404, "not_found", "No such lucky wheel.");
        const SeedWheel& w = **wheel;
        // The time is read once, so the check, the ledger reference and the new wait all rest on
        // the same second.
        const int64_t playerId = call.player->id, now = Now();
        // A spin is allowed from the very second stored, since just a later time blocks it.
        if (auto next = nextSpin(playerId); next && *next > now)
            return Error(400, "spin_not_available", "The next spin is not available yet.");
        int64_t total = 0;
        for (const auto& p : w.packages) total += p.weight;
        static std::mt19937_64 random{std::random_device{}()};
        // Weighted draw: pick is a point on a line made of the weights laid end to end. With
        // weights 5, 3 and 2 it is 0 to 9; a pick of 6 is not below 5, becomes 1, is below 3, and
        // so wins the second package.
        int64_t pick = std::uniform_int_distribution<int64_t>(0, total - 1)(random);
        const SeedWheelPackage* won = &w.packages.back();
        for (const auto& p : w.packages) {
            if (pick < p.weight) {
                won = &p;
                break;
            }
            pick -= p.weight;
        }
        const std::string reference = "lucky_wheel:" + std::to_string(playerId) + ":" + std::to_string(w.id) + ":" + std::to_string(now);
        // Anything but Granted ends the call here, before the wait is stored. This is stricter
        // than the referral grant, which goes on unless it is Refused.
        if (GrantOnce(playerId, reference, "lucky_wheel", won->items, 1) != GrantResult::Granted)
            return Error(500, "server_error", "grant failed");
        // Counted from this spin and not from the earlier stored time, so a late spin moves the
        // whole schedule. With the default wait, a spin at 1000 opens the next at 87400.
        const int64_t next = now + w.intervalSeconds;
        Statement s(db->Handle(),
                    "INSERT INTO wheel_spins (player_id, next_spin_time) VALUES (?1, ?2) "
                    "ON CONFLICT (player_id) DO UPDATE SET next_spin_time = excluded.next_spin_time;");
        if (!s.Bind(1, playerId).Bind(2, next).Run()) return Error(500, "server_error", "database");
        Reply r;
        r.body = {{"reward", {{"id", won->id}}}, {"next_spin_time", next}};
        return r;
    });

    // ---- referral ----
    auto rewardItems = [this](const Json& items) {
        Json list = Json::array();
        for (const auto& i : items) {
            if (i.contains("avatar")) {
                // An avatar has no currency or amount in the seed; its id doubles as the image id
                // and it is shown as one piece.
                const std::string image = std::to_string(i["avatar"].get<int64_t>());
                list.push_back({{"currency", {{"name", "avatar"}, {"image", {{"id", image}}}}}, {"amount", 1}});
            } else {
                const std::string name = CurrencyName(i.value("currency", ""));
                list.push_back({{"currency", {{"name", name}, {"image", {{"id", name}}}}}, {"amount", i.value("amount", 0)}});
            }
        }
        return list;
    };
    // Currencies through the ledger, avatars into the owned items; false rolls the call back.
    auto grant = [this](int64_t playerId, const std::string& reference, const Json& items) {
        // Avatars are left out of the ledger call, which gets just the currency entries.
        Json currencies = Json::array();
        for (const auto& i : items)
            if (!i.contains("avatar")) currencies.push_back(i);
        // A result other than Refused still goes on to the avatars below.
        if (GrantOnce(playerId, reference, "referral", currencies, 1) == GrantResult::Refused) return false;
        for (const auto& i : items)
            if (i.contains("avatar")) {
                Statement s(db->Handle(), "INSERT OR IGNORE INTO owned (player_id, kind, item_id) VALUES (?1, 'avatar', ?2);");
                if (!s.Bind(1, playerId).Bind(2, i["avatar"].get<int64_t>()).Run()) return false;
            }
        return true;
    };
    Get("/api/player/referral/rewards/", {.auth = true}, [this, referral, rewardItems](Call& call) {
        // Referrals beyond the slots share the key -1 and overwrite each other here; that is
        // harmless, as the loop below looks up keys from 0.
        std::map<int64_t, int64_t> taken;  // slot -> invitee
        Statement s(db->Handle(), "SELECT slot, invitee FROM referrals WHERE inviter = ?1;");
        s.Bind(1, call.player->id);
        while (s.Step()) taken[s.Int(0)] = s.Int(1);
        Reply r;
        r.body = Json::array();
        // One entry per seed slot in seed order. invited stays null for a free slot, and also for
        // a used one whose invitee FindPlayer does not return.
        for (size_t i = 0; i < referral->slots.size(); ++i) {
            Json invited = nullptr;
            if (auto it = taken.find(int64_t(i)); it != taken.end())
                if (auto p = FindPlayer(it->second))
                    invited = {{"profile_name", p->profileName.value_or("")}, {"avatar", {{"current", p->avatar}}}};
            r.body.push_back({{"reward", {{"items", rewardItems(referral->slots[i])}}}, {"invited", invited}});
        }
        return r;
    });
    Post("/api/player/referral/use/", {.auth = true, .idempotent = true}, [this, referral, rewardItems, grant](Call& call) {
        const Json& b = call.body;
        if (!b.contains("referral_code") || !b["referral_code"].is_string()) return Error(400, "referral_not_found", "No such referral code.");
        const std::string code = b["referral_code"].get<std::string>();
        // Stays empty when the code matches no player or belongs to a deleted one; both get the
        // same answer as a malformed request.
        std::optional<int64_t> inviter;
        {
            Statement s(db->Handle(), "SELECT id FROM players WHERE tarvesk_id = ?1 AND deleted = 0;");
            s.Bind(1, code);
            if (s.Step()) inviter = s.Int(0);
        }
        const int64_t invitee = call.player->id;
        if (!inviter) return Error(400, "referral_not_found", "No such referral code.");
        if (*inviter == invitee) return Error(400, "self_referral", "A player cannot use his own code.");
        {
            // Looks at the invitee alone, so a player can use one code in total, whoever the
            // inviter is.
            Statement s(db->Handle(), "SELECT 1 FROM referrals WHERE invitee = ?1;");
            s.Bind(1, invitee);
            if (s.Step()) return Error(400, "referral_already_used", "A referral code was used already.");
        }
        std::set<int64_t> taken;
        {
            Statement s(db->Handle(), "SELECT slot FROM referrals WHERE inviter = ?1;");
            s.Bind(1, *inviter);
            while (s.Step()) taken.insert(s.Int(0));
        }
        // Takes the lowest free slot: with three slots and 0 and 2 taken, it is 1. When all are
        // taken it stays -1; the referral is still stored and the invitee still gets the package.
        int64_t slot = -1;
        for (int64_t i = 0; i < int64_t(referral->slots.size()) && slot < 0; ++i)
            if (!taken.count(i)) slot = i;
        Statement add(db->Handle(), "INSERT INTO referrals (invitee, inviter, slot, created_time) VALUES (?1, ?2, ?3, ?4);");
        if (!add.Bind(1, invitee).Bind(2, *inviter).Bind(3, slot).Bind(4, Now()).Run()) return Error(500, "server_error", "database");
        // The reference names just the invitee, because the package is given once per player and
        // not once per inviter.
        if (!grant(invitee, "referral_invitee:" + std::to_string(invitee), referral->inviteePackage))
            return Error(500, "server_error", "grant failed");
        Reply r;
        r.body = {{"package", {{"package", {{"items", rewardItems(referral->inviteePackage)}}}}}};
        return r;
    });
    // The inviter's slot reward is paid at the invitee's first finished match (slot -1: beyond
    // the slots, nothing to pay).
    matchResultHooks.push_back([this, referral, grant](const std::string& matchId, const Json&) {
        // Picks the unpaid referrals whose invitee played in this match. One match can bring up
        // several, with the same or different inviters.
        Statement s(db->Handle(),
                    "SELECT r.invitee, r.inviter, r.slot FROM referrals r JOIN match_players m ON m.player_id = r.invitee "
                    "WHERE m.match_id = ?1 AND r.paid = 0;");
        s.Bind(1, matchId);
        // The rows are gathered first, so the loop below does not update referrals while this
        // query is still being read.
        std::vector<std::tuple<int64_t, int64_t, int64_t>> due;
        while (s.Step()) due.emplace_back(s.Int(0), s.Int(1), s.Int(2));
        for (auto [invitee, inviter, slot] : due) {
            // The upper bound matters too: a stored slot can lie past the end if the seed now has
            // fewer slots than when the code was used.
            if (slot >= 0 && slot < int64_t(referral->slots.size()))
                grant(inviter, "referral_inviter:" + std::to_string(inviter) + ":" + std::to_string(invitee), referral->slots[size_t(slot)]);
            // Also reached for slot -1, so that a referral without a reward is not picked up again
            // at each later match.
            Statement paid(db->Handle(), "UPDATE referrals SET paid = 1 WHERE invitee = ?1;");
            paid.Bind(1, invitee).Run();
        }
    });
}

}  // namespace Servers::MainServer
