// SPDX-License-Identifier: MIT
#include "engine_run.h"

#include "figures_line.h"

#include "app/console_graph.h"
#include "calls/call_controller.h"
#include "core/clock.h"
#include "core/console_log.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Times a console engine inside the calling process and carries the results to a parent as one
// tagged line. measureEngine builds the object graph on a hand-driven clock, reads memory before
// and after, then times the first history read and three closing operations. Each closing round
// first tops the active calls up to ten, outside the timed part, so rounds start from equal load.
// print and read are the two ends of the line and rely on the same order of figures.
constexpr int historyRowsShown = 50;
const char* const figuresTag = "engine-figures";

/** Sound is not what is measured here: the player starts nothing. */
class SilentPlayer : public AudioPlayer {
public:
    void play(const QString&) override {}
};

/** Resident memory in KiB; 0 where the system does not tell it this way. */
qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Read whole, because files under /proc report a size of zero and can look finished before the
    // first line.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Sorts its own copy. An even count gives the upper of the two middle values: four values yield
// index 2, as five do.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/** Ten active calls: keys A and B of buttons 1 to 5, pressed anew where one is missing. */
void makeTenActiveCalls(CallController& engine, ManualClock& clock) {
    clock.advanceSecs(2); // past the repeat window of the previous round
    for (int code = 1; code <= 5; ++code) {
        for (const char* tus : {"1000", "0100"}) {
            // Fetched again for each key, since the press added below may change the list.
            const auto& calls = engine.callList();
            const bool open = std::any_of(calls.begin(), calls.end(), [&](const CagriPtr& call) {
                return call->butonkodu() == QString::number(code) && call->tus() == tus;
            });
            // The code sits above five low bits that hold the key: button 3 with "1000" gives 96 +
            // 8 = 104.
            if (!open)
                engine.addCallFromPort(PortManagerController::decode(
                    (qint64(code) << 5) | QString::fromLatin1(tus).toInt(nullptr, 2)));
        }
    }
}

double timeWithTenActive(CallController& engine, ManualClock& clock, int repeats,
                         const std::function<void()>& operation) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        makeTenActiveCalls(engine, clock);
        // The history read is inside the timing, so a closing that makes the next read dearer
        // shows up in its figure.
        times.push_back(millisecondsOf([&] {
            operation();
            (void)engine.callHistory.range(0, historyRowsShown);
        }));
    }
    return median(times);
}

} // namespace

void EngineFigures::print() const {
    printFigures(figuresTag, {startupMs, double(baselineRssKb), double(rssKb), closeCallMs,
                              cancelCallsMs, bulkCancelMs, historyFirstWindowMs});
}

EngineFigures EngineFigures::read(const QByteArray& output) {
    // The count must equal the number of figures print writes; with any other, readFigures returns
    // nothing and the zero defaults stand.
    const QList<double> parts = readFigures(output, figuresTag, 7);
    EngineFigures f;
    if (parts.isEmpty())
        return f;
    f.startupMs = parts[0];
    f.baselineRssKb = qint64(parts[1]);
    f.rssKb = qint64(parts[2]);
    f.closeCallMs = parts[3];
    f.cancelCallsMs = parts[4];
    f.bulkCancelMs = parts[5];
    f.historyFirstWindowMs = parts[6];
    return f;
}

EngineFigures measureEngine(int repeats) {
    consolelog::setSink([](const QString&) {});
    Translator translator;
    translator.load(QStringLiteral("en-US"));
    ManualClock clock(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    EngineFigures figures;
    figures.baselineRssKb = residentKb();

    std::unique_ptr<ConsoleGraph> graph;
    // Borrowed from graph, so it dangles once graph is reset.
    CallController* engine = nullptr;
    figures.startupMs = millisecondsOf([&] {
        (void)DatabaseHelper::instance().openDatabase();
        ConsoleSeams seams;
        seams.clock = &clock;
        seams.previewSound = std::make_unique<SilentPlayer>();
        seams.alertSound = std::make_unique<SilentPlayer>();
        graph = std::make_unique<ConsoleGraph>(DatabaseHelper::instance(), std::move(seams));
        engine = &graph->calls;
        QCoreApplication::processEvents(); // the posted settings load
    });
    figures.rssKb = residentKb();

    // Timed once and before the closings, while the history is still as start-up left it.
    figures.historyFirstWindowMs = millisecondsOf([&] {
        (void)engine->callHistory.size();
        (void)engine->callHistory.range(0, historyRowsShown);
    });
    figures.closeCallMs = timeWithTenActive(*engine, clock, repeats, [&] {
        engine->closeCall(QStringLiteral("3"), QStringLiteral("1000"));
    });
    figures.cancelCallsMs = timeWithTenActive(*engine, clock, repeats, [&] {
        engine->cancelCalls(QStringLiteral("2"), QStringLiteral("Masa 2"));
    });
    // 999 is the bulk-cancel button that writeHistoryFile stores; the next round presses again
    // whatever this closed.
    figures.bulkCancelMs = timeWithTenActive(*engine, clock, repeats, [&] {
        engine->triggerBulkCancel(QStringLiteral("999"), QStringLiteral("Kasa"));
    });
    graph.reset();
    return figures;
}
