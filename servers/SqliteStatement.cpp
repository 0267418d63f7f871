/*
 * Wraps SQLite's C calls for the local servers. A Statement is prepared in its constructor, takes
 * values through chained Bind calls, then delivers rows through Step or runs to its end through
 * Run. A failure to prepare or step goes through Fail, which logs SQLite's message and sets
 * failed_; from then on Step does nothing.
 */
#include "servers/SqliteStatement.h"

#include <sqlite3.h>

#include "platform/core/Debug.h"

namespace Servers {

Statement::Statement(sqlite3* db, const char* sql, const char* logTag) : db_(db), logTag_(logTag) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::Fail() {
    Platform::Debug::LogError(std::string(logTag_) + ": " + sqlite3_errmsg(db_));
    failed_ = true;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may end before
    // Step.
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (stmt_) sqlite3_bind_null(stmt_, index);
    return *this;
}

bool Statement::Step() {
    if (!stmt_ || failed_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
}

bool Statement::Run() {
    while (Step()) {
    }
    return !failed_;
}

std::string Statement::Text(int column) const {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column comes back as an empty string; IsNull tells the two apart. The byte count
    // keeps embedded zero bytes.
    return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool Exec(sqlite3* db, const char* sql, std::string& error, const char* logTag) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "sqlite error";
        sqlite3_free(message);
        Platform::Debug::LogError(std::string(logTag) + ": " + error);
        return false;
    }
    return true;
}

sqlite3* OpenDatabaseFile(const std::string& file, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite can give a handle even when opening fails. The message is copied out of it before
        // it is closed.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

}  // namespace Servers
