// SPDX-License-Identifier: MIT
// bench-ble: how fast the window shows a press that arrives over Bluetooth LE, beside a bare
// listener of the same notification, and how long the link switch holds the window.
//
//   bench-ble [--presses N]
//
// The Bluetooth LE stack is the tests' mocked BlueZ on a private bus (dbus-daemon and
// python3-dbusmock), driven through Qt Bluetooth's real D-Bus backend. A press: the mock
// changes the receiver's characteristic (its PropertiesChanged is the notification); measured
// from that change to the frame that shows the press's card. The bare listener is a bus
// connection of its own that only notes each change's arrival: the stack's own share. The
// serial figure to set this beside is bench-window's, from the same `make bench`.
#include "bench_options.h"
#include "ble_press_writer.h"
#include "console_stack.h"
#include "latency_run.h"
#include "mock_bluez.h"
#include "own_home.h"
#include "press_writer.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "receiver/bluetooth_manager_controller.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

const QString receiver = QStringLiteral("C0:FF:EE:00:BE:01");

LatencyRun measureListener(int presses, double rate) {
    const PressPlan plan(presses);
    LatencyRun run;
    BleListener listener(plan.presses.size());
    if (run.error = listener.start(receiver); !run.error.isEmpty())
        return run;
    BlePressWriter writer(plan, receiver, rate);
    writer.start();
    writer.join();
    waitFor([&] { return listener.seen() >= plan.presses.size(); }, 3000);
    collectLatencies(run, plan, writer, [&](std::size_t press) -> std::int64_t {
        return press < listener.seen() ? listener.arrivedAt(press) : 0;
    });
    return run;
}

LatencyRun measureConsole(ConsoleStack& stack, int presses, double rate, LatencyRun& mockAnswers) {
    { // the very first press fills caches once per process: not what a press costs
        const PressPlan first(1);
        BlePressWriter warmUp(first, receiver, 10);
        warmUp.start();
        warmUp.join();
        settle(1500);
    }
    const PressPlan plan(presses);
    LatencyRun run;
    const CallGrid* grid = shownCallGrid(stack, run.error);
    if (!grid)
        return run;
    BlePressWriter writer(plan, receiver, rate);
    const ShownPresses shown(plan, writer, *grid);
    writer.start();
    waitFor([&] { return writer.finished() && shown.count() == std::size_t(presses); },
            int(plan.presses.size() * 1000 / rate) + 5000);
    writer.join();
    settle(1500); // the last bulk cancel lands, and the debounce forgets this run's presses
    shown.collect(run);
    for (std::size_t i = 0; i < plan.presses.size(); ++i) {
        if (plan.presses[i].measured)
            mockAnswers.ms.push_back(toMs(writer.answeredAt(i) - writer.writtenAt(i)));
    }
    return run;
}

QString connectConsole(ConsoleStack& stack, MockBluez& bluez) {
    if (const QString error = defineButtons(stack); !error.isEmpty())
        return error;
    stack.showWindow().window().resize(1280, 800);
    stack.graph->links.enableBluetooth();
    stack.port->selectedPort.set(receiver);
    if (!waitFor([&] { return stack.port->isConnected() && bluez.isNotifying(receiver); }, 15000))
        return QStringLiteral("the console's Bluetooth LE link did not connect to the mock");
    settle(500);
    return {};
}

/** The longest the GUI thread spent in one move of the switch, in ms, over `moves` moves. */
QString measureSwitch(ConsoleStack& stack, int moves) {
    std::vector<double> off, on;
    for (int i = 0; i < moves; ++i) {
        for (bool enable : {false, true}) {
            QElapsedTimer timer;
            timer.start();
            stack.settings->updateBluetoothEnabled(enable);
            (enable ? on : off).push_back(double(timer.nsecsElapsed()) / 1e6);
            settle(enable ? 3000 : 300);
        }
    }
    const auto max = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    };
    return QStringLiteral("| Bluetooth LE to serial | %1 |\n| serial to Bluetooth LE | %2 |\n")
        .arg(max(off), 0, 'f', 2)
        .arg(max(on), 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv) {
    int presses = 1000;
    BenchOptions(argc, argv).number("--presses", presses);
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_BLUEZ_MOCK"))
        qputenv("CALLCONSOLE_BLUEZ_MOCK", CALLCONSOLE_BLUEZ_MOCK_PATH);
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_ASSETS"))
        qputenv("CALLCONSOLE_ASSETS", CALLCONSOLE_BUILD_ASSETS);
    QTextStream out(stdout);
    // The console's own lines would bury the tables; only the presses handed on are counted.
    int handedOn = 0;
    consolelog::setSink([&handedOn](const QString& line) {
        handedOn += line.startsWith(QStringLiteral("Alınan Veri (JSON): "));
    });

    MockBluez bluez;
    QString error = bluez.start();
    if (error.isEmpty() && !bluez.addReceiver(receiver, QStringLiteral("Bench")))
        error = bluez.lastError();
    QTemporaryDir home(QStringLiteral("/dev/shm/bench-ble-XXXXXX"));
    useOwnHome(home.path());
    // The bare listener first, while no console listens: its presses must not reach the screen.
    const double rates[] = {10, 100};
    std::vector<LatencyRun> bare, console, mock(std::size(rates));
    for (double rate : rates) {
        if (error.isEmpty())
            bare.push_back(measureListener(presses, rate));
        error = error.isEmpty() ? bare.back().error : error;
    }
    ConsoleStack stack({QStringLiteral("en-US"), &Clock::system(), false, true});
    if (error.isEmpty())
        error = stack.error();
    if (error.isEmpty())
        error = connectConsole(stack, bluez);
    for (std::size_t i = 0; i < std::size(rates); ++i) {
        if (!error.isEmpty())
            break;
        console.push_back(measureConsole(stack, presses, rates[i], mock[i]));
        error = console.back().error;
    }
    if (!error.isEmpty()) {
        out << "Bluetooth LE: not measured: " << error << "\n";
        return 1;
    }
    out << "Press to screen over Bluetooth LE, ms (" << presses
        << " presses a run; bare listener: characteristic changed to its announcement read; "
           "console: to the frame that shows the card)\n"
           "| presses/s | listener p50 | listener p99 | console p50 | console p99 | p99 over the "
           "listener | never shown | mock's answer p99 meanwhile "
           "|\n|---|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < std::size(rates); ++i)
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                   .arg(rates[i])
                   .arg(bare[i].percentile(50), 0, 'f', 2)
                   .arg(bare[i].percentile(99), 0, 'f', 2)
                   .arg(console[i].percentile(50), 0, 'f', 2)
                   .arg(console[i].percentile(99), 0, 'f', 2)
                   .arg(console[i].percentile(99) - bare[i].percentile(99), 0, 'f', 2)
                   .arg(console[i].missed)
                   .arg(mock[i].percentile(99), 0, 'f', 2);
    out.flush();
    out << "\nNotifications handed on to the engine: " << handedOn << " of "
        << std::size(rates) * (PressPlan(presses).presses.size() + PressPlan(1).presses.size())
        << "\n";
    out << "\nLink switch: longest time the GUI thread spent in one move (5 moves each way; "
           "the link's own start follows on the next turn; the serial link has no open port here), "
           "ms\n| move | max ms |\n|---|---|\n"
        << measureSwitch(stack, 5);
    out.flush();
    return 0;
}
