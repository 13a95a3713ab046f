// SPDX-License-Identifier: MIT
#pragma once

#include "app/receiver_links.h"
#include "backup/backup_controller.h"
#include "core/audio_player.h"
#include "core/clock.h"
#include "core/file_dialogs.h"
#include "core/navigator.h"

#include <memory>
#include <optional>

class CallController;
class DatabaseHelper;
class PortManagerController;
class Registry;
class SettingsController;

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
 * ConsoleGraph: the console's long-lived core objects, built in the order they depend on each
 * other, each handed its collaborators: the link state, the settings, the call engine, the
 * daily copies, and the receiver link that follows the settings' Bluetooth switch. They are
 * registered, so that each is initialised once, and closed and destroyed, the last built
 * first, with the graph. The database must be open.
 */
class ConsoleGraph {
public:
    ConsoleGraph(DatabaseHelper& database, ConsoleSeams seams);
    ~ConsoleGraph();
    ConsoleGraph(const ConsoleGraph&) = delete;
    ConsoleGraph& operator=(const ConsoleGraph&) = delete;

private:
    Registry& registry_; // first: every member below is registered in it

public:
    DatabaseHelper& database;
    Navigator navigator;
    const std::unique_ptr<FileDialogs> dialogs;
    /** The settings page's preview of the alert sounds; not the call engine's player. */
    const std::unique_ptr<AudioPlayer> soundPreview;
    PortManagerController& ports;
    SettingsController& settings;
    CallController& calls;
    BackupController* const backups;
    ReceiverLinks links;
};
