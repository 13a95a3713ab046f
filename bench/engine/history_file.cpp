// SPDX-License-Identifier: MIT
#include "history_file.h"

#include "storage/sqlite_db.h"

#include <QDir>

namespace {

// The tables exactly as the console makes them, so the engine finds a file of its own.
const char* const statements[] = {
    "CREATE TABLE IF NOT EXISTS butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, btncode TEXT, "
    "btnadi TEXT, button_a TEXT, button_b TEXT, button_c TEXT, button_d TEXT, butontip TEXT)",
    "CREATE TABLE IF NOT EXISTS cagri (id INTEGER PRIMARY KEY AUTOINCREMENT, butonkodu TEXT, "
    "masaadi TEXT, zaman TEXT, durum INTEGER, tus TEXT, istek TEXT, completetime TEXT, "
    "onaylayan TEXT, count INTEGER)",
    "CREATE TABLE IF NOT EXISTS toplu_iptal_butonlar (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "btncode TEXT, btnadi TEXT, tus_id TEXT)",
    "BEGIN",
    // Closed calls of the five buttons, states 1 to 4, a minute apart, as a venue makes them.
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, onaylayan, "
    "count) SELECT (i % 5) + 1, 'Masa ' || ((i % 5) + 1), "
    "strftime('%Y-%m-%dT%H:%M:%S.000', 1600000000 + i * 60, 'unixepoch'), (i % 4) + 1, "
    "CASE i % 2 WHEN 0 THEN '1000' ELSE '0100' END, 'Servis', "
    "strftime('%Y-%m-%dT%H:%M:%S.000', 1600000030 + i * 60, 'unixepoch'), 'YourName', 1 FROM n",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "SELECT i, 'Masa ' || i, 'Servis', 'Hesap', '-', 'cancel', '' FROM "
    "(SELECT 1 AS i UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5)",
    "INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) VALUES ('999', 'Kasa', '1000')",
    "COMMIT",
};

} // namespace

QString writeHistoryFile(const QString& home, qint64 closedCalls) {
    const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
    if (!QDir().mkpath(documents))
        return QStringLiteral("cannot create ") + documents;
    SqliteDb db;
    if (Status opened = db.open(QDir(documents).filePath(QStringLiteral("app_data.db")));
        !opened.ok())
        return opened.error();
    for (const char* statement : statements) {
        const QString sql = QString::fromLatin1(statement);
        const Params params = sql.contains(QLatin1Char('?')) ? Params{closedCalls} : Params{};
        if (Status done = db.exec(sql, params); !done.ok())
            return done.error();
    }
    return {};
}
