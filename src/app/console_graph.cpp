// SPDX-License-Identifier: MIT
#include "app/console_graph.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"

namespace {

// Builds the console's core objects and takes them down again. The constructor fills gaps in the
// given seams, puts each controller into the shared registry and keeps hold of it, so that later
// ones can be handed earlier ones; last, the receiver link starts following the Bluetooth switch.
std::unique_ptr<FileDialogs> orNone(std::unique_ptr<FileDialogs> dialogs) {
    return dialogs ? std::move(dialogs) : std::make_unique<NoFileDialogs>();
}

BackupController* backupsIf(Registry& registry, DatabaseHelper& database, const Clock& clock,
                            const std::optional<BackupOptions>& options,
                            const Navigator& navigator) {
    if (!options)
        return nullptr;
    return &registry.put(std::make_unique<BackupController>(database, clock, *options, &navigator));
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here: settings
// needs ports and dialogs, calls needs settings and navigator. registry_ is declared last, so the
// others must call Registry::instance() themselves.
ConsoleGraph::ConsoleGraph(DatabaseHelper& databaseHelper, ConsoleSeams seams)
    : database(databaseHelper)
    , dialogs(orNone(std::move(seams.dialogs)))
    , ports(Registry::instance().put(std::make_unique<PortManagerController>()))
    , settings(Registry::instance().put(std::make_unique<SettingsController>(
          database, ports.selectedPort, *dialogs, std::move(seams.previewSound))))
    , calls(Registry::instance().put(std::make_unique<CallController>(
          database, settings, navigator, seams.clock ? *seams.clock : Clock::system(),
          std::move(seams.alertSound))))
    , backups(backupsIf(Registry::instance(), database,
                        seams.clock ? *seams.clock : Clock::system(), seams.backups, navigator))
    , links(Registry::instance(), ports, calls, settings, std::move(seams.bleClients))
    , registry_(Registry::instance()) {
    links.follow();
}

ConsoleGraph::~ConsoleGraph() {
    // Must run in the body: the controllers were handed dialogs and navigator, which are destroyed
    // once it ends.
    registry_.clear();
}
