// SPDX-License-Identifier: MIT
#include "startup_run.h"

#include "console_stack.h"
#include "figures_line.h"
#include "frame_probe.h"
#include "press_writer.h"
#include "resident_memory.h"

#include "ui/monitoring/call_grid.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// measureStartup() starts this same program with the flag, then what to start, then the spawn
// time. The last two are the arguments of runStartupChild().
const char* const childFlag = "--startup-child";
// Printed by report() in the child and looked for by measureStartup() in the parent, so both must
// use the same tag.
const char* const figuresTag = "startup-figures";

/** The window's card grid once it shows cards; none before. */
QWidget* shownCards(QWidget* window) {
    // A grid that is hidden or still empty does not count, so the watch goes on waiting until
    // cards can be seen.
    for (CallGrid* grid : window->findChildren<CallGrid*>())
        if (grid->isVisible() && !grid->cards().empty())
            return grid;
    return nullptr;
}

/**
 * Watches the child's start: the first frame with something to answer (the card grid, or the
 * empty window), then a key press posted to it at once and the frame painted after it was
 * handled, and meanwhile the longest gap between turns of the event loop.
 */
class StartupWatch : public QObject {
public:
    StartupWatch(qint64 spawnedNs, std::function<QWidget*()> target)
        : spawnedNs_(spawnedNs)
        , target_(std::move(target))
        , probe_([this](std::int64_t frameNs) { onFrame(frameNs); }) {
        // Only set up here. onFrame() starts it at the first useful frame, so stalls before that
        // are not counted.
        loopTicks_.setTimerType(Qt::PreciseTimer);
        loopTicks_.setInterval(1);
        QObject::connect(&loopTicks_, &QTimer::timeout, this, [this] {
            const std::int64_t now = monotonicNs();
            // Two turns 42 ms apart make a stall of 42 ms. An idle loop still shows about 1 ms,
            // the timer's own interval.
            longestStallNs_ = std::max(longestStallNs_, now - lastTickNs_);
            lastTickNs_ = now;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Runs before the widget gets the key, and only the first press counts. Returning false
        // below lets the widget handle it as usual.
        if (event->type() == QEvent::KeyPress && watched == answered_ && !inputHandled_) {
            inputHandled_ = true;
            answered_->update(); // the input's answer is a frame, even where it changes nothing
        }
        return false;
    }

private:
    void onFrame(std::int64_t frameNs) {
        // Frames painted before the target exists are passed over, and so are those between the
        // first useful frame and the handling of the key.
        if (!firstFrameNs_) {
            answered_ = target_();
            if (!answered_)
                return;
            firstFrameNs_ = frameNs;
            answered_->installEventFilter(this);
            // The event queue takes ownership of the event, so it has to be made with new.
            QCoreApplication::postEvent(answered_,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, {}));
            // Set just before the ticks start; left at zero, the first tick would report a huge
            // stall.
            lastTickNs_ = monotonicNs();
            loopTicks_.start();
            // The report comes a second after the first frame, whether or not an answer was
            // painted.
            QTimer::singleShot(1000, this, [this] { report(); });
        } else if (inputHandled_ && !answerNs_) {
            answerNs_ = frameNs;
        }
    }

    void report() {
        // Frame times count from the spawn, while the stall is a plain length. An answer that
        // never came is reported as -1.
        const auto ms = [this](std::int64_t ns) { return double(ns - spawnedNs_) / 1e6; };
        printFigures(figuresTag, {ms(*firstFrameNs_), answerNs_ ? ms(*answerNs_) : -1.0,
                                  double(longestStallNs_) / 1e6, residentMiB()});
        QCoreApplication::exit(0); // quit() would ask the window, which asks the user
    }

    qint64 spawnedNs_;
    std::function<QWidget*()> target_;
    FrameProbe probe_;
    QTimer loopTicks_;
    std::optional<std::int64_t> firstFrameNs_, answerNs_;
    std::int64_t lastTickNs_ = 0, longestStallNs_ = 0;
    QWidget* answered_ = nullptr;
    bool inputHandled_ = false;
};

} // namespace

int runStartupChild(const QString& what, qint64 spawnedNs) {
    int argc = 1;
    char name[] = "bench-window";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> empty;
    std::unique_ptr<ConsoleStack> console;
    // Created before either window, so that no early frame is missed. The target is looked up at
    // each frame because both pointers are still empty here. Anything but "console" measures a
    // bare window.
    StartupWatch watch(spawnedNs, [&]() -> QWidget* {
        return console ? shownCards(&console->app().window()) : empty.get();
    });
    if (what == QStringLiteral("console")) {
        console = std::make_unique<ConsoleStack>(ConsoleStack::Options{
            QStringLiteral("en-US"), &Clock::system(), /*serialLink=*/true, /*silent=*/false});
        if (!console->error().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(console->error()));
            return 1;
        }
        console->showWindow();
    } else {
        empty = std::make_unique<QWidget>();
        empty->resize(1280, 800);
        empty->show();
    }
    return app.exec();
}

StartupFigures measureStartup(const QString& what, const QString& home) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_PRELOAD")); // the serial rig's shim is not part of start-up
    if (!home.isEmpty()) {
        // An empty home keeps the caller's own folders. Otherwise the inherited configuration and
        // documents paths must not lead the child back out of the given one.
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Taken before the start, so the cost of creating the process is part of each figure.
    const std::int64_t spawned = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(childFlag), what, QString::number(spawned)});
    StartupFigures figures;
    // Covers a child that did not start, ran past 60 seconds or returned an error.
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        figures.error = QStringLiteral("the %1 start-up child failed").arg(what);
        return figures;
    }
    const QList<double> fields = readFigures(child.readAllStandardOutput(), figuresTag, 4);
    if (fields.isEmpty()) {
        figures.error = QStringLiteral("the %1 start-up child printed nothing").arg(what);
        return figures;
    }
    // The order has to match the list that report() prints.
    figures.firstFrameMs = fields[0];
    figures.answerMs = fields[1];
    figures.longestStallMs = fields[2];
    figures.rssMiB = fields[3];
    return figures;
}
