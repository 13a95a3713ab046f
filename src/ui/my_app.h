// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <memory>

class MainWindow;
class Translator;

/**
 * MyApp: the application root. Builds the window once the controllers are registered, hands
 * its banner host to the settings controller's navigator, and keeps the application's title,
 * locale and every visible text in the current language.
 */
class MyApp {
public:
    /** `wall`: the monitoring screen alone, full screen (see MainWindow). */
    MyApp(Translator& translator, bool wall = false);
    ~MyApp();
    MyApp(const MyApp&) = delete;
    MyApp& operator=(const MyApp&) = delete;

    /** Shows the window, restoring it when minimised, and activates it. */
    void show();
    MainWindow& window() const { return *window_; }

private:
    void followLocale();

    Translator& translator_;
    bool wall_;
    std::unique_ptr<MainWindow> window_;
    Subscription localeSubscription_;
};
