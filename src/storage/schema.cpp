// SPDX-License-Identifier: MIT
#include "storage/schema.h"

#include "storage/schema_upgrade.h"
#include "storage/sqlite_db.h"

namespace {

// As every console before schema versions made them, in this order.
const char* const originalTables[] = {
    "CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY AUTOINCREMENT, port TEXT, "
    "geciken INTEGER, hatirlatma INTEGER, otomatik INTEGER, sound TEXT, bluetoothEnabled "
    "INTEGER)",
    "CREATE TABLE IF NOT EXISTS butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, btncode TEXT, "
    "btnadi TEXT, button_a TEXT, button_b TEXT, button_c TEXT, button_d TEXT, butontip TEXT)",
    "CREATE TABLE IF NOT EXISTS cagri (id INTEGER PRIMARY KEY AUTOINCREMENT, butonkodu TEXT, "
    "masaadi TEXT, zaman TEXT, durum INTEGER, tus TEXT, istek TEXT, completetime TEXT, "
    "onaylayan TEXT, count INTEGER)",
    "CREATE TABLE IF NOT EXISTS toplu_iptal_butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "btncode TEXT, btnadi TEXT, tus_id TEXT)",
    "CREATE TABLE IF NOT EXISTS toplu_iptal_log (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "btncode TEXT, btnadi TEXT, tarih TEXT, saat TEXT)",
};

Result<QStringList> columnsOf(SqliteDb& db, const QString& table) {
    const Result<Rows> rows =
        db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    if (!rows.ok())
        return Result<QStringList>::failure(rows.error());
    QStringList names;
    for (const Row& row : *rows)
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

// SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT brings, are left out.
Result<QStringList> tablesOf(SqliteDb& db) {
    const Result<Rows> rows = db.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY rowid"));
    if (!rows.ok())
        return Result<QStringList>::failure(rows.error());
    QStringList names;
    for (const Row& row : *rows)
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

// Whether `db`'s table `name` has every column of the reference's.
Status checkColumns(SqliteDb& reference, SqliteDb& db, const QString& name) {
    const Result<QStringList> needed = columnsOf(reference, name);
    const Result<QStringList> present = columnsOf(db, name);
    // When both reads fail, the reference's error is the one reported.
    if (!needed.ok() || !present.ok())
        return Status::failure(needed.ok() ? present.error() : needed.error());
    // A table in SQLite has at least one column, so an empty list can only mean there is no such
    // table.
    if (present->isEmpty())
        return Status::failure(QStringLiteral("table %1 is missing").arg(name));
    QStringList missing;
    // SQLite ignores case in column names, so "Port" serves for "port". Columns the reference does
    // not have are no obstacle.
    for (const QString& column : *needed)
        if (!present->contains(column, Qt::CaseInsensitive))
            missing << column;
    if (!missing.isEmpty())
        return Status::failure(QStringLiteral("table %1 lacks the columns %2")
                                   .arg(name, missing.join(QStringLiteral(", "))));
    return {};
}

} // namespace

// Stops at the first failure and leaves the tables made before it, so undoing them is up to the
// caller's transaction, as in an upgrade.
Status createOriginalTables(SqliteDb& db) {
    for (const char* create : originalTables) {
        if (Status created = db.exec(QString::fromLatin1(create)); !created.ok())
            return created;
    }
    return {};
}

// "2024-05-01T12:30:00" is outside the condition; "01.05.2024 12:30" and "2024-05-01T12:30", which
// has no second colon, meet it. Only the shape is tested, so a month 99 passes as a date. The
// typeof test catches NULL, for which NOT GLOB alone gives NULL and not true. The outer brackets
// keep the OR together when a query adds AND.
QString oddCallTimeCondition() {
    return QStringLiteral("(typeof(zaman) != 'text' OR zaman NOT GLOB "
                          "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:*')");
}

// The schema steps ask this before they alter a table. For a name outside the original five the
// reference has no columns, so it is enough that the table exists.
Status checkOriginalColumns(SqliteDb& db, const QString& table) {
    SqliteDb reference;
    if (Status opened = reference.open(QStringLiteral(":memory:")); !opened.ok())
        return opened;
    if (Status made = createOriginalTables(reference); !made.ok())
        return made;
    return checkColumns(reference, db, table);
}

Status checkSchemaColumns(SqliteDb& db) {
    // The tables and columns needed are those of a new file, made in memory by the same steps,
    // so the check can never disagree with what opening a file makes of it.
    SqliteDb reference;
    if (Status opened = reference.open(QStringLiteral(":memory:")); !opened.ok())
        return opened;
    // A new database in memory is at version 0, so this makes the original tables and then runs
    // every step.
    if (const Result<SchemaUpgrade> made = upgradeSchema(reference); !made.ok())
        return Status::failure(made.error());
    const Result<QStringList> names = tablesOf(reference);
    if (!names.ok())
        return Status::failure(names.error());
    // The first incomplete table ends the check. Tables that only `db` has are not looked at.
    for (const QString& name : *names) {
        if (Status complete = checkColumns(reference, db, name); !complete.ok())
            return complete;
    }
    return {};
}
