#pragma once
// A prepared SQLite statement that finalizes itself, whatever way its scope is left.
//
// Ownership: the Statement owns its sqlite3_stmt; the connection must outlive it. A failed
// preparation leaves it empty (false), with the connection's error still there to read.
#include <sqlite3.h>

#include <string>

namespace velcaro::store {

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : result_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {
        if (result_ != SQLITE_OK)
            stmt_ = nullptr; // SQLite leaves nothing to finalize on failure
    }
    Statement(sqlite3* db, const std::string& sql) : Statement(db, sql.c_str()) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    int PrepareResult() const { return result_; } // SQLITE_OK, or why it failed

private:
    sqlite3_stmt* stmt_ = nullptr;
    int result_;
};

} // namespace velcaro::store
