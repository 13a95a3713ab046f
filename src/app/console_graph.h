// SPDX-License-Identifier: MIT
#pragma once

#include "app/receiver_links.h"
#include "app/staff_answers.h"
#include "backup/backup_controller.h"
#include "calls/call_controller.h"
#include "core/audio_player.h"
#include "core/clock.h"
#include "core/file_dialogs.h"
#include "core/navigator.h"
#include "core/running.h"
#include "phone/phone_view.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "staff/staff_directory.h"
#include "venue/venue_link.h"
#include "venue/venue_settings.h"

#include <memory>
#include <optional>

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

/**
 * ConsoleGraph: owns the console's long-lived objects, each a member handed its collaborators:
 * the link state, the settings, the call engine, the staff directory, the daily copies, the link to
 * the venue's other consoles and the phones' page (once started), and the receiver link that
 * follows the settings' Bluetooth switch. Members start in the order they are declared (each its
 * onInit as it is built), and close and go in the reverse one with the graph: the receiver link
 * first, the link state last. The database must be open; it, the languages and the station
 * file outlive the graph.
 */
class ConsoleGraph {
public:
    ConsoleGraph(DatabaseHelper& database, ConsoleSeams seams);
    ~ConsoleGraph();
    ConsoleGraph(const ConsoleGraph&) = delete;
    ConsoleGraph& operator=(const ConsoleGraph&) = delete;

    /**
     * Starts the link to the venue's other consoles on `station`'s settings; `given` (the
     * command line's) wins over them for this run. Once, after the engine and before the
     * receiver link.
     */
    VenueLink& startVenueLink(StationSettings& station, std::optional<VenueSettings> given = {});
    /** Starts the phones' page on `station`'s settings, in `translator`'s language. Once. */
    PhoneView& startPhones(Translator& translator, StationSettings& station);

    /** The peers once started; null before (and in a graph that never starts them). */
    VenueLink* venue() const { return venue_.get(); }
    PhoneView* phones() const { return phones_.get(); }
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
    /** The directory as routing and taking a call read it. */
    StaffRouting staffRouting{staff};
    StaffPeople staffPeople{staff};

private:
    const std::unique_ptr<Running<BackupController>> backups_;
    std::unique_ptr<Running<VenueLink>> venue_;
    std::unique_ptr<Running<PhoneView>> phones_;

public:
    ReceiverLinks links; // last: it closes first, before what its link hands presses to
};
