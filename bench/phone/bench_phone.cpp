// SPDX-License-Identifier: MIT
// bench-phone: a press on the fake receiver to its card in the phones' page, in headless
// chromium, beside the same press to the console's own card (the frame that shows it), in one
// run; with 1 page connected and with 50 (the measured chromium page and 49 WebSocket readers,
// each its own phone: a session and an address of its own, in a process of their own).
//
//   bench-phone [--presses N] [--rate R] [--busy-minutes M] [--busy-rate B]
//
// (300 presses a run at 20 a second.) Then a busy venue: B presses a second (96) for M minutes
// (5; 0 skips it) with the 50 pages connected, and the same with the page off: the console's
// press to card, presses never shown, and the console's memory after the first minute and at
// the end.
//
// Needs root, socat and /dev/ttyS0 (the rig), and chromium. The load of the machine is printed
// beside the figures.
#include "bench_options.h"
#include "console_stack.h"
#include "fake_receiver.h"
#include "headless_browser.h"
#include "latency_run.h"
#include "machine_load.h"
#include "own_home.h"
#include "paced_writer.h"
#include "page_cards.h"
#include "press_plan.h"
#include "press_writer.h"
#include "raw_readers.h"
#include "resident_memory.h"
#include "rig_bench_start.h"
#include "support/phone_client.h"

#include "calls/call_controller.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "settings/settings_controller.h"
#include "ui/monitoring/call_grid.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <ctime>

namespace {

// Times presses from their writing to their card on two displays: the console's grid and the
// phones' page in headless chromium. run sets up receiver, home folder, phone settings, console
// stack, PhoneView and browser in that order, then calls measure once for each case. There a
// PressWriter plays a PressPlan, ShownPresses gathers the console's side, and a script in the page
// notes its cards on the wall clock, which collectPage converts to the writer's monotonic clock.
// main can also act as the child process that holds the extra page readers.
const QString code = QStringLiteral("00112233445566778899aabbccddeeff");

// The two sides of one call of measure, fed by the same presses, with the memory of this process.
// mibAfterMinute stays 0 when the run is over before the minute is.
struct Runs {
    LatencyRun console;
    LatencyRun page;
    double mibAfterMinute = 0;
    double mibAtEnd = 0;
};

Runs measure(ConsoleStack& stack, FakeReceiver& receiver, HeadlessBrowser& browser, int presses,
             double rate) {
    Runs runs;
    const PressPlan plan(presses);
    const CallGrid* grid = shownCallGrid(stack, runs.console.error);
    if (!grid)
        return runs;
    browser.evaluate(pageCardRecorder());
    const std::int64_t offset = realtimeNs() - monotonicNs();
    PressWriter writer(plan, receiver.receiverPath(), rate);
    const ShownPresses shown(plan, writer, *grid);
    if (runs.console.error = writer.start(); !runs.console.error.isEmpty())
        return runs;
    QTimer minute;
    minute.setSingleShot(true);
    QObject::connect(&minute, &QTimer::timeout, [&] { runs.mibAfterMinute = residentMiB(); });
    minute.start(60000);
    waitFor([&] { return writer.finished() && shown.count() == std::size_t(presses); },
            int(plan.presses.size() * 1000 / rate) + 5000);
    writer.join();
    runs.mibAtEnd = residentMiB();
    settle(1500);
    shown.collect(runs.console);
    const QJsonArray seen =
        QJsonDocument::fromJson(browser.evaluate("JSON.stringify(seen)", 20000).toString().toUtf8())
            .array();
    collectPage(runs.page, plan, writer, seen, offset);
    return runs;
}

// The page's p99 becomes "-" when it has no times, as in the run with the page off, whose page
// side runBusy clears.
QString busyRow(const QString& what, const Runs& runs) {
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
        .arg(what)
        .arg(runs.console.percentile(50), 0, 'f', 2)
        .arg(runs.console.percentile(99), 0, 'f', 2)
        .arg(runs.console.missed)
        .arg(runs.page.ms.empty() ? QStringLiteral("-")
                                  : QString::number(runs.page.percentile(99), 'f', 2))
        .arg(runs.mibAfterMinute, 0, 'f', 1)
        .arg(runs.mibAtEnd, 0, 'f', 1);
}

/** A busy venue with the page on (50 pages) and then off, the same presses each time. */
void runBusy(ConsoleStack& stack, FakeReceiver& receiver, HeadlessBrowser& browser,
             PhoneView& phones, int minutes, double rate, QTextStream& out) {
    // At 96 a second for 5 minutes this is 96 * 60 * 5 = 28,800 presses a run.
    const int presses = int(rate * 60 * minutes);
    out << "A busy venue: " << rate << " presses a second for " << minutes
        << " min a run; press to the console's card, ms; resident memory of the console, MiB\n"
        << "| phones' page | console p50 | console p99 | never shown | page p99 | memory after "
           "1 min | at the end |\n|---|---|---|---|---|---|---|\n";
    out.flush();
    const Runs on = measure(stack, receiver, browser, presses, rate);
    out << busyRow(QStringLiteral("on, %1 pages").arg(phones.pageCount()), on) << "\n";
    out.flush();
    // Changes a copy of the current settings, so that nothing but the switch differs between the
    // two runs.
    PhoneSettings off = phones.settings();
    off.enabled = false;
    (void)phones.apply(off);
    // The recorder still runs, but with the page off its count of misses would say nothing about
    // the page, so that side is emptied before the row is printed.
    Runs offRun = measure(stack, receiver, browser, presses, rate);
    offRun.page = {};
    out << busyRow(QStringLiteral("off"), offRun) << "\n\n";
}

int run(int presses, double rate, int busyMinutes, double busyRate, QTextStream& out) {
    FakeReceiver receiver;
    if (QString error = receiver.plugIn(); !error.isEmpty())
        return out << "bench-phone: not measured: " << error << "\n", 1;
    QTemporaryDir home;
    useOwnHome(home.path());
    const quint16 port = freePort();
    if (QString error = enablePhones(home.path(), port, code); !error.isEmpty())
        return out << "bench-phone: not measured: " << error << "\n", 1;
    StationSettings station(home.path()); // outlives the view the stack's graph holds
    ConsoleStack stack({QStringLiteral("en-US"), &Clock::system(), true, true});
    if (!stack.error().isEmpty())
        return out << "bench-phone: not measured: " << stack.error() << "\n", 1;
    PhoneView& phones = stack.startPeer<PhoneView>(station);
    if (QString error = prepareConsole(stack); !error.isEmpty())
        return out << "bench-phone: not measured: " << error << "\n", 1;
    HeadlessBrowser browser;
    if (QString error = browser.start(); !error.isEmpty())
        return out << "bench-phone: not measured: " << error << "\n", 1;
    browser.emulatePhone(360, 740);
    browser.open(pairingAddress(port, code));
    if (!waitFor([&] { return phones.pageCount() == 1; }, 15000))
        return out << "bench-phone: not measured: the page did not connect\n", 1;

    out << "Press to card, ms (" << presses << " presses a run at " << rate
        << "/s; last byte written to the console's frame that shows the card, and to the "
           "page's DOM holding it)\n"
        << "| card | p50 | p99 | p99 over the console's | never shown |\n|---|---|---|---|---|\n";
    const Runs one = measure(stack, receiver, browser, presses, rate);
    if (!one.console.error.isEmpty())
        return out << "not measured: " << one.console.error << "\n", 1;
    out << latencyRowOver(QStringLiteral("console, 1 page connected"), one.console, one.console)
        << "\n"
        << latencyRowOver(QStringLiteral("phone page, 1 page connected"), one.page, one.console)
        << "\n";
    out.flush();
    QList<QByteArray> cookies;
    for (int i = 0; i < 49; ++i)
        cookies << pairPhone(port, code);
    RawReaders readers;
    if (!readers.start(port, cookies) || !waitFor([&] { return phones.pageCount() == 50; }, 15000))
        return out << "not measured with 50 pages: the readers did not connect\n", 1;
    const Runs fifty = measure(stack, receiver, browser, presses, rate);
    out << latencyRowOver(QStringLiteral("console, 50 pages connected"), fifty.console,
                          fifty.console)
        << "\n"
        << latencyRowOver(QStringLiteral("phone page, 50 pages connected"), fifty.page,
                          fifty.console)
        << "\n\n";
    out.flush();
    if (busyMinutes > 0)
        runBusy(stack, receiver, browser, phones, busyMinutes, busyRate, out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (asReadersProcess(argc, argv))
        return runRawReaders(argc, argv);
    const QString rigError = prepareRigBench(argv);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int presses = 300;
    double rate = 20;
    int busyMinutes = 5;
    double busyRate = 96;
    BenchOptions(app.arguments())
        .number("--presses", presses)
        .number("--rate", rate)
        .number("--busy-minutes", busyMinutes)
        .number("--busy-rate", busyRate);
    if (!rigError.isEmpty())
        return out << "bench-phone: not measured: " << rigError << "\n", 1;
    out << "Load average before (1, 5, 15 min; 2 cores shared with other work): " << loadAverage()
        << "\n\n";
    out.flush();
    const int failed = run(presses, rate, busyMinutes, busyRate, out);
    out << "Load average after: " << loadAverage() << "\n";
    return failed;
}
