// SPDX-License-Identifier: MIT
#include "storage/schema_upgrade.h"

#include "storage/schema.h"
#include "storage/sqlite_db.h"

#include <QFile>

#include <optional>

namespace {

using Upgrade = Result<SchemaUpgrade>;

QString failedAt(int version, const QString& error) {
    return QStringLiteral("upgrading the database to schema version %1: %2")
        .arg(version)
        .arg(error);
}

// Every step after the file's version, inside the transaction the caller holds.
Status runSteps(SqliteDb& db, const std::vector<SchemaStep>& steps, SchemaUpgrade& upgrade) {
    if (upgrade.found == 0) {
        if (Status created = createOriginalTables(db); !created.ok())
            return Status::failure(failedAt(0, created.error()));
    }
    for (int version = upgrade.found + 1; version <= upgrade.known; ++version) {
        const SchemaStep& step = steps[static_cast<std::size_t>(version - 1)];
        const Status applied = step.apply(db);
        // Some errors (a full disk) make SQLite end the transaction itself: what followed
        // would then be written piecemeal, outside of it.
        if (!db.inTransaction())
            return Status::failure(failedAt(
                version, applied.ok() ? QStringLiteral("the transaction ended") : applied.error()));
        if (applied.ok())
            continue;
        if (step.lineWhenSkipped.isEmpty())
            return Status::failure(failedAt(version, applied.error()));
        upgrade.skippedLines << step.lineWhenSkipped + applied.error();
    }
    // The version is our own number, never input: it cannot be a bound parameter here.
    if (Status written = db.exec(QStringLiteral("PRAGMA user_version = %1").arg(upgrade.known));
        !written.ok())
        return Status::failure(failedAt(upgrade.known, written.error()));
    return {};
}

Upgrade upgradeLocked(SqliteDb& db, const std::vector<SchemaStep>& steps) {
    const Result<int> found = readSchemaVersion(db);
    if (!found.ok())
        return Upgrade::failure(found.error());
    SchemaUpgrade upgrade{*found, static_cast<int>(steps.size())};
    if (upgrade.found == upgrade.known || upgrade.fromNewerConsole())
        return upgrade;
    if (Status ran = runSteps(db, steps, upgrade); !ran.ok())
        return Upgrade::failure(ran.error());
    return upgrade;
}

std::optional<int> versionIfReadable(const QString& path) {
    if (!QFile::exists(path))
        return std::nullopt;
    SqliteDb peek;
    if (!peek.open(path, SqliteDb::ReadOnly).ok())
        return std::nullopt;
    const Result<int> found = readSchemaVersion(peek);
    return found.ok() ? std::optional(*found) : std::nullopt;
}

Upgrade openUntouched(SqliteDb& db, const QString& path, const SchemaUpgrade& seen) {
    if (Status opened = db.open(path, SqliteDb::ReadOnlyLive); !opened.ok())
        return Upgrade::failure(opened.error());
    return seen;
}

} // namespace

Result<int> readSchemaVersion(SqliteDb& db) {
    const Result<Rows> rows = db.query(QStringLiteral("PRAGMA user_version"));
    if (!rows.ok())
        return Result<int>::failure(rows.error());
    if (rows->isEmpty())
        return Result<int>::failure(QStringLiteral("the database has no schema version"));
    return static_cast<int>(rows->first().value(QStringLiteral("user_version")).toLongLong());
}

Result<SchemaUpgrade> upgradeSchema(SqliteDb& db, const std::vector<SchemaStep>& steps) {
    // Most opens find the file up to date: they take no write lock and write nothing.
    const Result<int> found = readSchemaVersion(db);
    if (!found.ok())
        return Upgrade::failure(found.error());
    const SchemaUpgrade seen{*found, static_cast<int>(steps.size())};
    if (seen.found == seen.known || seen.fromNewerConsole())
        return seen;
    if (Status begun = db.exec(QStringLiteral("BEGIN IMMEDIATE")); !begun.ok())
        return Upgrade::failure(failedAt(seen.known, begun.error()));
    Upgrade upgraded = upgradeLocked(db, steps);
    if (!upgraded.ok()) {
        if (db.inTransaction())
            (void)db.exec(QStringLiteral("ROLLBACK"));
        return upgraded;
    }
    if (Status committed = db.exec(QStringLiteral("COMMIT")); !committed.ok()) {
        (void)db.exec(QStringLiteral("ROLLBACK"));
        return Upgrade::failure(failedAt(seen.known, committed.error()));
    }
    return upgraded;
}

Result<SchemaUpgrade> openUpgraded(SqliteDb& db, const QString& path) {
    // A newer file is told by a connection that cannot write, before one that could is opened:
    // even closing a read-write connection may write to a file (a write-ahead log put back).
    // What cannot be read here, the read-write connection below reports.
    if (const std::optional<int> found = versionIfReadable(path);
        found && SchemaUpgrade{*found, schemaVersion()}.fromNewerConsole())
        return openUntouched(db, path, SchemaUpgrade{*found, schemaVersion()});
    if (Status opened = db.open(path); !opened.ok())
        return Upgrade::failure(opened.error());
    Upgrade upgraded = upgradeSchema(db);
    if (upgraded.ok() && upgraded->fromNewerConsole()) // a newer console came first meanwhile
        return openUntouched(db, path, *upgraded);
    return upgraded;
}
