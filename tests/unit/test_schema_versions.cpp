// SPDX-License-Identifier: MIT
#include "calls/call_controller.h"
#include "records/console_settings.h"
#include "storage/database_helper.h"
#include "storage/schema_steps.h"
#include "storage/schema_upgrade.h"
#include "storage/sqlite_db.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "support/schema_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The one DatabaseHelper of the process, which the console code under test uses as well. Whatever
// a test leaves in it, an open file or a failure hook, is still there for the next test, so tests
// close it and clear the hook themselves.
DatabaseHelper& helper() {
    return DatabaseHelper::instance();
}

/** Every table and index with its statement: two files of one schema have the same. */
QStringList shapeOf(const QString& path) {
    // Looks through a connection of its own, opened read-only, so taking the shape cannot change
    // the file that is being compared.
    SqliteDb db;
    // A file that cannot be opened gives a line no real shape contains, so comparing it with a
    // good file fails and shows the cause.
    if (!db.open(path, SqliteDb::ReadOnly).ok())
        return {QStringLiteral("cannot open")};
    QStringList shape;
    // Sorting by name makes the result independent of the order in which steps created things.
    // SQLite writes an added column into the stored CREATE statement, so equal sql text means the
    // same columns in the same order with the same defaults.
    const Rows rows =
        *db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    for (const Row& row : rows)
        shape << QStringList{row.value("type").toString(), row.value("name").toString(),
                             row.value("sql").toString()}
                     .join(QStringLiteral(" | "));
    // The version is part of the shape: a file with the right tables but a wrong number must still
    // compare as different.
    shape << QStringLiteral("user_version %1").arg(*readSchemaVersion(db));
    return shape;
}

// Lets the console make an empty file and returns its shape, as the yardstick for upgraded files.
// It goes through the shared helper, so a database the caller had open there is closed afterwards
// and has to be opened again.
QStringList newFileShape() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.db"));
    if (!helper().openDatabaseAt(path).ok())
        qFatal("cannot make a new file");
    // Closed before the file is read by the second connection and before the temporary folder is
    // removed with dir.
    helper().close();
    return shapeOf(path);
}

// Runs a setup statement. A failure ends the whole test program through qFatal, because a QVERIFY
// in here would only return from this function and let the test go on with a half-made database.
void run(SqliteDb& db, const QString& sql) {
    if (Status done = db.exec(sql); !done.ok())
        qFatal("%s: %s", qPrintable(sql), qPrintable(done.error()));
}

/** A file as a newer console leaves it: a column and a table this one does not know. */
void makeNewer(const QString& path, bool writeAheadLog) {
    // Starts from a complete file of this console's own version, so that only the additions below
    // make it newer.
    schemafixture::make(path, schemaVersion());
    SqliteDb db;
    (void)db.open(path);
    // SQLite keeps write-ahead mode in the file itself, so the connections opened later find it
    // without asking for it. It is switched on first, so the changes below are already made in
    // that mode.
    if (writeAheadLog)
        (void)db.query(QStringLiteral("PRAGMA journal_mode = WAL"));
    run(db, QStringLiteral("ALTER TABLE settings ADD COLUMN yeni_konsolun_ayari TEXT DEFAULT 'x'"));
    run(db, QStringLiteral("CREATE TABLE personel (id INTEGER PRIMARY KEY, ad TEXT)"));
    // One above what this console knows is enough to count as newer: if schemaVersion() were 4,
    // the file would say 5.
    run(db, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion() + 1));
}

/** Steps that leave a trace of each run: which ran, in which order. */
std::vector<SchemaStep> tracedLadder() {
    // The step at index i takes a file from version i to i + 1, so these three lead to version 3.
    // The first one makes the trace table the others write to, and the second needs a settings
    // table to be there already.
    return {
        sqlStep({QStringLiteral("CREATE TABLE ran (step INTEGER)"),
                 QStringLiteral("INSERT INTO ran VALUES (1)")}),
        sqlStep({QStringLiteral("INSERT INTO ran VALUES (2)"),
                 QStringLiteral("ALTER TABLE settings ADD COLUMN deneme INTEGER DEFAULT 7")}),
        sqlStep({QStringLiteral("INSERT INTO ran VALUES (3)")}),
    };
}

// Only the beginning of the line said on opening a newer file; it is compared with startsWith, so
// the rest of the text is free to change.
const QString readOnlyLine = QStringLiteral("Veritabanı daha yeni bir konsol sürümünden");

} // namespace

// Checks that opening a database brings an older file up to this console's schema without losing
// rows, and that a newer file is only read. Some tests drive upgradeSchema directly with a small
// traced ladder of steps, others open real files through the shared DatabaseHelper with the
// console's own steps. Files are compared by shape, by their original rows or byte for byte, and
// each comparison of bytes is made after the connection that could have written has closed or
// given up.
class TestSchemaVersions : public QObject {
    Q_OBJECT

private slots:
    // Version 0 is tested in two forms because both carry the same number: the steps have to cope
    // with indexes that already exist as well as with missing ones.
    void everyEarlierFileIsUpgradedWithItsRows_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("withIndexes");
        QTest::newRow("version 0 as the first consoles wrote it") << 0 << false;
        QTest::newRow("version 0 with the indexes later consoles added") << 0 << true;
        // The loop stops short of the current version, which needs no upgrade, and grows by itself
        // when a step is added: with schemaVersion() at 3 it would give the rows 1 and 2.
        for (int version = 1; version < schemaVersion(); ++version)
            QTest::newRow(qPrintable(QStringLiteral("version %1").arg(version)))
                << version << false;
    }
    // Makes a file of the given version, opens it as the console would, then compares its rows
    // with those from before and its shape with that of a new file. Last it saves and loads the
    // settings, to show that the upgraded tables work and don't just look right.
    void everyEarlierFileIsUpgradedWithItsRows() {
        QFETCH(int, version);
        QFETCH(bool, withIndexes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app_data.db"));
        schemafixture::make(path, version, withIndexes);
        const QStringList rows = schemafixture::originalRows(path);
        // Guards the comparison below: two empty lists would be equal too and prove nothing.
        QCOMPARE(rows.size(), 10);

        QVERIFY(helper().openDatabaseAt(path).ok());
        QVERIFY(!helper().isReadOnly());
        QCOMPARE(schemafixture::originalRows(path), rows);
        // The same tables, columns and indexes as a file this console makes anew.
        QCOMPARE(shapeOf(path), newFileShape());
        // Opened again because newFileShape used the same helper for its own file and closed it.
        // This time the file is already at the current version.
        QVERIFY(helper().openDatabaseAt(path).ok());

        // Every column of the settings row is saved and read back, a later step's included.
        const Settings saved{
            QStringLiteral("/dev/ttyUSB1"), std::chrono::seconds(60), std::chrono::seconds(900),
            std::chrono::seconds(0),        QStringLiteral("4"),      true};
        QVERIFY(helper().saveSettings(saved).ok());
        // Two separate answers: ok() says that the query ran, has_value() that there is a settings
        // row.
        const Result<std::optional<Row>> stored = helper().getSettings();
        QVERIFY(stored.ok() && stored->has_value());
        QStringList taken;
        // A column missing from the row would keep the value of defaultSettings(), and a saved
        // value such as the zero seconds above may equal that default. The names gathered in taken
        // show that each value really came from the file.
        QCOMPARE(settingsFromRow(stored->value(), defaultSettings(), &taken), saved);
        QCOMPARE(taken.size(), int(settingsColumns().size()));
        // The fixture's buttons are still there and can be read through the helper's ordinary
        // query.
        QCOMPARE(helper().getButtonList()->size(), 3);
        helper().close();
    }

    // The versions run from 0, where all three steps are due, to 3, where none is.
    void stepsRunOnceEachFromTheFilesVersionOn_data() {
        QTest::addColumn<int>("version");
        for (int version = 0; version <= 3; ++version)
            QTest::newRow(qPrintable(QStringLiteral("a file at version %1").arg(version)))
                << version;
    }
    // Brings an in-memory database to the given version with the front part of the ladder, then
    // runs the whole ladder over it. The trace table shows whether the second run took up exactly
    // where the first one stopped.
    void stepsRunOnceEachFromTheFilesVersionOn() {
        QFETCH(int, version);
        const std::vector<SchemaStep> ladder = tracedLadder();
        SqliteDb db;
        QVERIFY(db.open(QStringLiteral(":memory:")).ok());
        for (const QString& sql : schemafixture::originalTables() + schemafixture::rows())
            run(db, sql);
        // The first steps of the ladder, as many as the version says: none for version 0, steps 1
        // and 2 for version 2, the whole ladder for version 3.
        const std::vector<SchemaStep> earlier(ladder.begin(), ladder.begin() + version);
        QVERIFY(upgradeSchema(db, earlier).ok());

        const Result<SchemaUpgrade> upgraded = upgradeSchema(db, ladder);
        QVERIFY2(upgraded.ok(), qPrintable(upgraded.error()));
        // found is the version the database had before this run, not the one it has now.
        QCOMPARE(upgraded->found, version);
        QCOMPARE(*readSchemaVersion(db), 3);
        QStringList ran;
        // In rowid order the trace shows the sequence as well as the set: a repeated step would
        // give 1, 1, 2, 3 and a skipped one would leave a gap.
        const Rows steps = *db.query(QStringLiteral("SELECT step FROM ran ORDER BY rowid"));
        for (const Row& row : steps)
            ran << row.value("step").toString();
        QCOMPARE(ran, QStringList({"1", "2", "3"}));
        // The row that was there takes the new column's default and keeps its values.
        const Row settings = db.query(QStringLiteral("SELECT * FROM settings")).value().first();
        QCOMPARE(settings.value("deneme").toLongLong(), 7);
        QCOMPARE(settingsFromRow(settings, defaultSettings()).port, "COM3");
        // Opened again, nothing is left to do: the version is read, nothing is written.
        QStringList statements;
        // The hook is used as a listener here: it notes each statement and returns nullopt, which
        // lets the statement run.
        db.setFailureHook([&](const QString& sql) -> std::optional<QString> {
            statements << sql;
            return std::nullopt;
        });
        QVERIFY(upgradeSchema(db, ladder).ok());
        // A current file costs one read of the version; a transaction begun for nothing would show
        // up in this list as well.
        QCOMPARE(statements, QStringList{"PRAGMA user_version"});
    }

    // Merges declared columns into the traced ladder. A column of version 0 belongs to the
    // original tables and gets no step, one of version 2 joins the second step, and one of version
    // 4 lies past the end and gets a step of its own.
    void aDeclaredColumnIsAddedByTheStepOfItsVersion() {
        const auto column = [](int since, const char* definition) {
            SettingsColumn declared;
            declared.since = since;
            declared.definition = QString::fromLatin1(definition);
            return declared;
        };
        // One with a step of its version, one past the last step; version 3 stays as it was.
        const std::vector<SchemaStep> ladder = withDeclaredColumns(
            tracedLadder(), {column(0, "eski INTEGER"), column(2, "sira INTEGER DEFAULT 5"),
                             column(4, "ad TEXT DEFAULT 'it''s'")});
        // Three traced steps and a new one for version 4; the column of version 2 adds none.
        QCOMPARE(ladder.size(), 4u);
        SqliteDb db;
        QVERIFY(db.open(QStringLiteral(":memory:")).ok());
        for (const QString& sql : schemafixture::originalTables() + schemafixture::rows())
            run(db, sql);
        const Result<SchemaUpgrade> upgraded = upgradeSchema(db, ladder);
        QVERIFY2(upgraded.ok(), qPrintable(upgraded.error()));
        QCOMPARE(*readSchemaVersion(db), 4);
        const Row settings = db.query(QStringLiteral("SELECT * FROM settings")).value().first();
        QCOMPARE(settings.value("deneme").toLongLong(), 7); // the step's own, before its column
        QCOMPARE(settings.value("sira").toLongLong(), 5);
        // The doubled quote in the definition is SQL's way of writing one, so the stored default
        // is it's.
        QCOMPARE(settings.value("ad").toString(), "it's");
        // The original tables here were made without this column, so its absence shows that no
        // step tried to add it.
        QVERIFY(!settings.contains("eski"));
        // The fourth step consists of its column alone and leaves no trace, so three rows remain
        // correct for version 4.
        QCOMPARE(db.query(QStringLiteral("SELECT step FROM ran")).value().size(), 3);
    }

    // Fails an upgrade twice, once in the middle of a traced ladder and once at the last write of
    // the console's own steps. Both times the file must have the same bytes as before, which needs
    // all steps to share one transaction.
    void aFailingStepUndoesTheWholeUpgrade() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app_data.db"));
        schemafixture::make(path, 0);
        const QByteArray before = schemafixture::bytes(path);
        {
            SqliteDb db;
            QVERIFY(db.open(path).ok());
            std::vector<SchemaStep> ladder = tracedLadder();
            // The first statement of this step succeeds and the second names a table that doesn't
            // exist. By then step 1 is complete and step 2 half done, and both have to be taken
            // back.
            ladder[1] = sqlStep({QStringLiteral("INSERT INTO ran VALUES (2)"),
                                 QStringLiteral("ALTER TABLE yok ADD COLUMN x")});
            const Result<SchemaUpgrade> upgraded = upgradeSchema(db, ladder);
            QVERIFY(!upgraded.ok());
            // The message counts versions, not indexes: ladder[1] is the step that leads to
            // version 2.
            QCOMPARE(upgraded.error(),
                     "upgrading the database to schema version 2: no such table: yok");
            // The rollback must have happened inside upgradeSchema, not first when the connection
            // closes.
            QVERIFY(!db.inTransaction());
        }
        QCOMPARE(schemafixture::bytes(path), before);

        // The console's own steps: a failure of the last write ends the open, and the file
        // is as it was; the next open upgrades it.
        const QStringList rows = schemafixture::originalRows(path);
        helper().setFailureHook([](const QString& sql) -> std::optional<QString> {
            if (sql.startsWith("PRAGMA user_version ="))
                return QStringLiteral("disk I/O error");
            return std::nullopt;
        });
        const Status failed = helper().openDatabaseAt(path);
        // Cleared before the checks, since a failing QVERIFY returns at once and would leave the
        // hook in the shared helper for the tests that follow.
        helper().setFailureHook({});
        QVERIFY(!failed.ok());
        QVERIFY(failed.error().endsWith("disk I/O error"));
        QCOMPARE(schemafixture::bytes(path), before);
        QVERIFY(helper().openDatabaseAt(path).ok());
        QCOMPARE(schemafixture::originalRows(path), rows);
        helper().close();
    }

    // Both journal modes are tried because a reader of a write-ahead file may need helper files
    // beside it, even when it writes nothing.
    void aNewerFileIsShownReadOnlyAndLeftByteForByte_data() {
        QTest::addColumn<bool>("writeAheadLog");
        QTest::newRow("a file with a rollback journal") << false;
        QTest::newRow("a file in write-ahead mode") << true;
    }
    // Puts a newer file in place of the fixture's, runs the console on it with a press, a changed
    // setting and a closed call, and then compares the file and its folder with what was there
    // before.
    void aNewerFileIsShownReadOnlyAndLeftByteForByte() {
        QFETCH(bool, writeAheadLog);
        EngineFixture f;
        const QString path = f.db.path();
        // The fixture's database is closed before its file is removed, so that the helper no
        // longer holds the path the newer file is about to take.
        helper().close();
        QVERIFY(QFile::remove(path));
        makeNewer(path, writeAheadLog);
        // Taken after makeNewer has closed its connection, so that the bytes and the folder
        // listing show the file at rest.
        const QByteArray before = schemafixture::bytes(path);
        const QStringList folderBefore = QDir(QFileInfo(path).path()).entryList(QDir::Files);

        QVERIFY(helper().openDatabaseAt(path).ok());
        QVERIFY(helper().isReadOnly());
        QVERIFY(std::any_of(f.console.lines.begin(), f.console.lines.end(),
                            [](const QString& l) { return l.startsWith(readOnlyLine); }));
        f.start();
        QCoreApplication::processEvents(); // the settings load
        QCOMPARE(f.settings().current().port, "COM3");
        // The one call comes from the file; the press below makes it two in memory.
        QCOMPARE(f.engine().callList().size(), 1u);
        QCOMPARE(f.engine().buttonList().size(), 3u);

        // A press is shown, not stored; every write says why it was not made.
        f.console.lines.clear();
        f.press(7, QStringLiteral("1000"));
        QCOMPARE(f.engine().callList().size(), 2u);
        QVERIFY(!f.settings().choose(f.settings().selectedSound, QStringLiteral("3")).ok());
        f.engine().closeCall(QStringLiteral("7"), QStringLiteral("0100"));
        // The file's version comes first, then the console's: with schemaVersion() at 4 the text
        // would read "schema version 5, this console's is 4".
        const QString refused = QStringLiteral("the database is a newer console's (schema "
                                               "version %1, this console's is %2): it is open "
                                               "read-only")
                                    .arg(schemaVersion() + 1)
                                    .arg(schemaVersion());
        QVERIFY2(f.console.lines.contains("Çağrı kaydedilemedi: " + refused),
                 qPrintable(f.console.lines.join('\n')));
        QVERIFY(f.console.lines.contains("Ayarlar kaydedilemedi: " + refused));
        // The function passed in does no write, so the refusal comes from writeTogether itself and
        // not from a statement.
        QVERIFY(!helper().writeTogether([] { return Status(); }).ok());

        helper().close();
        QCOMPARE(schemafixture::bytes(path), before);
        // Beside it at most the shared-memory index and an empty log that a reader of a
        // write-ahead file needs.
        QStringList folderAfter = QDir(QFileInfo(path).path()).entryList(QDir::Files);
        if (writeAheadLog) {
            // QFileInfo reports size 0 for a missing file too, so this accepts both no log and an
            // empty one.
            QCOMPARE(QFileInfo(path + "-wal").size(), 0);
            folderAfter.removeAll(QFileInfo(path).fileName() + "-wal");
            folderAfter.removeAll(QFileInfo(path).fileName() + "-shm");
        }
        // entryList sorts by name by default, so the two listings compare without regard to the
        // order in which files appeared.
        QCOMPARE(folderAfter, folderBefore);
    }
};

// Makes a QCoreApplication, which is enough for the events these tests process and needs no
// display.
QTEST_GUILESS_MAIN(TestSchemaVersions)
#include "test_schema_versions.moc"
