// SPDX-License-Identifier: MIT
#include "storage/schema_steps.h"

#include "records/console_settings.h"
#include "storage/schema.h"
#include "storage/sqlite_db.h"

#include <algorithm>

namespace {

// Version 1: the indexes that keep start-up and a period's report to the rows they need,
// however long the history grows. Each is made on its own: a table from elsewhere may lack the
// columns of one and not another, and the queries work without them, only slower.
Status createIndexes(SqliteDb& db) {
    const QStringList indexes{
        // The open calls: start-up reads them, and a press or a close finds its pair's rows.
        QStringLiteral("CREATE INDEX IF NOT EXISTS cagri_open ON cagri (butonkodu, tus) "
                       "WHERE durum = 0"),
        // The calls of a period, by their call time.
        QStringLiteral("CREATE INDEX IF NOT EXISTS cagri_zaman ON cagri (zaman)"),
        // The calls whose call time is no date-time text: every report counts them.
        QStringLiteral("CREATE INDEX IF NOT EXISTS cagri_odd_zaman ON cagri (id) WHERE ") +
            oddCallTimeCondition(),
    };
    Status outcome;
    for (const QString& index : indexes) {
        if (Status created = db.exec(index); !created.ok() && outcome.ok())
            outcome = created;
    }
    return outcome;
}

// Version 2: who takes the venue's calls. Staff and sections are kept whole per row and
// carry a venue-wide id, the time of their last change and the console that made it, so
// consoles sharing a venue can agree on the newest edit; a removal is kept as a mark for the
// same reason. A section's tables and its cover are JSON arrays of button codes and staff ids.
const QStringList staffTables{
    QStringLiteral("CREATE TABLE IF NOT EXISTS staff (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "uid TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', "
                   "role TEXT NOT NULL DEFAULT 'waiter', pin_salt TEXT NOT NULL DEFAULT '', "
                   "pin_hash TEXT NOT NULL DEFAULT '', changed_at TEXT NOT NULL DEFAULT '', "
                   "changed_by TEXT NOT NULL DEFAULT '', removed INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS staff_uid ON staff (uid)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS sections (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "uid TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', "
                   "tables_json TEXT NOT NULL DEFAULT '[]', cover_json TEXT NOT NULL DEFAULT "
                   "'[]', backup_uid TEXT NOT NULL DEFAULT '', changed_at TEXT NOT NULL DEFAULT "
                   "'', changed_by TEXT NOT NULL DEFAULT '', removed INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS sections_uid ON sections (uid)"),
};

// The columns version 2 adds to the original tables: who took a call and when, when a
// transmitter was last heard, and the escalation settings. Older consoles never write them,
// so each has the value a row means without it.
const struct {
    const char* table;
    const char* column;
} takingColumns[] = {
    {"cagri", "taken_by TEXT NOT NULL DEFAULT ''"},
    {"cagri", "taken_at TEXT NOT NULL DEFAULT ''"},
    {"butonlar", "last_heard TEXT NOT NULL DEFAULT ''"},
    {"settings", "escalate_all INTEGER NOT NULL DEFAULT 60"},
    {"settings", "escalate_managers INTEGER NOT NULL DEFAULT 180"},
    {"settings", "silent_days INTEGER NOT NULL DEFAULT 14"},
    {"settings", "staff_figures INTEGER NOT NULL DEFAULT 0"},
};

Status addTakingColumns(SqliteDb& db) {
    for (const auto& added : takingColumns) {
        const QString table = QString::fromLatin1(added.table);
        // A table of that name made by some other program is left as it is; the console does
        // not use it, and an import of such a file is refused for its missing columns.
        if (!checkOriginalColumns(db, table).ok())
            continue;
        if (Status done = db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                      .arg(table, QString::fromLatin1(added.column)));
            !done.ok())
            return done;
    }
    return {};
}

Status staffAndTaking(SqliteDb& db) {
    if (Status made = sqlStep(staffTables).apply(db); !made.ok())
        return made;
    return addTakingColumns(db);
}

// A settings table made by some other program is left as it is, as by the steps above.
Status addColumns(SqliteDb& db, const QStringList& definitions) {
    if (!checkOriginalColumns(db, QStringLiteral("settings")).ok())
        return {};
    for (const QString& definition : definitions) {
        if (Status done = db.exec(QStringLiteral("ALTER TABLE settings ADD COLUMN ") + definition);
            !done.ok())
            return done;
    }
    return {};
}

} // namespace

std::vector<SchemaStep> withDeclaredColumns(std::vector<SchemaStep> steps,
                                            const std::vector<SettingsColumn>& columns) {
    std::size_t last = steps.size();
    for (const SettingsColumn& column : columns)
        last = std::max(last, std::size_t(std::max(column.since, 0)));
    steps.resize(last, SchemaStep{[](SqliteDb&) { return Status(); }});
    for (std::size_t version = 1; version <= last; ++version) {
        QStringList added;
        for (const SettingsColumn& column : columns)
            if (column.since == int(version))
                added << column.definition;
        if (added.isEmpty())
            continue;
        SchemaStep& step = steps[version - 1];
        step.apply = [own = std::move(step.apply), added](SqliteDb& db) {
            if (Status done = own(db); !done.ok())
                return done;
            return addColumns(db, added);
        };
        step.lineWhenSkipped.clear();
    }
    return steps;
}

SchemaStep sqlStep(QStringList statements, QString lineWhenSkipped) {
    return {[statements = std::move(statements)](SqliteDb& db) {
                for (const QString& sql : statements) {
                    if (Status done = db.exec(sql); !done.ok())
                        return done;
                }
                return Status();
            },
            std::move(lineWhenSkipped)};
}

const std::vector<SchemaStep>& schemaSteps() {
    static const std::vector<SchemaStep> steps = withDeclaredColumns(
        {
            // 1
            {createIndexes, QStringLiteral("Veritabanı dizinleri oluşturulamadı: ")},
            // 2
            {staffAndTaking},
        },
        settingsColumns());
    return steps;
}

int schemaVersion() {
    return static_cast<int>(schemaSteps().size());
}
