// SPDX-License-Identifier: MIT
#include "app/console_graph.h"

#include "storage/database_helper.h"

namespace {

std::unique_ptr<FileDialogs> orNone(std::unique_ptr<FileDialogs> dialogs) {
    return dialogs ? std::move(dialogs) : std::make_unique<NoFileDialogs>();
}

std::unique_ptr<Running<BackupController>> backupsIf(DatabaseHelper& database, const Clock& clock,
                                                     const std::optional<BackupOptions>& options,
                                                     const Navigator& navigator) {
    if (!options)
        return nullptr;
    return std::make_unique<Running<BackupController>>(database, clock, *options, &navigator);
}

} // namespace

ConsoleGraph::ConsoleGraph(DatabaseHelper& databaseHelper, ConsoleSeams seams)
    : database(databaseHelper)
    , clock(*seams.clock)
    , dialogs(orNone(std::move(seams.dialogs)))
    , soundPreview(seams.previewSound ? std::move(seams.previewSound) : makeAudioPlayer())
    , ports()
    , settings(database, ports.selectedPort)
    , calls(database, settings, navigator, clock, std::move(seams.alertSound))
    , backups_(backupsIf(database, clock, seams.backups, navigator))
    , links(ports, calls, settings, std::move(seams.bleClients)) {
    links.follow();
}

ConsoleGraph::~ConsoleGraph() = default;

VenueLink& ConsoleGraph::startVenueLink(StationSettings& station,
                                        std::optional<VenueSettings> given) {
    venue_ =
        std::make_unique<Running<VenueLink>>(calls, station, std::move(given), clock);
    return *venue_;
}

PhoneView& ConsoleGraph::startPhones(Translator& translator, StationSettings& station) {
    phones_ = std::make_unique<Running<PhoneView>>(calls, settings, translator, station, clock);
    return *phones_;
}
