// SPDX-License-Identifier: MIT
#include "app/console_graph.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"

namespace {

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

ConsoleGraph::ConsoleGraph(DatabaseHelper& databaseHelper, ConsoleSeams seams)
    : registry_(Registry::instance())
    , database(databaseHelper)
    , dialogs(orNone(std::move(seams.dialogs)))
    , soundPreview(seams.previewSound ? std::move(seams.previewSound) : makeAudioPlayer())
    , ports(registry_.put(std::make_unique<PortManagerController>()))
    , settings(registry_.put(std::make_unique<SettingsController>(database, ports.selectedPort)))
    , calls(registry_.put(std::make_unique<CallController>(
          database, settings, navigator, *seams.clock, std::move(seams.alertSound))))
    , backups(backupsIf(registry_, database, *seams.clock, seams.backups, navigator))
    , links(registry_, ports, calls, settings, std::move(seams.bleClients)) {
    links.follow();
}

ConsoleGraph::~ConsoleGraph() {
    registry_.clear();
}
