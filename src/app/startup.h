// SPDX-License-Identifier: MIT
#pragma once

#include "app/command_line.h"
#include "i18n/translator.h"

#include <memory>

class ConsoleGraph;
class MyApp;
class PhoneView;
class StationSettings;
class VenueLink;

/**
 * Startup: the fixed order in which the console comes up: languages, the database, the
 * controllers (port state, settings, calls, the link to the venue's other consoles, the
 * phones' page, then one receiver link), then the window.
 * run() returns false, after a console line saying why, when the console cannot start.
 */
class Startup {
public:
    /** `commandLine`: the wall display and the broker options of this run. */
    explicit Startup(CommandLine commandLine = {});
    ~Startup();
    bool run();

private:
    bool loadLanguages();
    bool openDatabase();
    void buildGraph();
    bool registerVenueLink();
    void registerPhoneView();
    void showWindow();

    CommandLine commandLine_;
    Translator translator_;
    std::unique_ptr<ConsoleGraph> graph_;
    std::unique_ptr<StationSettings> station_;
    VenueLink* venue_ = nullptr;
    PhoneView* phones_ = nullptr;
    std::unique_ptr<MyApp> app_;
};
