// SPDX-License-Identifier: MIT
#pragma once

#include "app/peer_kind.h"
#include "app/receiver_links.h"
#include "backup/backup_controller.h"
#include "calls/call_controller.h"
#include "core/audio_player.h"
#include "core/clock.h"
#include "core/file_dialogs.h"
#include "core/navigator.h"
#include "core/running.h"
#include "phone/staff_answers.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "staff/staff_directory.h"

#include <memory>
#include <optional>
#include <vector>

class DatabaseHelper;
class StationSettings;
class Translator;

/** What a test, a benchmark or the platform puts in; each has the console's own default. */
struct ConsoleSeams {
    const Clock* clock = &Clock::system();
    std::unique_ptr<AudioPlayer> previewSound;  // the settings page's; none: the platform's
    std::unique_ptr<AudioPlayer> alertSound;    // the call engine's; none: the platform's
    std::unique_ptr<FileDialogs> dialogs;       // none: every dialog is cancelled
    ReceiverLinks::BleClientFactory bleClients; // none: Qt Bluetooth's
    std::optional<BackupOptions> backups;       // none: no daily copies
};

/** A network peer the graph started, and its kind. */
struct StartedPeer {
    std::unique_ptr<NetworkPeer> peer;
    const PeerKind* kind = nullptr;
};

/** The started peers: they close, and go, in the reverse of the order they started. */
class PeerList {
public:
    PeerList() = default;
    ~PeerList();
    PeerList(const PeerList&) = delete;
    PeerList& operator=(const PeerList&) = delete;

    void add(StartedPeer started) { peers_.push_back(std::move(started)); }
    const std::vector<StartedPeer>& all() const { return peers_; }

private:
    std::vector<StartedPeer> peers_;
};

/**
 * ConsoleGraph: owns the console's long-lived objects, each a member handed its collaborators:
 * the link state, the settings, the call engine, the staff directory, the daily copies, the network
 * peers (once started: the phones' page, the link to the venue's other consoles), and the receiver
 * link that follows the settings' Bluetooth switch. Members start in the order they are declared
 * (each its onInit as it is built), the peers in the order of their list, and close and go in
 * the reverse one with the graph, each its onClose once: the receiver link first, then the
 * peers, the link state last. The database must be open; it, the languages and the station
 * file outlive the graph.
 */
class ConsoleGraph {
public:
    ConsoleGraph(DatabaseHelper& database, ConsoleSeams seams);
    ~ConsoleGraph();
    ConsoleGraph(const ConsoleGraph&) = delete;
    ConsoleGraph& operator=(const ConsoleGraph&) = delete;

    /**
     * Builds and starts every peer of `kinds` (consolePeers()), in its order, on the graph's
     * engine and `start`. Once, after the engine and before the receiver link.
     */
    void startPeers(const std::vector<PeerKind>& kinds, const PeerStart& start);
    /** Starts the one peer of `kinds` that is a `P` (a test's or a benchmark's console). */
    template <typename P> P& startPeer(const std::vector<PeerKind>& kinds, const PeerStart& start) {
        for (const PeerKind& kind : kinds)
            if (kind.type == typeid(P))
                return static_cast<P&>(startOne(kind, start));
        qFatal("no such network peer");
    }
    /** The peers started, each with the section the settings page shows of it. */
    std::vector<ShownPeer> shownPeers() const;
    BackupController* backups() const { return backups_.get(); }

    DatabaseHelper& database;
    const Clock& clock;
    Navigator navigator;
    const std::unique_ptr<FileDialogs> dialogs;
    /** The settings page's preview of the alert sounds; not the call engine's player. */
    const std::unique_ptr<AudioPlayer> soundPreview;
    Running<PortManagerController> ports;
    Running<SettingsController> settings;
    Running<CallController> calls;
    /** The venue's staff and sections, read at start; the venue link shares them. */
    StaffDirectory staff;
    /** The directory as a take at the console reads it: whom it may be made for. */
    StaffPeople staffPeople{staff};

private:
    NetworkPeer& startOne(const PeerKind& kind, const PeerStart& start);

    const std::unique_ptr<Running<BackupController>> backups_;
    PeerList peers_;

public:
    ReceiverLinks links; // last: it closes first, before what its link hands presses to
};
