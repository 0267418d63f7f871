#pragma once
// The game server's whole database schema. A file without a version row predates the row and
// is brought up by the same statements (every one is "IF NOT EXISTS"); a file of a newer
// version than this build knows is refused rather than misread.
namespace Servers::GameServer {

inline constexpr int kSchemaVersion = 1;

inline constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE,
    device_id TEXT NOT NULL UNIQUE, create_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, user_id TEXT NOT NULL,
    kind TEXT NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS storage (collection TEXT NOT NULL, key TEXT NOT NULL,
    user_id TEXT NOT NULL, value TEXT NOT NULL, version TEXT NOT NULL,
    permission_read INTEGER NOT NULL, permission_write INTEGER NOT NULL,
    create_time INTEGER NOT NULL, update_time INTEGER NOT NULL,
    PRIMARY KEY (collection, user_id, key));
CREATE TABLE IF NOT EXISTS match_players (match_id TEXT NOT NULL, user_id TEXT NOT NULL,
    PRIMARY KEY (match_id, user_id));
CREATE TABLE IF NOT EXISTS match_results (match_id TEXT PRIMARY KEY, user_id TEXT NOT NULL,
    payload TEXT NOT NULL, time INTEGER NOT NULL);
-- Every match the server runs the table of, so that a restarted server resumes it.
-- settings: JSON of how it was made (seat counts, the matchmaker's properties, the room's call);
-- lobby: JSON of a friendly room's lobby (its id, whether it started, each member's record).
CREATE TABLE IF NOT EXISTS matches (id TEXT PRIMARY KEY, kind INTEGER NOT NULL, phase INTEGER NOT NULL,
    capacity INTEGER NOT NULL, settings TEXT NOT NULL, creator_user_id TEXT NOT NULL,
    stats_saved INTEGER NOT NULL, lobby TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS matches_by_phase ON matches (phase);
-- The presence table: status is the row's status now, sent_status the one in the last table sent.
CREATE TABLE IF NOT EXISTS match_rows (match_id TEXT NOT NULL, user_id TEXT NOT NULL,
    username TEXT NOT NULL, logical_id INTEGER NOT NULL, status INTEGER NOT NULL,
    sent_status INTEGER NOT NULL, ready INTEGER NOT NULL, PRIMARY KEY (match_id, user_id));
)sql";

}  // namespace Servers::GameServer
