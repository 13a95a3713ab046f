// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/controller.h"
#include "core/observable.h"
#include "records/call_change.h"
#include "records/other_consoles.h"
#include "venue/other_calls.h"
#include "venue/recent_presses.h"
#include "venue/venue_settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class CallController;
class MqttClient;
class SettingsController;
class StationSettings;
class VenueTopics;

/**
 * Where the link to the venue's broker stands, for the screens' status lines. A refusal says
 * whether it was the login the broker refused (its CONNACK said bad user name or password, or
 * not authorised) or something else. `lastContact` is when the link was last known up: set when
 * it comes up and when it is lost; invalid while it never was since the link was (re)started.
 */
struct BrokerStatus {
    enum class State { Off, Connecting, Connected, Refused, Unreachable };
    enum class Refusal { None, Login, Other };
    State state = State::Off;
    QString detail; // the library's or the broker's words, untranslated
    Refusal refusal = Refusal::None;
    QDateTime lastContact;

    bool isOn() const { return state != State::Off; }
    bool isDown() const { return isOn() && state != State::Connected; }
    /** On, down, and never up since it started: nothing is known of the other consoles. */
    bool neverReached() const { return isDown() && !lastContact.isValid(); }
    bool operator==(const BrokerStatus&) const = default;
};

/**
 * VenueLink: this console's side of the venue's broker. It tells the other consoles about this
 * console's open calls (from the call engine's feed, never from the database), keeps the
 * calls they hold in `others()`, carries closes and presses to the console that owns a call,
 * and acts on those addressed to this one exactly as its own staff and receiver would.
 *
 * Rules it keeps:
 * - only the owner changes a call; a close or press for a call this console does not hold
 *   open is ignored, with a console line;
 * - a press of a pair another console holds open is sent there; the same press heard by two
 *   receivers within 3 seconds counts once;
 * - when two consoles opened the same pair, the call first pressed (then the console name
 *   that sorts first) is the venue's; the other console takes its own back, sending on the
 *   presses that were not the same press;
 * - after every (re)connection the broker's retained state is the truth: calls cleared
 *   meanwhile go, this console's calls are published again as they now are.
 * Messages that are malformed, too large or of another version change nothing and each
 * gives one console line. Without a broker the console works alone; the password never
 * reaches the console log.
 */
class VenueLink : public QObject, public Controller, public OtherConsoles {
    Q_OBJECT
public:
    /** `commandLine`: settings given for this run, which win over the stored ones. */
    VenueLink(CallController& calls, SettingsController& settings, StationSettings& station,
              std::optional<VenueSettings> commandLine, const Clock& clock = Clock::system());
    ~VenueLink() override;

    void onInit() override;
    void onClose() override;

    const VenueSettings& settings() const { return settings_; }
    bool fromCommandLine() const { return fromCommandLine_; }
    /**
     * Stores `settings` and follows them at once. When they cannot be used, nothing changes
     * and the reason comes back as a translation key; a file that cannot be written too.
     */
    std::optional<const char*> apply(const VenueSettings& settings);

    Observable<BrokerStatus> status;

    const OtherCalls& others() const { return others_; }
    /** This console's name in the venue; empty while the link is off. */
    QString consoleId() const;
    /** On, and another console heard of: cards then say which console holds them. */
    bool showsOwners() const;
    /** Asks `owner` to close its call `id`, as a tap on its card there would. */
    void askClose(const QString& owner, const QString& id);

    PressRoute routePress(const QString& code, const QString& tus, bool openHere) override;
    std::vector<CagriPtr> openCalls() const override;

private:
    // connection (venue_link.cpp)
    void start();
    void stop();
    void followState(BrokerStatus next);
    void onConnected();
    void finishResync();

    // this console's calls (venue_link_own.cpp)
    void followFeed(const CallChange& change);
    void publishOwn(const CagriPtr& call);
    void clearOwn(const QString& id);
    void publishAllOwn();
    void resyncOwn();
    QByteArray stateOf(const Cagri& call) const;

    // what arrives (venue_link_incoming.cpp)
    void receive(const QString& topic, const QByteArray& payload, bool retained);
    void receiveCall(const QString& topic, const QString& owner, const QString& id,
                     const QByteArray& payload, bool retained);
    void receivePresence(const QString& topic, const QString& console, const QByteArray& payload,
                         bool retained);
    void receiveClose(const QString& topic, const QString& id, const QByteArray& payload);
    void receiveRenew(const QString& topic, const QString& id, const QByteArray& payload);
    void refuse(const QString& topic, const QString& why) const;
    CagriPtr ownOpenCall(const QString& id) const;

    // presses and races (venue_link_presses.cpp)
    bool isSamePress(const QString& pair, const QString& source, qint64 nowMs) const;
    void markPress(const QString& pair, const QString& source, qint64 nowMs);
    void sendPresses(const SharedCall& to, int presses, bool carried);
    static const SharedCall& firstOf(const std::vector<SharedCall>& holders);
    void resolveRace(const QString& code, const QString& tus);
    void resolveAllRaces();

    CallController& calls_;
    SettingsController& settingsController_;
    StationSettings& station_;
    const Clock& clock_;
    VenueSettings settings_;
    bool fromCommandLine_ = false;

    std::unique_ptr<VenueTopics> topics_;
    std::unique_ptr<MqttClient> client_;
    OtherCalls others_;
    bool connected_ = false;
    bool resyncing_ = false;
    QTimer resyncTimeout_;

    QHash<QString, QByteArray> published_;   // own call id → the state the broker should hold
    QHash<QString, QByteArray> retainedOwn_; // during a resync: what the broker held for us
    QHash<QString, QString> heardBy_;        // own call id → who heard its last press
    QString renewingFor_;                    // while presses from elsewhere are counted here

    struct PressMark {
        qint64 atMs = 0;
        QString source;
    };
    QHash<QString, PressMark> lastPress_; // "code-tus" → the last press counted for it
    RecentPresses countedPresses_;        // renew requests already counted
    QString pressPrefix_;
    quint64 pressSerial_ = 0;

    Subscription feed_;
    Subscription delaySetting_;
};
