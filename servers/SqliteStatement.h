#pragma once
// What the local servers' SQLite files share: one prepared statement with bound values, and
// statements that bind nothing (pragmas, schema, transactions). No outside text is ever
// spliced into SQL: every value goes through Bind.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Servers {

// Finalized on scope exit. A statement that did not prepare, or failed a step, stays failed:
// its steps answer false and its error is logged once, under the owner's log tag.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, const char* logTag = "[Database]");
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
    sqlite3_stmt* Handle() const { return stmt_; }

private:
    void Fail();
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    const char* logTag_;
    bool failed_ = false;
};

// Runs SQL that binds nothing. On failure the message goes to `error` and the log.
bool Exec(sqlite3* db, const char* sql, std::string& error, const char* logTag);

// Opens (or creates) the file with a busy time-out; null with `error` set when it fails.
sqlite3* OpenDatabaseFile(const std::string& file, std::string& error);

}  // namespace Servers
