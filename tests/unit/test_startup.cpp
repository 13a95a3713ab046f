// SPDX-License-Identifier: MIT
// Starts the real call-console binary in a fresh home and checks what start-up leaves behind.
#include "storage/sqlite_db.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Runs the built console as a separate process and judges it from outside, by its output, its exit
// code and the files it leaves. ConsoleRun starts it in a temporary home and kills it when it goes
// out of scope, waitForOutput() follows its log until a given text appears, and schemaOf() reads
// the database it made. The folder of the binary comes from an environment variable, which has to
// be set before the tests run.
QString consoleBinary() {
    return QDir(qEnvironmentVariable("CALLCONSOLE_BINARY_DIR")).filePath("call-console");
}

/** Runs the console until `ready` holds or it exits; returns its exit code (-1 while running). */
class ConsoleRun {
public:
    // Keeps the system environment but points HOME and the configuration folder into the test's
    // home, so a run never touches the real user's files. The offscreen platform lets the window
    // open without a display. The assets folder is overridden only when one is given.
    explicit ConsoleRun(const QString& home, const QString& assets = {},
                        const QStringList& arguments = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!assets.isEmpty())
            env.insert("CALLCONSOLE_ASSETS", assets);
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.start(consoleBinary(), arguments);
        process_.waitForStarted();
    }
    // A console that started well runs on until it is killed. Waiting for its end matters: the
    // next run opens the same database and must not overlap with this one.
    ~ConsoleRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess& process() { return process_; }
    // Each call takes what has arrived since the last one and leaves nothing behind, so callers
    // that need the whole log must collect it themselves.
    QString output() { return QString::fromUtf8(process_.readAllStandardOutput()); }

private:
    QProcess process_;
};

// Lists every entry with the SQL that made it, sorted by name so that two lists can be compared
// directly. A database that can't be opened gives an empty list.
QStringList schemaOf(const QString& path) {
    SqliteDb db;
    if (!db.open(path).ok())
        return {};
    const auto rows = db.query("SELECT name, sql FROM sqlite_master ORDER BY name");
    QStringList schema;
    for (const auto& row : rows.value())
        schema << row.value("name").toString() + ": " + row.value("sql").toString();
    return schema;
}

// Adds to `seen` and searches all of it, so a text split over two reads is still found and a
// failed test can print the whole log. Waits in slices of 200 ms for at most 20 seconds, and stops
// early if the console exits.
bool waitForOutput(ConsoleRun& run, const QString& needle, QString& seen) {
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && run.process().state() == QProcess::Running) {
        run.process().waitForReadyRead(200);
        seen += run.output();
        if (seen.contains(needle))
            return true;
    }
    return false;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void createsTheDatabaseOnceAndLeavesItAlone() {
        TempHome home;
        const QString dbPath = home.path() + "/Documents/app_data.db";
        QStringList first;
        // The first start creates the schema and the second must find it unchanged. The console is
        // killed at the end of each round, when `run` goes out of scope.
        for (int start = 0; start < 2; ++start) {
            ConsoleRun run(home.path());
            QString seen;
            // "settings" is written once the stored settings have been read, late in start-up.
            QVERIFY2(waitForOutput(run, "settings", seen), qPrintable(seen));
            const QStringList schema = schemaOf(dbPath);
            if (start == 0)
                first = schema;
            else
                QCOMPARE(schema, first);
        }
        // Five tables by exact name. This also guards the comparison above: two databases that
        // couldn't be opened would give equal empty lists, but not five entries here.
        QCOMPARE(first
                     .filter(QRegularExpression("^(settings|butonlar|cagri|toplu_iptal_butonlar|"
                                                "toplu_iptal_log): CREATE TABLE"))
                     .size(),
                 5);
    }

    // Answered before any window: no display may be needed, so none is given.
    void theCommandLineIsAnsweredWithoutAWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Exit code 0 goes with an answer on standard output, 2 with a refusal on standard error.
        // The texts are only searched for, so an empty one matches any output and checks nothing
        // on that stream.
        const QString usage = "Usage: call-console [options]";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "call-console "
                                 << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << usage << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "Unknown option 'bogus'.\n" + usage;
        QTest::newRow("Qt's own window option")
            << QStringList{"-platform", "offscreen"} << 2 << "" << usage;
        QTest::newRow("stray argument") << QStringList{"app_data.db"} << 2 << ""
                                        << "Unexpected argument 'app_data.db'.";
        QTest::newRow("documents without a folder") << QStringList{"--documents"} << 2 << ""
                                                    << "Missing value after '--documents'.";
        // An empty folder name is a value, so it gets past the check for a missing one in the row
        // above and needs a refusal of its own.
        QTest::newRow("documents with an empty folder") << QStringList{"--documents", ""} << 2 << ""
                                                        << "--documents needs a folder.";
        QTest::newRow("a broker without HOST:PORT") << QStringList{"--broker", "a:b:c"} << 2 << ""
                                                    << "--broker needs HOST:PORT";
        // In MQTT topics the slash separates levels and # matches everything below, so a venue
        // name holding them would not stay within one level.
        QTest::newRow("a venue name that reaches into other topics")
            << QStringList{"--venue", "bistro/#"} << 2 << ""
            << "--venue takes letters";
        QTest::newRow("never the password on the command line")
            << QStringList{"--broker-password", "secret"} << 2 << ""
            << "Unknown option 'broker-password'.";
    }
    void theCommandLineIsAnsweredWithoutAWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        TempHome home;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables are removed so that the test also holds on a developer's desktop, where a
        // window could otherwise open unnoticed.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        env.insert("QT_QPA_PLATFORM", "xcb"); // a window would fail here
        env.insert("HOME", home.path());
        process.setProcessEnvironment(env);
        process.start(consoleBinary(), arguments);
        QVERIFY(process.waitForFinished(20000));
        const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // Each refusal also lists the options, so the user sees what would have been accepted.
        if (exitCode == 2)
            QVERIFY2(stdErr.contains("--documents <dir>"), qPrintable(stdErr));
        // The answer comes before any storage is set up: not even the default documents folder may
        // be created.
        QVERIFY(!QFile::exists(home.path() + "/Documents"));
    }

    void aChosenDocumentsFolderHoldsTheDatabaseAndItsBackups() {
        TempHome home;
        // The test creates neither of these folders, so the console has to make both levels. The
        // space checks that the path is passed on in one piece.
        const QString shared = home.path() + "/shared drive/console";
        ConsoleRun run(home.path(), {}, {"--documents", shared});
        QString seen;
        // The backup is announced in the log, so waiting for this line keeps the file checks below
        // from running too early.
        QVERIFY2(waitForOutput(run, "Veritabanı yedeklendi: ", seen), qPrintable(seen));
        QVERIFY(QFile::exists(shared + "/app_data.db"));
        QCOMPARE(QDir(shared + "/backups").entryList({"app_data-*.db"}, QDir::Files).size(), 1);
        QVERIFY(!QFile::exists(home.path() + "/Documents/app_data.db"));
    }

    void anUnopenableDatabaseEndsStartUpWithAReason() {
        TempHome home;
        // A plain file where the documents folder should be: nothing can be created in it.
        QFile blocker(home.path() + "/Documents");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ConsoleRun run(home.path());
        // Here the console has to end by itself; one that went on without a database would run
        // into the 20-second limit.
        QVERIFY(run.process().waitForFinished(20000));
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        // 1 marks a failed start, apart from the 2 of a wrong command line. NormalExit above rules
        // out a crash.
        QCOMPARE(run.process().exitCode(), 1);
        QVERIFY(run.output().contains("Veritabanı açılamadı: "));
    }

    void missingLanguageFilesEndStartUpNamingTheirFolder() {
        TempHome home;
        // Never created, so there is no lang folder to load from.
        const QString assets = home.path() + "/no-assets";
        ConsoleRun run(home.path(), assets);
        QVERIFY(run.process().waitForFinished(20000));
        QCOMPARE(run.process().exitCode(), 1);
        const QString output = run.output();
        // The line break after /lang makes sure that the message ends with the folder, with
        // nothing added to the path.
        QVERIFY2(output.contains("Dil dosyaları yüklenemedi: " + assets + "/lang\n"),
                 qPrintable(output));
        // Language files are checked before the database is made, so a failed start leaves no
        // database behind.
        QVERIFY(!QFile::exists(home.path() + "/Documents/app_data.db"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
