#pragma once
// The main server's SQLite file: one connection, write-ahead log, full sync, a schema version
// with forward migrations. Callers hold the server's lock and run one transaction per request.
// Every statement binds its values; no outside text is spliced into SQL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Servers::MainServer {

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, int64_t(value)); }
    Statement& BindNull(int index);
    // True while a row is ready; false at the end or on an error (Failed()).
    bool Step();
    // Runs to the end; false on an error.
    bool Run();
    bool Failed() const { return failed_; }
    std::string Text(int column) const;
    int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

class MainServerDatabase {
public:
    static constexpr int SchemaVersion = 1;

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
