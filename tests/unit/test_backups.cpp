// SPDX-License-Identifier: MIT
#include "backup/backup_controller.h"
#include "storage/database_helper.h"
#include "storage/sqlite_db.h"
#include "support/console_capture.h"
#include "support/fresh_database.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// Checks when the database is copied, which copies are kept and what becomes of a copy that fails
// or is cut short. Each test builds a Backups fixture, whose manual clock starts at this moment
// and moves only when the test advances it, so limits of a day or an hour are met to the second.
// Copies run on the event loop: init and check start the controller and then wait until it is no
// longer running. Results are read from the file names in the folder, the captured console lines
// and, for one test, the copied database itself.
const QDateTime start(QDate(2025, 3, 14), QTime(9, 30));

// The name carries the time, so `start` gives app_data-2025-03-14_09-30-00.db. With the year first
// and every field padded, sorting by name is sorting by age.
QString copyName(const QDateTime& at) {
    return "app_data-" + at.toString("yyyy-MM-dd_HH-mm-ss") + ".db";
}

// Creates missing parent folders and then an empty file. Its content does not matter to the tests
// that use it, only that the name is taken.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

Cagri press(int n) {
    return Cagri(QString::number(n), "Masa", "2025-03-14T09:30:00.000", Durum::Active, "1000",
                 "Servis", "", "", 1);
}

/**
 * A fresh database, a manual clock and the controller under test, not yet initialised; as its
 * owner, the fixture closes it.
 */
struct Backups {
    // The first option is the number of copies kept. The second sets the size of a copy step;
    // tests that must act in the middle of a copy pass 2 or 1 to make it last longer.
    explicit Backups(BackupController::Options options = {14, 64, std::chrono::milliseconds(0)})
        : controller(DatabaseHelper::instance(), clock, options) {}
    ~Backups() { controller.onClose(); }
    Backups(const Backups&) = delete;
    Backups& operator=(const Backups&) = delete;

    QString folder() const { return controller.folder(); }
    QStringList copies() const { return BackupFolder(folder()).copies(); }
    /** Runs a due copy to its end. */
    bool check() {
        // Waiting turns the event loop, which the copy needs to advance. The result is true as
        // soon as nothing runs: also when no copy was due, and also when one failed. It is false
        // only after 20 seconds, so callers must look at the folder or the console for the
        // outcome.
        controller.checkNow();
        return QTest::qWaitFor([this] { return !controller.running(); }, 20000);
    }
    bool init() {
        controller.onInit();
        return QTest::qWaitFor([this] { return !controller.running(); }, 20000);
    }

    // The order counts: members are built from the top and destroyed from the bottom, so the
    // controller comes after the database and the clock it is given, and goes before them.
    FreshDatabase fresh;
    ManualClock clock{start};
    ConsoleCapture console;
    BackupController controller;
};

// Opens a connection of its own to the file. If opening or querying fails the result is empty, and
// the callers' value(0) then yields an empty row that fails their comparison.
Rows query(const QString& path, const QString& sql) {
    SqliteDb db;
    if (!db.open(path).ok())
        return {};
    const Result<Rows> rows = db.query(sql);
    return rows.ok() ? *rows : Rows();
}

} // namespace

class TestBackups : public QObject {
    Q_OBJECT

private slots:
    void startUpCopiesOnlyWhenTheNewestCopyIsADayOld_data() {
        QTest::addColumn<qint64>("newestAgeSecs"); // -1: no copy yet
        QTest::addColumn<bool>("copies");
        QTest::newRow("no copy yet") << qint64(-1) << true;
        QTest::newRow("a copy from this morning") << qint64(3 * 3600) << false;
        // One second under the limit of 86400, with the next row exactly on it: a day is reached
        // at 24 hours, not after.
        QTest::newRow("a copy one second short of a day") << qint64(86399) << false;
        QTest::newRow("a copy a day old") << qint64(86400) << true;
        QTest::newRow("a copy dated after the clock (clock turned back)") << qint64(-7200) << true;
    }
    void startUpCopiesOnlyWhenTheNewestCopyIsADayOld() {
        QFETCH(qint64, newestAgeSecs);
        QFETCH(bool, copies);
        Backups b;
        QStringList before;
        // Only -1 means that there is no copy. Other negative ages are real: -7200 gives a copy
        // dated 11:30, two hours ahead of the clock.
        if (newestAgeSecs != -1) {
            before << copyName(start.addSecs(-newestAgeSecs));
            touch(QDir(b.folder()).filePath(before.first()));
        }
        QVERIFY(b.init());
        QStringList expected = before;
        if (copies)
            expected << copyName(start);
        // For the copy dated ahead, the new 09:30 name belongs before the old 11:30 one, though it
        // was appended after it.
        expected.sort();
        QCOMPARE(b.copies(), expected);
        // The file was created just now by the real clock, so a time such as 06:30 for the copy
        // three hours old can only come from its name.
        QCOMPARE(b.controller.lastBackup.value(), copies ? start : start.addSecs(-newestAgeSecs));
    }

    void aRunningConsoleCopiesAgainADayLater() {
        Backups b;
        QVERIFY(b.init());
        b.clock.advanceSecs(23 * 3600);
        QVERIFY(b.check());
        QCOMPARE(b.copies().size(), 1);
        // 23 hours and one more make exactly a day since the first copy.
        b.clock.advanceSecs(3600);
        QVERIFY(b.check());
        QCOMPARE(b.copies(), QStringList({copyName(start), copyName(start.addDays(1))}));
        QVERIFY(b.console.lines.contains(
            "Veritabanı yedeklendi: " +
            QDir::toNativeSeparators(QDir(b.folder()).filePath(copyName(start.addDays(1))))));
    }

    void theNewestFourteenCopiesAreKeptAndOtherFilesLeftAlone() {
        Backups b;
        QStringList old;
        for (int day = 20; day >= 1; --day)
            old << copyName(start.addDays(-day));
        // Near misses: a name with the right beginning but no date, and a valid copy name with a
        // suffix. The latter is older than every copy, so a looser match would delete it first.
        const QStringList others = {"app_data-before-import.db", "notes.txt",
                                    copyName(start.addDays(-30)) + "-journal"};
        for (const QString& name : old + others)
            touch(QDir(b.folder()).filePath(name));
        const QString unfinished = QDir(b.folder()).filePath(copyName(start.addDays(-2)) + ".part");
        touch(unfinished);
        QVERIFY(b.init());
        // Twenty old copies and the new one make 21, seven too many. The list runs from the
        // oldest, so mid(7) drops days 20 to 14 and leaves 13, which the new copy brings to 14.
        QCOMPARE(b.copies(), old.mid(7) << copyName(start));
        QVERIFY(!QFile::exists(unfinished));
        for (const QString& name : others)
            QVERIFY2(QFile::exists(QDir(b.folder()).filePath(name)), qPrintable(name));
    }

    void aFailedCopyIsReportedAndTriedAgainAnHourLater() {
        Backups b;
        touch(b.folder()); // a plain file where the folder belongs
        QVERIFY(b.init());
        QCOMPARE(
            b.console.lines.filter("Veritabanı yedeklenemedi: cannot create the directory ").size(),
            1);
        QVERIFY(QFile::remove(b.folder()));
        // One second short of the hour after the failure: a check must not try again yet, although
        // the obstacle is gone.
        b.clock.advanceSecs(3599);
        QVERIFY(b.check());
        QVERIFY(b.copies().isEmpty());
        b.clock.advanceSecs(1);
        QVERIFY(b.check());
        QCOMPARE(b.copies(), QStringList({copyName(start.addSecs(3600))}));
        QCOMPARE(b.controller.lastBackup.value(), start.addSecs(3600));
    }

    void noCopyIsBegunWhileAnExportOrImportHoldsTheFile() {
        Backups b;
        auto& db = DatabaseHelper::instance();
        db.isTransferring.set(true);
        QVERIFY(b.init());
        db.isTransferring.set(false);
        QVERIFY(b.copies().isEmpty());
        // The clock has not moved, so being held off by a transfer does not count as a failure
        // with its hour of waiting.
        QVERIFY(b.check());
        QCOMPARE(b.copies(), QStringList({copyName(start)}));
    }

    // Small steps with presses stored between them: the copy must still be one whole
    // database holding every press stored before it ended.
    void aCopyMadeWhilePressesAreStoredIsWholeAndHoldsThemAll() {
        Backups b({14, 2, std::chrono::milliseconds(0)});
        auto& db = DatabaseHelper::instance();
        // Fills the table in a single statement, so the ids run from 1 to 3000 before the first
        // press is added.
        b.fresh.peek("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "3000) INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
                     "completetime, onaylayan, count) SELECT i, 'Masa ' || i, "
                     "'2025-03-01T10:00:00.000', 1, '1000', 'Servis', "
                     "'2025-03-01T10:01:00.000', 'YourName', 1 FROM n");
        int stored = 3000;
        int storedDuringCopy = 0;
        QTimer presses;
        QObject::connect(&presses, &QTimer::timeout, [&] {
            QVERIFY(db.insertCagri(press(++stored)).ok());
            // Only presses stored while the copy is still running are counted, since only those
            // must be in it.
            if (b.controller.running())
                ++storedDuringCopy;
        });
        // An interval of 0 fires on each turn of the event loop, which lets presses in between the
        // copy's steps.
        presses.start(0);
        QVERIFY(b.init());
        presses.stop();
        // Guards the test itself: without enough presses during the copy, the checks below would
        // pass without showing anything.
        QVERIFY2(storedDuringCopy > 10, "the copy ended before presses were stored during it");

        const QString copy = QDir(b.folder()).filePath(copyName(start));
        QCOMPARE(query(copy, "PRAGMA integrity_check").value(0).value("integrity_check"), "ok");
        const Row counts = query(copy, "SELECT COUNT(*) AS n, MAX(id) AS last FROM cagri").value(0);
        // No gaps (ids run 1..n), and none stored before the end is missing.
        const qint64 storedBeforeEnd = 3000 + storedDuringCopy;
        // Ids start at 1, so a highest id equal to the row count means that none is missing in
        // between. With 40 presses during the copy, at least 3040 rows are expected.
        QCOMPARE(counts.value("last").toLongLong(), counts.value("n").toLongLong());
        QVERIFY2(counts.value("n").toLongLong() >= storedBeforeEnd,
                 qPrintable(QString("%1 rows, %2 stored")
                                .arg(counts.value("n").toLongLong())
                                .arg(storedBeforeEnd)));
    }

    void aCopyCutShortByAClosedDatabaseLeavesNoFileAndIsReported() {
        Backups b({14, 1, std::chrono::milliseconds(0)});
        b.fresh.peek("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "500) INSERT INTO butonlar (btncode, btnadi) SELECT i, 'Masa ' || i FROM n");
        // Called directly, because b.init() would wait for the end and the database has to be
        // closed in the middle.
        b.controller.onInit();
        QVERIFY(b.controller.running());
        DatabaseHelper::instance().close();
        QVERIFY(QTest::qWaitFor([&] { return !b.controller.running(); }, 20000));
        QVERIFY(b.console.lines.contains(
            "Veritabanı yedeklenemedi: the database was closed during the backup"));
        // Lists files of any name, not just finished copies, so a leftover .part file would be
        // found too.
        QCOMPARE(QDir(b.folder()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "test_backups.moc"
