#pragma once
// The game server's persistent state in one SQLite file: accounts, session tokens, storage
// objects, the state of every match it runs, the players of every match and the statistics
// each match reported (schema: GameServerSchema.h). Every
// statement is prepared with bound values; no outside text is ever spliced into SQL.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Servers::GameServer {

struct Account {
    std::string userId;
    std::string username;
    std::string deviceId;
    int64_t createTime = 0;
};

struct StorageObject {
    std::string collection;
    std::string key;
    std::string userId;  // "" for objects the server owns
    std::string value;   // JSON text
    std::string version;
    int permissionRead = 1;
    int permissionWrite = 1;
    int64_t createTime = 0;
    int64_t updateTime = 0;
};

// One row of a match's presence table; statuses are the wire numbers.
struct StoredRow {
    std::string userId;
    std::string username;
    int logicalId = 0;
    int status = 0;
    int sentStatus = 0;
    bool ready = false;
};

// What a restarted server needs to resume a match; kinds and phases are the server's numbers.
struct StoredMatch {
    std::string id;
    int kind = 0;
    int phase = 0;
    int64_t capacity = 0;
    std::string settings = "{}";  // JSON
    std::string creatorUserId;
    bool statsSaved = false;
    std::string lobby = "{}";     // JSON
    std::vector<StoredRow> rows;
};

class GameServerDatabase {
public:
    explicit GameServerDatabase(const std::string& file);
    ~GameServerDatabase();
    GameServerDatabase(const GameServerDatabase&) = delete;
    GameServerDatabase& operator=(const GameServerDatabase&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Error() const { return error_; }

    std::optional<Account> FindAccountByDevice(const std::string& deviceId);
    std::optional<Account> FindAccountById(const std::string& userId);
    bool UsernameTaken(const std::string& username);
    bool InsertAccount(const Account& account);

    bool InsertSession(const std::string& token, const std::string& userId, const std::string& kind, int64_t expires);
    // The user id of a token of that kind that has not expired at `now`.
    std::optional<std::string> FindSession(const std::string& token, const std::string& kind, int64_t now);

    // Inserts or replaces; the new version is returned.
    std::optional<std::string> WriteObject(const StorageObject& object);
    // Objects of a collection in (user id, key) order after the cursor position; a server-owned
    // match collection lists in key order, which is send order.
    std::vector<StorageObject> ListObjects(const std::string& collection, const std::string& readerId,
                                           bool readAll, const std::string& afterUser,
                                           const std::string& afterKey, int limit);

    bool AddMatchPlayer(const std::string& matchId, const std::string& userId);
    bool IsMatchPlayer(const std::string& matchId, const std::string& userId);
    bool IsMatchCollection(const std::string& collection);
    // True once the match has a result: the first one written stays.
    bool SaveMatchResult(const std::string& matchId, const std::string& userId, const std::string& payload, int64_t time);
    std::optional<std::string> FindMatchResult(const std::string& matchId);

    // Writes every given match and its rows in one transaction: all of it or none.
    bool SaveMatches(const std::vector<StoredMatch>& matches);
    // Every stored match whose phase is not `endedPhase`.
    std::vector<StoredMatch> LoadMatches(int endedPhase);
    // The last key the server wrote in a match's history, "" for none.
    std::string LastHistoryKey(const std::string& matchId);

private:
    bool Exec(const char* sql);
    bool Migrate();
    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace Servers::GameServer
