// SPDX-License-Identifier: MIT
// bench-window: how fast the window shows what the receiver sends, and what the window costs
// at start-up, each beside a baseline measured in the same run.
//
//   bench-window [--presses N] [--no-latency] [--no-busy] [--no-startup] [--disk]
//                [--trace-slow MS]
//
// Latency: the fake receiver of tests/rig writes presses into a pty bound over /dev/ttyS0;
// from the last byte of each press to the frame that shows its card, for the console, beside
// a bare libserialport reader of the same line. Needs root, socat and /dev/ttyS0 (the rig).
// Busy screen: in this process, with 10 and with 500 open calls, from a press handed to the
// engine to the frame that shows its card renewed, and the one-second tick to its frame; then
// the same on a wall display at 1920 x 1080 (10, 48, 80 calls) and new calls that resize its cards.
// Start-up: from spawning a process to its first painted frame that shows the open calls'
// cards, to the frame that answers a key press posted at it, the longest stall of the event
// loop and resident memory in the second after, for the console with 1,000 and with
// 1,000,000 closed calls (and ten open ones), beside an empty Qt Widgets window.
// --trace-slow MS lists, for the slowest 1% of the presses, the GUI thread's events of MS or
// more that ran while they waited.
// The database lives in /dev/shm unless --disk: every write ends in an fsync, whose cost is
// the disk's, not the window's.
#include "bench_options.h"
#include "busy_screen.h"
#include "console_stack.h"
#include "fake_receiver.h"
#include "history_file.h"
#include "latency_run.h"
#include "own_home.h"
#include "slow_events.h"
#include "startup_run.h"

#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

struct Options {
    int presses = 1000;
    bool latency = true;
    bool busy = true;
    bool startup = true;
    bool disk = false;
    double traceSlowMs = 0; // > 0: name the events that held up the slowest presses
};

Options parse(int argc, char** argv) {
    Options options;
    BenchOptions(argc, argv)
        .number("--presses", options.presses)
        .flag("--no-latency", options.latency, false)
        .flag("--no-busy", options.busy, false)
        .flag("--no-startup", options.startup, false)
        .flag("--disk", options.disk)
        .number("--trace-slow", options.traceSlowMs);
    return options;
}

QString scratchParent(bool disk) {
    return !disk && QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                              : QDir::tempPath();
}

/** The libserialport shim must be loaded from the start: run again with it preloaded. */
void preloadRigShim(char** argv) {
    const QByteArray shim = FakeReceiver::shimPath().toLocal8Bit();
    if (qgetenv("LD_PRELOAD").contains(shim))
        return;
    setenv("LD_PRELOAD", shim.constData(), 1);
    execv("/proc/self/exe", argv);
    std::perror("bench-window: re-running with the rig's shim");
}

QString row(double rate, const LatencyRun& bare, const LatencyRun& console) {
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
        .arg(rate)
        .arg(bare.percentile(50), 0, 'f', 2)
        .arg(bare.percentile(99), 0, 'f', 2)
        .arg(console.percentile(50), 0, 'f', 2)
        .arg(console.percentile(99), 0, 'f', 2)
        .arg(console.percentile(99) - bare.percentile(99), 0, 'f', 2)
        .arg(console.missed);
}

int runLatency(const Options& options, const QString& rigError, QTextStream& out) {
    if (!rigError.isEmpty()) {
        out << "Latency: not measured: " << rigError << "\n\n";
        return 1;
    }
    FakeReceiver receiver;
    if (const QString error = receiver.plugIn(); !error.isEmpty()) {
        out << "Latency: not measured: " << error << "\n\n";
        return 1;
    }
    const double rates[] = {10, 100};
    std::vector<LatencyRun> bare;
    for (double rate : rates)
        bare.push_back(measureBareReader(receiver, options.presses, rate));

    QTemporaryDir home(scratchParent(options.disk) + QStringLiteral("/bench-window-XXXXXX"));
    useOwnHome(home.path());
    ConsoleStack stack({QStringLiteral("en-US"), &Clock::system(), true, false});
    QString error = stack.error();
    if (error.isEmpty())
        error = prepareConsole(stack);
    std::vector<LatencyRun> console;
    for (double rate : rates)
        if (error.isEmpty())
            console.push_back(measureConsole(stack, receiver, options.presses, rate));
    for (const LatencyRun& run : bare)
        error = error.isEmpty() ? run.error : error;
    for (const LatencyRun& run : console)
        error = error.isEmpty() ? run.error : error;
    if (!error.isEmpty()) {
        out << "Latency: not measured: " << error << "\n\n";
        return 1;
    }
    out << "Press to screen, ms (" << options.presses
        << " presses a run; bare reader: last byte written to line read; console: to the frame "
           "that shows the card)\n";
    out << "| presses/s | reader p50 | reader p99 | console p50 | console p99 | p99 over the "
           "reader | never shown |\n|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < std::size(rates); ++i)
        out << row(rates[i], bare[i], console[i]) << "\n";
    out << "\n";
    if (const auto* traced = dynamic_cast<const SlowEvents*>(qApp)) {
        for (std::size_t i = 0; i < std::size(rates); ++i) {
            out << "The slowest 1% at " << rates[i] << " presses/s, with the GUI thread's events "
                << "of " << options.traceSlowMs << " ms or more that ran while they waited:\n";
            printSlowPresses(out, *traced, console[i].ms, console[i].writtenNs, 0.01);
        }
        out << "\n";
    }
    out.flush();
    return 0;
}

int runBusy(const Options& options, QTextStream& out) {
    QTemporaryDir home(scratchParent(options.disk) + QStringLiteral("/bench-window-XXXXXX"));
    useOwnHome(home.path());
    ConsoleStack stack({QStringLiteral("en-US"), &Clock::system(), false, true});
    QString error = stack.error();
    if (error.isEmpty()) {
        stack.showWindow().window().resize(1280, 800);
        settle(500);
        error = runBusyScreen(stack, out);
        if (error.isEmpty())
            error = runWallScreen(stack, out);
    }
    if (!error.isEmpty()) {
        out << "Busy screen: not measured: " << error << "\n\n";
        return 1;
    }
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct StartupMedians {
    double frame = 0, answer = 0, stall = 0, rss = 0;
};

std::optional<StartupMedians> startupMedians(const QString& what, const QString& home, int repeats,
                                             QTextStream& out) {
    std::vector<double> frames, answers, stalls, rss;
    for (int i = 0; i < repeats; ++i) {
        const StartupFigures figures = measureStartup(what, home);
        if (!figures.error.isEmpty()) {
            out << "Start-up: not measured: " << figures.error << "\n";
            return std::nullopt;
        }
        frames.push_back(figures.firstFrameMs);
        answers.push_back(figures.answerMs);
        stalls.push_back(figures.longestStallMs);
        rss.push_back(figures.rssMiB);
    }
    return StartupMedians{median(frames), median(answers), median(stalls), median(rss)};
}

int runStartup(const Options& options, QTextStream& out) {
    constexpr int repeats = 5;
    constexpr int openCalls = 10;
    QTemporaryDir smallHome(scratchParent(options.disk) + QStringLiteral("/bench-window-XXXXXX"));
    QTemporaryDir fullHome(scratchParent(options.disk) + QStringLiteral("/bench-window-XXXXXX"));
    for (const auto& [home, calls] : {std::pair{&smallHome, 1'000}, {&fullHome, 1'000'000}}) {
        if (const QString error = writeHistoryFile(home->path(), calls, openCalls);
            !error.isEmpty()) {
            out << "Start-up: not measured: " << error << "\n";
            return 1;
        }
    }
    struct Case {
        QString label, what, home;
    };
    const Case cases[] = {
        {QStringLiteral("empty Qt Widgets window"), QStringLiteral("empty-window"), {}},
        {QStringLiteral("console, 1,000 closed calls"), QStringLiteral("console"),
         smallHome.path()},
        {QStringLiteral("console, 1,000,000 closed calls"), QStringLiteral("console"),
         fullHome.path()},
    };
    out << "Start-up, ms from spawning the process (median of " << repeats
        << " processes; the console's database holds " << openCalls
        << " open calls): the first frame (the console's shows the open calls' cards); the "
           "frame that answers a key press posted at it; the longest the event loop went "
           "unanswered in the second after it; resident memory at the end of that second\n";
    out << "| process | first frame | answer to input | longest stall | RSS MiB | frame vs "
           "1,000 | answer vs 1,000 | RSS vs 1,000 |\n|---|---|---|---|---|---|---|---|\n";
    std::optional<StartupMedians> small;
    for (const Case& c : cases) {
        const std::optional<StartupMedians> m = startupMedians(c.what, c.home, repeats, out);
        if (!m)
            return 1;
        const auto ratio = [&](double value, double base) {
            return small && c.what == QStringLiteral("console")
                       ? QStringLiteral("%1x").arg(value / base, 0, 'f', 2)
                       : QStringLiteral("-");
        };
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                   .arg(c.label)
                   .arg(m->frame, 0, 'f', 1)
                   .arg(m->answer, 0, 'f', 1)
                   .arg(m->stall, 0, 'f', 1)
                   .arg(m->rss, 0, 'f', 1)
                   .arg(ratio(m->frame, small ? small->frame : 0))
                   .arg(ratio(m->answer, small ? small->answer : 0))
                   .arg(ratio(m->rss, small ? small->rss : 0));
        out.flush();
        if (c.what == QStringLiteral("console") && !small)
            small = m;
    }
    out << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--startup-child")
        return runStartupChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    const Options options = parse(argc, argv);
    QString rigError;
    if (options.latency) {
        preloadRigShim(argv);
        rigError = FakeReceiver::enterPrivateMountNamespace();
    }
    const std::unique_ptr<QApplication> app =
        options.traceSlowMs > 0 ? std::make_unique<SlowEvents>(argc, argv, options.traceSlowMs)
                                : std::make_unique<QApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_ASSETS"))
        qputenv("CALLCONSOLE_ASSETS", CALLCONSOLE_BUILD_ASSETS);
    QTextStream out(stdout);
    int failures = 0;
    if (options.latency)
        failures += runLatency(options, rigError, out);
    if (options.busy)
        failures += runBusy(options, out);
    if (options.startup)
        failures += runStartup(options, out);
    return failures == 0 ? 0 : 1;
}
