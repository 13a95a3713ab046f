// SPDX-License-Identifier: MIT
#include "history_file.h"

#include "storage/database_helper.h"
#include "storage/sqlite_db.h"

#include <QDir>

#include <algorithm>

namespace {

const char* const statements[] = {
    "BEGIN",
    // Closed calls of the five buttons, states 1 to 4, a minute apart, as a venue makes them.
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    // Two in three were taken, by one of two waiters, ten seconds after the press.
    "INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, onaylayan, "
    "count, taken_by, taken_at) SELECT (i % 5) + 1, 'Masa ' || ((i % 5) + 1), "
    "strftime('%Y-%m-%dT%H:%M:%S.000', 1600000000 + i * 60, 'unixepoch'), (i % 4) + 1, "
    "CASE i % 2 WHEN 0 THEN '1000' ELSE '0100' END, 'Servis', "
    "strftime('%Y-%m-%dT%H:%M:%S.000', 1600000030 + i * 60, 'unixepoch'), 'YourName', 1, "
    "CASE i % 3 WHEN 0 THEN '' WHEN 1 THEN 'Ayse' ELSE 'Mehmet' END, "
    "CASE i % 3 WHEN 0 THEN '' ELSE "
    "strftime('%Y-%m-%dT%H:%M:%S.000', 1600000010 + i * 60, 'unixepoch') END FROM n",
    "INSERT INTO sections (uid, name, tables_json) VALUES ('s1', 'Bahce', '[\"1\",\"2\"]'), "
    "('s2', 'Salon', '[\"3\",\"4\"]')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "SELECT i, 'Masa ' || i, 'Servis', 'Hesap', '-', 'cancel', '' FROM "
    "(SELECT 1 AS i UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5)",
    "INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) VALUES ('999', 'Kasa', '1000')",
    // The open calls, a minute after the last closed one: buttons 1 to 5, key A, then key B.
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2) "
    "INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, onaylayan, "
    "count) SELECT (i % 5) + 1, 'Masa ' || ((i % 5) + 1), "
    "strftime('%Y-%m-%dT%H:%M:%S.000', 1600000000 + (?1 + 1 + i) * 60, 'unixepoch'), 0, "
    "CASE i / 5 WHEN 0 THEN '1000' ELSE '0100' END, 'Servis', '', '', 1 FROM n WHERE ?2 > 0",
    "COMMIT",
};

} // namespace

QString writeHistoryFile(const QString& home, qint64 closedCalls, int openCalls) {
    const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
    if (!QDir().mkpath(documents))
        return QStringLiteral("cannot create ") + documents;
    const QString path = QDir(documents).filePath(QStringLiteral("app_data.db"));
    // The console makes its own tables, so the engine finds a file exactly like its own.
    DatabaseHelper& helper = DatabaseHelper::instance();
    if (Status created = helper.openDatabaseAt(path); !created.ok())
        return created.error();
    helper.close();
    SqliteDb db;
    if (Status opened = db.open(path); !opened.ok())
        return opened.error();
    for (const char* statement : statements) {
        const QString sql = QString::fromLatin1(statement);
        Params params;
        if (sql.contains(QStringLiteral("?2")))
            params = {closedCalls, std::clamp(openCalls, 0, 10)};
        else if (sql.contains(QLatin1Char('?')))
            params = {closedCalls};
        if (Status done = db.exec(sql, params); !done.ok())
            return done.error();
    }
    return {};
}
