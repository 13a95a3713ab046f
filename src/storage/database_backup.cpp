// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"

// Copies the open database in steps: this starts the copy, dropping any backup still under way,
// and continueBackup() is then called until it gives true or fails. Either end releases backup_,
// so a further call fails until a new start.
Status DatabaseHelper::beginBackup(const QString& path) {
    backup_.reset();
    Result<std::unique_ptr<SqliteBackup>> started = SqliteBackup::start(db_, path);
    if (!started.ok())
        return Status::failure(started.error());
    backup_ = std::move(started).value();
    return {};
}

Result<bool> DatabaseHelper::continueBackup(int pages) {
    if (!backup_)
        return Result<bool>::failure(QStringLiteral("the database was closed during the backup"));
    const Result<bool> stepped = backup_->step(pages);
    if (!stepped.ok() || *stepped)
        backup_.reset();
    return stepped;
}
