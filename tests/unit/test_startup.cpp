// SPDX-License-Identifier: MIT
// Starts the real call-console binary in a fresh home and checks what start-up leaves behind.
#include "storage/sqlite_db.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

QString consoleBinary() {
    return QDir(qEnvironmentVariable("CALLCONSOLE_BINARY_DIR")).filePath("call-console");
}

/** Runs the console until `ready` holds or it exits; returns its exit code (-1 while running). */
class ConsoleRun {
public:
    explicit ConsoleRun(const QString& home, const QString& assets = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!assets.isEmpty())
            env.insert("CALLCONSOLE_ASSETS", assets);
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.start(consoleBinary());
        process_.waitForStarted();
    }
    ~ConsoleRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess& process() { return process_; }
    QString output() { return QString::fromUtf8(process_.readAllStandardOutput()); }

private:
    QProcess process_;
};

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
        QCOMPARE(first
                     .filter(QRegularExpression("^(settings|butonlar|cagri|toplu_iptal_butonlar|"
                                                "toplu_iptal_log): CREATE TABLE"))
                     .size(),
                 5);
    }

    void anUnopenableDatabaseEndsStartUpWithAReason() {
        TempHome home;
        // A plain file where the documents folder should be: nothing can be created in it.
        QFile blocker(home.path() + "/Documents");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ConsoleRun run(home.path());
        QVERIFY(run.process().waitForFinished(20000));
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 1);
        QVERIFY(run.output().contains("Veritabanı açılamadı: "));
    }

    void missingLanguageFilesEndStartUpNamingTheirFolder() {
        TempHome home;
        const QString assets = home.path() + "/no-assets";
        ConsoleRun run(home.path(), assets);
        QVERIFY(run.process().waitForFinished(20000));
        QCOMPARE(run.process().exitCode(), 1);
        const QString output = run.output();
        QVERIFY2(output.contains("Dil dosyaları yüklenemedi: " + assets + "/lang\n"),
                 qPrintable(output));
        QVERIFY(!QFile::exists(home.path() + "/Documents/app_data.db"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
