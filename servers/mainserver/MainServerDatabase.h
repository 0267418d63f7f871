#pragma once
// The main server's SQLite file: one connection, write-ahead log, full sync, a schema version
// with forward migrations. Callers hold the server's lock and run one transaction per request.
// Every statement binds its values; no outside text is spliced into SQL.
#include <cstdint>
#include <optional>
#include <string>

#include "servers/SqliteStatement.h"

namespace Servers::MainServer {

// The shared statement, logging under this server's tag.
class Statement : public Servers::Statement {
public:
    Statement(sqlite3* db, const char* sql) : Servers::Statement(db, sql, "[MainServerDB]") {}
};

class MainServerDatabase {
public:
    static constexpr int SchemaVersion = 12;

    // ":memory:" for a database that lives as long as the server.
    explicit MainServerDatabase(const std::string& file);
    ~MainServerDatabase();
    MainServerDatabase(const MainServerDatabase&) = delete;
    MainServerDatabase& operator=(const MainServerDatabase&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Error() const { return error_; }
    sqlite3* Handle() const { return db_; }

    bool Exec(const char* sql);
    bool Begin() { return Exec("BEGIN IMMEDIATE;"); }
    bool Commit() { return Exec("COMMIT;"); }
    void Rollback();
    int64_t LastInsertId() const;
    int Changes() const;

    // Deletes every row of every table; the schema and the salt stay.
    bool Empty();
    // A value of the meta table, made by `make` and stored the first time it is asked for.
    std::string MetaValue(const std::string& key, const std::string& made);

private:
    bool Migrate();
    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace Servers::MainServer
