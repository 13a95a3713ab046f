// SPDX-License-Identifier: MIT
#include "latency_run.h"

#include "bare_reader.h"
#include "console_stack.h"
#include "fake_receiver.h"
#include "press_writer.h"

#include "calls/call_controller.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_shell.h"

#include <algorithm>
#include <cmath>

// Measures how long presses take to arrive, once with a bare reader and once through the whole
// console. Both runs build a plan, start whatever watches for arrivals, let a writer thread send
// the presses, and then pair write times with arrival times in collectLatencies(). For the
// console, a frame probe looks at the grid's cards after each painted frame. Percentiles are taken
// from a sorted copy, and an empty run gives 0.
double LatencyRun::percentile(double p) const {
    if (ms.empty())
        return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, counted from 1: with 50 samples, p99 gives ceil(49.5) = 50, the largest, and
    // p50 gives 25. The clamp keeps p = 0 on the first sample.
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

LatencyRun measureBareReader(FakeReceiver& receiver, int presses, double rate) {
    const PressPlan plan(presses);
    LatencyRun run;
    BareReader reader(plan.presses.size());
    // The reader listens before the writer exists, so the first line cannot be sent unheard.
    if (run.error = reader.start(QString::fromLatin1(FakeReceiver::portName)); !run.error.isEmpty())
        return run;
    PressWriter writer(plan, receiver.receiverPath(), rate);
    if (run.error = writer.start(); !run.error.isEmpty())
        return run;
    writer.join();
    waitFor([&] { return reader.linesSeen() == plan.presses.size(); }, 3000);
    reader.stop();
    // Lines carry no press number here: the nth line read is taken as the nth press. Presses
    // beyond the last line seen report 0 and count as missed.
    collectLatencies(run, plan, writer, [&](std::size_t press) -> std::int64_t {
        return press < reader.linesSeen() ? reader.arrivedAt(press) : 0;
    });
    return run;
}

QString defineButtons(ConsoleStack& stack) {
    DatabaseHelper& db = DatabaseHelper::instance();
    for (int code = 1; code <= PressPlan::callButtons; ++code) {
        // Only a storage error stops the set-up; any other outcome of the insert is accepted.
        const InsertOutcome defined = db.insertButton(
            QString::number(code), PressPlan::tableName(code), QStringLiteral("Servis"),
            QStringLiteral("Hesap"), QStringLiteral("Çağrı"), QStringLiteral("cancel"));
        if (defined.kind == InsertOutcome::Kind::StorageError)
            return QStringLiteral("cannot define button %1: %2").arg(code).arg(defined.error);
    }
    for (int i = 0; i < PressPlan::bulkButtons; ++i) {
        const int code = PressPlan::firstBulkCode + i;
        const InsertOutcome defined = db.insertBulkCancelButton(
            QStringLiteral("Kasa %1").arg(code), QString::number(code), QStringLiteral("1000"));
        if (defined.kind == InsertOutcome::Kind::StorageError)
            return QStringLiteral("cannot define bulk button %1: %2").arg(code).arg(defined.error);
    }
    // The controller loads its lists after the rows are stored, so that they include the new
    // buttons.
    stack.calls->loadButtonList();
    stack.calls->loadBulkCancelButtonList();
    return {};
}

QString prepareConsole(ConsoleStack& stack) {
    if (const QString error = defineButtons(stack); !error.isEmpty())
        return error;
    ConsoleApp& app = stack.showWindow();
    app.window().resize(1280, 800);
    // The port is chosen once the buttons are defined and the window is up; the wait runs the
    // event loop, so the link can report its connection meanwhile.
    stack.port->selectedPort.set(QString::fromLatin1(FakeReceiver::portName));
    if (!waitFor([&] { return stack.port->isConnected.value(); }, 8000))
        return QStringLiteral("the console's serial link did not connect to the rig's port");
    settle(500);
    return {};
}

void warmUp(FakeReceiver& receiver) {
    const PressPlan plan(1);
    PressWriter writer(plan, receiver.receiverPath(), 10);
    // A failed start is not reported here; measureConsole() starts a writer of its own next and
    // returns that one's error.
    if (writer.start().isEmpty())
        writer.join();
    settle(1500);
}

ShownPresses::ShownPresses(const PressPlan& plan, const PacedWriter& writer, const CallGrid& grid,
                           const QWidget* window)
    : plan_(plan)
    , writer_(writer)
    , grid_(grid)
    , shownAt_(plan.presses.size(), 0)
    , probe_([this](std::int64_t frameNs) { noteFrame(frameNs); }, window) {
    // Cards are matched by table name, while the writer knows presses by code, so this maps one to
    // the other. The probe is already installed, but no frame can come in before the event loop
    // runs again.
    for (int code = 1; code <= PressPlan::callButtons; ++code)
        codeOfName_.insert(PressPlan::tableName(code), code);
}

void ShownPresses::noteFrame(std::int64_t frameNs) {
    for (const CallCardData& card : grid_.cards()) {
        const int press = writer_.latestPressOf(codeOfName_.value(card.name, 0));
        // Zero means not shown yet, so the first frame wins and `shown_` counts a press once. A
        // frame credits only the latest press of a code: if two presses of one table fall between
        // two frames, the earlier stays unseen.
        if (press >= 0 && plan_.presses[std::size_t(press)].measured &&
            !shownAt_[std::size_t(press)]) {
            shownAt_[std::size_t(press)] = frameNs;
            ++shown_;
        }
    }
}

const CallGrid* shownCallGrid(ConsoleStack& stack, QString& error) {
    // The window must have been created by showWindow() before this, since app() dereferences it.
    auto* screen = qobject_cast<MonitoringScreen*>(stack.app().window().shell()->currentPage());
    if (!screen) {
        error = QStringLiteral("the monitoring screen is not on display");
        return nullptr;
    }
    return screen->grid();
}

void collectLatencies(LatencyRun& run, const PressPlan& plan, const PacedWriter& writer,
                      const std::function<std::int64_t(std::size_t press)>& arrivedAt) {
    for (std::size_t i = 0; i < plan.presses.size(); ++i) {
        if (!plan.presses[i].measured)
            continue;
        if (const std::int64_t arrived = arrivedAt(i)) {
            // Both lists grow together, so the same index means the same press. Written at
            // 2,000,000 ns and arrived at 14,500,000 ns gives 12.5 ms.
            run.ms.push_back(toMs(arrived - writer.writtenAt(i)));
            run.writtenNs.push_back(writer.writtenAt(i));
        } else
            ++run.missed;
    }
}

void ShownPresses::collect(LatencyRun& run) const {
    collectLatencies(run, plan_, writer_, [this](std::size_t press) { return shownAt_[press]; });
}

LatencyRun measureConsole(ConsoleStack& stack, FakeReceiver& receiver, int presses, double rate) {
    warmUp(receiver);
    const PressPlan plan(presses);
    LatencyRun run;
    const CallGrid* grid = shownCallGrid(stack, run.error);
    if (!grid)
        return run;
    PressWriter writer(plan, receiver.receiverPath(), rate);
    // Watching begins before the writer starts. It holds references to the plan, the writer and
    // the grid, so it is declared after them and is destroyed before the plan and writer.
    const ShownPresses shown(plan, writer, *grid);
    const std::size_t measured = std::size_t(presses);
    if (run.error = writer.start(); !run.error.isEmpty())
        return run;
    // The limit is the plan's sending time plus 5 s: 100 planned presses at 10 a second allow 15
    // s. Running out of time is not an error, since presses still unseen at the end are counted as
    // missed.
    waitFor([&] { return writer.finished() && shown.count() == measured; },
            int(plan.presses.size() * 1000 / rate) + 5000);
    writer.join();
    settle(1500); // the last bulk cancel lands, and the debounce forgets this run's presses
    shown.collect(run);
    return run;
}

QString latencyRowOver(const QString& what, const LatencyRun& run, const LatencyRun& base) {
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 |")
        .arg(what)
        .arg(run.percentile(50), 0, 'f', 2)
        .arg(run.percentile(99), 0, 'f', 2)
        .arg(run.percentile(99) - base.percentile(99), 0, 'f', 2)
        .arg(run.missed);
}
