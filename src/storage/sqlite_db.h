// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "records/row.h"

#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

/**
 * SqliteDb: a thin RAII owner of one SQLite connection. Every connection is opened with the
 * defensive settings for files that came from elsewhere (SQLITE_DBCONFIG_DEFENSIVE on,
 * trusted_schema off). Statements take positional parameters only; errors come back as text.
 */
class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    enum OpenMode { ReadWrite, ReadOnly };
    /**
     * Opens the file, closing any earlier connection. ReadWrite creates the file when absent;
     * ReadOnly never changes it.
     */
    Status open(const QString& path, OpenMode mode = ReadWrite);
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
    /**
     * While a reason is set, every statement fails with it and nothing reaches the file: the
     * file is being copied or replaced.
     */
    void setRefusal(std::optional<QString> reason) { refusal_ = std::move(reason); }

    using FailureHook = std::function<std::optional<QString>(const QString& sql)>;
    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }

private:
    friend class SqliteBackup; // copies from and into the connection itself

    sqlite3* db_ = nullptr;
    FailureHook failureHook_;
    std::optional<QString> refusal_;
};
