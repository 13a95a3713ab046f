// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "ui/page/console_services.h"

#include <memory>

class MainWindow;

/**
 * ConsoleApp: the application root. Builds the window on the console's services, hands its banner
 * host to their navigator, and keeps the application's title,
 * locale and every visible text in the current language.
 */
class ConsoleApp {
public:
    /** `wall`: the monitoring screen alone, full screen (see MainWindow). */
    ConsoleApp(const ConsoleServices& services, bool wall = false);
    ~ConsoleApp();
    ConsoleApp(const ConsoleApp&) = delete;
    ConsoleApp& operator=(const ConsoleApp&) = delete;

    /** Shows the window, restoring it when minimised, and activates it. */
    void show();
    MainWindow& window() const { return *window_; }

private:
    void followLocale();

    const ConsoleServices services_;
    Translator& translator_;
    bool wall_;
    std::unique_ptr<MainWindow> window_;
    Subscription localeSubscription_;
};
