// Accounts: codes by SMS, sign-up and sign-in, tokens, profiles, the name change and the wallet.
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>

#include "platform/core/Debug.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/Sha256.h"
#include "servers/mainserver/MainServerImpl.h"
#include "ui/InputFieldChecker.h"

namespace Servers::MainServer {

namespace {

// ReadPlayer takes these columns by position, so a column added, dropped or moved here must be
// matched there. The trailing space lets FindPlayer and FindPlayerByMobile append their WHERE
// clause directly.
constexpr const char* SelectPlayer =
    "SELECT id, uuid, mobile, tarvesk_id, profile_name, avatar, frame, nameplate, age_range, is_searchable, cup,"
    " liberal_wins, liberal_loses, fascism_wins, fascism_loses, session_number, created_time, last_request,"
    " blocked_until, deleted FROM players ";

// Reads the row the statement stands on, so Step() must have returned true first. The statement
// has to come from SelectPlayer, whose column order the indexes below follow.
Player ReadPlayer(const Statement& s) {
    Player p;
    p.id = s.Int(0);
    p.uuid = s.Text(1);
    // A NULL number or profile name stays an empty optional instead of becoming "". FullProfile
    // relies on the difference to send a null name to a player who has not chosen one.
    if (!s.IsNull(2)) p.mobile = s.Text(2);
    p.tarveskId = s.Text(3);
    if (!s.IsNull(4)) p.profileName = s.Text(4);
    p.avatar = s.Text(5);
    p.frame = s.Text(6);
    p.nameplate = s.Text(7);
    p.ageRange = s.Int(8);
    p.isSearchable = s.Int(9) != 0;
    p.cup = s.Int(10);
    p.liberalWins = s.Int(11);
    p.liberalLoses = s.Int(12);
    p.fascismWins = s.Int(13);
    p.fascismLoses = s.Int(14);
    p.sessionNumber = s.Int(15);
    p.createdTime = s.Int(16);
    p.lastRequest = s.Int(17);
    p.blockedUntil = s.Int(18);
    p.deleted = s.Int(19) != 0;
    return p;
}

// gmtime_r breaks the time down in UTC whatever the machine's zone, which is what makes the fixed
// "+00:00" true. For example, 0 gives 1970-01-01T00:00:00+00:00.
std::string IsoTime(int64_t unixSeconds) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
    return buf;
}

// Fills r with a 429 that tells the caller how many seconds to wait, and returns the same
// sentence. A wait of zero or less is raised to 1, so the reply never invites a retry "in 0
// seconds".
std::string Throttled(int64_t wait, Reply& r) {
    if (wait < 1) wait = 1;
    const std::string detail = "Request was throttled. Expected available in " + std::to_string(wait) + " seconds.";
    r = Error(429, "throttled", detail);
    return detail;
}

// A text member, or an error naming it.
std::optional<Reply> TextMember(const Json& body, const char* key, std::string& out, size_t maxLength = 256) {
    // contains() comes first, so a missing key or a body that is no object ends in this 400 before
    // any lookup. The limit counts bytes, not characters, so non-ASCII text reaches it sooner. An
    // empty text passes; a caller that needs one filled must check that itself.
    if (!body.contains(key) || !body[key].is_string() || body[key].get<std::string>().size() > maxLength)
        return Error(400, "invalid", std::string(key) + ": expected a text");
    out = body[key].get<std::string>();
    return std::nullopt;
}

// Hands back the canonical form of the number, not the typed one. Players, codes and code sends
// are all keyed by it, so different spellings of one number meet the same rows. On an error
// `mobile` is left as it was.
std::optional<Reply> MobileMember(const Json& body, std::string& mobile) {
    std::string typed;
    if (auto bad = TextMember(body, "mobile_number", typed)) return bad;
    auto canonical = InputFieldChecker::CanonicalPhoneNumber(typed);
    if (!canonical) return Error(400, "invalid_mobile", "Invalid mobile number.");
    mobile = *canonical;
    return std::nullopt;
}

// Strips only the space character from both ends; tabs and inner spaces stay. For "  Ali " b stops
// at 2 and e at 5, giving "Ali". A text of nothing but spaces ends with b == e and becomes empty.
std::string TrimAsciiSpaces(std::string s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

// The profile-name rules of the sign-up screen, checked again here.
std::optional<Reply> ValidName(const Json& body, std::string& name) {
    // The 256-byte limit of TextMember applies to the raw text, before trimming.
    if (auto bad = TextMember(body, "profile_name", name)) return bad;
    // Trimmed before the length check, so outer spaces cannot make up the two-character minimum,
    // and callers store the trimmed name.
    name = TrimAsciiSpaces(name);
    if (InputFieldChecker::IsInputFieldLengthValid(name, 12, 2) != 0 ||
        !InputFieldChecker::IsProfileNameCharactersValid(name))
        return Error(400, "invalid", "profile_name: 2 to 12 letters, digits, spaces or underscores");
    return std::nullopt;
}

}  // namespace

// Deleted players are found too. Callers that must refuse them check `deleted` themselves, which
// lets them answer "user_not_found" instead of treating the account as new.
std::optional<Player> MainServerImpl::FindPlayer(int64_t id) {
    Statement s(db->Handle(), (std::string(SelectPlayer) + "WHERE id = ?1;").c_str());
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return ReadPlayer(s);
}

// Expects the canonical number, as MobileMember yields it. Players without a number hold NULL in
// that column, and SQL's `=` never matches NULL, so they cannot be found this way.
std::optional<Player> MainServerImpl::FindPlayerByMobile(const std::string& mobile) {
    Statement s(db->Handle(), (std::string(SelectPlayer) + "WHERE mobile = ?1;").c_str());
    s.Bind(1, mobile);
    if (!s.Step()) return std::nullopt;
    return ReadPlayer(s);
}

// Inserts the player, opens a balance for each seeded currency and pays the starting amounts.
// Returns nothing when eight inserts in a row have failed, so callers must test the result.
// Without a number the player is stored with a NULL mobile.
std::optional<Player> MainServerImpl::CreatePlayer(const std::optional<std::string>& mobile) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto& a = seed.accounts;
    // The first default avatar of the seed is the one a new player wears; with no defaults the
    // column gets an empty text.
    const std::string avatar = a.defaultAvatars.empty() ? std::string() : std::to_string(a.defaultAvatars.front());
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string tarvesk = "TRV-" + Platform::SecureRandom::FromAlphabet(6, alphabet);
        Statement s(db->Handle(),
                    "INSERT INTO players (uuid, mobile, tarvesk_id, profile_name, avatar, created_time) "
                    "VALUES (?1, ?2, ?3, NULL, ?4, ?5);");
        s.Bind(1, Platform::SecureRandom::Uuid()).Bind(3, tarvesk).Bind(4, avatar).Bind(5, Now());
        if (mobile) s.Bind(2, *mobile);
        else s.BindNull(2);
        if (!s.Run()) continue;  // a tarvesk id taken already: draw again
        // Must be read before the balance and ledger inserts below, since each of those would
        // replace the last insert id.
        const int64_t id = db->LastInsertId();
        // The row starts at 0 and the starting amount is then paid through ChangeBalance, so it
        // leaves a ledger entry like any later change. A currency with no starting amount keeps
        // its zero row and gets no entry.
        for (const auto& c : a.currencies) {
            Statement b(db->Handle(), "INSERT INTO balances (player_id, currency, amount) VALUES (?1, ?2, 0);");
            b.Bind(1, id).Bind(2, c.name).Run();
            if (c.startingAmount > 0) ChangeBalance(id, c.name, c.startingAmount, "starting_wallet", "sign_up");
        }
        BefriendEveryoneFriend(id);
        // Read back from the table so that columns the INSERT does not name carry their stored
        // values.
        return FindPlayer(id);
    }
    return std::nullopt;
}

// Returns the token in clear, while the table keeps only its SHA-256. The token therefore cannot
// be read back later; a lookup has to hash what the client presents. The token is tied to the
// player, the device id and the kind.
std::string MainServerImpl::IssueToken(int64_t playerId, const std::string& deviceId, const std::string& kind,
                                       int64_t ttl) {
    // Clears this player's expired tokens of all kinds, so the rows do not pile up with each
    // issue. A token whose expiry equals the current time counts as expired, in line with the
    // `expires > now` test of the refresh route.
    Statement purge(db->Handle(), "DELETE FROM tokens WHERE player_id = ?1 AND expires <= ?2;");
    purge.Bind(1, playerId).Bind(2, Now()).Run();
    const std::string token = Platform::SecureRandom::Hex(32);
    Statement s(db->Handle(), "INSERT INTO tokens (hash, player_id, device_id, kind, expires) VALUES (?1, ?2, ?3, ?4, ?5);");
    s.Bind(1, Platform::Sha256::Hex(token)).Bind(2, playerId).Bind(3, deviceId).Bind(4, kind).Bind(5, Now() + ttl);
    s.Run();
    return token;
}

// Makes the secret that the sign-in route later accepts as "password" for this player and device.
// There is one per pair: a new one overwrites the old hash, so the earlier secret stops working on
// that device, while those of other devices stay.
std::string MainServerImpl::NewPasswordToken(int64_t playerId, const std::string& deviceId) {
    const std::string token = Platform::SecureRandom::Hex(32);
    // An upsert, because the row may already exist from /api/fcm/. The conflict branch touches the
    // hash alone and so keeps the push registration.
    Statement s(db->Handle(),
                "INSERT INTO devices (player_id, device_id, password_hash) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (player_id, device_id) DO UPDATE SET password_hash = excluded.password_hash;");
    s.Bind(1, playerId).Bind(2, deviceId).Bind(3, Platform::Sha256::Hex(token)).Run();
    return token;
}

// Every call writes new tokens to the database, so it belongs only in a reply that hands them out.
// With signIn the client also gets a refresh token and a new password token; without it those two
// are left out and the ones it holds stay as they are.
Json MainServerImpl::Credentials(int64_t playerId, const std::string& deviceId, bool signIn) {
    Json c = Json::object();
    c["access"] = IssueToken(playerId, deviceId, "access", options.accessTtlSeconds);
    if (signIn) c["refresh"] = IssueToken(playerId, deviceId, "refresh", options.refreshTtlSeconds);
    c["jwt"] = IssueToken(playerId, deviceId, "jwt", options.accessTtlSeconds);
    if (signIn) c["token"] = NewPasswordToken(playerId, deviceId);
    return c;
}

// Ends tokens by setting their expiry to 0, which is in the past for every check; IssueToken
// deletes the rows later. Without a player it applies to everyone. Any kind other than "all" or
// "refresh" means access and jwt together.
void MainServerImpl::ExpireTokens(std::optional<int64_t> player, const std::string& kind) {
    const std::string kinds = kind == "all" ? "kind IN ('access', 'jwt', 'refresh')"
                              : kind == "refresh" ? "kind = 'refresh'"
                                                  : "kind IN ('access', 'jwt')";
    // The concatenated parts are fixed literals, and the player id is bound. ?1 exists in the text
    // only when a player is given, so the Bind below depends on the same condition.
    const std::string sql = "UPDATE tokens SET expires = 0 WHERE " + kinds + (player ? " AND player_id = ?1;" : ";");
    Statement s(db->Handle(), sql.c_str());
    if (player) s.Bind(1, *player);
    s.Run();
}

// A player with no row for the currency has 0, the same as one with an empty balance.
int64_t MainServerImpl::Balance(int64_t playerId, const std::string& currency) {
    Statement s(db->Handle(), "SELECT amount FROM balances WHERE player_id = ?1 AND currency = ?2;");
    s.Bind(1, playerId).Bind(2, currency);
    return s.Step() ? s.Int(0) : 0;
}

// Moves a balance by delta and records the move in the ledger. Returns false when the player
// cannot afford it or a write fails, so a caller that sells something must test the result before
// handing it over. A delta of 0 succeeds and leaves no ledger entry.
bool MainServerImpl::ChangeBalance(int64_t playerId, const std::string& currency, int64_t delta,
                                   const std::string& reason, const std::string& reference) {
    if (delta == 0) return true;
    // With a balance of 30 and a delta of -50, 30 < 50 refuses the change; with -30 it goes
    // through and leaves 0.
    if (delta < 0 && Balance(playerId, currency) < -delta) return false;
    // The CHECK constraint is the backstop: a balance never goes below zero.
    Statement s(db->Handle(), "UPDATE balances SET amount = amount + ?3 WHERE player_id = ?1 AND currency = ?2;");
    s.Bind(1, playerId).Bind(2, currency).Bind(3, delta);
    if (!s.Run()) return false;
    // No row was updated, so the player has none for this currency yet. The delta is positive
    // here: for a missing row Balance gives 0, and a negative delta was already refused above.
    if (db->Changes() == 0) {
        Statement add(db->Handle(), "INSERT INTO balances (player_id, currency, amount) VALUES (?1, ?2, ?3);");
        add.Bind(1, playerId).Bind(2, currency).Bind(3, delta);
        if (!add.Run()) return false;
    }
    // Written after the balance change has succeeded, so a refused change leaves no entry.
    // `reference` ties the entry to its cause, such as the idempotency key of a name change.
    Statement l(db->Handle(),
                "INSERT INTO ledger (player_id, currency, delta, reason, reference, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
    l.Bind(1, playerId).Bind(2, currency).Bind(3, delta).Bind(4, reason).Bind(5, reference).Bind(6, Now());
    return l.Run();
}

// Builds both halves of the inventory: "wallet" holds the currencies, and "asset" one list per
// cosmetic kind plus the tokens. Default cosmetics come straight from the seed, so a player has
// them without rows in `owned`.
Json MainServerImpl::Wallet(int64_t playerId) {
    // Currencies and tokens from the economy seed; owned cosmetics by their catalogue entry.
    Json wallet = WalletList(playerId, 1);
    Json asset = {{"avatar", Json::array()}, {"sticker", Json::array()}, {"frame", Json::array()},
                  {"nameplate", Json::array()}, {"token", WalletList(playerId, 2)}};
    // Appends one cosmetic with an amount of 1 to the list of its kind.
    auto add = [&](const char* kind, int64_t id) {
        const std::string k = kind;
        // The kind decides the type number sent to the client; anything but avatar, sticker and
        // frame gets 5, which covers the nameplates.
        const int type = k == "avatar" ? 1 : k == "sticker" ? 2 : k == "frame" ? 3 : 5;
        // The entry used when the catalogue lacks the item, named from kind and id: avatar 7
        // becomes "avatar_7". A catalogue entry with the same id and kind replaces it below. The
        // kind has to match too, because ids may repeat between kinds.
        Json currency = {{"id", id}, {"type", type}, {"name", std::string(kind) + "_" + std::to_string(id)},
                         {"priority", 0}, {"image", {{"id", id}}}};
        for (const auto& a : Economy("assets"))
            if (a.value("id", int64_t(-1)) == id && a.value("kind", "") == kind)
                currency = {{"id", id}, {"type", type}, {"name", a.value("name", "")}, {"priority", 0},
                            {"image", a.value("image", Json{{"id", ""}})}};
        asset[kind].push_back({{"currency", currency}, {"amount", 1}});
    };
    const auto& a = seed.accounts;
    for (auto id : a.defaultAvatars) add("avatar", id);
    for (auto id : a.defaultFrames) add("frame", id);
    for (auto id : a.defaultPlaques) add("nameplate", id);
    Statement s(db->Handle(), "SELECT kind, item_id FROM owned WHERE player_id = ?1 ORDER BY kind, item_id;");
    s.Bind(1, playerId);
    while (s.Step()) {
        const std::string kind = s.Text(0);
        // A kind without a list in `asset` is passed over; indexing it would otherwise add a new
        // member to the reply.
        if (asset.contains(kind)) add(kind.c_str(), s.Int(1));
    }
    return {{"wallet", wallet}, {"asset", asset}};
}

// The profile as its owner sees it. Credentials come in ready-made because the caller decides
// whether they include the sign-in tokens. The player is taken as given, so a caller that has just
// changed the row must read it again first.
Json MainServerImpl::FullProfile(const Player& p, Json credentials) {
    Json j = Json::object();
    j["id"] = p.id;
    j["uuid"] = p.uuid;
    j["mobile_number"] = p.mobile ? Json(*p.mobile) : Json("");
    j["credentials"] = std::move(credentials);
    j["tarvesk_id"] = p.tarveskId;
    j["cohort"] = {{"name", CohortNameFor(p.id)}};
    j["session_number"] = p.sessionNumber;
    // A missing name is sent as null, whereas a missing number above is sent as an empty text.
    j["profile_name"] = p.profileName ? Json(*p.profileName) : Json(nullptr);
    j["avatar"] = {{"current", p.avatar}};
    j["frame"] = p.frame;
    j["nameplate"] = p.nameplate;
    j["created_time"] = p.createdTime;
    j["date_joined"] = IsoTime(p.createdTime);
    j["cup"] = p.cup;
    j["liberal_wins"] = p.liberalWins;
    j["liberal_loses"] = p.liberalLoses;
    j["fascism_wins"] = p.fascismWins;
    j["fascism_loses"] = p.fascismLoses;
    j["is_searchable"] = p.isSearchable;
    j["mode"] = "normal";
    j["age_range"] = p.ageRange;
    j["live_logging"] = false;
    j["ads_count"] = 0;
    // Fetched once and split over two members, since Wallet runs several queries.
    Json wallet = Wallet(p.id);
    j["wallet"] = wallet["wallet"];
    j["asset"] = wallet["asset"];
    j["matches_remaining_time"] = RemainingTimes(p.id);
    return j;
}

// What a player may see of another one. The number, uuid, credentials, wallet and session data are
// left out, so think twice before adding a member here.
Json MainServerImpl::OtherProfile(const Player& p) {
    return {{"id", p.id},
            {"profile_name", p.profileName ? Json(*p.profileName) : Json(nullptr)},
            {"tarvesk_id", p.tarveskId},
            {"avatar", {{"current", p.avatar}}},
            {"frame", p.frame},
            {"nameplate", p.nameplate},
            {"cup", p.cup},
            {"liberal_wins", p.liberalWins},
            {"liberal_loses", p.liberalLoses},
            {"fascism_loses", p.fascismLoses},
            {"fascism_wins", p.fascismWins},
            {"is_searchable", p.isSearchable}};
}

// Mixing in the number makes the same code hash differently for two numbers, and the salt ties the
// hash to this server's value. Sending and verifying must both pass the canonical number or the
// hashes will not agree.
std::string MainServerImpl::HashCode(const std::string& mobile, const std::string& code) const {
    return Platform::Sha256::Hex(salt + ":" + mobile + ":" + code);
}

// Applies two limits, a pause between two codes and a maximum per sliding hour, and returns the
// 429 if either is hit. It only reads; SendCode adds the rows it counts, so a refused request does
// not lengthen the wait.
std::optional<Reply> MainServerImpl::ThrottleCodes(const std::string& mobile) {
    const auto& a = seed.accounts;
    const int64_t now = Now();
    Statement last(db->Handle(), "SELECT MAX(time) FROM code_sends WHERE mobile = ?1;");
    last.Bind(1, mobile);
    // MAX over no rows still yields one row, holding NULL, hence the IsNull test for a first send.
    // Example: with a pause of 60, a last send at 1000 and the clock at 1045, the caller waits 15
    // seconds.
    if (last.Step() && !last.IsNull(0) && last.Int(0) + a.codeResendSeconds > now) {
        Reply r;
        Throttled(last.Int(0) + a.codeResendSeconds - now, r);
        return r;
    }
    Statement hour(db->Handle(),
                   "SELECT COUNT(*), MIN(time) FROM code_sends WHERE mobile = ?1 AND time > ?2;");
    hour.Bind(1, mobile).Bind(2, now - 3600);
    if (hour.Step() && hour.Int(0) >= a.codesPerHour) {
        Reply r;
        // A place comes free when the oldest send in the window turns an hour old. If that one was
        // 3000 seconds ago, the wait is 600.
        Throttled(hour.Int(1) + 3600 - now, r);
        return r;
    }
    return std::nullopt;
}

// Stores a new code for the number and queues its delivery. It checks no limits, so ThrottleCodes
// has to run before it. The device id is kept with the code and later decides which device the
// credentials belong to.
void MainServerImpl::SendCode(Call& call, const std::string& mobile, const std::string& deviceId) {
    // Starting at 10000 gives five digits with no leading zero, so a client may send the code back
    // as a JSON number and lose nothing.
    const std::string code = std::to_string(10000 + Platform::SecureRandom::Index(90000));
    const int64_t now = Now();
    // ThrottleCodes counts sends of the last hour, so older rows no longer matter to that limit.
    // This clears them for all numbers.
    Statement purge(db->Handle(), "DELETE FROM code_sends WHERE time <= ?1;");
    purge.Bind(1, now - 3600).Run();
    // One code per number: a new one replaces the old, which stops working, and sets the count of
    // wrong tries back to 0.
    Statement s(db->Handle(),
                "INSERT OR REPLACE INTO codes (mobile, code_hash, device_id, expires, wrong) VALUES (?1, ?2, ?3, ?4, 0);");
    s.Bind(1, mobile).Bind(2, HashCode(mobile, code)).Bind(3, deviceId).Bind(4, now + seed.accounts.codeValidSeconds).Run();
    Statement sent(db->Handle(), "INSERT INTO code_sends (mobile, time) VALUES (?1, ?2);");
    sent.Bind(1, mobile).Bind(2, now).Run();
    // Delivered once the code is stored; never written to the log.
    call.afterCommit.push_back([this, mobile, code, now] {
        {
            // Guards lastCodes. The inner braces release the lock before the file branch takes the
            // same mutex again; a std::mutex must not be locked twice by one thread.
            std::lock_guard<std::mutex> lock(mutex);
            // Keeps the map from growing without end by dropping all remembered codes at once. The
            // stored hashes are untouched, so codes already sent can still be verified.
            if (lastCodes.size() > 10000) lastCodes.clear();
            lastCodes[mobile] = code;
        }
        if (!options.smsOut.empty()) {
            // Held while appending, so lines from parallel requests do not mix. Each send adds one
            // JSON object on its own line.
            std::lock_guard<std::mutex> lock(mutex);
            std::ofstream out(options.smsOut, std::ios::app);
            out << Json{{"mobile", mobile}, {"code", code}, {"time", now}}.dump() << "\n";
        } else {
            std::cout << "SMS to " << mobile << ": " << code << std::endl;
        }
    });
}

// Registers the account routes with their handlers. The handlers capture `this`, so the object
// must outlive the routes. Those that use call.player are registered with .auth, and helper
// lambdas are captured by copy because they are locals of this method.
void MainServerImpl::AccountRoutes() {
    // A code for a number: a sign-up code for a new one, a sign-in code for a known one.
    auto requestCode = [this](bool mustExist) {
        // mustExist is captured by value, since the handler runs long after requestCode has
        // returned.
        return [this, mustExist](Call& call) {
            std::string mobile, device;
            if (auto bad = MobileMember(call.body, mobile)) return *bad;
            if (auto bad = TextMember(call.body, "device_id", device, 128)) return *bad;
            // TextMember lets an empty text through, but the code has to be tied to a named
            // device.
            if (device.empty()) return Error(400, "invalid", "device_id: expected a text");
            auto player = FindPlayerByMobile(mobile);
            if (mustExist && !player) return Error(404, "account_not_found", "No account has this number.");
            if (player && player->deleted) return Error(401, "user_not_found", "User not found");
            // Comes after the account checks and directly before the send, so a request refused
            // above never reaches the limits and is not counted.
            if (auto throttled = ThrottleCodes(mobile)) return *throttled;
            SendCode(call, mobile, device);
            return Ok({{"detail", "sent"}});
        };
    };
    // Serves known numbers as well as new ones; the verify route then signs in or signs up. Resend
    // differs only in refusing a number without an account.
    Post("/api/player/signup/mobile/", {}, requestCode(false));
    Post("/api/player/resend/mobile/", {}, requestCode(true));

    Get("/api/player/exists/mobile/", {}, [this](Call& call) {
        auto mobile = InputFieldChecker::CanonicalPhoneNumber(call.req.get_param_value("mobile_number"));
        if (!mobile) return Error(400, "invalid_mobile", "Invalid mobile number.");
        // The request names no device: the caller's address stands for it.
        const std::string caller = call.req.remote_addr;
        const int64_t now = Now();
        // The same sliding hour as for codes, counted per caller. Refused checks are not recorded,
        // so repeating them does not push the wait further out.
        Statement count(db->Handle(), "SELECT COUNT(*), MIN(time) FROM existence_checks WHERE caller = ?1 AND time > ?2;");
        count.Bind(1, caller).Bind(2, now - 3600);
        if (count.Step() && count.Int(0) >= seed.accounts.existenceChecksPerHour) {
            Reply r;
            Throttled(count.Int(1) + 3600 - now, r);
            return r;
        }
        Statement purge(db->Handle(), "DELETE FROM existence_checks WHERE time <= ?1;");
        purge.Bind(1, now - 3600).Run();
        Statement add(db->Handle(), "INSERT INTO existence_checks (caller, time) VALUES (?1, ?2);");
        add.Bind(1, caller).Bind(2, now).Run();
        auto player = FindPlayerByMobile(*mobile);
        // A deleted account is reported as not existing, although its row still holds the number.
        return Ok({{"detail", bool(player && !player->deleted)}});
    });

    // Trades a code for a session: the account is created if the number is new, and the reply
    // carries the full set of credentials. The body's own device id is not read; the one stored
    // with the code is used.
    Post("/api/player/signup/mobile/verify/", {}, [this](Call& call) {
        std::string mobile, code;
        if (auto bad = MobileMember(call.body, mobile)) return *bad;
        // A missing otp becomes a null value, which fails both type tests below and ends in the
        // 400.
        const auto& otp = call.body.contains("otp") ? call.body["otp"] : Json();
        if (otp.is_string()) code = otp.get<std::string>();
        else if (otp.is_number_integer()) code = std::to_string(otp.get<int64_t>());
        else return Error(400, "invalid", "otp: expected a text or a number");
        // Answered before the stored code is looked up, so an overlong text does not use up a try.
        if (code.size() > 16) return Error(400, "otp_invalid", "Wrong code.");
        Statement s(db->Handle(), "SELECT code_hash, device_id, expires, wrong FROM codes WHERE mobile = ?1;");
        s.Bind(1, mobile);
        if (!s.Step()) return Error(400, "otp_expired", "The code has expired.");
        const std::string hash = s.Text(0), device = s.Text(1);
        const int64_t expires = s.Int(2), wrong = s.Int(3);
        // Tested before the hash, so once the tries are used up even the right code is refused and
        // a new one must be requested. Both cases give the same reply as a number with no code.
        if (expires <= Now() || wrong >= seed.accounts.codeWrongTries) return Error(400, "otp_expired", "The code has expired.");
        if (hash != HashCode(mobile, code)) {
            Statement w(db->Handle(), "UPDATE codes SET wrong = wrong + 1 WHERE mobile = ?1;");
            w.Bind(1, mobile).Run();
            Reply r = Error(400, "otp_invalid", "Wrong code.");
            r.commitAnyway = true;  // the wrong try counts
            return r;
        }
        // A code works once: the row goes before the session is built, and a second request with
        // it gets "otp_expired".
        Statement used(db->Handle(), "DELETE FROM codes WHERE mobile = ?1;");
        used.Bind(1, mobile).Run();
        auto player = FindPlayerByMobile(mobile);
        if (player && player->deleted) return Error(401, "user_not_found", "User not found");
        if (!player) player = CreatePlayer(mobile);
        if (!player) return Error(500, "server_error", "database");
        Statement session(db->Handle(), "UPDATE players SET session_number = session_number + 1, last_request = ?2 WHERE id = ?1;");
        session.Bind(1, player->id).Bind(2, Now()).Run();
        // Read again so the profile in the reply shows the session number just raised.
        player = FindPlayer(player->id);
        return Ok(FullProfile(*player, Credentials(player->id, device, true)));
    });

    // Gives a new access token for a valid refresh token presented by the device it was issued to.
    // The refresh token itself is neither replaced nor extended, so the client keeps using it
    // until it expires.
    Post("/api/player/token/refresh/", {.refreshDelay = true}, [this](Call& call) {
        Reply refused = Error(401, "token_not_valid", "Token is invalid or expired");
        if (refreshFails) return refused;
        std::string refresh, device;
        // Missing or mistyped members stay empty instead of giving a 400. An empty device id
        // matches a token that was issued to no device.
        if (call.body.contains("refresh") && call.body["refresh"].is_string()) refresh = call.body["refresh"].get<std::string>();
        if (call.body.contains("device_id") && call.body["device_id"].is_string())
            device = call.body["device_id"].get<std::string>();
        // The kind is part of the lookup, so an access or jwt token cannot be used to renew
        // itself.
        Statement s(db->Handle(),
                    "SELECT player_id, device_id FROM tokens WHERE hash = ?1 AND kind = 'refresh' AND expires > ?2;");
        s.Bind(1, Platform::Sha256::Hex(refresh)).Bind(2, Now());
        if (!s.Step() || s.Text(1) != device) return refused;
        const int64_t playerId = s.Int(0);
        auto player = FindPlayer(playerId);
        if (!player || player->deleted) return Error(401, "user_not_found", "User not found");
        return Ok({{"access", IssueToken(playerId, device, "access", options.accessTtlSeconds)}});
    });

    // Signs in with the password token from an earlier sign-in on the same device, without a code.
    // The reply carries a new password token that replaces the one just used, so the client must
    // store it for the next time.
    Post("/api/player/signin/mobile/", {}, [this](Call& call) {
        std::string mobile, password, device;
        if (auto bad = MobileMember(call.body, mobile)) return *bad;
        if (auto bad = TextMember(call.body, "password", password)) return *bad;
        if (auto bad = TextMember(call.body, "device_id", device, 128)) return *bad;
        // One reply for an unknown number, an unknown device and a wrong password, so the caller
        // cannot tell which of them failed.
        Reply refused = Error(401, "authentication_failed", "Incorrect authentication credentials.");
        auto player = FindPlayerByMobile(mobile);
        if (!player) return refused;
        Statement s(db->Handle(), "SELECT password_hash FROM devices WHERE player_id = ?1 AND device_id = ?2;");
        s.Bind(1, player->id).Bind(2, device);
        // A device row made by /api/fcm/ alone has no password hash, and the empty test refuses
        // it. The deleted flag is looked at only after the password has matched.
        if (!s.Step() || s.Text(0).empty() || s.Text(0) != Platform::Sha256::Hex(password)) return refused;
        if (player->deleted) return Error(401, "user_not_found", "User not found");
        Statement update(db->Handle(),
                         "UPDATE players SET session_number = session_number + 1, last_request = ?2, version = ?3, "
                         "zone = ?4 WHERE id = ?1;");
        // The client's version and zone headers are stored cut to 64 bytes.
        update.Bind(1, player->id).Bind(2, Now()).Bind(3, call.req.get_header_value("version").substr(0, 64))
            .Bind(4, call.req.get_header_value("zone").substr(0, 64)).Run();
        player = FindPlayer(player->id);
        return Ok(FullProfile(*player, Credentials(player->id, device, true)));
    });

    Get("/api/player/wallet/", {.auth = true}, [this](Call& call) { return Ok(Wallet(call.player->id)); });

    Get(R"(/api/player/(\d+)/)", {.auth = true}, [this](Call& call) {
        const int64_t id = std::stoll(call.req.matches[1]);
        // Another player's id gets the reduced profile and no credentials.
        if (id != call.player->id) {
            auto other = FindPlayer(id);
            if (!other || other->deleted) return Error(404, "not_found", "No such player.");
            return Ok(OtherProfile(*other));
        }
        // A fetch after 30 minutes without a request starts a new session.
        if (Now() - call.previousRequest >= 30 * 60) {
            Statement s(db->Handle(), "UPDATE players SET session_number = session_number + 1 WHERE id = ?1;");
            s.Bind(1, id).Run();
        }
        auto p = FindPlayer(id);
        // Renews access and jwt only. Asking for the sign-in set here would replace the device's
        // password token on each fetch.
        return Ok(FullProfile(*p, Credentials(id, call.deviceId, false)));
    });

    // Compares the id in the path with the authenticated player and returns the 403 if they
    // differ. Call it first in routes that change or reveal a player's own data.
    auto ownOnly = [](Call& call) -> std::optional<Reply> {
        if (std::stoll(call.req.matches[1]) != call.player->id)
            return Error(403, "permission_denied", "You do not have permission to perform this action.");
        return std::nullopt;
    };
    // A cosmetic the player may wear: a default of the seed or one it owns.
    auto mayWear = [this](int64_t playerId, const char* kind, const std::string& id) {
        int64_t value = 0;
        try {
            size_t used = 0;
            value = std::stoll(id, &used);
            // stoll stops at the first non-digit, so "12abc" yields 12 with used == 2, and the
            // length check refuses it. An empty or overflowing text throws and is refused as well.
            if (used != id.size()) return false;
        } catch (...) {
            return false;
        }
        const auto& a = seed.accounts;
        // Any kind other than avatar or frame is looked up among the plaques, which are the
        // nameplate defaults. Defaults have no rows in `owned`, so they are tested before the
        // query.
        const auto& defaults = std::string(kind) == "avatar" ? a.defaultAvatars
                               : std::string(kind) == "frame" ? a.defaultFrames
                                                              : a.defaultPlaques;
        for (auto d : defaults)
            if (d == value) return true;
        Statement s(db->Handle(), "SELECT 1 FROM owned WHERE player_id = ?1 AND kind = ?2 AND item_id = ?3;");
        s.Bind(1, playerId).Bind(2, kind).Bind(3, value);
        return s.Step();
    };

    // Takes any subset of the members. All of them are validated before the first write, so one
    // bad member leaves the player unchanged; keep new checks above the `set` calls.
    Post(R"(/api/player/(\d+)/update/)", {.auth = true, .idempotent = true}, [this, ownOnly, mayWear](Call& call) {
        if (auto refused = ownOnly(call)) return *refused;
        const auto& b = call.body;
        const Player& p = *call.player;
        std::string name;
        if (b.contains("profile_name")) {
            if (auto bad = ValidName(b, name)) return *bad;
            // The first name is free; later ones go through the paid name change.
            if (p.profileName && *p.profileName != name)
                return Error(400, "invalid", "profile_name: changed through change/profile_name/");
        }
        // Empty means "not sent" at the writes below. That holds because mayWear refuses an empty
        // id and ValidName requires at least two characters.
        std::string avatar, frame, nameplate;
        if (b.contains("avatar")) {
            const auto& a = b["avatar"];
            if (!a.is_object() || !a.contains("current") || !a["current"].is_string())
                return Error(400, "invalid", "avatar: expected {\"current\": id}");
            avatar = a["current"].get<std::string>();
            if (!mayWear(p.id, "avatar", avatar)) return Error(400, "invalid", "avatar: not owned");
        }
        // Frame and nameplate follow the same rule, so each key is paired with the variable that
        // receives its value. The key also serves as the kind for mayWear.
        for (auto [key, out] : {std::pair{"frame", &frame}, std::pair{"nameplate", &nameplate}}) {
            if (!b.contains(key)) continue;
            if (!b[key].is_string()) return Error(400, "invalid", std::string(key) + ": expected a text");
            *out = b[key].get<std::string>();
            if (!mayWear(p.id, key, *out)) return Error(400, "invalid", std::string(key) + ": not owned");
        }
        // The integer test is needed besides the comparison, because the JSON library compares
        // numbers by value and 1.0 would equal 1.
        if (b.contains("age_range") &&
            (!b["age_range"].is_number_integer() || (b["age_range"] != 1 && b["age_range"] != 2)))
            return Error(400, "invalid", "age_range: 1 or 2");
        if (b.contains("is_searchable") && !b["is_searchable"].is_boolean())
            return Error(400, "invalid", "is_searchable: expected a boolean");
        // SQL cannot bind a column name, so it is put into the text; pass only literals as
        // `column`. The value is bound, and its type picks the Bind overload, which is why the
        // boolean below is cast to an integer.
        auto set = [&](const char* column, auto value) {
            const std::string sql = std::string("UPDATE players SET ") + column + " = ?1 WHERE id = ?2;";
            Statement s(db->Handle(), sql.c_str());
            s.Bind(1, value).Bind(2, p.id).Run();
        };
        if (!name.empty()) set("profile_name", name);
        if (!avatar.empty()) set("avatar", avatar);
        if (!frame.empty()) set("frame", frame);
        if (!nameplate.empty()) set("nameplate", nameplate);
        if (b.contains("age_range")) set("age_range", b["age_range"].get<int64_t>());
        if (b.contains("is_searchable")) set("is_searchable", int64_t(b["is_searchable"].get<bool>()));
        // `p` still holds the values from before the writes, so the reply is built from a fresh
        // read.
        return Ok(FullProfile(*FindPlayer(p.id), Credentials(p.id, call.deviceId, false)));
    });

    Get(R"(/api/player/(\d+)/change/profile_name/)", {.auth = true}, [this, ownOnly](Call& call) {
        if (auto refused = ownOnly(call)) return *refused;
        return Ok({{"amount", seed.accounts.nameChangeCost}});
    });

    // The paid way to change a name. The name is validated before the charge, and the charge comes
    // before the write, so a bad name costs nothing and a player who cannot pay keeps the old one.
    Post(R"(/api/player/(\d+)/change/profile_name/)", {.auth = true, .idempotent = true}, [this, ownOnly](Call& call) {
        if (auto refused = ownOnly(call)) return *refused;
        std::string name;
        if (auto bad = ValidName(call.body, name)) return *bad;
        const auto& currencies = seed.accounts.currencies;
        // The seed's first currency is the one that pays for names, so the order of that list
        // matters.
        const std::string coin = currencies.empty() ? "coin" : currencies.front().name;
        // Stored in the ledger entry of the charge, cut to 200 bytes, so a payment can be traced
        // to its request.
        const std::string reference = call.req.get_header_value("Idempotency-Key").substr(0, 200);
        if (!ChangeBalance(call.player->id, coin, -seed.accounts.nameChangeCost, "profile_name_change", reference))
            return Error(400, "not_enough_credits", "Not enough credits.");
        Statement s(db->Handle(), "UPDATE players SET profile_name = ?1 WHERE id = ?2;");
        s.Bind(1, name).Bind(2, call.player->id).Run();
        return Ok(FullProfile(*FindPlayer(call.player->id), Credentials(call.player->id, call.deviceId, false)));
    });

    Post("/api/fcm/", {.auth = true}, [this](Call& call) {
        std::string registration, device;
        if (auto bad = TextMember(call.body, "registration_id", registration, 4096)) return *bad;
        if (auto bad = TextMember(call.body, "device_id", device, 128)) return *bad;
        // Registering again replaces the push id for that device. The password hash in the same
        // row is left alone, so the device can still sign in.
        Statement s(db->Handle(),
                    "INSERT INTO devices (player_id, device_id, registration_id) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (player_id, device_id) DO UPDATE SET registration_id = excluded.registration_id;");
        s.Bind(1, call.player->id).Bind(2, device).Bind(3, registration).Run();
        Reply r = Ok({{"device_id", device}, {"active", true}, {"type", "android"}});
        // 201 is sent both for a new registration and for a replaced one.
        r.status = 201;
        return r;
    });
}

}  // namespace Servers::MainServer
