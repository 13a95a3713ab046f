// SPDX-License-Identifier: MIT
#include "storage/sqlite_backup.h"

#include <sqlite3.h>

// Copies an open database into a file through SQLite's backup API. start() opens the destination
// and creates the backup handle, step() is called until it gives true, and finish() releases the
// handle and sets it to null, so calling finish() again does nothing.
Result<std::unique_ptr<SqliteBackup>> SqliteBackup::start(SqliteDb& source, const QString& path) {
    using Started = Result<std::unique_ptr<SqliteBackup>>;
    if (!source.isOpen())
        return Started::failure(QStringLiteral("database is not open"));
    std::unique_ptr<SqliteBackup> backup(new SqliteBackup);
    if (Status opened = backup->destination_.open(path); !opened.ok())
        return Started::failure(opened.error());
    sqlite3* destination = backup->destination_.db_;
    backup->backup_ = sqlite3_backup_init(destination, "main", source.db_, "main");
    if (!backup->backup_)
        return Started::failure(QString::fromUtf8(sqlite3_errmsg(destination)));
    return Started(std::move(backup));
}

// The body runs before destination_ is destroyed, so the handle is released while its connection
// is still open.
SqliteBackup::~SqliteBackup() {
    finish();
}

Result<bool> SqliteBackup::step(int pages) {
    if (!backup_)
        return true;
    const int rc = sqlite3_backup_step(backup_, pages);
    if (rc == SQLITE_DONE) {
        // The handle goes first: SQLite needs the destination connection until
        // sqlite3_backup_finish() has run.
        finish();
        destination_.close();
        return true;
    }
    // Busy or locked: another connection holds the file for a moment; the next step retries.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return false;
    const QString error = QString::fromUtf8(sqlite3_errstr(rc));
    finish();
    return Result<bool>::failure(error);
}

void SqliteBackup::finish() {
    if (backup_)
        sqlite3_backup_finish(backup_);
    backup_ = nullptr;
}
