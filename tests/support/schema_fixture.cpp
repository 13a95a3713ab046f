// SPDX-License-Identifier: MIT
#include "schema_fixture.h"

#include "storage/schema_steps.h"
#include "storage/sqlite_db.h"

#include <QFile>
#include <QTest>

namespace schemafixture {
namespace {

// qFatal ends the whole test program, so no test goes on with a half-made file.
void run(SqliteDb& db, const QString& sql) {
    if (Status done = db.exec(sql); !done.ok())
        qFatal("%s: %s", qPrintable(sql), qPrintable(done.error()));
}

// Each entry is "table: column, column". originalRows() splits at ": " and ", " and puts the
// pieces into its SELECT, so keep these separators exact. The columns are named rather than taken
// with *, so one added to a table later does not change the text.
const QStringList originalColumns{
    QStringLiteral("settings: id, port, geciken, hatirlatma, otomatik, sound, bluetoothEnabled"),
    QStringLiteral("butonlar: id, btncode, btnadi, button_a, button_b, button_c, button_d, "
                   "butontip"),
    QStringLiteral("cagri: id, butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
                   "onaylayan, count"),
    QStringLiteral("toplu_iptal_butonlar: id, btncode, btnadi, tus_id"),
    QStringLiteral("toplu_iptal_log: id, btncode, btnadi, tarih, saat"),
};

} // namespace

QStringList originalTables() {
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY "
                       "AUTOINCREMENT, port TEXT, geciken INTEGER, hatirlatma INTEGER, otomatik "
                       "INTEGER, sound TEXT, bluetoothEnabled INTEGER)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS butonlar (id INTEGER PRIMARY KEY "
                       "AUTOINCREMENT, btncode TEXT, btnadi TEXT, button_a TEXT, button_b TEXT, "
                       "button_c TEXT, button_d TEXT, butontip TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS cagri (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "butonkodu TEXT, masaadi TEXT, zaman TEXT, durum INTEGER, tus TEXT, istek "
                       "TEXT, completetime TEXT, onaylayan TEXT, count INTEGER)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS toplu_iptal_butonlar (id INTEGER PRIMARY KEY "
                       "AUTOINCREMENT, btncode TEXT, btnadi TEXT, tus_id TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS toplu_iptal_log (id INTEGER PRIMARY KEY "
                       "AUTOINCREMENT, btncode TEXT, btnadi TEXT, tarih TEXT, saat TEXT)"),
    };
}

// No ids are given, so SQLite numbers the rows from 1 in this order. The odd values are there to
// be kept: a butonlar row with nothing but its id, a name with spaces around it (' Teras '), a
// zaman that is no timestamp ('dün akşam') and a btncode stored twice ('99'). Tidying them would
// take those cases from the tests.
QStringList rows() {
    return {
        QStringLiteral("INSERT INTO settings (port, geciken, hatirlatma, otomatik, sound, "
                       "bluetoothEnabled) VALUES ('COM3', 300, 0, 600, '2', 0)"),
        QStringLiteral("INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, "
                       "button_d, butontip) VALUES ('7', 'Bahçe 7', 'Servis', 'Hesap', 'cancel', "
                       "'-', ''), ('12', ' Teras ', 'Çay', '', '', '', '')"),
        QStringLiteral("INSERT INTO butonlar DEFAULT VALUES"),
        QStringLiteral("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
                       "completetime, onaylayan, count) VALUES "
                       "('7', 'Bahçe 7', '2024-11-02T19:04:05.120', 1, '1000', 'Servis', "
                       "'2024-11-02T19:06:00.000', 'Garson', 1), "
                       "('7', 'Bahçe 7', '2024-11-02T19:10:00.000', 0, '0100', 'Hesap', '', '', "
                       "3), ('12', ' Teras ', 'dün akşam', 3, '1000', 'Çay', "
                       "'2024-11-02T21:00:00.000', 'Otomatik', 1)"),
        QStringLiteral("INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) VALUES "
                       "('99', 'Kasa', '0001'), ('99', 'Kasa', '')"),
        QStringLiteral("INSERT INTO toplu_iptal_log (btncode, btnadi, tarih, saat) VALUES "
                       "('99', 'Kasa', '05.03.2025', '09:07:03')"),
    };
}

// `path` should name a new file: on one made before, IF NOT EXISTS would keep the tables and
// rows() would be added a second time.
void make(const QString& path, int version, bool withIndexes) {
    SqliteDb db;
    if (Status opened = db.open(path); !opened.ok())
        qFatal("%s: %s", qPrintable(path), qPrintable(opened.error()));
    for (const QString& sql : originalTables() + rows())
        run(db, sql);
    // Applies the first schema step without counting it, so a version-0 file has the indexes while
    // its user_version still says 0. With a version of 1 or more, the loop below applies that step
    // again.
    if (withIndexes && !schemaSteps().front().apply(db).ok())
        qFatal("cannot make the indexes");
    // Version 2 applies the steps at 0 and 1, which a failure reports as steps 1 and 2; version 0
    // applies none. `version` must not exceed the number of steps, as at() needs a valid index.
    for (int step = 0; step < version; ++step) {
        if (Status applied = schemaSteps().at(step).apply(db); !applied.ok())
            qFatal("step %d: %s", step + 1, qPrintable(applied.error()));
    }
    run(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Meant for comparing a file before and after a change: opened read-only so that looking at it
// alters nothing, and ordered by id so that equal contents give equal lists.
QStringList originalRows(const QString& path) {
    SqliteDb db;
    if (Status opened = db.open(path, SqliteDb::ReadOnly); !opened.ok())
        qFatal("%s: %s", qPrintable(path), qPrintable(opened.error()));
    QStringList text;
    for (const QString& table : originalColumns) {
        const QStringList parts = table.split(QStringLiteral(": "));
        const Result<Rows> found =
            db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(parts[1], parts[0]));
        if (!found.ok())
            qFatal("%s: %s", qPrintable(parts[0]), qPrintable(found.error()));
        for (const Row& row : *found) {
            QStringList values;
            // A value carries its type's name as well as its text, so one that changes type shows
            // even when it reads the same. NULL is written without a type, which keeps it apart
            // from an empty text.
            for (const QString& column : parts[1].split(QStringLiteral(", ")))
                values << column + QLatin1Char('=') +
                              (row.value(column).isValid()
                                   ? QString::fromLatin1(row.value(column).typeName()) +
                                         QLatin1Char(':') + row.value(column).toString()
                                   : QStringLiteral("NULL"));
            text << parts[0] + QStringLiteral(": ") + values.join(QStringLiteral(", "));
        }
    }
    return text;
}

// An empty file and an unreadable one give the same result, so check that the bytes are not empty
// before comparing two files by them.
QByteArray bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace schemafixture
