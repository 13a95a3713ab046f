// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"
#include "support/console_capture.h"
#include "support/fresh_database.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// name TYPE pk, column by column, as PRAGMA table_info reports them.
const QMap<QString, QStringList> expectedTables{
    {"settings",
     {"id INTEGER 1", "port TEXT 0", "geciken INTEGER 0", "hatirlatma INTEGER 0",
      "otomatik INTEGER 0", "sound TEXT 0", "bluetoothEnabled INTEGER 0"}},
    {"butonlar",
     {"id INTEGER 1", "btncode TEXT 0", "btnadi TEXT 0", "button_a TEXT 0", "button_b TEXT 0",
      "button_c TEXT 0", "button_d TEXT 0", "butontip TEXT 0"}},
    {"cagri",
     {"id INTEGER 1", "butonkodu TEXT 0", "masaadi TEXT 0", "zaman TEXT 0", "durum INTEGER 0",
      "tus TEXT 0", "istek TEXT 0", "completetime TEXT 0", "onaylayan TEXT 0", "count INTEGER 0"}},
    {"toplu_iptal_butonlar", {"id INTEGER 1", "btncode TEXT 0", "btnadi TEXT 0", "tus_id TEXT 0"}},
    {"toplu_iptal_log",
     {"id INTEGER 1", "btncode TEXT 0", "btnadi TEXT 0", "tarih TEXT 0", "saat TEXT 0"}},
};

// Columns later versions add to those tables, after the original ones; they may have defaults.
const QMap<QString, QStringList> addedColumns{
    {"settings",
     {"escalate_all INTEGER 0", "escalate_managers INTEGER 0", "silent_days INTEGER 0",
      "staff_figures INTEGER 0"}},
    {"butonlar", {"last_heard TEXT 0"}},
    {"cagri", {"taken_by TEXT 0", "taken_at TEXT 0"}},
};

// Matches on the first word of each entry alone, so "last_heard TEXT 0" answers for the column
// last_heard whatever its type. A table without an entry in addedColumns yields an empty list,
// hence false.
bool isAdded(const QString& table, const QString& column) {
    for (const QString& added : addedColumns.value(table))
        if (added.section(' ', 0, 0) == column)
            return true;
    return false;
}

QStringList columnsOf(SqliteDb& db, const QString& table) {
    QStringList columns;
    const Result<Rows> rows = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    for (const Row& row : *rows) {
        // Nothing but the primary key: no defaults, no NOT NULL.
        const bool constrained =
            row.value("dflt_value").isValid() || row.value("notnull").toLongLong() != 0;
        if (constrained && !isAdded(table, row.value("name").toString()))
            columns << QStringLiteral("constraint on ") + row.value("name").toString();
        columns << QStringLiteral("%1 %2 %3")
                       .arg(row.value("name").toString(), row.value("type").toString())
                       .arg(row.value("pk").toLongLong());
    }
    return columns;
}

// Reads the stored definitions through a connection of its own, not the helper's. Sorting by name
// makes two results comparable, and the sql column makes a changed definition show even when the
// object's name stays the same.
Rows schemaOf(const QString& path) {
    SqliteDb db;
    (void)db.open(path);
    return *db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
}

} // namespace

// Checks what opening the database does to an absent file and to one that already has tables, then
// how the settings row is saved. The tests share the one DatabaseHelper instance, so the two that
// open it on their own TempHome also close it at the end, or the next test would start with the
// helper on a removed home. What reached the disk is mostly checked through a second connection or
// peek, not through the helper's own view.
class TestDatabaseSchema : public QObject {
    Q_OBJECT

private slots:
    void freshHomeGetsTheFiveTables() {
        TempHome home;
        const QString documents = home.documentsPath();
        // The folder has to be absent at the start, otherwise the test would not show that opening
        // creates it along with the file.
        QVERIFY(!QDir(documents).exists());
        DatabaseHelper& helper = DatabaseHelper::instance();
        QVERIFY(helper.openDatabase().ok());
        const QString path = QDir(documents).filePath("app_data.db");
        QCOMPARE(helper.databasePath(), path);
        QVERIFY(QFile::exists(path));

        SqliteDb db;
        QVERIFY(db.open(path).ok());
        for (auto it = expectedTables.begin(); it != expectedTables.end(); ++it) {
            // Order counts here: the added columns must follow the original ones. For butonlar
            // that means eight original entries and then "last_heard TEXT 0"; the two toplu_iptal
            // tables have no added columns, so an empty list is appended.
            QCOMPARE(columnsOf(db, it.key()), it.value() + addedColumns.value(it.key()));
            QVERIFY(db.query("SELECT * FROM " + it.key())->isEmpty());
        }
        // The indexes that keep start-up and a period's report short, and no other.
        QStringList indexes;
        const Rows indexRows =
            *db.query("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
        for (const Row& row : indexRows)
            indexes << row.value("name").toString();
        // An exact list also rules out the sqlite_autoindex entries SQLite would create for a
        // UNIQUE constraint, since those appear in sqlite_master too.
        QCOMPARE(indexes, QStringList({"cagri_odd_zaman", "cagri_open", "cagri_zaman",
                                       "sections_uid", "staff_uid"}));
        // An empty settings table is a successful read without a row, which callers must tell
        // apart from a failed read.
        const Result<std::optional<Row>> settings = helper.getSettings();
        QVERIFY(settings.ok());
        QVERIFY(!settings->has_value());

        // Opening again (as after an import) keeps tables and rows as they are.
        QVERIFY(db.exec("INSERT INTO butonlar (btncode) VALUES ('7')").ok());
        // Taken after the insert, so the only thing between the two snapshots is the second
        // openDatabase, called without closing first.
        const Rows before = schemaOf(path);
        QVERIFY(helper.openDatabase().ok());
        QCOMPARE(schemaOf(path), before);
        // The row was written through the other connection, so finding it here shows both that it
        // survived and that the helper reads the same file.
        QCOMPARE(helper.getButtonList()->size(), 1);
        helper.close();
    }

    void foreignTablesAreLeftAlone() {
        TempHome home;
        // SQLite creates a missing file but not a missing folder, so the folder has to be made
        // before the test can place its own database there.
        QVERIFY(QDir().mkpath(home.documentsPath()));
        const QString path = QDir(home.documentsPath()).filePath("app_data.db");
        {
            SqliteDb db;
            QVERIFY(db.open(path).ok());
            QVERIFY(db.exec("CREATE TABLE cagri (id INTEGER PRIMARY KEY, note TEXT)").ok());
            QVERIFY(db.exec("INSERT INTO cagri (note) VALUES ('kept')").ok());
        }
        // Must start before the open, as the message about the indexes is printed during it.
        ConsoleCapture console;
        QVERIFY(DatabaseHelper::instance().openDatabase().ok());
        // Its calls cannot be indexed; the console says so and opens it all the same.
        QCOMPARE(console.lines.size(), 1);
        QVERIFY(console.lines.first().startsWith("Veritabanı dizinleri oluşturulamadı: "));
        SqliteDb db;
        QVERIFY(db.open(path).ok());
        // Still the two columns it was made with: neither the original columns nor taken_by and
        // taken_at are added to a cagri table of another shape. The tables that were absent are
        // created as usual, which the toplu_iptal_log check below shows.
        QCOMPARE(columnsOf(db, "cagri"), QStringList({"id INTEGER 1", "note TEXT 0"}));
        QCOMPARE(db.query("SELECT note FROM cagri")->first().value("note").toString(), "kept");
        QCOMPARE(columnsOf(db, "toplu_iptal_log"), expectedTables["toplu_iptal_log"]);
        // Reading calls from such a file fails instead of inventing values.
        QVERIFY(!DatabaseHelper::instance().getCallList().ok());
        DatabaseHelper::instance().close();
    }

    void settingsAreInsertedThenUpdated() {
        FreshDatabase fresh;
        DatabaseHelper& helper = DatabaseHelper::instance();
        {
            ConsoleCapture console;
            QVERIFY(helper
                        .saveSettings(Settings{"COM3", std::chrono::seconds(300),
                                               std::chrono::seconds(0), std::chrono::seconds(600),
                                               "2", true})
                        .ok());
            // A first save prints four lines: the documents folder, the settings rows found before
            // the write (none, so "[]"), "result", and a last word telling an insert
            // ("kaydedildi") from an update ("güncellendi").
            QCOMPARE(console.lines.size(), 4);
            QCOMPARE(console.lines[0], fresh.home.documentsPath());
            QCOMPARE(console.lines[1], "[]");
            QCOMPARE(console.lines[2], "result");
            QCOMPARE(console.lines[3], "kaydedildi");
        }
        // SQLite columns can hold values of other types than the declared one, so typeof checks
        // that the 300 seconds were stored as an integer.
        const Rows first = fresh.peek("SELECT *, typeof(geciken) AS kind FROM settings");
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].value("id").toLongLong(), 1);
        QCOMPARE(first[0].value("kind").toString(), "integer");
        QCOMPARE(first[0].value("geciken").toLongLong(), 300);
        QCOMPARE(first[0].value("bluetoothEnabled").toLongLong(), 1);
        {
            ConsoleCapture console;
            QVERIFY(
                helper
                    .saveSettings(Settings{"", std::chrono::seconds(60), std::chrono::seconds(900),
                                           std::chrono::seconds(0), "4", false})
                    .ok());
            QCOMPARE(console.lines.last(), QStringLiteral("güncellendi"));
            // This line lists the row as it was before the write, so it still shows COM3 although
            // the save passes an empty port.
            QVERIFY(console.lines[1].contains("port: COM3"));
        }
        const Rows second = fresh.peek("SELECT * FROM settings");
        // The second save changes the existing row instead of adding one. An empty port is a value
        // like any other and replaces COM3, and geciken goes from 300 to 60.
        QCOMPARE(second.size(), 1);
        const Row& row = second[0];
        QCOMPARE(row.value("port").toString(), "");
        QCOMPARE(row.value("hatirlatma").toLongLong(), 900);
        QCOMPARE(row.value("sound").toString(), "4");
        QCOMPARE(row.value("bluetoothEnabled").toLongLong(), 0);
        const auto loaded = helper.getSettings();
        QVERIFY(loaded.ok() && loaded->has_value());
        QCOMPARE(loaded->value().value("geciken").toLongLong(), 60);
    }

    void failingSettingsWriteIsReported() {
        FreshDatabase fresh;
        // Removes the table behind the open helper, so the open itself is fine and the statements
        // fail. The read must then report an error, not the "no row yet" of an empty table.
        fresh.peek("DROP TABLE settings");
        QVERIFY(!DatabaseHelper::instance()
                     .saveSettings(Settings{"", std::chrono::seconds(0), std::chrono::seconds(0),
                                            std::chrono::seconds(0), "1", false})
                     .ok());
        QVERIFY(!DatabaseHelper::instance().getSettings().ok());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDatabaseSchema)
#include "test_database_schema.moc"
