// SPDX-License-Identifier: MIT
#include "fresh_database.h"

#include "storage/database_helper.h"
#include "storage/sqlite_db.h"

#include <QTest>

// Opens the process-wide DatabaseHelper when built and closes it when destroyed, while peek()
// reads through a SqliteDb of its own on the same path, so it sees only what the helper's
// connection has committed.
FreshDatabase::FreshDatabase() {
    const Status opened = DatabaseHelper::instance().openDatabase();
    if (!opened.ok())
        qFatal("cannot open the test database: %s", qPrintable(opened.error()));
}

FreshDatabase::~FreshDatabase() {
    // The helper outlives this object, so a hook left in place would carry over into the next
    // test.
    DatabaseHelper::instance().setFailureHook({});
    DatabaseHelper::instance().close();
}

QString FreshDatabase::path() const {
    return DatabaseHelper::instance().databasePath();
}

Rows FreshDatabase::peek(const QString& sql, const Params& params) const {
    SqliteDb other;
    const Status opened = other.open(path());
    if (!opened.ok())
        qFatal("second connection: %s", qPrintable(opened.error()));
    const Result<Rows> rows = other.query(sql, params);
    if (!rows.ok())
        qFatal("second connection: %s: %s", qPrintable(sql), qPrintable(rows.error()));
    return *rows;
}
