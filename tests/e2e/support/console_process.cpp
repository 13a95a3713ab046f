// SPDX-License-Identifier: MIT
#include "console_process.h"

#include "child_process.h"
#include "fake_receiver.h"
#include "storage/database_helper.h"
#include "storage/sqlite_db.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace {
// Runs the console binary in a temporary home and follows what it writes there. seed() prepares
// the database before start(), which points the child's environment at that home and sends its
// output to files in it. log() moves newly written bytes from the log file through partial_ into
// lines_, and both waitForLine() forms poll through it. Line indexes keep counting over a stop()
// and a new start(), so a test can pass the size of log() as the place to search from.
QString logPath(const QTemporaryDir& home) {
    return home.filePath(QStringLiteral("console.log"));
}
QString errorPath(const QTemporaryDir& home) {
    return home.filePath(QStringLiteral("console.err"));
}
} // namespace

ConsoleProcess::ConsoleProcess() {
    // For a look afterwards at the database and the full log and error stream.
    if (qEnvironmentVariableIsSet("CALLCONSOLE_E2E_KEEP")) {
        home_.setAutoRemove(false);
        qInfo("console home kept: %s", qPrintable(home_.path()));
    }
}

ConsoleProcess::~ConsoleProcess() {
    // The console is ended here, before the members go, so home_ is removed only after its user
    // has left.
    if (process_)
        endProcess(*process_);
}

QString ConsoleProcess::databasePath() const {
    return home_.filePath(QStringLiteral("Documents/app_data.db"));
}

QString ConsoleProcess::documentsPath() const {
    return home_.filePath(QStringLiteral("Documents"));
}

QString ConsoleProcess::seed(const QStringList& statements) {
    // SQLite creates a missing database file but not a missing folder.
    QDir().mkpath(home_.filePath(QStringLiteral("Documents")));
    auto& helper = DatabaseHelper::instance();
    const Status created = helper.openDatabaseAt(databasePath());
    // Closed before the result is looked at, so that the shared helper lets go of the file on
    // failure too. The statements then run on a connection of their own.
    helper.close();
    if (!created.ok())
        return created.error();
    SqliteDb db;
    if (const Status opened = db.open(databasePath()); !opened.ok())
        return opened.error();
    for (const QString& statement : statements) {
        if (const Status done = db.exec(statement); !done.ok())
            return statement + QStringLiteral(": ") + done.error();
    }
    return {};
}

QString ConsoleProcess::start(const QString& platform, const QStringList& arguments) {
    const QString binary = qEnvironmentVariable("CALLCONSOLE_CONSOLE_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary))
        return QStringLiteral("CALLCONSOLE_CONSOLE_BINARY does not name the console: ") + binary;
    auto env = FakeReceiver::consoleEnvironment();
    // These settings belong together: Qt finds the documents folder through HOME and the XDG
    // variables, so one inherited from the caller could lead the console away from databasePath().
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral(".cache")));
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setStandardOutputFile(logPath(home_));
    process_->setStandardErrorFile(errorPath(home_));
    // Has an effect only before start() of the process, so a setup given later waits for the next
    // run.
    if (childSetup_)
        process_->setChildProcessModifier(childSetup_);
    process_->start(binary, arguments);
    if (!process_->waitForStarted(5000))
        return QStringLiteral("the console did not start: ") + process_->errorString();
    // Opened only now, as QProcess creates the output file when it starts the program.
    logFile_.setFileName(logPath(home_));
    if (!logFile_.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the console log ") + logFile_.fileName();
    return {};
}

void ConsoleProcess::stop() {
    if (process_)
        endProcess(*process_);
    log(); // the last lines, before a new run writes the file anew
    logFile_.close();
    // Half a line left by the ended run must not be joined to the first line of the next. lines_
    // stays, which keeps earlier indexes valid.
    partial_.clear();
}

bool ConsoleProcess::isRunning() const {
    return process_ && process_->state() == QProcess::Running;
}

qint64 ConsoleProcess::pid() const {
    return isRunning() ? process_->processId() : 0;
}

const QStringList& ConsoleProcess::log() {
    if (logFile_.isOpen()) {
        partial_ += logFile_.readAll();
        // Only whole lines are handed on. With "ab\ncd\nef" the last end is at 5: "ab" and "cd"
        // become lines and "ef" waits for its rest. Decoding whole lines also keeps a UTF-8
        // character cut by a read intact.
        const qsizetype lastEnd = partial_.lastIndexOf('\n');
        if (lastEnd >= 0) {
            // Leaves out the last newline, which would make split() add an empty line.
            const QByteArray complete = partial_.left(lastEnd);
            partial_.remove(0, lastEnd + 1);
            for (const QByteArray& line : complete.split('\n'))
                lines_ << QString::fromUtf8(line);
        }
    }
    return lines_;
}

int ConsoleProcess::waitForLine(const LineMatch& match, int timeoutMs, int from) {
    const QDeadlineTimer deadline(timeoutMs);
    // checked is kept between rounds, so each line is tested once. The deadline is tested after
    // reading, so a timeout of 0 still looks at what is already there.
    for (int checked = from;;) {
        const bool running = isRunning(); // before reading: its last lines are then read too
        const QStringList& lines = log();
        for (; checked < lines.size(); ++checked) {
            if (match(lines[checked]))
                return checked;
        }
        if (deadline.hasExpired() || !running)
            return -1;
        // Keeps sockets and timers of the test's own process served while it waits, for the
        // console may depend on them.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

int ConsoleProcess::waitForLine(const QString& exact, int timeoutMs, int from) {
    return waitForLine([&](const QString& line) { return line == exact; }, timeoutMs, from);
}

// No rows and a failure both return an empty result; only error tells them apart, and it is left
// untouched on success.
Rows ConsoleProcess::query(const QString& sql, QString* error) const {
    SqliteDb db;
    Status opened = db.open(databasePath());
    if (!opened.ok()) {
        if (error)
            *error = opened.error();
        return {};
    }
    auto rows = db.query(sql);
    if (!rows.ok()) {
        if (error)
            *error = rows.error();
        return {};
    }
    return rows.value();
}

QString ConsoleProcess::errors() const {
    QFile file(errorPath(home_));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
