// SPDX-License-Identifier: MIT
#include "storage/backup_folder.h"
#include "storage/database_helper.h"
#include "storage/dated_backup.h"
#include "storage/schema_steps.h"
#include "storage/schema_upgrade.h"
#include "storage/sqlite_db.h"
#include "support/engine_fixture.h"
#include "support/schema_fixture.h"
#include "support/scripted_file_dialogs.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

DatabaseHelper& helper() {
    return DatabaseHelper::instance();
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison of two
// results says something only when at least one side is known to have content.
QByteArray bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces whatever the file held. A failure aborts the program, because QVERIFY in a helper would
// only return from the helper and let the test go on with a wrong file.
void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

/**
 * The bytes of a database made by `statements` on our schema, its indexes included (or on
 * none, when asked).
 */
QByteArray databaseBytes(const QStringList& statements, bool withSchema = true) {
    // The directory is removed when the function returns, which is after the bytes for the return
    // value have been read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.db"));
    {
        // The inner scope ends the connection before the file is read back, so the bytes are those
        // of a finished database. Without withSchema the upgrade is skipped, and the file holds
        // only what the statements create.
        SqliteDb db;
        if (!db.open(path).ok() || (withSchema && !upgradeSchema(db).ok()))
            qFatal("cannot make a database");
        for (const QString& sql : statements)
            if (Status done = db.exec(sql); !done.ok())
                qFatal("%s: %s", qPrintable(sql), qPrintable(done.error()));
    }
    return bytes(path);
}

// The recursive query counts from 1 to 2000 and inserts one call for each number, "Masa 1" to
// "Masa 2000". That makes the file many pages long, so half of it still begins with a valid header
// but lacks pages the header counts on.
QByteArray manyCalls() {
    return databaseBytes({QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, count) "
        "SELECT i, 'Masa ' || i, '2024-01-01T10:00:00.000', 1, '1000', 'Servis', 1 FROM n")});
}

using Failure = DatabaseHelper::TransferFailure;

/**
 * Runs one export or import to its end, as the settings page does; gives its outcome, and
 * why it failed to `failure` when given.
 */
bool run(void (DatabaseHelper::*operation)(FileDialogs&, DatabaseHelper::TransferCallbacks),
         const std::shared_ptr<DialogAnswers>& answers, std::optional<Failure>* failure = nullptr) {
    // The dialogs take their replies from the answers, so no window opens and the caller can
    // afterwards read from the same object what was asked.
    ScriptedFileDialogs dialogs(answers);
    // Empty until the done callback runs, which keeps "not finished" apart from "finished with
    // false".
    std::optional<bool> outcome;
    (helper().*operation)(dialogs, {.done = [&](bool ok) { outcome = ok; },
                                    .progress = {},
                                    .failed =
                                        [&](const Failure& why) {
                                            if (failure)
                                                *failure = why;
                                        }});
    // Waiting here keeps the event loop turning, so work that reports back through it can finish.
    // After 20 seconds the program is aborted instead of returning, because the callbacks refer to
    // local variables of this function and must not run once it has returned.
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 20000))
        qFatal("the transfer did not end");
    return *outcome;
}

// Goes through the same dialog step as a user's import, with the path as the scripted reply. A
// caller that passes failure finds it still empty after a success.
bool importFile(const QString& path, std::optional<Failure>* failure = nullptr) {
    auto answers = std::make_shared<DialogAnswers>();
    answers->file = path;
    return run(&DatabaseHelper::importDatabaseFromPath, answers, failure);
}

bool exportInto(const QString& folder) {
    auto answers = std::make_shared<DialogAnswers>();
    answers->folder = folder;
    return run(&DatabaseHelper::exportDatabase, answers);
}

/** The import's safety copies of the live file, in the backups folder beside it. */
QString backupFolderOf(const QString& live) {
    return BackupFolder::besideDatabase(live).path();
}

// Gives bare file names, which callers join with backupFolderOf to read a backup. A folder that
// was never created gives an empty list, so "no backup" needs no separate check.
QStringList backupsBeside(const QString& live) {
    return QDir(backupFolderOf(live))
        .entryList({QStringLiteral("app_data-before-import-*.db")}, QDir::Files, QDir::Name);
}

/** A call button, one open call and one closed call, all on the live file. */
void useTheConsole(EngineFixture& f) {
    // The button must be there before the presses, since a press with an unknown code stores no
    // row.
    f.addButton(QStringLiteral("7"), QStringLiteral("Masa 7"), QStringLiteral("Servis"));
    f.start();
    QCoreApplication::processEvents(); // the settings load
    f.press(7, QStringLiteral("1000"));
    // With the clock at 0 the first press opens a call, at 5 seconds it is closed, and at 10
    // seconds the second press opens another. The file then holds one closed and one open row, so
    // a copy that loses either kind of call is noticed.
    f.clock.advanceSecs(5);
    f.engine().closeCall(QStringLiteral("7"), QStringLiteral("1000"));
    f.clock.advanceSecs(5);
    f.press(7, QStringLiteral("1000"));
}

} // namespace

// Drives whole exports and imports through scripted dialogs against a console in use, and judges
// them mostly by comparing files byte for byte. An import works on a copy of the chosen file,
// brings it to the current schema and puts it in the live file's place, while the previous live
// file goes to the backups folder. When it fails, the live bytes must be unchanged, with no backup
// and no .incoming file left. The tests share the DatabaseHelper instance, and most get their live
// file from an EngineFixture.
class TestDatabaseTransfer : public QObject {
    Q_OBJECT

private slots:
    void exportWritesAByteCopyUnderTheFinalNameOnly() {
        EngineFixture f;
        useTheConsole(f);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("exported_app_data.db"));
        // Puts a file under the target name first, so the test also covers replacing an earlier
        // export.
        write(target, "an older export");
        QVERIFY(exportInto(folder.path()));
        QCOMPARE(bytes(target), bytes(f.db.path()));
        // The whole folder is listed, so a temporary file left beside the export would fail the
        // test too.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"exported_app_data.db"});
    }

    void cancelledDialogsGiveFalseAndChangeNothing() {
        EngineFixture f;
        useTheConsole(f);
        const QByteArray before = bytes(f.db.path());
        // Answers without a file or folder stand for a dialog the user closed. Both runs share the
        // object, so asked collects the two requests in order.
        auto cancelled = std::make_shared<DialogAnswers>();
        QVERIFY(!run(&DatabaseHelper::exportDatabase, cancelled));
        QVERIFY(!run(&DatabaseHelper::importDatabaseFromPath, cancelled));
        QCOMPARE(cancelled->asked, QStringList({"export_db", "import_db"}));
        // Two dialogs are cancelled but the line appears once, so only one of the two operations
        // prints it.
        QCOMPARE(f.console.lines.count("Dosya seçilmedi."), 1);
        QCOMPARE(bytes(f.db.path()), before);
    }

    void importTakesTheFileAndKeepsThePreviousAsADatedBackup() {
        EngineFixture f;
        useTheConsole(f);
        QTemporaryDir folder;
        QVERIFY(exportInto(folder.path()));
        const QByteArray exported = bytes(folder.filePath("exported_app_data.db"));
        f.press(8, QStringLiteral("1000")); // changes after the export: an unknown code is no row
        // Makes the live file differ from the export: its open call is now closed. Without a
        // difference, the byte comparisons below could not tell the imported file from the
        // previous one.
        f.engine().closeCall(QStringLiteral("7"), QStringLiteral("1000"));
        // Taken after the last change, because the backup must hold the live file as it was when
        // the import began, not as it was exported.
        const QByteArray before = bytes(f.db.path());

        QVERIFY(importFile(folder.filePath("exported_app_data.db")));
        QCOMPARE(bytes(f.db.path()), exported);
        const QStringList backups = backupsBeside(f.db.path());
        QCOMPARE(backups.size(), 1);
        QCOMPARE(bytes(QDir(backupFolderOf(f.db.path())).filePath(backups[0])), before);
        QVERIFY(f.console.lines.contains("Veritabanı başarıyla içe aktarıldı."));
        const auto open = helper().getCallList();
        QVERIFY(open.ok());
        QCOMPARE(open->size(), 1u); // the call closed after the export is open again
    }

    void importCreatesTheTablesTheFileLacks() {
        EngineFixture f;
        f.start();
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("old.db"));
        // This file has a single table, butonlar with its eight original columns and no indexes,
        // so the import has to create everything else.
        write(file, databaseBytes({QStringLiteral("CREATE TABLE butonlar (id INTEGER PRIMARY KEY "
                                                  "AUTOINCREMENT, btncode TEXT, btnadi TEXT, "
                                                  "button_a TEXT, button_b TEXT, button_c TEXT, "
                                                  "button_d TEXT, butontip TEXT)")},
                                  false));
        QVERIFY(importFile(file));
        // The read can succeed only if the import created the table behind it, and it is empty
        // because the file had no such rows.
        const auto log = helper().getBulkCancelLogs();
        QVERIFY(log.ok());
        QVERIFY(log->isEmpty());
        // ...and the indexes, so a large history is not indexed on the window's thread.
        SqliteDb db;
        QVERIFY(db.open(f.db.path(), SqliteDb::ReadOnly).ok());
        const Rows indexes =
            *db.query("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
        // The same number of indexes as a freshly created database has.
        QCOMPARE(indexes.size(), 5);
    }

    void importBringsTheCopyToThisConsolesSchema_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("withIndexes");
        QTest::addColumn<bool>("imported");
        QTest::newRow("a file as the first consoles wrote it") << 0 << false << true;
        QTest::newRow("a file of version 0 with the indexes") << 0 << true << true;
        // Counted from schemaVersion(), so this row still describes a newer file after another
        // schema step is added.
        QTest::newRow("a newer console's file is refused") << schemaVersion() + 1 << false << false;
    }
    void importBringsTheCopyToThisConsolesSchema() {
        QFETCH(int, version);
        QFETCH(bool, withIndexes);
        QFETCH(bool, imported);
        EngineFixture f;
        useTheConsole(f);
        const QByteArray live = bytes(f.db.path());
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("old.db"));
        // The fixture is asked for no version above the current one. Were schemaVersion() 3, the
        // newer row would have version 4: the file is made at 3 and the block below then stamps it
        // 4, so its tables are familiar and only the number causes the refusal.
        schemafixture::make(file, std::min(version, schemaVersion()), withIndexes);
        if (version > schemaVersion()) {
            SqliteDb newer;
            QVERIFY(newer.open(file).ok());
            QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)).ok());
        }
        const QByteArray chosen = bytes(file);
        // Read before the import, to be compared with the rows of the live file afterwards: the
        // upgrade may add columns and indexes but must keep the original data.
        const QStringList rows = schemafixture::originalRows(file);

        std::optional<Failure> failure;
        QCOMPARE(importFile(file, &failure), imported);
        QCOMPARE(bytes(file), chosen); // the copy is upgraded, never the chosen file
        // The working copy beside the live file must be gone after a success and after a refusal
        // alike.
        QVERIFY(!QFile::exists(f.db.path() + ".incoming"));
        if (!imported) {
            // The caller gets the reason as a kind, so it need not pick apart the console text,
            // which is checked separately.
            QVERIFY(failure && failure->kind == Failure::Kind::FromNewerConsole);
            QCOMPARE(f.console.lines.last(),
                     QStringLiteral("Veritabanı içe aktarılamadı: the file is a newer console's "
                                    "(schema version %1, this console's is %2)")
                         .arg(version)
                         .arg(schemaVersion()));
            QCOMPARE(bytes(f.db.path()), live);
            return;
        }
        QVERIFY(!failure);
        QCOMPARE(schemafixture::originalRows(f.db.path()), rows);
        SqliteDb db;
        QVERIFY(db.open(f.db.path(), SqliteDb::ReadOnly).ok());
        // The live file must carry the current version number, whether or not the chosen file
        // already had the indexes.
        QCOMPARE(*readSchemaVersion(db), schemaVersion());
        QVERIFY(!helper().isReadOnly());
        // A real write, as isReadOnly() alone would not show that the imported file accepts one.
        QVERIFY(helper().saveSettings(Settings{}).ok());
    }

    void anOlderImportOverANewerConsolesFileWritesAgain() {
        EngineFixture f;
        QTemporaryDir folder;
        const QString newer = folder.filePath(QStringLiteral("newer.db"));
        schemafixture::make(newer, schemaVersion());
        {
            SqliteDb db;
            QVERIFY(db.open(newer).ok());
            // Any number above schemaVersion() would do; it makes the helper treat the file as a
            // newer console's.
            QVERIFY(db.exec(QStringLiteral("PRAGMA user_version = 99")).ok());
        }
        // The helper has to let go of the live file before it is replaced under it. The remove
        // comes first because QFile::copy does not overwrite an existing file.
        helper().close();
        QVERIFY(QFile::remove(f.db.path()) && QFile::copy(newer, f.db.path()));
        QVERIFY(helper().openDatabaseAt(f.db.path()).ok());
        // Opening a newer file succeeds, but in read-only mode: its rows can be shown and exported
        // while nothing is written to it.
        QVERIFY(helper().isReadOnly());
        // An export of it is a copy, byte for byte, that writes nothing to the file.
        QVERIFY(exportInto(folder.path()));
        QCOMPARE(bytes(folder.filePath("exported_app_data.db")), bytes(newer));
        QCOMPARE(bytes(f.db.path()), bytes(newer));

        const QString older = folder.filePath(QStringLiteral("older.db"));
        schemafixture::make(older, 0);
        QVERIFY(importFile(older));
        // The mode belongs to the file that is open, so importing an older one has to clear it;
        // otherwise the console would go on refusing to save.
        QVERIFY(!helper().isReadOnly());
        QVERIFY(helper().saveSettings(Settings{}).ok());
        // The newer file is kept among the backups, as it was.
        const QStringList backups = backupsBeside(f.db.path());
        QCOMPARE(backups.size(), 1);
        QCOMPARE(bytes(QDir(backupFolderOf(f.db.path())).filePath(backups[0])), bytes(newer));
    }

    void badInputLeavesTheLiveFileAsItWas_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unreadableFolder");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("consoleLine");

        const QString failed = QStringLiteral("Veritabanı içe aktarılamadı: ");
        // Built once and used by three rows: cut in half, placed in a locked folder, and given a
        // name that is refused.
        const QByteArray calls = manyCalls();
        QTest::newRow("a text file renamed .db")
            << QByteArray("masa;istek\n1;Servis\n") << "calls.db" << false << false
            << failed + "file is not a database";
        // SQLite itself opens a file of zero bytes as an empty database, so this refusal has to
        // come from a check made by the import.
        QTest::newRow("an empty .db")
            << QByteArray() << "empty.db" << false << false << failed + "file is not a database";
        QTest::newRow("a truncated copy of a real database")
            << calls.left(calls.size() / 2) << "cut.db" << false << false
            << failed + "database disk image is malformed";
        // The table has id and butonkodu, and the message names the other eight original columns
        // in table order. Unlike a missing table, a present one that lacks these columns is not
        // completed but refused.
        QTest::newRow("cagri without the columns it needs")
            << databaseBytes({"CREATE TABLE cagri (id INTEGER PRIMARY KEY, butonkodu TEXT)"}, false)
            << "old.db" << false << false
            << failed + "table cagri lacks the columns masaadi, zaman, durum, tus, istek, "
                        "completetime, onaylayan, count";
        QTest::newRow("a file in a folder without read permission")
            << calls << "locked.db" << true << false << failed + "cannot read";
        // The content is a valid database, so only the name can be the cause: the suffix is
        // compared with regard to case.
        QTest::newRow("a .DB name is refused")
            << calls << "upper.DB" << false << false
            << QStringLiteral("Seçilen dosya bir .db dosyası değil.");
        QStringList nulls;
        for (const char* table :
             {"settings", "butonlar", "cagri", "toplu_iptal_butonlar", "toplu_iptal_log"})
            nulls << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        // DEFAULT VALUES numbers the id and leaves NULL in each column without a default. Such
        // rows are allowed by the schema, so this is the one case here that must be imported.
        QTest::newRow("NULL in every column is a database like any other")
            << databaseBytes(nulls) << "nulls.db" << false << true
            << QStringLiteral("Veritabanı başarıyla içe aktarıldı.");
    }
    void badInputLeavesTheLiveFileAsItWas() {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, unreadableFolder);
        QFETCH(bool, imported);
        QFETCH(QString, consoleLine);
        EngineFixture f;
        useTheConsole(f);
        const QByteArray before = bytes(f.db.path());
        QTemporaryDir folder;
        const QString file = folder.filePath(name);
        write(file, content);
        if (unreadableFolder)
            QVERIFY(QFile::setPermissions(folder.path(), {}));
        {
            // Permission bits do not hold back root, so the import runs as an ordinary user when
            // the folder is locked. The optional limits this to that one row, and the block ends
            // it before the permissions are restored and the files are compared.
            std::optional<Unprivileged> asUser;
            if (unreadableFolder)
                asUser.emplace();
            QCOMPARE(importFile(file), imported);
        }
        // Gives the owner access again so that QTemporaryDir can remove the folder; for the other
        // rows it changes nothing that matters.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Looks for a prefix, because some messages go on after the expected part, and in all
        // lines, because others may follow it.
        const auto line = std::find_if(f.console.lines.begin(), f.console.lines.end(),
                                       [&](const QString& l) { return l.startsWith(consoleLine); });
        QVERIFY2(line != f.console.lines.end(), qPrintable(f.console.lines.join('\n')));
        const QStringList backups = backupsBeside(f.db.path());
        if (imported) {
            // Equal bytes are expected even though an import upgrades its copy: this content was
            // made with the current schema, so there is nothing left to change.
            QCOMPARE(bytes(f.db.path()), content);
            QCOMPARE(backups.size(), 1);
            QCOMPARE(bytes(QDir(backupFolderOf(f.db.path())).filePath(backups[0])), before);
        } else {
            QCOMPARE(bytes(f.db.path()), before);
            QVERIFY(backups.isEmpty());
        }
        QVERIFY(!QFile::exists(f.db.path() + ".incoming"));
        // The console goes on: the engine reads whichever file is live now.
        f.engine().loadCallList();
        f.engine().loadButtonList();
        // Holds for both outcomes: after a refusal the previous file must be open again, and after
        // an import the new one.
        QVERIFY(helper().getCallList().ok());
    }

    void exportIntoAFolderWithoutWritePermissionFails() {
        EngineFixture f;
        useTheConsole(f);
        QTemporaryDir folder;
        // The live file is opened to the ordinary user (it is the owner's only); only the
        // target folder is closed.
        for (const QString& dir : {f.db.home.path(), QFileInfo(f.db.path()).absolutePath()})
            QVERIFY(QFile::setPermissions(dir, QFile::permissions(dir) | QFile::ReadOther |
                                                   QFile::ExeOther));
        // The ordinary user needs to read the live file and to pass through the folders above it.
        // Without this the export would fail at its source, and the test would not reach the
        // closed target folder.
        QVERIFY(
            QFile::setPermissions(f.db.path(), QFile::permissions(f.db.path()) | QFile::ReadOther));
        // Others may list and enter the folder but not create files in it.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
        // Starts as true, so the check below can pass only if the export really ran and returned
        // false.
        bool exported = true;
        {
            Unprivileged asUser;
            exported = exportInto(folder.path());
        }
        QVERIFY(!exported);
        QVERIFY(f.console.lines.last().startsWith("Veritabanı dışa aktarılamadı: cannot write"));
        // A failed export must not leave a partial file behind; the folder can still be listed
        // because read permission was kept.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    void aFailedReopenPutsThePreviousFileBackOpen() {
        EngineFixture f;
        useTheConsole(f);
        QTemporaryDir folder;
        QVERIFY(exportInto(folder.path()));
        f.press(7, QStringLiteral("0100")); // no meaning: nothing stored, but a row to compare
        const QByteArray before = bytes(f.db.path());
        int creates = 0;
        helper().setFailureHook([&](const QString& sql) -> std::optional<QString> {
            if (sql.startsWith("PRAGMA user_version") && ++creates == 1)
                return QStringLiteral("disk I/O error");
            return std::nullopt;
        });
        QVERIFY(!importFile(folder.filePath("exported_app_data.db")));
        QVERIFY(f.console.lines.contains("Veritabanı içe aktarılamadı: disk I/O error"));
        QCOMPARE(bytes(f.db.path()), before);
        // The previous file went back to its place instead of being copied there, so no backup may
        // remain.
        QVERIFY(backupsBeside(f.db.path()).isEmpty());
        QVERIFY(helper().isOpen());
        QVERIFY(helper().getButtonList().ok());
    }

    void whileATransferRunsPressesWaitAndNothingReachesTheFile() {
        EngineFixture f;
        f.addButton(QStringLiteral("1"), QStringLiteral("Masa 1"), QStringLiteral("Servis"));
        f.addButton(QStringLiteral("2"), QStringLiteral("Masa 2"), QStringLiteral("Hesap"));
        f.start();
        // Calls are now closed automatically after 60 seconds, which the clock steps below are
        // chosen to pass.
        f.settings().updateSelectedOtomatik(std::chrono::seconds(60));
        f.press(1, QStringLiteral("1000"));
        QTemporaryDir folder;
        // The export already contains the open call of button 1, so that call is there again once
        // the import has replaced the file.
        QVERIFY(exportInto(folder.path()));

        auto answers = std::make_shared<DialogAnswers>();
        answers->file = folder.filePath("exported_app_data.db");
        ScriptedFileDialogs dialogs(answers);
        bool done = false;
        // Started directly and not through run(), which would wait for the end. The test needs to
        // act while the transfer is in progress, and the dialogs object and done stay alive until
        // it is over.
        helper().importDatabaseFromPath(dialogs, {.done = [&](bool) { done = true; }});
        QVERIFY(helper().isTransferring());
        // The first press was at 12:00:00, so it is now 12:01:01 and that call is one second past
        // its limit. Button 2 is pressed at this time, and button 1 again at 12:01:03.
        f.clock.advanceSecs(61);
        f.engine().checkAndCloseExpiredCalls(); // waits: the call is past its time
        f.press(2, QStringLiteral("1000"));
        f.clock.advanceSecs(2);
        f.press(1, QStringLiteral("1000"));
        // Neither press has been handled and the expired call has not been closed, so the list is
        // as it was before the import.
        QCOMPARE(f.engine().callList().size(), 1u);
        // During a transfer even a read is refused with an error, so callers must expect one and
        // not take it for an empty list.
        QVERIFY(!helper().getButtonList().ok());
        QTRY_VERIFY(done);

        // Handled in order on the new file, each at the time it came.
        const auto& calls = f.engine().callList();
        QCOMPARE(calls.size(), 2u);
        QCOMPARE(calls[0]->butonkodu(), "1");
        // The second press of button 1 found its call still open and raised the count from 1 to 2
        // instead of opening a new call. Had the held expiry check been carried out first, there
        // would have been no open call to count on.
        QCOMPARE(calls[0]->count(), 2);
        QCOMPARE(calls[1]->butonkodu(), "2");
        // The time of the press, not 12:01:03, which the clock showed when the waiting presses
        // were handled.
        QCOMPARE(calls[1]->zaman(), "2025-03-05T12:01:01.000");
        QCOMPARE(f.db.peek("SELECT * FROM cagri WHERE durum = 0").size(), 2);
        f.engine().checkAndCloseExpiredCalls(); // the next tick does what the held one did not
        const Rows completed = f.db.peek("SELECT butonkodu FROM cagri WHERE durum = 3");
        // At 12:01:03 the call of button 1 is 63 seconds old and is closed, since its second press
        // did not restart its time. The call of button 2 is 2 seconds old and stays open.
        QCOMPARE(completed.size(), 1);
        QCOMPARE(completed[0].value("butonkodu"), "1");
    }

    void onlyTheNewestFiveBackupsAreKept() {
        QTemporaryDir folder;
        const QString live = folder.filePath(QStringLiteral("app_data.db"));
        const QDateTime start(QDate(2024, 5, 6), QTime(12, 0));
        QStringList made;
        for (int i = 0; i < 7; ++i) {
            // The previous turn moved the live file away, so each turn needs a new one; the
            // differing content keeps the seven files apart.
            write(live, QByteArray::number(i));
            // Two in the same second: the later one gets a number and counts as newer.
            const auto backup =
                moveToDatedBackup(live, backupFolderOf(live), start.addSecs(i / 2 * 60));
            QVERIFY(backup.ok());
            made << QFileInfo(*backup).fileName();
        }
        QCOMPARE(made[1], "app_data-before-import-20240506-120000-2.db");
        QStringList kept = backupsBeside(live);
        // Seven were made in order of age, so leaving out the first two gives the five newest.
        QStringList newest = made.mid(2);
        // Name order is not age order: "-120000-2.db" sorts before "-120000.db" although it is the
        // newer of the two. Sorting both lists the same way compares which files were kept,
        // whatever their order.
        kept.sort();
        newest.sort();
        QCOMPARE(kept, newest);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseTransfer)
#include "test_database_transfer.moc"
