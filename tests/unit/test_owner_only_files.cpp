// SPDX-License-Identifier: MIT
// Every file the console writes of its own is readable by its user only, whatever the
// process's mask; files left wider by an older version are narrowed when opened.
#include "backup/backup_controller.h"
#include "core/clock.h"
#include "core/owner_only.h"
#include "core/station_settings.h"
#include "storage/database_helper.h"
#include "storage/file_copy.h"
#include "storage/sqlite_db.h"
#include "support/console_capture.h"
#include "support/fresh_database.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

#include <thread>

namespace {

/** The mode bits of a file or folder as `stat` gives them; -1 when it is missing. */
int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

/** A file as an older version left it: readable by everyone. */
void writeWide(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
    file.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
}

void exec(SqliteDb& db, const QString& sql) {
    const Status done = db.exec(sql);
    QVERIFY2(done.ok(), qPrintable(done.error()));
}

} // namespace

class TestOwnerOnlyFiles : public QObject {
    Q_OBJECT

private slots:
    // The usual desktop mask: without the care taken, every file would be 0644.
    void initTestCase() { previousMask_ = ::umask(022); }
    void cleanupTestCase() { ::umask(previousMask_); }

    void theDatabaseItsSideFilesAndItsFolderAreOwnerOnly() {
        TempHome home;
        QVERIFY(!QFile::exists(home.documentsPath()));
        QVERIFY(DatabaseHelper::instance().openDatabase().ok());
        const QString path = DatabaseHelper::instance().databasePath();
        DatabaseHelper::instance().close();
        QCOMPARE(modeOf(home.documentsPath()), 0700); // made by the console
        QCOMPARE(modeOf(path), 0600);

        // Write-ahead mode, as an imported file may bring, keeps rows in two more files.
        SqliteDb db;
        QVERIFY(db.open(path).ok());
        exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "CREATE TABLE t(x)");
        exec(db, "INSERT INTO t VALUES (1)");
        QCOMPARE(modeOf(path + "-wal"), 0600);
        QCOMPARE(modeOf(path + "-shm"), 0600);
        QCOMPARE(::umask(022), mode_t(022)); // the process's mask is as it was
    }

    void filesLeftWiderAreNarrowedWhenOpened() {
        TempHome home;
        QVERIFY(QDir().mkpath(home.documentsPath()));
        const QString path = QDir(home.documentsPath()).filePath("app_data.db");
        // Another connection holds the file in write-ahead mode, its side files present.
        SqliteDb other;
        QVERIFY(other.open(path).ok());
        exec(other, "PRAGMA journal_mode=WAL");
        exec(other, "CREATE TABLE t(x)");
        for (const QString& file : {path, path + "-wal", path + "-shm"})
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        const QString station = QDir(home.documentsPath()).filePath("station.ini");
        writeWide(station, "[phones]\nport=8080\n");

        QVERIFY(DatabaseHelper::instance().openDatabase().ok());
        DatabaseHelper::instance().close();
        const StationSettings settings(home.documentsPath());
        for (const QString& file : {path, path + "-wal", path + "-shm", station})
            QVERIFY2(modeOf(file) == 0600, qPrintable(file));
        QCOMPARE(settings.value("phones/port").toInt(), 8080);
    }

    void aNewStationFileIsOwnerOnly() {
        TempHome home;
        QVERIFY(QDir().mkpath(home.path() + "/station"));
        StationSettings settings(home.path() + "/station");
        QVERIFY(settings.set("venue/password", "secret").ok());
        QCOMPARE(modeOf(settings.filePath()), 0600);
    }

    void backupsAndTheirFolderAreOwnerOnlyAndOldOnesAreNarrowed() {
        FreshDatabase fresh;
        ConsoleCapture console;
        ManualClock clock(QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
        BackupController controller(DatabaseHelper::instance(), clock,
                                    {14, 64, std::chrono::milliseconds(0)});
        const QString folder = controller.folder();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        const QString old = QDir(folder).filePath("app_data-2025-03-12_09-30-00.db");
        const QString safety = QDir(folder).filePath("app_data-before-import-20250301-120000.db");
        const QString notes = QDir(folder).filePath("notes.txt");
        for (const QString& file : {old, safety, notes})
            writeWide(file);

        controller.onInit();
        QVERIFY(QTest::qWaitFor([&] { return !controller.running(); }, 20000));
        const QStringList copies = BackupFolder(folder).copies();
        QCOMPARE(copies.size(), 2);
        QCOMPARE(modeOf(QDir(folder).filePath(copies.last())), 0600);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(old), 0600);
        QCOMPARE(modeOf(safety), 0600);
        QCOMPARE(modeOf(notes), 0644); // not the console's
    }

    // The export and an import's incoming copy are both made by this copy.
    void aCopyOfTheDatabaseIsOwnerOnlyAlsoOverAWiderFile() {
        TempHome home;
        const QString source = home.path() + "/source.db";
        writeWide(source, QByteArray(3 << 20, 'x'));
        const QString fresh = home.path() + "/exported_app_data.db";
        const QString over = home.path() + "/over/exported_app_data.db";
        QVERIFY(QDir().mkpath(home.path() + "/over"));
        writeWide(over);
        for (const QString& target : {fresh, over}) {
            QVERIFY(copyFileCompletely(source, target, {}).ok());
            QCOMPARE(modeOf(target), 0600);
            QCOMPARE(QFileInfo(target).size(), qint64(3 << 20));
        }
    }

    void foldersMadeAreOwnerOnlyAndExistingOnesUntouched() {
        TempHome home;
        QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
        QVERIFY(owneronly::makeFolder(home.path() + "/a/b/c"));
        QCOMPARE(modeOf(home.path()), 0755);
        for (const char* level : {"/a", "/a/b", "/a/b/c"})
            QCOMPARE(modeOf(home.path() + level), 0700);
        QVERIFY(owneronly::makeFolder(home.path() + "/a/b/c")); // already there
        writeWide(home.path() + "/file");
        QVERIFY(!owneronly::makeFolder(home.path() + "/file/d"));
    }

    // Two threads creating files at once (the export's copy beside a daily backup): the mask
    // is the process's, and it must come back as it was, never left narrowed nor widened.
    void overlappingScopesOnTwoThreadsPutTheMaskBack() {
        for (int round = 0; round < 200; ++round) {
            std::thread other([] { const owneronly::CreationScope scope; });
            { const owneronly::CreationScope scope; }
            other.join();
        }
        QCOMPARE(::umask(022), mode_t(022));
    }

private:
    mode_t previousMask_ = 0;
};

QTEST_GUILESS_MAIN(TestOwnerOnlyFiles)
#include "test_owner_only_files.moc"
