// SPDX-License-Identifier: MIT
#include "storage/schema.h"

#include "storage/sqlite_db.h"

namespace {

struct Table {
    const char* name;
    const char* create;
};

const Table tables[] = {
    {"settings",
     "CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY AUTOINCREMENT, port TEXT, "
     "geciken INTEGER, hatirlatma INTEGER, otomatik INTEGER, sound TEXT, bluetoothEnabled "
     "INTEGER)"},
    {"butonlar",
     "CREATE TABLE IF NOT EXISTS butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, btncode TEXT, "
     "btnadi TEXT, button_a TEXT, button_b TEXT, button_c TEXT, button_d TEXT, butontip TEXT)"},
    {"cagri",
     "CREATE TABLE IF NOT EXISTS cagri (id INTEGER PRIMARY KEY AUTOINCREMENT, butonkodu TEXT, "
     "masaadi TEXT, zaman TEXT, durum INTEGER, tus TEXT, istek TEXT, completetime TEXT, "
     "onaylayan TEXT, count INTEGER)"},
    {"toplu_iptal_butonlar",
     "CREATE TABLE IF NOT EXISTS toplu_iptal_butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, "
     "btncode TEXT, btnadi TEXT, tus_id TEXT)"},
    {"toplu_iptal_log",
     "CREATE TABLE IF NOT EXISTS toplu_iptal_log (id INTEGER PRIMARY KEY AUTOINCREMENT, "
     "btncode TEXT, btnadi TEXT, tarih TEXT, saat TEXT)"},
};

// Indexes that keep the cost of start-up and of a period's report to the rows they need, however
// long the history grows. Other readers of the file see the same tables and rows.
QStringList indexes() {
    return {
        // The open calls: start-up reads them, and a press or a close finds its pair's rows.
        QStringLiteral("CREATE INDEX IF NOT EXISTS cagri_open ON cagri (butonkodu, tus) "
                       "WHERE durum = 0"),
        // The calls of a period, by their call time.
        QStringLiteral("CREATE INDEX IF NOT EXISTS cagri_zaman ON cagri (zaman)"),
        // The calls whose call time is no date-time text: every report counts them.
        QStringLiteral("CREATE INDEX IF NOT EXISTS cagri_odd_zaman ON cagri (id) WHERE ") +
            oddCallTimeCondition(),
    };
}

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

} // namespace

Status createSchema(SqliteDb& db) {
    for (const Table& table : tables) {
        if (Status created = db.exec(QString::fromLatin1(table.create)); !created.ok())
            return created;
    }
    return {};
}

QString oddCallTimeCondition() {
    return QStringLiteral("(typeof(zaman) != 'text' OR zaman NOT GLOB "
                          "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:*')");
}

Status createIndexes(SqliteDb& db) {
    Status outcome;
    for (const QString& index : indexes()) {
        // Each on its own: a table from elsewhere may lack the columns of one and not another.
        if (Status created = db.exec(index); !created.ok() && outcome.ok())
            outcome = created;
    }
    return outcome;
}

Status checkSchemaColumns(SqliteDb& db) {
    // The columns a table needs are those of our own, read from a schema made in memory, so
    // the check can never disagree with what createSchema makes.
    SqliteDb reference;
    if (Status opened = reference.open(QStringLiteral(":memory:")); !opened.ok())
        return opened;
    if (Status created = createSchema(reference); !created.ok())
        return created;
    for (const Table& table : tables) {
        const QString name = QString::fromLatin1(table.name);
        const Result<QStringList> needed = columnsOf(reference, name);
        const Result<QStringList> present = columnsOf(db, name);
        if (!needed.ok() || !present.ok())
            return Status::failure(needed.ok() ? present.error() : needed.error());
        if (present->isEmpty())
            continue; // created after the import
        QStringList missing;
        for (const QString& column : *needed)
            if (!present->contains(column, Qt::CaseInsensitive))
                missing << column;
        if (!missing.isEmpty())
            return Status::failure(QStringLiteral("table %1 lacks the columns %2")
                                       .arg(name, missing.join(QStringLiteral(", "))));
    }
    return {};
}
