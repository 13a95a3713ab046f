// SPDX-License-Identifier: MIT
#include "history_run.h"
#include "own_home.h"
#include "percentile.h"

#include "console_stack.h"
#include "figures_line.h"
#include "frame_probe.h"
#include "press_writer.h"
#include "resident_memory.h"

#include "calls/call_controller.h"
#include "storage/database_helper.h"
#include "ui/history/call_history_model.h"
#include "ui/history/call_history_page.h"
#include "ui/history/history_filter_bar.h"
#include "ui/page/nav_items.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const childFlag = "--history-child";
const char* const figuresTag = "history-figures";

/** Runs `change` and the event loop until the next frame is painted; its time in ms. */
double timeToFrame(const std::function<void()>& change) {
    QEventLoop loop;
    std::int64_t painted = 0;
    FrameProbe probe([&](std::int64_t ns) {
        if (painted == 0) {
            painted = ns;
            loop.quit();
        }
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    const std::int64_t start = monotonicNs();
    change();
    if (painted == 0)
        loop.exec();
    return painted == 0 ? -1 : double(painted - start) / 1e6;
}

double msSince(std::int64_t start) {
    return double(monotonicNs() - start) / 1e6;
}

class HistoryRun {
public:
    explicit HistoryRun(ConsoleStack& stack)
        : stack_(stack) {}

    HistoryFigures run() {
        HistoryFigures f;
        ConsoleApp& app = stack_.showWindow();
        app.window().resize(1280, 800);
        // The ids are read in slices after start-up; measure the page, not start-up.
        while (!stack_.calls->callHistory.idsComplete())
            settle(20);
        settle(300);
        f.openMs = timeToFrame([&] { app.window().shell()->select(CallHistoryPosition); });
        auto* page = qobject_cast<CallHistoryPage*>(app.window().shell()->currentPage());
        bar_ = page->scrollBar();
        // The day of the newest call the file holds, before the closes below add today's.
        const CagriPtr newest = page->historyModel()->history().at(0);
        newestDay_ = newest ? QDateTime::fromString(newest->zaman(), Qt::ISODate).date()
                            : QDate::currentDate();
        settle(100);
        f.lastRowMs = timeToFrame([&] { bar_->triggerAction(QAbstractSlider::SliderToMaximum); });
        timeToFrame([&] { bar_->triggerAction(QAbstractSlider::SliderToMinimum); });
        settle(100);
        f.rssBeforeMiB = residentMiB();
        scrollEverything(f);
        f.rssAfterMiB = residentMiB();
        timeToFrame([&] { bar_->triggerAction(QAbstractSlider::SliderToMinimum); });
        f.closeMs = closeWhileShown();
        filterAndScroll(*page, f);
        return f;
    }

private:
    // The last year of the history, then one of the five tables in it: the search is timed,
    // the days were chosen before (a manager sets them, then types).
    void filterAndScroll(CallHistoryPage& page, HistoryFigures& f) {
        CallHistoryModel& rows = *page.historyModel();
        page.filterBar()->chooseRange(newestDay_.addDays(-364), newestDay_);
        while (rows.history().searching())
            QCoreApplication::processEvents();
        settle(100);
        const std::int64_t start = monotonicNs();
        page.filterBar()->searchFor(QStringLiteral("masa 3"));
        while (rows.history().searching() && rows.rowCount() < rows.windowCapacity())
            QCoreApplication::processEvents();
        timeToFrame([&] { page.table()->viewport()->update(); });
        f.filterFirstMs = msSince(start);
        while (rows.history().searching())
            QCoreApplication::processEvents();
        f.filterCompleteMs = msSince(start);
        f.filteredRows = double(rows.historyRows());
        settle(100);
        bar_ = page.scrollBar();
        std::vector<double> pages = scrollPages(1000);
        f.filterPageP50Ms = percentile(pages, 0.5);
        f.filterPageP99Ms = percentile(pages, 0.99);
    }

    // A short history is scrolled through again until a thousand pages are timed: its p99
    // would otherwise be the slowest of a few dozen pages.
    void scrollEverything(HistoryFigures& f) {
        const std::vector<double> pages = scrollPages(1000);
        f.pages = int(pages.size());
        f.pageP50Ms = percentile(pages, 0.5);
        f.pageP99Ms = percentile(pages, 0.99);
    }

    // The whole history a page at a time, again from the top until `fewestPages` were timed.
    std::vector<double> scrollPages(std::size_t fewestPages) {
        std::vector<double> pages;
        do {
            if (bar_->value() == bar_->maximum())
                timeToFrame([&] { bar_->triggerAction(QAbstractSlider::SliderToMinimum); });
            while (bar_->value() < bar_->maximum())
                pages.push_back(
                    timeToFrame([&] { bar_->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
        } while (pages.size() < fewestPages && bar_->maximum() > 0);
        return pages;
    }

    // The calls are opened first and the active list read once, as at a venue, where the
    // whole table is never read again between two closes: a read of it before each close
    // would measure the million rows' trace in the caches, not the close.
    double closeWhileShown() {
        constexpr int closeCount = 21;
        CallController& calls = *stack_.calls;
        const auto codeOf = [](int i) { return QStringLiteral("bench%1").arg(i); };
        for (int i = 0; i < closeCount; ++i) {
            const Cagri open(codeOf(i), QStringLiteral("Bench"),
                             isoDateTimeText(QDateTime::currentDateTime()), Durum::Active,
                             QStringLiteral("1000"), QStringLiteral("Servis"), {}, {}, 1);
            (void)DatabaseHelper::instance().insertCagri(open);
        }
        calls.loadCallList();
        std::vector<double> closes;
        for (int i = 0; i < closeCount; ++i) {
            settle(30);
            closes.push_back(
                timeToFrame([&] { calls.closeCall(codeOf(i), QStringLiteral("1000")); }));
        }
        return percentile(closes, 0.5);
    }

    ConsoleStack& stack_;
    QScrollBar* bar_ = nullptr;
    QDate newestDay_;
};

} // namespace

int runHistoryChild(const QString& home) {
    useOwnHome(home);
    // Without a display (make bench on a server) the page paints into memory all the same.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench-history";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ConsoleStack stack({});
    if (!stack.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(stack.error()));
        return 1;
    }
    const HistoryFigures f = HistoryRun(stack).run();
    printFigures(figuresTag,
                 {f.openMs, f.lastRowMs, f.pageP50Ms, f.pageP99Ms, double(f.pages), f.rssBeforeMiB,
                  f.rssAfterMiB, f.closeMs, f.filterFirstMs, f.filterCompleteMs, f.filterPageP50Ms,
                  f.filterPageP99Ms, f.filteredRows});
    return 0;
}

HistoryFigures measureHistory(const QString& home) {
    HistoryFigures f;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag), home});
    if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0) {
        f.error = QStringLiteral("the measuring process failed");
        return f;
    }
    const QList<double> v = readFigures(child.readAllStandardOutput(), figuresTag, 13);
    if (v.isEmpty()) {
        f.error = QStringLiteral("the measuring process printed no figures");
        return f;
    }
    f.openMs = v[0];
    f.lastRowMs = v[1];
    f.pageP50Ms = v[2];
    f.pageP99Ms = v[3];
    f.pages = int(v[4]);
    f.rssBeforeMiB = v[5];
    f.rssAfterMiB = v[6];
    f.closeMs = v[7];
    f.filterFirstMs = v[8];
    f.filterCompleteMs = v[9];
    f.filterPageP50Ms = v[10];
    f.filterPageP99Ms = v[11];
    f.filteredRows = v[12];
    return f;
}
