// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "records/row.h"

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

/** The row a statement stands on while it is stepped: read it in place, keep nothing of it. */
class RowCursor {
public:
    explicit RowCursor(sqlite3_stmt* statement)
        : statement_(statement) {}
    bool isInteger(int column) const;
    bool isText(int column) const;
    qint64 integer(int column) const;
    /** The column's UTF-8 bytes, valid until the next row; empty for NULL. */
    QByteArrayView text(int column) const;
    sqlite3_stmt* statement() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

/**
 * SqliteDb: a thin RAII owner of one SQLite connection. Every connection is opened with the
 * defensive settings for files that came from elsewhere (SQLITE_DBCONFIG_DEFENSIVE on,
 * trusted_schema off) and waits up to busyTimeoutMs for a lock another connection holds.
 * Statements take positional parameters only; errors come back as text.
 */
class SqliteDb {
public:
    /**
     * How long a statement waits for another connection's lock (a report reading beside the
     * console, a backup program, a copy of the file) before it fails: a write waits, it does not
     * fail at once.
     */
    static constexpr int busyTimeoutMs = 2000;

    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    /**
     * ReadWrite creates the file when absent. ReadOnly never changes it and serves one thread at
     * a time (a long read on a worker). ReadOnlyLive never changes it either, and like the
     * writer may be handed between threads: the console's own connection to a file it must not
     * write.
     */
    enum OpenMode { ReadWrite, ReadOnly, ReadOnlyLive };
    /** Opens the file, closing any earlier connection. */
    Status open(const QString& path, OpenMode mode = ReadWrite);
    /** A long read on another thread beside the writer. */
    Status openReadOnly(const QString& path) { return open(path, ReadOnly); }
    void close();
    bool isOpen() const { return db_ != nullptr; }
    /** Whether a transaction is open (one that SQLite ended after an error is not). */
    bool inTransaction() const;

    /** Runs one statement and returns its rows (none for statements without a result). */
    Result<Rows> query(const QString& sql, const Params& params = {});
    /** Runs one statement and hands each row to `onRow` as it is stepped, copying nothing. */
    Status each(const QString& sql, const Params& params,
                const std::function<void(const RowCursor&)>& onRow);
    /** Runs one statement that returns no rows. */
    Status exec(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;
    /** Rows changed by the last INSERT, UPDATE or DELETE. */
    int changes() const;

    /**
     * While a reason is set, every statement fails with it and nothing reaches the file: the
     * file is being copied or replaced.
     */
    void setRefusal(std::optional<QString> reason) { refusal_ = std::move(reason); }
    /**
     * While a reason is set, every statement that would write (a write transaction's BEGIN
     * included) fails with it before SQLite sees it; reads run as usual. It outlasts open()
     * and close(): whoever set it ends it.
     */
    void setWriteRefusal(std::optional<QString> reason) { writeRefusal_ = std::move(reason); }

    /**
     * For tests: called with each statement's text before it runs; an error text fails that
     * statement as SQLite would. Lets a test break the n-th write of an operation.
     */
    using FailureHook = std::function<std::optional<QString>(const QString& sql)>;
    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }

    /**
     * Waits, up to `limit`, while a statement of a read-write connection of this process runs.
     * A long read in slices calls it before each slice: a write of the console then never
     * finds the next slice in its way, only (at worst) the one under way.
     */
    static void waitWhileWriting(std::chrono::milliseconds limit);

private:
    friend class SqliteBackup; // copies from and into the connection itself

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    FailureHook failureHook_;
    std::optional<QString> refusal_;
    std::optional<QString> writeRefusal_;
};
