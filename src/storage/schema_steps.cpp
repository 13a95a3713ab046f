// SPDX-License-Identifier: MIT
#include "storage/schema_steps.h"

#include "storage/schema.h"
#include "storage/sqlite_db.h"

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

} // namespace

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
    static const std::vector<SchemaStep> steps{
        // 1
        {createIndexes, QStringLiteral("Veritabanı dizinleri oluşturulamadı: ")},
    };
    return steps;
}

int schemaVersion() {
    return static_cast<int>(schemaSteps().size());
}
