// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "core/clock.h"
#include "core/observable.h"
#include "core/refusal_log.h"
#include "peers/network_peer.h"
#include "records/call_change.h"
#include "records/other_consoles.h"
#include "venue/handed_presses.h"
#include "venue/other_calls.h"
#include "venue/press_ledger.h"
#include "venue/recent_presses.h"
#include "venue/renew_allowance.h"
#include "venue/venue_settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class CallController;
class MqttClient;
class StaffDirectory;
class StationSettings;
class VenueTopics;
struct StaffChange;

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
 * console's open calls as the venue's call board holds them (never from the engine's lists or
 * the database), writes the calls they hold into that board (and keeps them in `others()`), carries
 * closes and presses to the console that owns a call, and acts on those addressed to this one
 * exactly as its own staff and receiver would.
 *
 * Rules it keeps (docs/architecture.md, "Consoles of one venue", says why):
 * - only the owner changes a call; a close or press for a call this console does not hold
 *   open is ignored, with a console line; a close or press names the console the topic's
 *   sender level names (the broker's ACL binds it to the sender's user), never a field;
 * - a press of a pair another console (online) holds open is handed there and stored here
 *   unless that console confirms within `confirmMs` that it counted it; the same press heard
 *   by two receivers within 3 seconds counts once; a renew adds no more presses than a
 *   receiver could have heard;
 * - a press is named by its call and number: a call the broker sends again is no new press;
 * - when two consoles hold a call of one pair, the call first pressed (then the console name
 *   that sorts first) is the venue's; the other hands its presses over and takes its own back
 *   only once they are confirmed counted; nothing else another console says removes a row;
 * - a console whose will said "offline", or that is silent past a few of its beats, holds
 *   nothing: presses of its tables are taken here, and handed over when it is back;
 * - other consoles' calls are kept up to OtherCalls' limits, the excess refused with a line;
 * - after every (re)connection the broker's retained state is the truth: calls cleared
 *   meanwhile go, this console's calls are published again as they now are.
 * Messages that are malformed, too large or of another version change nothing; refusals
 * reach the console through RefusalLog (a line per reason and sender every 10 s, with a count).
 * Without a broker the console works alone; the password never reaches the console log.
 *
 * With a staff directory, it also shares the venue's staff and sections: every row this
 * console holds, retained under its own name, when it connects and as each is edited here; a
 * row from another console is checked and merged by the directory's rule (newest edit wins).
 */
class VenueLink : public QObject, public PeerOf<VenueSettings, BrokerStatus>, public OtherConsoles {
    Q_OBJECT
public:
    /** `commandLine`: settings given for this run, which win over the stored ones. */
    VenueLink(const PeerContext& context, std::optional<VenueSettings> commandLine);
    ~VenueLink() override;

    void onInit() override;
    void onClose() override;

    const VenueSettings& settings() const override { return settings_; }
    bool fromCommandLine() const { return fromCommandLine_; }
    /**
     * Stores `settings` and follows them at once. When they cannot be used, nothing changes
     * and the reason comes back as a translation key; a file that cannot be written too.
     */
    std::optional<const char*> apply(const VenueSettings& settings) override;

    const OtherCalls& others() const { return others_; }
    /** This console's name in the venue; empty while the link is off. */
    QString consoleId() const;
    /** On, and another console heard of: cards then say which console holds them. */
    bool showsOwners() const;
    /**
     * Asks `owner` to close its call `id`, as a tap on its card there would; false when the
     * broker cannot be reached now (the board keeps the close and asks again).
     */
    bool askClose(const QString& owner, const QString& id, const QString& closer = {});
    /** Asks `owner` to note `taker` on its call `id`; false when the broker is not reached. */
    bool askTake(const QString& owner, const QString& id, const QString& taker);

    PressRoute routePress(const QString& code, const QString& tus, bool openHere) override;
    std::vector<CagriPtr> openCalls() const override;

    /** The other consoles' messages refused, one line per reason and sender every 10 s. */
    const RefusalLog& refusals() const { return refusals_; }

private:
    // connection (venue_link.cpp)
    void start() override;
    void stop() override;
    void followState(BrokerStatus next);
    void onConnected();
    void finishResync();

    // the venue's call board (venue_board.cpp)
    void joinBoard();
    void leaveBoard();
    void mirrorIntoBoard();

    // this console's calls, as the board holds them (venue_link_own.cpp)
    void followBoard(const ListChange& change);
    void followPress(const BoardCall& row);
    void publishOwn(const BoardCall& row);
    /** Publishes this console's call `id` again (its counted list changed). */
    void republishOwn(const QString& id);
    void clearOwn(const QString& id);
    void publishAllOwn();
    void resyncOwn();
    QByteArray stateOf(const BoardCall& row) const;

    // what arrives (venue_link_incoming.cpp)
    void receive(const QString& topic, const QByteArray& payload, bool retained);
    void receiveCall(const QString& topic, const QString& owner, const QString& id,
                     const QByteArray& payload, bool retained);
    bool refuseExcess(const QString& owner);
    void receiveClose(const QString& topic, const QString& sender, const QString& id,
                      const QByteArray& payload);
    void receiveRenew(const QString& topic, const QString& sender, const QString& id,
                      const QByteArray& payload);
    void receiveTake(const QString& topic, const QString& sender, const QString& id,
                     const QByteArray& payload);
    void countRenew(const CagriPtr& call, const QString& sender, const QString& key, int presses);
    /** `sender`: the console the topic names, when it can be read; a kind of its own. */
    void refuse(const QString& topic, const QString& why, const QString& sender = {});
    CagriPtr ownOpenCall(const QString& id) const;
    CagriPtr ownOpenCall(const QString& code, const QString& tus) const;

    // the venue's staff and sections (venue_link_staff.cpp)
    void followStaff(const StaffChange& change);
    void publishAllStaff();
    void receiveStaffRow(const QString& topic, bool member, const QString& sender,
                         const QString& uid, const QByteArray& payload, bool retained);

    // presence and beats (venue_link_presence.cpp)
    void receivePresence(const QString& topic, const QString& console, const QByteArray& payload,
                         bool retained);
    void beat();
    void checkSilence();

    // presses and races (venue_link_presses.cpp)
    QString sendPresses(const SharedCall& to, int presses, bool carried);
    void handPress(const SharedCall& to, const QString& code, const QString& tus);
    void storeHere(const std::vector<HandedPresses::Press>& presses, const QString& why);
    void confirmFrom(const QString& owner, const QStringList& counted);
    void followDue();
    void scheduleDue();
    std::vector<SharedCall> onlineHolders(const QString& code, const QString& tus) const;
    static const SharedCall& firstOf(const std::vector<SharedCall>& holders);
    void resolveRace(const QString& code, const QString& tus);
    void handOver(const Cagri& mine, const SharedCall& winner, qint64 nowMs);
    void resolveAllRaces();

    CallController& calls_;
    StationSettings& station_;
    const Clock& clock_;
    StaffDirectory* staff_;
    VenueSettings settings_;
    VenueTimings timings_;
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
    QHash<QString, QString> pressedAt_;      // own call id → when its last press came
    QHash<QString, QStringList> countedFor_; // own call id → renews counted lately
    QString renewingFor_;                    // while presses from elsewhere are counted here

    PressLedger ledger_;
    RecentPresses countedPresses_; // renew requests already counted
    RenewAllowance allowance_;
    HandedPresses handed_;
    QTimer dueTimer_;
    QString pressPrefix_;
    quint64 pressSerial_ = 0;

    /** This console's call being handed over to the venue's call of its pair. */
    struct Handover {
        QString owner;
        QString id;
        int carried = 0; // presses of ours the winner has (or was sent)
        bool asked = false;
        QSet<QString> awaiting; // renew keys not yet confirmed
        qint64 dueMs = 0;
    };
    QHash<QString, Handover> handovers_; // own call id → its hand-over
    QSet<QString> unconfirmed_;          // "owner/id" of calls that never confirmed one

    struct Beats {
        int beatMs = 0;
        qint64 lastMs = 0;
    };
    QHash<QString, Beats> beats_; // console → how often it says it is online, and when it last did
    QTimer beatTimer_;
    QSet<QString> overLimit_; // consoles whose excess calls were told of; "" for all together
    RefusalLog refusals_{clock_};

    /** A row of the board as this link last saw it: this console's call id (empty for another
     * console's) and its presses, so that a press is told from any other change of the row. */
    struct SeenRow {
        QString ownId;
        int count = 0;
    };
    std::vector<SeenRow> seenRows_; // item for item beside the board's rows
    Subscription boardFeed_;
    Subscription othersFeed_;
    QTimer mirrorSoon_; // the board takes a burst of the others' news at once
    Subscription staffFeed_;
};
