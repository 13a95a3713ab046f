// SPDX-License-Identifier: MIT
#include "busy_screen.h"

#include "console_stack.h"
#include "frame_probe.h"
#include "percentile.h"
#include "press_writer.h"

#include "calls/call_controller.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_shell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// Measures how long a running console takes to paint after a press and after its refresh tick.
// Each round first replaces the open calls through openCalls(), then measure() feeds decoded
// presses to the call controller and watches a frame probe for the next painted frame.
// runBusyScreen() does this in the console window and also defines the buttons; runWallScreen()
// repeats it on a wall over the same stack and then lets growWall() add calls one by one.
// Everything runs on one thread, so frames arrive only while these functions run the event loop.
constexpr int firstCode = 5001;
// 240 presses over 12 cards renew each card 20 times.
constexpr int presses = 240;
constexpr int ticks = 20;
constexpr int visibleCards = 12; // renewed in turn: each card on screen, none within 1 s

/** Runs the event loop until a frame is painted after `since`; its time, or 0. */
std::int64_t nextFrame(std::int64_t& lastFrame, std::int64_t since, int timeoutMs) {
    // `lastFrame` is written by the caller's frame probe while events are processed below, which
    // is why it comes in by reference and is read again on each pass.
    const std::int64_t deadline = monotonicNs() + std::int64_t(timeoutMs) * 1'000'000;
    while (lastFrame <= since && monotonicNs() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Only a frame later than `since` counts; an older one was painted before the press and cannot
    // show it.
    return lastFrame > since ? lastFrame : 0;
}

/** `count` open calls of buttons of their own, oldest first, and nothing else open. */
QString openCalls(ConsoleStack& stack, int count) {
    // Returns an empty text on success, or the storage error that stopped it.
    DatabaseHelper& db = DatabaseHelper::instance();
    // Clears what the round before left open, so that `count` is the whole number of open calls.
    if (!stack.calls->callList().empty())
        stack.calls->triggerBulkCancel(QStringLiteral("0"), QStringLiteral("Kasa"));
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
        const QString code = QString::number(firstCode + i);
        // Start times lie one second apart: for a count of 10 the first call is 10 seconds old and
        // the last one second.
        const Cagri call(code, QStringLiteral("Masa %1").arg(code),
                         isoDateTimeText(now.addSecs(-count + i)), Durum::Active,
                         QStringLiteral("1000"), QStringLiteral("Servis"), QString(), QString(), 1);
        if (const Status stored = db.insertCagri(call); !stored.ok())
            return stored.error();
    }
    // The rows went straight into the database, so the controller has to read them before the
    // screen can show them. Settling afterwards keeps that repaint out of the first measurement.
    stack.calls->loadCallList();
    settle(1500);
    return {};
}

/** When the screen's timer event began and ended being handled. */
class TickTimes : public QObject {
public:
    // Watches the timer from outside through an event filter, so the screen needs no code for it.
    // The timer must outlive this object, whose destructor takes the filter off again.
    explicit TickTimes(QTimer* timer)
        : timer_(timer) {
        timer_->installEventFilter(this);
    }
    ~TickTimes() override { timer_->removeEventFilter(this); }
    std::int64_t start = 0, end = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event sent below passes through this filter a second time. `handling_` lets that one
        // through to the timer; without it the filter would call itself without end.
        if (watched != timer_ || event->type() != QEvent::Timer || handling_)
            return false;
        handling_ = true;
        start = monotonicNs();
        // sendEvent() returns only when the timer's slots have run, so the two times enclose the
        // whole handling.
        QCoreApplication::sendEvent(watched, event);
        end = monotonicNs();
        handling_ = false;
        // The timer has already had the event, so the original is dropped; passing it on would run
        // the tick twice.
        return true;
    }

private:
    QTimer* timer_;
    bool handling_ = false;
};

struct Figures {
    std::vector<double> pressMs, tickMs, tickFrameMs;
    int missed = 0;
};

// `screen` must be the one on display with its refresh timer running, since the tick loop waits
// for ticks without a time limit.
Figures measure(ConsoleStack& stack, MonitoringScreen& screen) {
    Figures figures;
    std::int64_t lastFrame = 0;
    FrameProbe probe([&lastFrame](std::int64_t at) { lastFrame = at; });
    for (int i = 0; i < presses; ++i) {
        // The button code sits above five low bits that are set to 0b1000: code 5001 gives 5001 *
        // 32 + 8 = 160040. The codes cycle through 5001 to 5012, calls that openCalls() opened
        // first, so no press adds a card once 12 or more are open.
        const qint64 number = qint64(firstCode + i % visibleCards) << 5 | 0b1000;
        const std::int64_t start = monotonicNs();
        stack.calls->addCallFromPort(PortManagerController::decode(number));
        if (const std::int64_t frame = nextFrame(lastFrame, start, 500))
            figures.pressMs.push_back(double(frame - start) / 1e6);
        else
            ++figures.missed;
        // 1000 / 12 + 5 is 88 ms, so a card's turn comes round after at least 12 * 88 = 1056 ms,
        // just over a second.
        settle(1000 / visibleCards + 5);
    }
    // The tick: its handling alone, and to the frame it paints.
    TickTimes tick(const_cast<QTimer*>(&screen.refreshTimer()));
    for (int i = 0; i < ticks; ++i) {
        const std::int64_t before = tick.end;
        // `end` changes only once a tick has been handled completely, so `start` and `end` read
        // afterwards belong to the same tick.
        while (tick.end == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const std::int64_t tickStart = tick.start, tickEnd = tick.end;
        // Counted from the start of the tick, so the figure includes the handling as well as the
        // painting. A tick without a frame within 500 ms adds no value here and is not counted as
        // missed.
        const std::int64_t frame = nextFrame(lastFrame, tickStart, 500);
        figures.tickMs.push_back(double(tickEnd - tickStart) / 1e6);
        if (frame)
            figures.tickFrameMs.push_back(double(frame - tickStart) / 1e6);
    }
    return figures;
}

/** Presses that each open a new call, one a frame: the wall chooses its cards anew. */
struct Growth {
    std::vector<double> pressMs;
    int refits = 0;
};

// Covers the codes from `from` up to but not including `to`, counted from the first code. The
// caller must have opened exactly the first `from` calls, or a press would renew a card instead of
// adding one.
Growth growWall(ConsoleStack& stack, MonitoringScreen& wall, int from, int to) {
    Growth growth;
    std::int64_t lastFrame = 0;
    FrameProbe probe([&lastFrame](std::int64_t at) { lastFrame = at; });
    for (int code = firstCode + from; code < firstCode + to; ++code) {
        // The first card stands for all of them. On an empty wall the size is invalid, so the
        // first card to appear counts as a change.
        const QSize before =
            wall.grid()->cards().empty() ? QSize() : wall.grid()->cardRect(0).size();
        const std::int64_t start = monotonicNs();
        stack.calls->addCallFromPort(PortManagerController::decode(qint64(code) << 5 | 0b1000));
        if (const std::int64_t frame = nextFrame(lastFrame, start, 500))
            growth.pressMs.push_back(double(frame - start) / 1e6);
        // Read after the wait for the frame, when the new call has had its chance to change the
        // layout.
        growth.refits += wall.grid()->cardRect(0).size() != before ? 1 : 0;
        settle(40);
    }
    return growth;
}

// The values follow the columns of `figuresHeader`, so the two must change together. A percentile
// of 1.0 is the largest value.
QString figuresRow(int count, const Figures& f) {
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
        .arg(count)
        .arg(percentile(f.pressMs, 0.5), 0, 'f', 2)
        .arg(percentile(f.pressMs, 0.99), 0, 'f', 2)
        .arg(percentile(f.tickMs, 0.5), 0, 'f', 2)
        .arg(percentile(f.tickMs, 1.0), 0, 'f', 2)
        .arg(percentile(f.tickFrameMs, 0.5), 0, 'f', 2)
        .arg(percentile(f.tickFrameMs, 1.0), 0, 'f', 2)
        .arg(f.missed);
}

const char* figuresHeader =
    "| open calls | press to frame p50 ms | p99 ms | tick p50 ms | tick max ms | tick to "
    "frame p50 ms | tick to frame max ms | presses without a frame |\n"
    "|---|---|---|---|---|---|---|---|\n";

} // namespace

QString runBusyScreen(ConsoleStack& stack, QTextStream& out) {
    DatabaseHelper& db = DatabaseHelper::instance();
    // 500 matches the largest count measured below and also covers the codes the wall uses later,
    // up to 5090.
    for (int i = 0; i < 500; ++i) {
        const QString code = QString::number(firstCode + i);
        const InsertOutcome defined =
            db.insertButton(code, QStringLiteral("Masa %1").arg(code), QStringLiteral("Servis"),
                            QStringLiteral("Hesap"), QStringLiteral("Çağrı"), QStringLiteral("Su"));
        if (defined.kind == InsertOutcome::Kind::StorageError)
            return defined.error;
    }
    stack.calls->loadButtonList();
    auto* screen = qobject_cast<MonitoringScreen*>(stack.app().window().shell()->currentPage());
    if (!screen)
        return QStringLiteral("the monitoring screen is not on display");
    out << "The monitoring screen with open calls (in process; a press renews a card on screen, "
        << presses << " presses and " << ticks << " ticks a row)\n";
    out << figuresHeader;
    for (int count : {10, 500}) {
        if (const QString error = openCalls(stack, count); !error.isEmpty())
            return error;
        out << figuresRow(count, measure(stack, *screen));
        // Flushed row by row, so that finished rows are out while the next one still runs.
        out.flush();
    }
    out << "(targets: press p99 at 500 within 16 ms of the p99 at 10; the tick at 500 under 4 "
           "ms)\n\n";
    return {};
}

QString runWallScreen(ConsoleStack& stack, QTextStream& out) {
    stack.app().window().hide(); // only the wall paints
    // The wall is a second window over the same services, so openCalls() and the presses reach it
    // through the same call controller.
    ConsoleApp wall(stack.services(), true);
    wall.window().resize(1920, 1080);
    wall.window().show();
    settle(500);
    auto* screen = qobject_cast<MonitoringScreen*>(wall.window().shell()->currentPage());
    if (!screen)
        return QStringLiteral("the wall shows no monitoring screen");
    out << "The wall at 1920 x 1080 (in process; the same presses and ticks)\n" << figuresHeader;
    for (int count : {10, 48, 80}) {
        if (const QString error = openCalls(stack, count); !error.isEmpty())
            return error;
        out << figuresRow(count, measure(stack, *screen));
        out.flush();
    }
    // Leaves codes 5001 to 5030 open, so the 60 presses from 5031 to 5090 each bring a new call.
    if (const QString error = openCalls(stack, 30); !error.isEmpty())
        return error;
    const Growth growth = growWall(stack, *screen, 30, 90);
    out << QStringLiteral("New calls 31 to 90, each a press: press to frame p50 %1 ms, p99 %2 ms, "
                          "max %3 ms; %4 of them changed the card size\n\n")
               .arg(percentile(growth.pressMs, 0.5), 0, 'f', 2)
               .arg(percentile(growth.pressMs, 0.99), 0, 'f', 2)
               .arg(percentile(growth.pressMs, 1.0), 0, 'f', 2)
               .arg(growth.refits);
    // Brings back the console window hidden at the start.
    stack.app().window().show();
    return {};
}
