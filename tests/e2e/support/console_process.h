// SPDX-License-Identifier: MIT
#pragma once

#include "records/row.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

/**
 * ConsoleProcess: the real call-console binary, started headless (offscreen) with a home of
 * its own, the serial rig's shim preloaded. The test seeds Documents/app_data.db before
 * start() and reads it with query(). The console log goes to a file, so that a flood of log
 * lines never blocks the console on a full pipe; log() follows that file.
 */
class ConsoleProcess {
public:
    using LineMatch = std::function<bool(const QString&)>;

    ConsoleProcess();
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    /** Creates the database with the console's own tables, then runs the statements. */
    QString seed(const QStringList& statements);
    /** Starts the binary on a Qt platform with `arguments` ("" or why it could not start). */
    QString start(const QString& platform = QStringLiteral("offscreen"),
                  const QStringList& arguments = {});
    /** Runs in the console's process before the binary starts (a limit to set, say). */
    void setChildSetup(std::function<void()> setup) { childSetup_ = std::move(setup); }
    /** Ends the console (asked to stop, killed after 3 s); start() may start it again. */
    void stop();
    bool isRunning() const;
    /** The console's process id, or 0 when it does not run. */
    qint64 pid() const;
    /** The console log's complete lines so far. */
    const QStringList& log();
    /** The index of the first line at or after `from` that matches, waiting up to timeoutMs; -1. */
    int waitForLine(const LineMatch& match, int timeoutMs, int from = 0);
    int waitForLine(const QString& exact, int timeoutMs, int from = 0);
    /** Reads the console's database on a connection of its own (only while the console idles). */
    Rows query(const QString& sql, QString* error = nullptr) const;
    QString databasePath() const;
    /** The console's documents folder: the database and station.ini live there. */
    QString documentsPath() const;
    /** What the console wrote to its error stream, for failure messages. */
    QString errors() const;

private:
    QTemporaryDir home_;
    std::unique_ptr<QProcess> process_;
    QFile logFile_;
    QByteArray partial_;
    QStringList lines_;
    std::function<void()> childSetup_;
};
