// SPDX-License-Identifier: MIT
#pragma once

#include "app/console_graph.h"
#include "app/console_peers.h"
#include "core/clock.h"
#include "i18n/translator.h"
#include "ui/page/console_services.h"

#include <QString>

#include <functional>
#include <memory>

class CallController;
class ConsoleApp;
class PortManagerController;
class SettingsController;

/**
 * ConsoleStack: the console composed the way start-up composes it (database in the
 * documents folder, the controllers in their order, the window), for the tools that drive
 * the window from inside: the screenshot tour and the window benchmark. The serial link is
 * started only when asked, since it needs a port.
 */
class ConsoleStack {
public:
    struct Options {
        QString locale = QStringLiteral("en-US");
        const Clock* clock = &Clock::system();
        bool serialLink = false;
        bool silent = true;                                         // no alert sounds
        std::function<std::unique_ptr<FileDialogs>()> dialogs = {}; // none: all cancelled
    };

    /** Builds everything but the window; `error` says why when it could not. */
    explicit ConsoleStack(const Options& options);
    ~ConsoleStack();

    const QString& error() const { return error_; }
    /** What the window is given: the graph's, with the phones and other consoles once started. */
    ConsoleServices services();
    /** Starts the network peer that is a `P`, alone, on `station` (and the command line's). */
    template <typename P>
    P& startPeer(StationSettings& station, std::optional<VenueSettings> venueGiven = {}) {
        return graph->startPeer<P>(consolePeers(),
                                   PeerStart{translator, station, std::move(venueGiven)});
    }
    /** Creates the window (ConsoleApp) and shows it. */
    ConsoleApp& showWindow();
    ConsoleApp& app() { return *app_; }

    Translator translator;
    std::unique_ptr<ConsoleGraph> graph;
    PortManagerController* port = nullptr;
    SettingsController* settings = nullptr;
    CallController* calls = nullptr;

private:
    QString error_;
    std::unique_ptr<ConsoleApp> app_;
};

/** Waits, running the event loop, for `ms` milliseconds. For tools only. */
void settle(int ms);
/** Runs the event loop until `done` or `timeoutMs`; whether it was done. For tools only. */
bool waitFor(const std::function<bool()>& done, int timeoutMs);
