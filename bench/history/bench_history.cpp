// SPDX-License-Identifier: MIT
// bench-history: the call history page with 1,000,000 closed calls beside the same run at
// 1,000, each in a process of its own:
//   - choosing the page to its first painted frame;
//   - jumping to the last row to the frame that shows it;
//   - scrolling the whole history a page at a time (p50 and p99 of a page to its frame) and
//     resident memory before and after;
//   - closing a call while the page is shown to the frame that shows its row (median of 21);
//   - filtered to the last 365 days, then searched for one of the five tables: the search to
//     the frame that shows a screen of rows, to its end, and a page down over the result.
// Paints offscreen when there is no display.  bench-history [--disk]
#include "history_file.h"
#include "history_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QString scratchParent(bool disk) {
    return !disk && QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                              : QDir::tempPath();
}

QString ratio(double large, double small) {
    return small > 0 ? QStringLiteral("%1x").arg(large / small, 0, 'f', 2) : QStringLiteral("-");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--history-child")
        return runHistoryChild(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_ASSETS"))
        qputenv("CALLCONSOLE_ASSETS", CALLCONSOLE_BUILD_ASSETS);
    const bool disk = app.arguments().contains(QStringLiteral("--disk"));
    QTextStream out(stdout);
    HistoryFigures figures[2];
    const qint64 sizes[2] = {1'000, 1'000'000};
    for (int i = 0; i < 2; ++i) {
        QTemporaryDir home(scratchParent(disk) + QStringLiteral("/bench-history-XXXXXX"));
        if (const QString error = writeHistoryFile(home.path(), sizes[i]); !error.isEmpty()) {
            out << "History page: not measured: " << error << "\n";
            return 1;
        }
        figures[i] = measureHistory(home.path());
        if (!figures[i].error.isEmpty()) {
            out << "History page: not measured: " << figures[i].error << "\n";
            return 1;
        }
    }
    const HistoryFigures& small = figures[0];
    const HistoryFigures& large = figures[1];
    out << "Call history page, 1280x800 window (ms unless said; pages: " << small.pages << " and "
        << large.pages << ")\n";
    out << "| measure | 1,000 closed calls | 1,000,000 closed calls | ratio |\n"
           "|---|---|---|---|\n";
    const auto row = [&](const char* what, double a, double b) {
        out << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                   .arg(QString::fromUtf8(what))
                   .arg(a, 0, 'f', 2)
                   .arg(b, 0, 'f', 2)
                   .arg(ratio(b, a));
    };
    row("open to first frame", small.openMs, large.openMs);
    row("jump to last row to frame", small.lastRowMs, large.lastRowMs);
    row("page down to frame, p50", small.pageP50Ms, large.pageP50Ms);
    row("page down to frame, p99", small.pageP99Ms, large.pageP99Ms);
    row("close while shown to frame (median)", small.closeMs, large.closeMs);
    row("RSS before full scroll, MiB", small.rssBeforeMiB, large.rssBeforeMiB);
    row("RSS after full scroll, MiB", small.rssAfterMiB, large.rssAfterMiB);
    row("RSS growth over the scroll, MiB", small.rssAfterMiB - small.rssBeforeMiB,
        large.rssAfterMiB - large.rssBeforeMiB);
    row("filtered: calls found", small.filteredRows, large.filteredRows);
    row("filtered: search to a screen of rows", small.filterFirstMs, large.filterFirstMs);
    row("filtered: search to its end", small.filterCompleteMs, large.filterCompleteMs);
    row("filtered: page down to frame, p50", small.filterPageP50Ms, large.filterPageP50Ms);
    row("filtered: page down to frame, p99", small.filterPageP99Ms, large.filterPageP99Ms);
    return 0;
}
