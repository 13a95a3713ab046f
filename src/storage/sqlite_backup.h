// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "storage/sqlite_db.h"

#include <QString>

#include <memory>

struct sqlite3_backup;

/**
 * SqliteBackup: one run of SQLite's online backup from an open connection into a file, a few
 * pages at a time. Between steps the source connection reads and writes as usual; because the
 * copy goes through that same connection, every write it makes reaches the copy too, so the
 * copy never starts over and ends holding the database as of its last step. The source must
 * stay open until the backup is destroyed. Destroying an unfinished backup abandons the copy
 * (its file is left as it is, for the caller to remove).
 */
class SqliteBackup {
public:
    /** Opens (creating or emptying) `path` and prepares the copy of `source`'s main database. */
    static Result<std::unique_ptr<SqliteBackup>> start(SqliteDb& source, const QString& path);
    ~SqliteBackup();
    SqliteBackup(const SqliteBackup&) = delete;
    SqliteBackup& operator=(const SqliteBackup&) = delete;

    /** Copies up to `pages` more pages; gives true once the whole database is in the file. */
    Result<bool> step(int pages);

private:
    SqliteBackup() = default;
    void finish();

    SqliteDb destination_;
    sqlite3_backup* backup_ = nullptr;
};
