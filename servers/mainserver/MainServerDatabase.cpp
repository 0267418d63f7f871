#include "servers/mainserver/MainServerDatabase.h"

#include <sqlite3.h>

namespace Servers::MainServer {

namespace {

// Forward migrations: entry i takes the schema from version i to i + 1.
const char* const Migrations[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE players (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL UNIQUE, mobile TEXT UNIQUE,"
    " tarvesk_id TEXT NOT NULL UNIQUE, profile_name TEXT, avatar TEXT NOT NULL DEFAULT '',"
    " frame TEXT NOT NULL DEFAULT '1', nameplate TEXT NOT NULL DEFAULT '1', age_range INTEGER NOT NULL DEFAULT 0,"
    " is_searchable INTEGER NOT NULL DEFAULT 1, cup INTEGER NOT NULL DEFAULT 0,"
    " liberal_wins INTEGER NOT NULL DEFAULT 0, liberal_loses INTEGER NOT NULL DEFAULT 0,"
    " fascism_wins INTEGER NOT NULL DEFAULT 0, fascism_loses INTEGER NOT NULL DEFAULT 0,"
    " session_number INTEGER NOT NULL DEFAULT 0, created_time INTEGER NOT NULL,"
    " last_request INTEGER NOT NULL DEFAULT 0, blocked_until INTEGER NOT NULL DEFAULT 0,"
    " deleted INTEGER NOT NULL DEFAULT 0, version TEXT NOT NULL DEFAULT '', zone TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE devices (player_id INTEGER NOT NULL REFERENCES players(id), device_id TEXT NOT NULL,"
    " password_hash TEXT NOT NULL DEFAULT '', registration_id TEXT, PRIMARY KEY (player_id, device_id));"
    "CREATE TABLE tokens (hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),"
    " device_id TEXT NOT NULL, kind TEXT NOT NULL, expires INTEGER NOT NULL);"
    "CREATE INDEX tokens_player ON tokens (player_id, kind);"
    "CREATE TABLE codes (mobile TEXT PRIMARY KEY, code_hash TEXT NOT NULL, device_id TEXT NOT NULL,"
    " expires INTEGER NOT NULL, wrong INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE code_sends (mobile TEXT NOT NULL, time INTEGER NOT NULL);"
    "CREATE INDEX code_sends_mobile ON code_sends (mobile, time);"
    "CREATE TABLE existence_checks (caller TEXT NOT NULL, time INTEGER NOT NULL);"
    "CREATE INDEX existence_checks_caller ON existence_checks (caller, time);"
    "CREATE TABLE balances (player_id INTEGER NOT NULL REFERENCES players(id), currency TEXT NOT NULL,"
    " amount INTEGER NOT NULL CHECK (amount >= 0), PRIMARY KEY (player_id, currency));"
    "CREATE TABLE ledger (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL, currency TEXT NOT NULL,"
    " delta INTEGER NOT NULL, reason TEXT NOT NULL, reference TEXT NOT NULL, time INTEGER NOT NULL);"
    "CREATE TABLE owned (player_id INTEGER NOT NULL REFERENCES players(id), kind TEXT NOT NULL,"
    " item_id INTEGER NOT NULL, PRIMARY KEY (player_id, kind, item_id));"
    "CREATE TABLE idempotency (player_id INTEGER NOT NULL, route TEXT NOT NULL, key TEXT NOT NULL,"
    " body_hash TEXT NOT NULL, status INTEGER NOT NULL, reply TEXT NOT NULL, time INTEGER NOT NULL,"
    " PRIMARY KEY (player_id, route, key));",
    "CREATE TABLE cooldowns (player_id INTEGER NOT NULL, match_type_id INTEGER NOT NULL,"
    " next_join_time INTEGER NOT NULL, PRIMARY KEY (player_id, match_type_id));"
    "CREATE TABLE matches (id TEXT PRIMARY KEY, match_type_id INTEGER NOT NULL, host_uuid TEXT NOT NULL DEFAULT '',"
    " finished INTEGER NOT NULL DEFAULT 0, reply TEXT NOT NULL, result TEXT, created INTEGER NOT NULL);"
    "CREATE TABLE match_players (match_id TEXT NOT NULL REFERENCES matches(id), player_id INTEGER NOT NULL,"
    " removed TEXT NOT NULL DEFAULT '', charged INTEGER NOT NULL DEFAULT 0,"
    " previous_cooldown INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (match_id, player_id));"
    "CREATE INDEX match_players_player ON match_players (player_id);",
    // Friendly lobbies, their members and invitations, friendships, started friendly matches.
    "CREATE TABLE lobbies (id INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL REFERENCES players(id),"
    " uuid TEXT NOT NULL, name TEXT NOT NULL, link TEXT NOT NULL, shared INTEGER NOT NULL,"
    " match_type INTEGER NOT NULL, servers TEXT NOT NULL, active INTEGER NOT NULL DEFAULT 1,"
    " created_time INTEGER NOT NULL);"
    "CREATE INDEX lobbies_owner ON lobbies (owner, active);"
    "CREATE TABLE lobby_members (lobby_id INTEGER NOT NULL REFERENCES lobbies(id),"
    " player_id INTEGER NOT NULL REFERENCES players(id), PRIMARY KEY (lobby_id, player_id));"
    "CREATE TABLE lobby_invitations (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " lobby_id INTEGER NOT NULL REFERENCES lobbies(id), inviter INTEGER NOT NULL REFERENCES players(id),"
    " invitee INTEGER NOT NULL REFERENCES players(id), state TEXT NOT NULL DEFAULT 'pending',"
    " created_time INTEGER NOT NULL);"
    "CREATE INDEX lobby_invitations_invitee ON lobby_invitations (invitee, state);"
    "CREATE TABLE friendships (a INTEGER NOT NULL REFERENCES players(id), b INTEGER NOT NULL REFERENCES players(id),"
    " PRIMARY KEY (a, b));"
    "CREATE TABLE everyone_friends (player_id INTEGER PRIMARY KEY REFERENCES players(id));"
    "CREATE TABLE friendly_matches (uuid TEXT PRIMARY KEY, lobby_id INTEGER NOT NULL REFERENCES lobbies(id),"
    " owner INTEGER NOT NULL REFERENCES players(id), players TEXT NOT NULL, created_time INTEGER NOT NULL);",
    // Season pass: seasons, their levels and rewards (items in the package), each player's
    // score and subscription per season, and the claims (one per player and reward).
    "CREATE TABLE seasons (id INTEGER PRIMARY KEY, name TEXT NOT NULL, config TEXT NOT NULL,"
    " progress_factor TEXT NOT NULL, start INTEGER NOT NULL, duration INTEGER NOT NULL, plans TEXT NOT NULL);"
    "CREATE TABLE season_levels (id INTEGER PRIMARY KEY, season_id INTEGER NOT NULL REFERENCES seasons(id),"
    " level_number INTEGER NOT NULL, required_score INTEGER NOT NULL, UNIQUE (season_id, level_number));"
    "CREATE TABLE season_rewards (id INTEGER PRIMARY KEY, level_id INTEGER NOT NULL REFERENCES season_levels(id),"
    " subscription_type INTEGER NOT NULL, package TEXT NOT NULL);"
    "CREATE TABLE season_status (player_id INTEGER NOT NULL REFERENCES players(id), season_id INTEGER NOT NULL"
    " REFERENCES seasons(id), score INTEGER NOT NULL DEFAULT 0 CHECK (score >= 0),"
    " subscription_type INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player_id, season_id));"
    "CREATE TABLE season_claims (player_id INTEGER NOT NULL REFERENCES players(id), season_id INTEGER NOT NULL"
    " REFERENCES seasons(id), reward_id INTEGER NOT NULL REFERENCES season_rewards(id), time INTEGER NOT NULL,"
    " PRIMARY KEY (player_id, reward_id));",
    // Uploaded logs: players' encrypted reports by their code, and log savers' batches.
    "CREATE TABLE logs (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES players(id),"
    " name TEXT NOT NULL, category INTEGER NOT NULL, content TEXT NOT NULL, config TEXT NOT NULL,"
    " target_id TEXT NOT NULL, secondary_id TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE INDEX logs_name ON logs (name);",
    // Daily reward tracks per player (last_day: the UTC day number of the last claim) and gift-code uses.
    "CREATE TABLE daily_tracks (player_id INTEGER NOT NULL REFERENCES players(id), track_id INTEGER NOT NULL,"
    " last_step INTEGER NOT NULL DEFAULT 0, last_day INTEGER, last_time INTEGER, PRIMARY KEY (player_id, track_id));"
    "CREATE TABLE gift_code_uses (code TEXT NOT NULL, player_id INTEGER NOT NULL REFERENCES players(id),"
    " time INTEGER NOT NULL, PRIMARY KEY (code, player_id));",
    // Private chat, its reports, the social server's presence counts and the outbox of live events.
    "CREATE TABLE chat_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL UNIQUE,"
    " sender INTEGER NOT NULL REFERENCES players(id), receiver INTEGER NOT NULL REFERENCES players(id),"
    " text TEXT NOT NULL, created_time INTEGER NOT NULL, is_read INTEGER NOT NULL DEFAULT 0,"
    " sender_delete INTEGER NOT NULL DEFAULT 0, receiver_delete INTEGER NOT NULL DEFAULT 0, client_id TEXT,"
    " UNIQUE (sender, client_id));"
    "CREATE INDEX chat_messages_pair ON chat_messages (sender, receiver, id);"
    "CREATE INDEX chat_messages_receiver ON chat_messages (receiver, is_read);"
    "CREATE TABLE chat_reports (reporter INTEGER NOT NULL REFERENCES players(id),"
    " message_id INTEGER NOT NULL REFERENCES chat_messages(id), created_time INTEGER NOT NULL,"
    " PRIMARY KEY (reporter, message_id));"
    "CREATE TABLE social_presence (player_id INTEGER PRIMARY KEY, connections INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE social_outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL,"
    " event TEXT NOT NULL, payload TEXT NOT NULL, created_time INTEGER NOT NULL);",
    // Economy: each grant or charge once by its reference; the players' reward packages; video permits.
    "CREATE TABLE grants (reference TEXT PRIMARY KEY, player_id INTEGER NOT NULL, kind TEXT NOT NULL,"
    " time INTEGER NOT NULL);"
    "CREATE TABLE player_rewards (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES players(id),"
    " package_id INTEGER NOT NULL, claimed INTEGER NOT NULL DEFAULT 0, created_time INTEGER NOT NULL);"
    "CREATE INDEX player_rewards_player ON player_rewards (player_id);"
    "CREATE TABLE video_permits (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES players(id),"
    " issued INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);",
    // Shop: the markets' stand-in purchases, the ZarinPal relay's payments, packages bought.
    "CREATE TABLE market_purchases (market TEXT NOT NULL, token TEXT NOT NULL, sku TEXT NOT NULL,"
    " package_name TEXT NOT NULL, amount INTEGER NOT NULL, order_id TEXT NOT NULL, player TEXT NOT NULL,"
    " state TEXT NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (market, token));"
    "CREATE TABLE zarinpal_payments (id TEXT PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),"
    " package_id INTEGER NOT NULL, sku TEXT NOT NULL, amount INTEGER NOT NULL, deep_link TEXT NOT NULL,"
    " error_link TEXT NOT NULL, state TEXT NOT NULL, time INTEGER NOT NULL);"
    "CREATE TABLE shop_purchases (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES players(id),"
    " package_id INTEGER NOT NULL, sku TEXT NOT NULL, time INTEGER NOT NULL);"
    "CREATE INDEX shop_purchases_player ON shop_purchases (player_id, package_id);",
    // Friend requests, the senders' attempts (throttling) and when each friendship was made; the
    // bots every account knew become real friendships.
    "ALTER TABLE friendships ADD COLUMN created_time INTEGER NOT NULL DEFAULT 0;"
    "INSERT OR IGNORE INTO friendships (a, b) SELECT MIN(e.player_id, p.id), MAX(e.player_id, p.id)"
    " FROM everyone_friends e JOIN players p ON p.id != e.player_id;"
    "CREATE TABLE friend_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, sender INTEGER NOT NULL REFERENCES players(id),"
    " receiver INTEGER NOT NULL REFERENCES players(id), state TEXT NOT NULL DEFAULT 'pending', created_time INTEGER NOT NULL);"
    "CREATE INDEX friend_requests_receiver ON friend_requests (receiver, state);"
    "CREATE INDEX friend_requests_sender ON friend_requests (sender, receiver, state);"
    "CREATE TABLE friend_request_sends (sender INTEGER NOT NULL, time INTEGER NOT NULL);"
    "CREATE INDEX friend_request_sends_sender ON friend_request_sends (sender, time);",
    // Player reports (one row per reason), lucky-wheel spins, referrals (one per invitee).
    "CREATE TABLE reports (id INTEGER PRIMARY KEY AUTOINCREMENT, reporter INTEGER NOT NULL REFERENCES players(id),"
    " reported INTEGER NOT NULL REFERENCES players(id), match_uuid TEXT NOT NULL, reason INTEGER NOT NULL,"
    " description TEXT NOT NULL, created_time INTEGER NOT NULL, UNIQUE (reporter, reported, match_uuid, reason));"
    "CREATE TABLE wheel_spins (player_id INTEGER PRIMARY KEY REFERENCES players(id), next_spin_time INTEGER NOT NULL);"
    "CREATE TABLE referrals (invitee INTEGER PRIMARY KEY REFERENCES players(id), inviter INTEGER NOT NULL REFERENCES players(id),"
    " slot INTEGER NOT NULL, created_time INTEGER NOT NULL, paid INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX referrals_inviter ON referrals (inviter);",
    // Leaderboards (cup boards and events' boards), scores per board and period start, live-ops
    // events and their tickets (one per player and match).
    "CREATE TABLE leaderboards (id INTEGER PRIMARY KEY, kind_id INTEGER NOT NULL, name TEXT NOT NULL, period TEXT NOT NULL,"
    " sorting_key TEXT NOT NULL, top_players_count INTEGER NOT NULL, banner TEXT NOT NULL, rewards TEXT NOT NULL,"
    " start INTEGER NOT NULL DEFAULT 0, duration INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE leaderboard_scores (leaderboard_id INTEGER NOT NULL REFERENCES leaderboards(id),"
    " period_start INTEGER NOT NULL, player_id INTEGER NOT NULL REFERENCES players(id), score INTEGER NOT NULL,"
    " reached INTEGER NOT NULL, PRIMARY KEY (leaderboard_id, period_start, player_id));"
    "CREATE INDEX leaderboard_scores_rank ON leaderboard_scores (leaderboard_id, period_start, score DESC, reached);"
    "CREATE TABLE events (id INTEGER PRIMARY KEY, record TEXT NOT NULL, start INTEGER NOT NULL, duration INTEGER NOT NULL,"
    " leaderboard_id INTEGER NOT NULL, match_type_id INTEGER NOT NULL);"
    "CREATE TABLE event_tickets (id INTEGER PRIMARY KEY AUTOINCREMENT, event_id INTEGER NOT NULL REFERENCES events(id),"
    " player_id INTEGER NOT NULL REFERENCES players(id), match_id TEXT NOT NULL, ticket TEXT NOT NULL,"
    " event_result INTEGER NOT NULL, UNIQUE (event_id, player_id, match_id));",
};
// Neighbouring string literals join into one, so it is the comma after the last literal that ends
// an entry. A forgotten comma would fold two migrations into one and lower this count. Entries are
// found by position: inserting or reordering them would give existing files the wrong step, and
// editing an entry has no effect on files already past it, so a schema change goes in as a new
// entry at the end.
constexpr int MigrationCount = int(sizeof Migrations / sizeof Migrations[0]);
// Migrate() indexes the array with every version below SchemaVersion. With 12 entries and
// SchemaVersion 12 the last index used is 11. Raising only the constant would read past the array,
// and adding only an entry would leave it unapplied, so either slip stops the build.
static_assert(MigrationCount == MainServerDatabase::SchemaVersion);

}  // namespace

// Doesn't throw when the database can't be opened or migrated: the object exists with a null
// handle. The other methods pass db_ to SQLite without testing it, so they are meant for an object
// whose IsOpen() is true.
MainServerDatabase::MainServerDatabase(const std::string& file) {
    db_ = Servers::OpenDatabaseFile(file, error_);
    if (!db_) return;
    const bool ok = Exec("PRAGMA foreign_keys=ON;") && (file == ":memory:" || Exec("PRAGMA journal_mode=WAL;")) &&
                    Exec("PRAGMA synchronous=FULL;") && Migrate();
    // A half-prepared database is not kept open. Nulling db_ after the close makes IsOpen() false
    // and keeps the destructor from closing the same handle twice.
    if (!ok) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// sqlite3_close refuses to close a connection that still has unfinalized statements, so each
// Statement made on Handle() has to be gone before this object is.
MainServerDatabase::~MainServerDatabase() {
    if (db_) sqlite3_close(db_);
}

// There are no parameters here, so this is for fixed SQL and for text built from the code's own
// numbers and table names. Values that come from a request go through a Statement and Bind.
bool MainServerDatabase::Exec(const char* sql) { return Servers::Exec(db_, sql, error_, "[MainServerDB]"); }

// Can be called whether or not a transaction is open. After some errors, such as a full disk,
// SQLite may have rolled back by itself. Autocommit is then on again and a further ROLLBACK would
// only fail, so it is skipped.
void MainServerDatabase::Rollback() {
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK;");
}

// Gives the row id of the latest successful insert on this connection, whatever the table, so it
// has to be read before the next insert. An INSERT OR IGNORE that was ignored leaves the older id
// in place.
int64_t MainServerDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

// Counts the rows touched by the latest finished INSERT, UPDATE or DELETE. An INSERT OR IGNORE
// that hits an existing key gives 0, which is how GrantOnce tells a repeated reference from a new
// one. Another write in between would replace the number.
int MainServerDatabase::Changes() const { return sqlite3_changes(db_); }

// Reads the schema version stored in the file and applies the entries still to come, one
// transaction for each. Returns true at once when the file is already current. On failure the
// steps committed earlier stay, and the next start goes on from there.
bool MainServerDatabase::Migrate() {
    int version = 0;
    {
        // SQLite keeps user_version in the file header and a new file has 0, so a fresh database
        // runs the migrations from the first entry. The braces end this statement before the
        // transactions below begin.
        Statement s(db_, "PRAGMA user_version;");
        if (s.Step()) version = int(s.Int(0));
    }
    // There are no backward migrations, so a file written under a higher schema version is left
    // untouched and refused, instead of being used with tables this code doesn't know.
    if (version > SchemaVersion) {
        error_ = "database schema " + std::to_string(version) + " is newer than this server's " +
                 std::to_string(SchemaVersion);
        return false;
    }
    // A file at version 10 runs entry 10 and is marked 11, then runs entry 11 and is marked 12,
    // and the loop ends.
    for (; version < SchemaVersion; ++version) {
        const std::string setVersion = "PRAGMA user_version=" + std::to_string(version + 1) + ";";
        if (!Begin()) return false;
        // The version number is part of the transaction, like the tables. A crash or error
        // therefore leaves either the old schema with the old number or the new schema with the
        // new one. Were the number set after the commit, a crash in between would make the next
        // start run the same CREATE TABLE again, which fails.
        if (!Exec(Migrations[version]) || !Exec(setVersion.c_str()) || !Commit()) {
            Rollback();
            return false;
        }
    }
    return true;
}

// Opens no transaction of its own and stops at the first statement that fails, with the deletions
// before it already made. A caller that wants all or nothing puts it between Begin() and Commit()
// and calls Rollback() on false.
bool MainServerDatabase::Empty() {
    // The order matters because foreign_keys is on: a row can't be deleted while another row
    // refers to it. So chat_reports comes before chat_messages, lobby_members before lobbies,
    // match_players before matches, and players, which many of the others refer to, comes last. A
    // new table that refers to one of these has to be placed ahead of it.
    for (const char* table : {"event_tickets", "leaderboard_scores", "referrals", "wheel_spins", "reports", "friend_request_sends", "friend_requests", "offer_purchases", "offer_stock", "shop_purchases", "zarinpal_payments", "market_purchases", "logs", "match_item_purchases", "video_permits", "player_rewards", "grants", "social_outbox", "social_presence", "chat_reports", "chat_messages", "daily_tracks", "gift_code_uses", "season_claims", "season_status", "friendly_matches", "everyone_friends", "friendships", "lobby_invitations",
                              "lobby_members", "lobbies", "match_players", "matches", "cooldowns", "idempotency",
                              "owned", "ledger", "balances", "existence_checks", "code_sends", "codes",
                              "tokens", "devices", "players"}) {
        const std::string sql = std::string("DELETE FROM ") + table + ";";
        if (!Exec(sql.c_str())) return false;
    }
    // SQLite keeps the last id of each AUTOINCREMENT table here, and deleting a table's rows
    // doesn't reset it. Without its row here an emptied table numbers from 1 again.
    return Exec("DELETE FROM sqlite_sequence;");
}

// The caller works out `made` before each call, also when the key is already stored. In that case
// it is dropped and the stored value is returned, so a value created at random stays the same from
// the first call on.
std::string MainServerDatabase::MetaValue(const std::string& key, const std::string& made) {
    {
        // The lookup has its own block so that its statement ends before the insert is prepared.
        // The key is the table's primary key, so there is at most one row to read.
        Statement s(db_, "SELECT value FROM meta WHERE key = ?1;");
        s.Bind(1, key);
        if (s.Step()) return s.Text(0);
    }
    Statement insert(db_, "INSERT INTO meta (key, value) VALUES (?1, ?2);");
    insert.Bind(1, key).Bind(2, made);
    insert.Run();
    return made;
}

}  // namespace Servers::MainServer
