// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"
#include "core/observable.h"

#include <optional>

class CallController;
class Clock;
class SettingsController;
class StaffDirectory;
class StationSettings;
class Translator;

/**
 * PeerContext: what every network peer is built on. It reads the venue's open calls from the
 * engine: the call board (`calls.board`, and its feed of row changes) or the engine's own feed
 * (`calls.callChanges`); its settings are kept in `station`, this machine's file, never in the
 * venue's database.
 */
struct PeerContext {
    CallController& calls;
    SettingsController& settings;
    Translator& translator;
    StationSettings& station;
    const Clock& clock;
    /** The venue's staff and sections; none in a console (or a test) built without them. */
    StaffDirectory* staff = nullptr;
};

/**
 * NetworkPeer: a part of the console that talks to machines it does not trust (the staff's
 * phones, the venue's other consoles). Off until its settings say otherwise. Its owner holds it
 * in a Running<T>: onInit follows the board or feed and starts it on the stored settings,
 * onClose stops it and lets go of them, once each. Every peer of the console is one line of
 * the graph's list (app/console_peers.cpp), which also names the settings page's section of it.
 */
class NetworkPeer : public Controller {
protected:
    /** Starts serving or linking on the settings in effect; stop() ends it (both may repeat). */
    virtual void start() = 0;
    virtual void stop() = 0;
};

/**
 * PeerOf<Settings, Status>: a peer whose settings are a `Settings` (load() and save() on the
 * station file) and whose state its section and the screens follow in `status`.
 */
template <typename Settings, typename Status> class PeerOf : public NetworkPeer {
public:
    /** The settings in effect. */
    virtual const Settings& settings() const = 0;
    /**
     * Stores `next` in the station file and follows them: stop, then start on them. When they
     * cannot be used or stored, the reason comes back as a translation key.
     */
    virtual std::optional<const char*> apply(const Settings& next) = 0;

    Observable<Status> status;
};
