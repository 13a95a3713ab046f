// SPDX-License-Identifier: MIT
#include "console_stack.h"

#include "calls/call_controller.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// Composes the console on the process-wide database, shows it in a window, and offers two waits
// that keep the event loop running. The constructor stops at the first failure and leaves `graph`
// null, so error() must be empty before services() or showWindow() is called. Silence comes from a
// player whose play() does nothing.
class SilentPlayer : public AudioPlayer {
public:
    void play(const QString&) override {}
};

std::unique_ptr<AudioPlayer> playerFor(bool silent) {
    return silent ? std::make_unique<SilentPlayer>() : nullptr;
}

} // namespace

ConsoleStack::ConsoleStack(const Options& options) {
    if (!translator.load(options.locale)) {
        error_ = QStringLiteral("cannot load the texts of ") + options.locale;
        return;
    }
    const Status opened = DatabaseHelper::instance().openDatabase();
    if (!opened.ok()) {
        error_ = QStringLiteral("cannot open the database: ") + opened.error();
        return;
    }
    // The seams are moved into the graph, so each one has to be set before the graph is built.
    ConsoleSeams seams;
    seams.clock = options.clock;
    seams.previewSound = playerFor(options.silent);
    seams.alertSound = playerFor(options.silent);
    if (options.dialogs)
        seams.dialogs = options.dialogs();
    graph = std::make_unique<ConsoleGraph>(DatabaseHelper::instance(), std::move(seams));
    // These plain pointers lead into the graph's own members and are valid only while it lives.
    port = &graph->ports;
    settings = &graph->settings;
    calls = &graph->calls;
    settings->loadSettings();
    if (options.serialLink)
        graph->links.startCurrent();
}

ConsoleServices ConsoleStack::services() {
    return ConsoleServices{translator,       graph->database,
                           graph->navigator, *port,
                           *settings,        *calls,
                           *graph->dialogs,  *graph->soundPreview,
                           graph->backups(), graph->shownPeers(),
                           &graph->staff,    &graph->staffPeople};
}

ConsoleStack::~ConsoleStack() {
    // The window goes first, because its services refer to the graph's members; the database
    // closes after both.
    app_.reset();
    graph.reset();
    DatabaseHelper::instance().close();
}

ConsoleApp& ConsoleStack::showWindow() {
    app_ = std::make_unique<ConsoleApp>(services());
    app_->window().move(0, 0);
    app_->show();
    return *app_;
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns at once, and it
    // is tried again about every 5 ms.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        settle(5);
    }
    return true;
}
