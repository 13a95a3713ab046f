// SPDX-License-Identifier: MIT
#include "console_stack.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/main_window.h"
#include "ui/my_app.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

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
    Registry& registry = Registry::instance();
    port = &registry.put(std::make_unique<PortManagerController>());
    settings = &registry.put(std::make_unique<SettingsController>(playerFor(options.silent)));
    settings->loadSettings();
    calls = &registry.put(
        std::make_unique<CallController>(translator, *options.clock, playerFor(options.silent)));
    if (options.serialLink)
        registry.put(std::make_unique<LibSerialportManagerController>());
}

ConsoleStack::~ConsoleStack() {
    app_.reset();
    Registry::instance().clear();
    DatabaseHelper::instance().close();
}

MyApp& ConsoleStack::showWindow() {
    app_ = std::make_unique<MyApp>(translator);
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
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        settle(5);
    }
    return true;
}
