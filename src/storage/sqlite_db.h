// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "storage/row.h"

#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

/**
 * SqliteDb: a thin RAII owner of one SQLite connection. Every connection is opened with the
 * defensive settings for files that came from elsewhere (SQLITE_DBCONFIG_DEFENSIVE on,
 * trusted_schema off) and waits up to busyTimeoutMs for a lock another connection holds.
 * Statements take positional parameters only; errors come back as text.
 */
class SqliteDb {
public:
    /** How long a statement waits for another connection's lock before it fails. */
    static constexpr int busyTimeoutMs = 2000;

    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    /** Opens read-write, creating the file when absent; closes any earlier connection. */
    Status open(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    /** Runs one statement and returns its rows (none for statements without a result). */
    Result<Rows> query(const QString& sql, const Params& params = {});
    /** Runs one statement that returns no rows. */
    Status exec(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;
    /** Rows changed by the last INSERT, UPDATE or DELETE. */
    int changes() const;

    /**
     * For tests: called with each statement's text before it runs; an error text fails that
     * statement as SQLite would. Lets a test break the n-th write of an operation.
     */
    using FailureHook = std::function<std::optional<QString>(const QString& sql)>;
    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }

private:
    sqlite3* db_ = nullptr;
    FailureHook failureHook_;
};
