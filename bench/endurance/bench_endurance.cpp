// SPDX-License-Identifier: MIT
// bench-endurance: the console binary at a busy venue, on the serial rig.
//
//   bench-endurance [--minutes M] [--rate N] [--cycles C] [--disk]
//   bench-endurance --hostile [--seconds S] [--rate N] [--flood-rate F] [--idle I]
//                   [--foreign-tables] [--drain D] [--disk]
//
// Presses at N per second (96 by default: what a 9600-baud line carries of short lines) over
// 200 transmitters for M minutes (10), a bulk cancel every 10 seconds. Meanwhile a second
// connection reads the database every 50 ms, as a backup or a report would, and sees the
// presses arrive: the sum of `count` over every call is the number of call presses stored.
// After the backlog has drained: presses sent and stored, the console's resident memory after
// the first minute and at the end, its CPU time, and the slowest press to row. Then C (100)
// unplug and replug cycles: how long each reopening took, and descriptors and threads before
// and after. Needs root, socat and /dev/ttyS0 (the rig), and the console binary named by
// CALLCONSOLE_CONSOLE_BINARY. The window shows on the display there is (scripts/run-benchmarks
// gives it an Xvfb of its own), else offscreen. The alert plays at every press into the null
// sink of a PulseAudio of the benchmark's own (or the server PULSE_SERVER names), so the sound
// path is measured too; without pulseaudio the alert is silent, and the table says so. The database
// lives in /dev/shm unless --disk: every write ends in fsyncs, whose cost is the disk's, not the
// console's.
//
// --hostile: the same venue under attack, beside it in peace (hostile_run.h): S seconds (30) of
// presses, and from the 10th second for 10 s, I (1,000) idle connections to the phones' page and
// a flood of F (10,000) messages a second from another console login of the venue's broker:
// open calls under its own name for this console's tables (--foreign-tables: for tables no
// receiver here hears, the flood's load without its takeover), and presses and closes for calls
// this console does not hold. --flood-rate 0 or --idle 0 leaves that part of the attack out. A
// press not stored D seconds (60) after the last was sent is lost. Needs mosquitto too.
#include "bench_options.h"
#include "fake_receiver.h"
#include "hostile_run.h"
#include "percentile.h"
#include "press_stream.h"
#include "process_figures.h"
#include "rig_session.h"
#include "sound_server.h"
#include "stored_presses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

using Clock = PressStream::Clock;

struct Options {
    int minutes = 10;
    double rate = 96;
    int cycles = 100;
    bool disk = false;
    bool hostile = false;
    HostilePlan attack;
};

Options parse(const QStringList& words) {
    Options options;
    BenchOptions(words)
        .flag("--disk", options.disk)
        .flag("--hostile", options.hostile)
        .flag("--foreign-tables", options.attack.foreignTables)
        .number("--minutes", options.minutes)
        .number("--rate", options.rate)
        .number("--cycles", options.cycles)
        .number("--seconds", options.attack.seconds)
        .number("--flood-rate", options.attack.floodRate)
        .number("--idle", options.attack.idle)
        .number("--drain", options.attack.drainSeconds);
    return options;
}

double msSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct CycleFigures {
    std::vector<double> reopenMs;
    int failed = 0;
    ProcessFigures before, after;
};

CycleFigures unplugCycles(RigSession& session, int cycles) {
    CycleFigures figures;
    const qint64 pid = session.console.pid();
    figures.before = ProcessFigures::of(pid);
    for (int i = 0; i < cycles; ++i) {
        const int from = session.console.log().size();
        session.receiver.unplug();
        const int closed = session.console.waitForLine(
            [](const QString& line) { return line.startsWith(QStringLiteral("Port kapatıldı: ")); },
            5000, from);
        const auto plugged = Clock::now();
        if (closed < 0 || !session.receiver.plugIn().isEmpty() ||
            session.waitForPortOpen(5000, closed) < 0) {
            ++figures.failed;
            continue;
        }
        figures.reopenMs.push_back(msSince(plugged));
    }
    QThread::msleep(1500); // the last reader's goodbye, and a port check
    QCoreApplication::processEvents();
    figures.after = ProcessFigures::of(pid);
    return figures;
}

QString platform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM");
    return qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen")
                                                  : QStringLiteral("xcb");
}

/** What the table says of the alert, from why there is no sound ("" when there is). */
QString soundNote(const QString& noSound) {
    return noSound.isEmpty() ? QStringLiteral("The alert plays at every press (PulseAudio).\n")
                             : QStringLiteral("The alert is silent: ") + noSound + "\n";
}

} // namespace

int main(int argc, char** argv) {
    e2e::rigSetupError() = FakeReceiver::prepareProcess(argv);
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    QTextStream out(stdout);
    PressStream::Plan plan;
    plan.perSecond = options.rate;
    plan.length = std::chrono::seconds(options.minutes * 60);
    if (!options.disk && QFileInfo(QStringLiteral("/dev/shm")).isDir())
        qputenv("TMPDIR", "/dev/shm"); // where the console's home, and its database, are made

    SoundServer sound;
    const QString noSound = sound.start();
    if (options.hostile) {
        out << soundNote(noSound);
        HostilePlan attack = options.attack;
        attack.rate = options.rate;
        attack.platform = platform();
        return runHostile(attack, out);
    }
    RigSession session;
    if (const QString error = session.open(buttonDefinitions(plan), platform()); !error.isEmpty()) {
        out << "bench-endurance: " << error << "\n";
        return 1;
    }
    const qint64 pid = session.console.pid();
    StoredPresses stored;
    if (const Status opened = stored.db.open(session.console.databasePath()); !opened.ok()) {
        out << "bench-endurance: " << opened.error() << "\n";
        return 1;
    }
    out << "Console (" << platform() << ", database in "
        << QFileInfo(session.console.databasePath()).absolutePath()
        << ") on the serial rig: " << options.rate << " presses/s over " << plan.transmitters
        << " transmitters for " << options.minutes
        << " min, a bulk cancel every 10 s, an outside reader every 50 ms\n";
    out << soundNote(noSound);
    out.flush();

    const ProcessFigures atStart = ProcessFigures::of(pid);
    const auto begin = Clock::now();
    PressStream stream(plan);
    stream.start(session.receiver);
    ProcessFigures afterMinute;
    bool minuteTaken = false;
    qint64 storedNow = 0;
    Clock::time_point drainedBy = Clock::now() + std::chrono::hours(24);
    while (session.console.isRunning()) {
        QThread::msleep(50);
        storedNow = stored.look(stream);
        if (!minuteTaken && Clock::now() - begin >= std::chrono::minutes(1)) {
            afterMinute = ProcessFigures::of(pid);
            minuteTaken = true;
        }
        if (stream.finished() && drainedBy > Clock::now() + std::chrono::seconds(30))
            drainedBy = Clock::now() + std::chrono::seconds(30);
        if (stream.finished() &&
            (storedNow >= stream.callPressesSent() || Clock::now() > drainedBy))
            break;
    }
    stream.join();
    const double wallSeconds = msSince(begin) / 1000.0;
    const ProcessFigures atEnd = ProcessFigures::of(pid);
    if (!minuteTaken)
        afterMinute = atEnd;

    const auto row = [&out](const QString& figure, const QString& value, const QString& target) {
        out << "| " << figure << " | " << value << " | " << target << " |\n";
    };
    const auto num = [](double value, int decimals = 1) {
        return QString::number(value, 'f', decimals);
    };
    out << "\n| figure | value | target |\n|---|---|---|\n";
    row("call presses sent", QString::number(stream.callPressesSent()), "");
    row("call presses stored (sum of count)", QString::number(storedNow), "all sent");
    row("presses lost", QString::number(stream.callPressesSent() - storedNow), "0");
    row("bulk cancels sent", QString::number(stream.bulkCancelsSent()), "");
    row("writes to the rig that failed", QString::number(stream.writeFailures()), "0");
    row("outside reads that failed", QString::number(stored.failedLooks), "");
    row("RSS at start, MiB", num(atStart.rssMiB), "");
    row("RSS after the first minute, MiB", num(afterMinute.rssMiB), "");
    row("RSS at the end, MiB", num(atEnd.rssMiB),
        "within 10% of the first minute's: " + num(afterMinute.rssMiB * 1.1));
    row("RSS growth after the first minute",
        num(100.0 * (atEnd.rssMiB / afterMinute.rssMiB - 1)) + " %", "< 10 %");
    row("console CPU, s / wall s",
        num(atEnd.cpuSeconds - atStart.cpuSeconds) + " / " + num(wallSeconds), "");
    row("cores used", num((atEnd.cpuSeconds - atStart.cpuSeconds) / wallSeconds, 3), "< 0.5");
    row("press to row p50, ms (50 ms looks)", num(stored.percentileMs(0.5)), "");
    row("press to row p99, ms", num(stored.percentileMs(0.99)), "");
    row("slowest press to row, ms", num(stored.percentileMs(1.0)), "");
    out.flush();

    const CycleFigures cycles = unplugCycles(session, options.cycles);
    out << "\n"
        << options.cycles
        << " unplug and replug cycles\n\n| figure | value | target |\n|---|---|---|\n";
    row("cycles that did not reopen", QString::number(cycles.failed), "0");
    row("reopen after plugging in p50, ms", num(percentile(cycles.reopenMs, 0.5)), "");
    row("reopen after plugging in max, ms", num(percentile(cycles.reopenMs, 1.0)),
        "<= 2000 (one port check)");
    row("descriptors before / after",
        QString::number(cycles.before.descriptors) + " / " +
            QString::number(cycles.after.descriptors),
        "equal");
    row("threads before / after",
        QString::number(cycles.before.threads) + " / " + QString::number(cycles.after.threads),
        "equal");
    row("RSS before / after, MiB", num(cycles.before.rssMiB) + " / " + num(cycles.after.rssMiB),
        "");
    out.flush();
    return 0;
}
