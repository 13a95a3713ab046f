// SPDX-License-Identifier: MIT
// bench-routing: calls on their way to the staff, with 50 phone pages connected, each with its
// person: a press on the fake receiver to its alert on the covering phone's page (headless
// chromium), and that phone's take ("I'm on it") to another phone's page showing the taker,
// beside the same press to the console's own card (the frame that shows it), in one run. The
// other 48 pages are readers of the page's WebSocket, each its own phone (a session and an
// address of its own), in a process of their own.
//
//   bench-routing [--presses N] [--rate R]
//
// (200 presses at 5 a second: each a new call, which the covering phone takes at once.)
// Needs root, socat and /dev/ttyS0 (the rig), and chromium. The load of the machine is printed
// beside the figures.
#include "bench_options.h"
#include "console_stack.h"
#include "fake_receiver.h"
#include "headless_browser.h"
#include "latency_run.h"
#include "machine_load.h"
#include "page_cards.h"
#include "press_plan.h"
#include "press_writer.h"
#include "raw_readers.h"
#include "rig_bench_start.h"
#include "routing_pages.h"
#include "support/phone_client.h"

#include "core/console_log.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "routing/staff_view.h"
#include "ui/monitoring/call_grid.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QString code = QStringLiteral("99887766554433221100ffeeddccbbaa");

/** Ada (the first page's session) covers every table; every other session is a waiter too. */
struct BenchStaff : StaffView {
    Cover coverOf(const QString&) const override { return Cover{{QStringLiteral("ada")}, {}}; }
    std::optional<PhonePerson> personOf(const QByteArray& session) const override {
        if (session == covering)
            return PhonePerson{QStringLiteral("ada"), QStringLiteral("Ada"), false};
        return PhonePerson{QStringLiteral("bob"), QStringLiteral("Bob"), false};
    }
    QByteArray covering;
};

bool pair(HeadlessBrowser& browser, PhoneView& phones, quint16 port, int pages) {
    browser.emulatePhone(360, 740);
    browser.open(QStringLiteral("http://127.0.0.1:%1/pair?code=%2").arg(port).arg(code));
    return waitFor([&] { return phones.pageCount() == pages; }, 15000);
}

QJsonArray arrayOf(HeadlessBrowser& browser, const char* name) {
    return QJsonDocument::fromJson(
               browser
                   .evaluate(QStringLiteral("JSON.stringify(%1)").arg(QLatin1String(name)), 20000)
                   .toString()
                   .toUtf8())
        .array();
}

struct Runs {
    LatencyRun console, alert, take;
};

Runs measure(ConsoleStack& stack, FakeReceiver& receiver, HeadlessBrowser& covering,
             HeadlessBrowser& other, int presses, double rate) {
    Runs runs;
    const PressPlan plan(presses);
    const CallGrid* grid = shownCallGrid(stack, runs.console.error);
    if (!grid)
        return runs;
    covering.evaluate(alertAndTakeRecorder());
    other.evaluate(takenRecorder());
    const std::int64_t offset = realtimeNs() - monotonicNs();
    PressWriter writer(plan, receiver.receiverPath(), rate);
    const ShownPresses shown(plan, writer, *grid);
    if (runs.console.error = writer.start(); !runs.console.error.isEmpty())
        return runs;
    waitFor([&] { return writer.finished() && shown.count() == std::size_t(presses); },
            int(plan.presses.size() * 1000 / rate) + 5000);
    writer.join();
    settle(2000);
    shown.collect(runs.console);
    collectPage(runs.alert, plan, writer, arrayOf(covering, "alerted"), offset);
    collectTakes(runs.take, arrayOf(covering, "took"), arrayOf(other, "shownTaken"));
    return runs;
}

int run(int presses, double rate, QTextStream& out) {
    FakeReceiver receiver;
    if (QString error = receiver.plugIn(); !error.isEmpty())
        return out << "bench-routing: not measured: " << error << "\n", 1;
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    const quint16 port = freePort();
    if (QString error = enablePhones(home.path(), port, code); !error.isEmpty())
        return out << "bench-routing: not measured: " << error << "\n", 1;
    StationSettings station(home.path()); // outlives the view the stack's graph holds
    ConsoleStack stack({QStringLiteral("en-US"), &Clock::system(), true, true});
    if (!stack.error().isEmpty())
        return out << "bench-routing: not measured: " << stack.error() << "\n", 1;
    PhoneView& phones = stack.startPeer<PhoneView>(station);
    BenchStaff staff;
    phones.setStaff(&staff);
    if (QString error = prepareConsole(stack); !error.isEmpty())
        return out << "bench-routing: not measured: " << error << "\n", 1;
    HeadlessBrowser covering;
    HeadlessBrowser other;
    for (HeadlessBrowser* browser : {&covering, &other})
        if (QString error = browser->start(); !error.isEmpty())
            return out << "bench-routing: not measured: " << error << "\n", 1;
    if (!pair(covering, phones, port, 1))
        return out << "bench-routing: not measured: the covering page did not connect\n", 1;
    staff.covering = phones.phoneList().front().session;
    QList<QByteArray> cookies;
    for (int i = 0; i < 48; ++i)
        cookies << pairPhone(port, code);
    RawReaders readers;
    if (!pair(other, phones, port, 2) || !readers.start(port, cookies) ||
        !waitFor([&] { return phones.pageCount() == 50; }, 15000))
        return out << "bench-routing: not measured: " << phones.pageCount()
                   << " of the 50 pages connected\n",
               1;

    const Runs runs = measure(stack, receiver, covering, other, presses, rate);
    if (!runs.console.error.isEmpty())
        return out << "not measured: " << runs.console.error << "\n", 1;
    out << "With 50 phone pages connected (" << presses << " presses at " << rate
        << "/s, each a new call the covering phone takes at once), ms\n"
        << "| from, to | p50 | p99 | p99 over the console's card | never |\n|---|---|---|---|---|\n"
        << latencyRowOver(QStringLiteral("press, the console's card"), runs.console, runs.console)
        << "\n"
        << latencyRowOver(QStringLiteral("press, the alert on the covering phone"), runs.alert,
                          runs.console)
        << "\n"
        << latencyRowOver(QStringLiteral("take sent, the taker on another phone's page"), runs.take,
                          runs.console)
        << "\n\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (asReadersProcess(argc, argv))
        return runRawReaders(argc, argv);
    const QString rigError = prepareRigBench(argv);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int presses = 200;
    double rate = 5;
    BenchOptions(app.arguments()).number("--presses", presses).number("--rate", rate);
    if (!rigError.isEmpty())
        return out << "bench-routing: not measured: " << rigError << "\n", 1;
    out << "Load average before (1, 5, 15 min; cores shared with other work): " << loadAverage()
        << "\n\n";
    out.flush();
    const int failed = run(presses, rate, out);
    out << "Load average after: " << loadAverage() << "\n";
    return failed;
}
