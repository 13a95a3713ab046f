// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <vector>

class AudioPlayer;
class BackupController;
class CallController;
class DatabaseHelper;
class FileDialogs;
class Navigator;
class NetworkPeer;
class PeerSection;
class PortManagerController;
class QWidget;
class SettingsController;
class TakerNames;
class StaffDirectory;
class Translator;

/** Builds a network peer's section of the settings page, a child of `parent`. */
using SectionBuilder =
    std::function<PeerSection*(NetworkPeer& peer, Translator&, FileDialogs&, QWidget* parent)>;

/** A network peer that runs, and how the settings page shows its settings. */
struct ShownPeer {
    NetworkPeer* peer = nullptr;
    SectionBuilder section;
};

/**
 * ConsoleServices: what start-up hands the window, and the window every page: the language
 * and the long-lived objects a page may show or change. The optional ones are absent in a
 * console (or a test) built without them; pages then leave out what would show them.
 */
struct ConsoleServices {
    Translator& translator;
    DatabaseHelper& database;
    Navigator& navigator;
    PortManagerController& ports;
    SettingsController& settings;
    CallController& calls;
    FileDialogs& dialogs;
    AudioPlayer& soundPreview; // the settings page's preview of the alert sounds
    BackupController* backups = nullptr;
    /** The network peers that run, in the graph's order: the settings page shows them so. */
    std::vector<ShownPeer> peers = {};

    /** The running peer that is a `P`; none when it does not run. */
    template <typename P> P* peer() const {
        for (const ShownPeer& shown : peers)
            if (auto* found = dynamic_cast<P*>(shown.peer))
                return found;
        return nullptr;
    }
    StaffDirectory* staff = nullptr; // the Staff page is left out without it
    TakerNames* takers = nullptr;    // whom a take at the console is made for; none: the console
};
