// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/translator.h"

#include <memory>

class MyApp;

/**
 * Startup: the fixed order in which the console comes up: languages, the database, the
 * controllers (port state, settings, calls, then one receiver link), then the window.
 * run() returns false, after a console line saying why, when the console cannot start.
 */
class Startup {
public:
    Startup();
    ~Startup();
    bool run();

private:
    bool loadLanguages();
    bool openDatabase();
    void registerControllers();
    void registerReceiverLink();
    void showWindow();

    Translator translator_;
    std::unique_ptr<MyApp> app_;
};
