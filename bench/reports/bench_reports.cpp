// SPDX-License-Identifier: MIT
// bench-reports: the 30-day and the two-year report on a history of closed calls (1,000,000 by
// default, a minute apart: about two years), each on a worker as the reports page runs it:
// the time to its result beside the time to read the period's own calls by their ids, and the
// delay of a press (from the moment it is due until its row is stored) while reports run back
// to back, beside the same presses with no report running. First, what the console's indexes
// cost a press: the same presses on the same file without them and with them.
//
//   bench-reports [CLOSED_CALLS]
#include "history_file.h"

#include "app/console_graph.h"
#include "calls/call_controller.h"
#include "core/clock.h"
#include "core/console_log.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "reports/report_runner.h"
#include "settings/settings_controller.h"
#include "storage/closed_call_reader.h"
#include "storage/database_helper.h"
#include "storage/sqlite_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int reportRounds = 3;
constexpr int presses = 500;
constexpr int pressEveryMs = 20; // 50 presses a second, half the serial line's most

class SilentPlayer : public AudioPlayer {
public:
    void play(const QString&) override {}
};

double percentileOf(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::size_t(share * double(values.size() - 1))];
}

struct Period {
    const char* name;
    ReportPeriod period;
};

/** Milliseconds from the start of a report to its result; the calls it counted. */
std::pair<double, qint64> timeReport(ReportRunner& runner, const ReportPeriod& period) {
    QEventLoop loop;
    QObject::connect(&runner, &ReportRunner::reportReady, &loop, &QEventLoop::quit);
    QObject::connect(&runner, &ReportRunner::failed, &loop, [&](const QString& error) {
        std::fprintf(stderr, "report failed: %s\n", qPrintable(error));
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    runner.startReport(period);
    loop.exec();
    QObject::disconnect(&runner, nullptr, &loop, nullptr);
    return {double(timer.nsecsElapsed()) / 1e6, runner.report().calls};
}

/**
 * Presses of button 1, key A, every pressEveryMs; each is closed again (not timed) so the next
 * makes a new row. While `period` is given, reports of it run back to back meanwhile.
 * The delay of each press: from when it was due until addCallFromPort has stored it.
 */
std::vector<double> pressDelays(CallController& engine, ManualClock& clock,
                                const QString& databasePath, const ReportPeriod* period) {
    ReportRunner runner(databasePath);
    if (period) {
        QObject::connect(&runner, &ReportRunner::reportReady, &runner,
                         [&] { runner.startReport(*period); });
        runner.startReport(*period);
    }
    std::vector<double> delays;
    QElapsedTimer since;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QEventLoop loop;
    const DecodedSignal press = PortManagerController::decode((1 << 5) | 0b1000);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const double due = double(delays.size()) * pressEveryMs;
        if (double(since.nsecsElapsed()) / 1e6 < due)
            return;
        clock.advanceSecs(2); // past the repeat window
        engine.addCallFromPort(press);
        delays.push_back(double(since.nsecsElapsed()) / 1e6 - due);
        engine.closeCall(QStringLiteral("1"), QStringLiteral("1000"));
        if (delays.size() == std::size_t(presses))
            loop.quit();
    });
    since.start();
    tick.start();
    loop.exec();
    return delays;
}

/**
 * Milliseconds to read the calls of `period` alone, by the ids that hold them, in one
 * statement on a read-only connection: what a report of it cannot do with less reading.
 */
std::pair<double, qint64> timeOwnCalls(const QString& path, const ReportPeriod& period) {
    ClosedCallReader reader;
    if (!reader.open(path).ok())
        return {0, 0};
    const auto span = reader.spanOfTimes(period.startText(), period.endText());
    if (!span.ok() || !span->has_value())
        return {0, 0};
    qint64 calls = 0;
    QElapsedTimer timer;
    timer.start();
    (void)reader.readSlice(period.startText(), period.endText(), (*span)->first - 1, (*span)->last,
                           [&calls](const ClosedCallView&) { ++calls; });
    return {double(timer.nsecsElapsed()) / 1e6, calls};
}

/** Runs `sql` on a connection of its own, as another program would. */
bool runElsewhere(const QString& path, const QString& sql) {
    SqliteDb db;
    return db.open(path).ok() && db.exec(sql).ok();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_ASSETS"))
        qputenv("CALLCONSOLE_ASSETS", CALLCONSOLE_BUILD_ASSETS);
    consolelog::setSink([](const QString&) {});
    const qint64 closedCalls = app.arguments().value(1, QStringLiteral("1000000")).toLongLong();

    // In memory where there is one: a press ends in an fsync, the disk's cost, not a report's.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir home(base + QStringLiteral("/bench-reports-XXXXXX"));
    if (const QString error = writeHistoryFile(home.path(), closedCalls); !error.isEmpty()) {
        std::fprintf(stderr, "cannot write the history file: %s\n", qPrintable(error));
        return 1;
    }
    const QString path = home.path() + QStringLiteral("/Documents/app_data.db");
    if (Status opened = DatabaseHelper::instance().openDatabaseAt(path); !opened.ok()) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(opened.error()));
        return 1;
    }
    // The file's calls start on 13 September 2020, one a minute.
    const QDate first(2020, 9, 13);
    const QDate last = first.addDays(closedCalls / (24 * 60));
    const Period periods[] = {{"last 30 days", ReportPeriod::range(last.addDays(-29), last)},
                              {"two years", ReportPeriod::range(last.addYears(-2), last)}};

    Translator translator;
    translator.load(QStringLiteral("en-US"));
    ManualClock clock(QDateTime(last, QTime(12, 0)));
    ConsoleSeams seams;
    seams.clock = &clock;
    seams.previewSound = std::make_unique<SilentPlayer>();
    seams.alertSound = std::make_unique<SilentPlayer>();
    ConsoleGraph graph(DatabaseHelper::instance(), std::move(seams));
    CallController& engine = graph.calls;
    QCoreApplication::processEvents();

    // What the indexes cost a press: the same presses on the same file without them.
    std::printf("A press on %lld closed calls, from when it is due until its row is stored, ms "
                "(%d presses at %d a second, no report running)\n",
                qlonglong(closedCalls), presses, 1000 / pressEveryMs);
    std::printf("| indexes | p50 | p99 | max |\n|---|---|---|---|\n");
    // Without them the file is one of the original schema, which the next open upgrades.
    const QString dropIndexes =
        QStringLiteral("DROP INDEX cagri_open; DROP INDEX cagri_zaman; DROP INDEX cagri_odd_zaman; "
                       "PRAGMA user_version = 0");
    for (const bool indexed : {true, false}) {
        if (!indexed)
            for (const QString& drop : dropIndexes.split(QStringLiteral("; ")))
                runElsewhere(path, drop);
        const std::vector<double> delays = pressDelays(engine, clock, path, nullptr);
        std::printf("| %s | %.3f | %.3f | %.3f |\n", indexed ? "with" : "without",
                    percentileOf(delays, 0.5), percentileOf(delays, 0.99), percentileOf(delays, 1));
    }
    std::printf("\n");
    (void)DatabaseHelper::instance().openDatabaseAt(path); // upgraded: the indexes again
    engine.loadCallList();

    std::printf("Reports on %lld closed calls (file in %s; median of %d reports; %d presses at "
                "%d a second)\n",
                qlonglong(closedCalls), qPrintable(base), reportRounds, presses,
                1000 / pressEveryMs);
    std::printf("| period | calls counted | time to result ms | reading its own calls ms | "
                "press delay p50 ms | press delay p99 ms | press delay max ms |\n"
                "|---|---|---|---|---|---|---|\n");
    const std::vector<double> idle = pressDelays(engine, clock, path, nullptr);
    std::printf("| no report running | - | - | - | %.2f | %.2f | %.2f |\n", percentileOf(idle, 0.5),
                percentileOf(idle, 0.99), percentileOf(idle, 1));
    ReportRunner runner(path);
    for (const Period& p : periods) {
        std::vector<double> times, own;
        qint64 calls = 0;
        for (int round = 0; round < reportRounds; ++round) {
            const auto [ms, counted] = timeReport(runner, p.period);
            times.push_back(ms);
            calls = counted;
            own.push_back(timeOwnCalls(path, p.period).first);
        }
        const std::vector<double> busy = pressDelays(engine, clock, path, &p.period);
        std::printf("| %s | %lld | %.0f | %.0f | %.2f | %.2f | %.2f |\n", p.name, qlonglong(calls),
                    percentileOf(times, 0.5), percentileOf(own, 0.5), percentileOf(busy, 0.5),
                    percentileOf(busy, 0.99), percentileOf(busy, 1));
    }
    return 0;
}
