/*
 * Keeps the game server's lasting state in one SQLite connection that the constructor opens,
 * configures and migrates, and that the destructor closes. Methods prepare a statement, bind their
 * arguments by number and turn result columns into plain structs, so each SELECT's column order
 * must match the code that reads it. Single-row writes stand alone, while the schema script and
 * the match snapshots run in explicit transactions that are rolled back on failure. A server saves
 * snapshots with SaveMatches and reads them back after a restart with LoadMatches. Callers should
 * check IsOpen before using anything else, because a failed open leaves no connection.
 */
#include "servers/gameserver/GameServerDatabase.h"

#include <sqlite3.h>

#include "platform/core/Debug.h"
#include "servers/SqliteStatement.h"
#include "servers/gameserver/GameServerSchema.h"

namespace Servers::GameServer {

namespace {

// The shared statement, logging under this server's tag.
class Statement : public Servers::Statement {
public:
    Statement(sqlite3* db, const char* sql) : Servers::Statement(db, sql, "[GameServerDB]") {}
};

}  // namespace

// A failed open does not throw: db_ stays or becomes null, which IsOpen reports, and error_ is
// there to hold the reason.
GameServerDatabase::GameServerDatabase(const std::string& file)
{
    db_ = Servers::OpenDatabaseFile(file, error_);
    if (!db_) return;
    // WAL is set before Migrate because SQLite cannot switch the journal mode inside a
    // transaction. With WAL, synchronous=NORMAL may lose the latest commits on a power cut but
    // does not corrupt the file. The setting belongs to the connection, so it is repeated at every
    // open.
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=NORMAL;") || !Migrate()) {
        sqlite3_close(db_);
        // Cleared so that the destructor does not close the same handle again.
        db_ = nullptr;
    }
}

// Brings the file to kSchemaVersion, with 0 standing for a file that has no schema_version table.
// Any older version gets the same kSchema script rather than one step per version, so that script
// has to work on an empty file and on every older layout still in use.
bool GameServerDatabase::Migrate()
{
    int64_t found = 0;
    {
        // The table is looked up first because selecting from a missing table would fail at
        // prepare time. The enclosing block ends both statements before the script opens its
        // transaction.
        Statement hasTable(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version';");
        if (hasTable.Step()) {
            Statement version(db_, "SELECT MAX(version) FROM schema_version;");
            if (version.Step()) found = version.Int(0);
        }
    }
    // A file from a newer server is refused untouched: version 5 opened by a server at version 4
    // fails here, before any schema statement runs.
    if (found > kSchemaVersion) {
        error_ = "database schema version " + std::to_string(found) + " is newer than this server's " +
                 std::to_string(kSchemaVersion);
        Platform::Debug::LogError("[GameServerDB]: " + error_);
        return false;
    }
    if (found == kSchemaVersion) return true;
    std::string version = std::to_string(kSchemaVersion);
    // The schema and its version number commit together, so an interrupted upgrade leaves the old
    // version in place and the next start tries again. Deleting first keeps a single version row.
    std::string script = std::string("BEGIN IMMEDIATE;") + kSchema + "DELETE FROM schema_version;" +
                         "INSERT INTO schema_version (version) VALUES (" + version + ");COMMIT;";
    if (Exec(script.c_str())) return true;
    // A statement that fails midway leaves the transaction from BEGIN open, and it would block the
    // next BEGIN on this connection.
    Exec("ROLLBACK;");
    return false;
}

GameServerDatabase::~GameServerDatabase()
{
    if (db_) sqlite3_close(db_);
}

bool GameServerDatabase::Exec(const char* sql) { return Servers::Exec(db_, sql, error_, "[GameServerDB]"); }

// Reads the first row only. Both account lookups must select id, username, device_id, create_time
// in this order.
static std::optional<Account> ReadAccount(Statement& s)
{
    if (!s.Step()) return std::nullopt;
    return Account{s.Text(0), s.Text(1), s.Text(2), s.Int(3)};
}

std::optional<Account> GameServerDatabase::FindAccountByDevice(const std::string& deviceId)
{
    Statement s(db_, "SELECT id, username, device_id, create_time FROM users WHERE device_id = ?1;");
    s.Bind(1, deviceId);
    return ReadAccount(s);
}

std::optional<Account> GameServerDatabase::FindAccountById(const std::string& userId)
{
    Statement s(db_, "SELECT id, username, device_id, create_time FROM users WHERE id = ?1;");
    s.Bind(1, userId);
    return ReadAccount(s);
}

bool GameServerDatabase::UsernameTaken(const std::string& username)
{
    Statement s(db_, "SELECT 1 FROM users WHERE username = ?1;");
    s.Bind(1, username);
    return s.Step();
}

bool GameServerDatabase::InsertAccount(const Account& a)
{
    Statement s(db_, "INSERT INTO users (id, username, device_id, create_time) VALUES (?1, ?2, ?3, ?4);");
    s.Bind(1, a.userId).Bind(2, a.username).Bind(3, a.deviceId).Bind(4, a.createTime);
    return s.Run();
}

bool GameServerDatabase::InsertSession(const std::string& token, const std::string& userId, const std::string& kind,
                                       int64_t expires)
{
    Statement s(db_, "INSERT OR REPLACE INTO sessions (token, user_id, kind, expires) VALUES (?1, ?2, ?3, ?4);");
    s.Bind(1, token).Bind(2, userId).Bind(3, kind).Bind(4, expires);
    return s.Run();
}

std::optional<std::string> GameServerDatabase::FindSession(const std::string& token, const std::string& kind,
                                                           int64_t now)
{
    // The comparison is strict: a token with expires 1000 is found at now 999 but no longer at
    // 1000. The kind must match too, so a token stored under one kind is not accepted as another.
    Statement s(db_, "SELECT user_id FROM sessions WHERE token = ?1 AND kind = ?2 AND expires > ?3;");
    s.Bind(1, token).Bind(2, kind).Bind(3, now);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// Versions count up from 1 per (collection, user id, key). The caller's version and createTime
// fields are not read; updateTime supplies both times on insert, and on a conflict create_time
// keeps its first value.
std::optional<std::string> GameServerDatabase::WriteObject(const StorageObject& o)
{
    int64_t version = 1;
    {
        Statement s(db_, "SELECT version FROM storage WHERE collection = ?1 AND user_id = ?2 AND key = ?3;");
        s.Bind(1, o.collection).Bind(2, o.userId).Bind(3, o.key);
        // The leading "0" lets an empty text parse as 0 instead of making stoll throw; a stored
        // "7" becomes "07", parses as 7 and gives version 8.
        if (s.Step()) version = std::stoll("0" + s.Text(0)) + 1;
    }
    Statement s(db_,
                "INSERT INTO storage (collection, key, user_id, value, version, permission_read, permission_write, "
                "create_time, update_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8) "
                "ON CONFLICT (collection, user_id, key) DO UPDATE SET value = excluded.value, "
                "version = excluded.version, permission_read = excluded.permission_read, "
                "permission_write = excluded.permission_write, update_time = excluded.update_time;");
    std::string v = std::to_string(version);
    s.Bind(1, o.collection).Bind(2, o.key).Bind(3, o.userId).Bind(4, o.value).Bind(5, v);
    s.Bind(6, int64_t(o.permissionRead)).Bind(7, int64_t(o.permissionWrite)).Bind(8, o.updateTime);
    if (!s.Run()) return std::nullopt;
    return v;
}

// Read permission 2 shows an object to everyone, 1 to its owner only, and 0 only when readAll is
// set. The cursor is the last (user id, key) pair already seen: after ("u1", "b") come u1's keys
// above "b", then the users above "u1". ORDER BY must stay on the same pair, or paging would skip
// or repeat objects.
std::vector<StorageObject> GameServerDatabase::ListObjects(const std::string& collection, const std::string& readerId,
                                                           bool readAll, const std::string& afterUser,
                                                           const std::string& afterKey, int limit)
{
    Statement s(db_,
                "SELECT collection, key, user_id, value, version, permission_read, permission_write, create_time, "
                "update_time FROM storage WHERE collection = ?1 AND (?2 = 1 OR permission_read = 2 OR "
                "(permission_read >= 1 AND user_id = ?3)) AND (user_id > ?4 OR (user_id = ?4 AND key > ?5)) "
                "ORDER BY user_id, key LIMIT ?6;");
    s.Bind(1, collection).Bind(2, int64_t(readAll ? 1 : 0)).Bind(3, readerId).Bind(4, afterUser).Bind(5, afterKey);
    s.Bind(6, int64_t(limit));
    std::vector<StorageObject> out;
    while (s.Step()) {
        StorageObject o;
        o.collection = s.Text(0);
        o.key = s.Text(1);
        o.userId = s.Text(2);
        o.value = s.Text(3);
        o.version = s.Text(4);
        o.permissionRead = int(s.Int(5));
        o.permissionWrite = int(s.Int(6));
        o.createTime = s.Int(7);
        o.updateTime = s.Int(8);
        out.push_back(std::move(o));
    }
    return out;
}

// Adding a player who is already listed is ignored rather than treated as an error, so a rejoin
// can call this again.
bool GameServerDatabase::AddMatchPlayer(const std::string& matchId, const std::string& userId)
{
    Statement s(db_, "INSERT OR IGNORE INTO match_players (match_id, user_id) VALUES (?1, ?2);");
    s.Bind(1, matchId).Bind(2, userId);
    return s.Run();
}

bool GameServerDatabase::IsMatchPlayer(const std::string& matchId, const std::string& userId)
{
    Statement s(db_, "SELECT 1 FROM match_players WHERE match_id = ?1 AND user_id = ?2;");
    s.Bind(1, matchId).Bind(2, userId);
    return s.Step();
}

// A collection counts as a match's history when its name is the id of a match with at least one
// recorded player, so AddMatchPlayer has to come first.
bool GameServerDatabase::IsMatchCollection(const std::string& collection)
{
    Statement s(db_, "SELECT 1 FROM match_players WHERE match_id = ?1 LIMIT 1;");
    s.Bind(1, collection);
    return s.Step();
}

bool GameServerDatabase::SaveMatchResult(const std::string& matchId, const std::string& userId,
                                         const std::string& payload, int64_t time)
{
    // OR IGNORE is what keeps the first report: later ones for the same match change nothing, and
    // FindMatchResult goes on returning the first payload.
    Statement s(db_, "INSERT OR IGNORE INTO match_results (match_id, user_id, payload, time) VALUES (?1, ?2, ?3, ?4);");
    s.Bind(1, matchId).Bind(2, userId).Bind(3, payload).Bind(4, time);
    return s.Run();
}

std::optional<std::string> GameServerDatabase::FindMatchResult(const std::string& matchId)
{
    Statement s(db_, "SELECT payload FROM match_results WHERE match_id = ?1;");
    s.Bind(1, matchId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// Must not be called inside another transaction, since SQLite does not nest BEGIN. An empty list
// succeeds without touching the database.
bool GameServerDatabase::SaveMatches(const std::vector<StoredMatch>& matches)
{
    if (matches.empty()) return true;
    // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not halfway
    // through the batch.
    if (!Exec("BEGIN IMMEDIATE;")) return false;
    bool ok = true;
    for (const auto& m : matches) {
        Statement match(db_,
                        "INSERT OR REPLACE INTO matches (id, kind, phase, capacity, settings, creator_user_id, "
                        "stats_saved, lobby) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);");
        match.Bind(1, m.id).Bind(2, int64_t(m.kind)).Bind(3, int64_t(m.phase)).Bind(4, m.capacity).Bind(5, m.settings);
        match.Bind(6, m.creatorUserId).Bind(7, int64_t(m.statsSaved ? 1 : 0)).Bind(8, m.lobby);
        ok = ok && match.Run();
        // Rows are deleted and written afresh, so a player who has left the table since the last
        // save does not linger in the stored copy.
        Statement clear(db_, "DELETE FROM match_rows WHERE match_id = ?1;");
        clear.Bind(1, m.id);
        ok = ok && clear.Run();
        for (const auto& r : m.rows) {
            Statement row(db_,
                          "INSERT INTO match_rows (match_id, user_id, username, logical_id, status, sent_status, "
                          "ready) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7);");
            row.Bind(1, m.id).Bind(2, r.userId).Bind(3, r.username).Bind(4, int64_t(r.logicalId));
            row.Bind(5, int64_t(r.status)).Bind(6, int64_t(r.sentStatus)).Bind(7, int64_t(r.ready ? 1 : 0));
            // Once ok is false the short circuit skips every later Run, and the break below ends
            // the batch.
            ok = ok && row.Run();
        }
        if (!ok) break;
    }
    if (ok && Exec("COMMIT;")) return true;
    // The message is read before ROLLBACK, which would replace the connection's last error. A
    // failed COMMIT also arrives here, as it can leave the transaction open.
    Platform::Debug::LogError(std::string("[GameServerDB]: match state not saved: ") + sqlite3_errmsg(db_));
    Exec("ROLLBACK;");
    return false;
}

std::vector<StoredMatch> GameServerDatabase::LoadMatches(int endedPhase)
{
    std::vector<StoredMatch> out;
    Statement s(db_,
                "SELECT id, kind, phase, capacity, settings, creator_user_id, stats_saved, lobby FROM matches "
                "WHERE phase != ?1 ORDER BY id;");
    s.Bind(1, int64_t(endedPhase));
    while (s.Step()) {
        StoredMatch m;
        m.id = s.Text(0);
        m.kind = int(s.Int(1));
        m.phase = int(s.Int(2));
        m.capacity = s.Int(3);
        m.settings = s.Text(4);
        m.creatorUserId = s.Text(5);
        m.statsSaved = s.Int(6) != 0;
        m.lobby = s.Text(7);
        out.push_back(std::move(m));
    }
    // Rows are fetched in a second pass, after the list is complete, and come back in logical id
    // order whatever order they were saved in.
    for (auto& m : out) {
        Statement rows(db_,
                       "SELECT user_id, username, logical_id, status, sent_status, ready FROM match_rows "
                       "WHERE match_id = ?1 ORDER BY logical_id;");
        rows.Bind(1, m.id);
        while (rows.Step())
            m.rows.push_back(StoredRow{rows.Text(0), rows.Text(1), int(rows.Int(2)), int(rows.Int(3)), int(rows.Int(4)),
                                       rows.Int(5) != 0});
    }
    return out;
}

std::string GameServerDatabase::LastHistoryKey(const std::string& matchId)
{
    // MAX without GROUP BY yields one row even when nothing matches, with NULL as the key. The
    // empty user id limits the search to objects the server owns, so a player's object in the same
    // collection cannot be taken for the end of the history.
    Statement s(db_, "SELECT MAX(key) FROM storage WHERE collection = ?1 AND user_id = '';");
    s.Bind(1, matchId);
    return s.Step() ? s.Text(0) : std::string();
}

}  // namespace Servers::GameServer
