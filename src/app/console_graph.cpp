// SPDX-License-Identifier: MIT
#include "app/console_graph.h"

#include "core/console_log.h"
#include "storage/database_helper.h"

namespace {

// Keeps `dialogs` from being null, which lets the window's start-up dereference it unchecked.
std::unique_ptr<FileDialogs> orNone(std::unique_ptr<FileDialogs> dialogs) {
    return dialogs ? std::move(dialogs) : std::make_unique<NoFileDialogs>();
}

// Without options the result is null, and `backups()` hands that null on to its callers.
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
    , staff(database, clock)
    , backups_(backupsIf(database, clock, seams.backups, navigator))
    , links(ports, calls, settings, std::move(seams.bleClients)) {
    // A failed load is only logged; the graph is still built.
    if (Status loaded = staff.load(); !loaded.ok())
        consolelog::line(QStringLiteral("Çalışanlar ve bölümler okunamadı: ") + loaded.error());
    // The directory is asked at each call of the function, so staff added later count without
    // setting it again.
    calls.escalation.setStaffed([this] { return !staff.members().empty(); });
    links.follow();
}

ConsoleGraph::~ConsoleGraph() = default;

// Pops from the back because a vector's own destructor promises no such order: of peers A and B, B
// goes first.
PeerList::~PeerList() {
    while (!peers_.empty())
        peers_.pop_back();
}

void ConsoleGraph::startPeers(const std::vector<PeerKind>& kinds, const PeerStart& start) {
    for (const PeerKind& kind : kinds)
        startOne(kind, start);
}

// The list keeps the address of `kind`, so the caller's vector must outlive the started peers. The
// returned reference survives the list's growth, as the peer itself is held by pointer.
NetworkPeer& ConsoleGraph::startOne(const PeerKind& kind, const PeerStart& start) {
    const PeerContext context{calls, settings, start.translator, start.station, clock, &staff};
    peers_.add(StartedPeer{kind.start(context, start), &kind});
    return *peers_.all().back().peer;
}

std::vector<ShownPeer> ConsoleGraph::shownPeers() const {
    std::vector<ShownPeer> shown;
    for (const StartedPeer& started : peers_.all())
        shown.push_back(ShownPeer{started.peer.get(), started.kind->section});
    return shown;
}
