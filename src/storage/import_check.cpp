// SPDX-License-Identifier: MIT
#include "storage/import_check.h"

#include "storage/schema.h"
#include "storage/sqlite_db.h"

#include <QFile>

namespace {

// Vets a database file in two stages before it is put to use. The first compares the header, then
// runs SQLite's own check over a read-only connection; the second opens the file for writing,
// upgrades its schema and checks the columns. The first should pass before the second is called,
// since the second may change the file.
Status checkHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(file.errorString());
    // SQLite would take an empty file for a new, empty database: that is no database to import.
    static const QByteArray magic("SQLite format 3\0", 16);
    if (file.read(magic.size()) != magic)
        return Status::failure(QStringLiteral("file is not a database"));
    return {};
}

Status checkIntegrity(SqliteDb& db) {
    const Result<Rows> rows = db.query(QStringLiteral("PRAGMA quick_check"));
    if (!rows.ok())
        return Status::failure(rows.error());
    QStringList problems;
    for (const Row& row : *rows)
        problems << row.value(QStringLiteral("quick_check")).toString();
    // A sound database gives exactly one row, "ok"; damage gives a row per problem. No rows at all
    // also counts as a failure.
    if (problems != QStringList{QStringLiteral("ok")})
        return Status::failure(QStringLiteral("database is damaged: ") +
                               problems.join(QStringLiteral("; ")));
    return {};
}

} // namespace

Status checkImportCandidate(const QString& path) {
    if (Status header = checkHeader(path); !header.ok())
        return header;
    SqliteDb db;
    if (Status opened = db.open(path, SqliteDb::ReadOnly); !opened.ok())
        return opened;
    return checkIntegrity(db);
}

Result<SchemaUpgrade> prepareImportCandidate(const QString& path) {
    SqliteDb db;
    if (Status opened = db.open(path); !opened.ok())
        return Result<SchemaUpgrade>::failure(opened.error());
    Result<SchemaUpgrade> upgraded = upgradeSchema(db);
    // A newer schema returns as a success before the column check, so the caller must ask
    // fromNewerConsole() as well as ok().
    if (!upgraded.ok() || upgraded->fromNewerConsole())
        return upgraded;
    if (Status complete = checkSchemaColumns(db); !complete.ok())
        return Result<SchemaUpgrade>::failure(complete.error());
    return upgraded;
}
