// SPDX-License-Identifier: MIT
#pragma once

#include "app/command_line.h"
#include "i18n/translator.h"

#include <memory>

class ConsoleGraph;
class ConsoleApp;
class StationSettings;

/**
 * Startup: the fixed order in which the console comes up: languages, the database, the
 * controllers (port state, settings, calls, the network peers of consolePeers(), then one
 * receiver link), then the window.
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
    bool startPeers();
    void showWindow();

    CommandLine commandLine_;
    Translator translator_;
    std::unique_ptr<StationSettings> station_; // outlives the graph, whose peers keep it
    std::unique_ptr<ConsoleGraph> graph_;
    std::unique_ptr<ConsoleApp> app_; // last: the window goes before the graph it shows
};
