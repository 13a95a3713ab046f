// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "core/clock.h"
#include "core/observable.h"
#include "peers/network_peer.h"
#include "phone/failure_budget.h"
#include "phone/phone_access.h"
#include "phone/phone_messages.h"
#include "phone/phone_server.h"
#include "phone/phone_settings.h"
#include "phone/staff_answers.h"
#include "routing/phone_presence.h"
#include "routing/staff_view.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class CallController;
class SettingsController;
class StaffDirectory;
struct StaffChange;
class StationSettings;
class Translator;
class QWebSocket;
class RefusalLog;

/** Where the phones' page stands, for the settings page. */
struct PhoneStatus {
    enum class State { Off, Listening, Failed };
    State state = State::Off;
    QString detail; // the listening error, untranslated

    bool operator==(const PhoneStatus&) const = default;
};

/** A connected phone as the console's phone list shows it: its address and who uses it. */
struct PhoneEntry {
    QString address;
    QString person; // the signed-in member's name; empty when nobody is
    QByteArray session;
    qint64 asleepSince = 0; // ms since the epoch; 0 while it confirms what it is sent
};

/**
 * PhoneView: the venue's open calls on the staff's phones. Serves the page (PhoneServer) on
 * the GUI thread's event loop and keeps every connected page current from the call board's
 * feed, in the board's order, never from the database. A close from a phone is the same close
 * through the board as a tap on a card on this console, whichever console holds the call. A page
 * that does not read what it is sent (a phone out of range) is dropped once `maxPendingBytes` wait
 * for it, so it never holds up a press or grows the console's memory; the page reconnects and gets
 * the calls afresh. Off until it is turned on.
 *
 * With a staff directory, a paired phone is asked who uses it: the staff list, and the PIN of
 * a member who has one. Wrong PINs are budgeted like wrong pairing codes (per address and in
 * all, a minute at a time), checked before the PIN is looked at. A signed-in page hears its
 * person and the tables of the sections that person covers; nothing of a PIN leaves the
 * directory, and no console line holds one.
 *
 * Routing: a new call rings the phones of the staff who cover its table (every phone when none
 * of them is reachable); the others show it silently. Each page confirms the calls it shows and
 * beats while it is in front; a page that stops (locked, in the background, frozen) is asleep
 * and its person is not reachable. The calls' escalation (CallController::escalation) is told
 * which phones were alerted and which have each call, and its raised alerts ring more phones.
 */
class PhoneView : public QObject, public PeerOf<PhoneSettings, PhoneStatus> {
    Q_OBJECT
public:
    static constexpr qint64 maxPendingBytes = 512 * 1024;
    static constexpr int tickMs = 15000;

    static constexpr int maxPinFailures = 5;
    static constexpr int maxPinFailuresTotal = 30;

    explicit PhoneView(const PeerContext& context);
    ~PhoneView() override;

    void onInit() override;
    void onClose() override;

    const PhoneSettings& settings() const override { return settings_; }
    /** The listening address is kept from the file: the page never sets it. */
    std::optional<const char*> apply(const PhoneSettings& settings) override;
    /** Ends every phone's session, closes their pages and makes a new pairing code. */
    Status signOutAll();
    /** The address a phone on the venue's network opens, with the pairing code in it. */
    QString pairingAddress();
    /** The port the server listens on (0 when off); tests ask for port 0's choice. */
    quint16 listeningPort() const;
    int pageCount() const;
    /**
     * Who signs in on the phones and covers which tables; none: nobody, every phone rings, and
     * each takes a call in its own name.
     */
    void setStaff(const StaffView* staff) { staffView_ = staff; }
    /** The connected phones, in the order they connected. */
    std::vector<PhoneEntry> phoneList() const;
    /** The phone list changed: a phone came, went, fell asleep or woke up, or someone signed in
     *  or out. */
    Subscribers<> phoneListChanged;

    Observable<PhoneStatus> status;
    /** How many pages are connected now. */
    Observable<int> pages{0};

private:
    struct Page {
        std::unique_ptr<QWebSocket> socket;
        QByteArray session;
        PhoneId phone = 0;    // one per session: a page that reconnects is the same phone
        bool dropped = false; // taken out at the next turn of the event loop
        qint64 windowStartMs = 0;
        int heardInWindow = 0;
    };

    void start() override;
    bool setUpTls();
    void stop() override;
    void addPage(std::unique_ptr<QWebSocket> socket, const QByteArray& session);
    void dropPage(QWebSocket* socket);
    void removeDropped();
    void closeEndedSessions();
    void sendTo(Page& page, const QByteArray& message);
    void broadcast(const QByteArray& message);
    void followBoard(const ListChange& change);
    void rememberClosed(const QString& id);
    QByteArray snapshotFor(const QByteArray& session);
    QStringList buttonNames() const;
    PhoneClose close(const QString& id, const QByteArray& session);
    PhoneTake take(const QString& id, const QByteArray& session);
    /** The signed-in person of `session`; empty when nobody is. */
    QString personOf(const QByteArray& session) const;
    bool wasShown(const QString& id) const;
    PhoneSignIn signIn(const QByteArray& session, const QString& uid, const QString& pin,
                       const QString& peer);
    void signOut(const QByteArray& session);
    phonemsg::PeopleState peopleFor(const QByteArray& session) const;
    void followStaff(const StaffChange& change);
    void restoreSignIns();
    QByteArray hintPage() const;
    QHash<QString, QString> pageTexts() const;
    qint64 lateSeconds() const;
    qint64 nowMs() const;

    // routing (phone_routing.cpp)
    PhoneId phoneOf(const QByteArray& session);
    void hearPage(QWebSocket* socket, const QString& text);
    bool withinCap(Page& page);
    void takeSaid(Page& page, const phonemsg::PageSaid& said);
    void routeNew(const BoardCall& row, bool ring);
    void followAlert(const BoardCall& row);
    void ringAgain(const QString& key, const std::vector<PhoneReach>& phones, bool everyone,
                   bool spread);
    std::vector<PhoneReach> reach() const;
    void alertPhones(const QString& key, const std::vector<PhoneId>& phones, AlertLevel level,
                     bool spread = false);
    std::vector<std::pair<QString, AlertLevel>> alertsFor(PhoneId phone) const;
    void tickPresence();
    void showPresence(const PhonePresence::Change& change);
    void pageJoined(const Page& page);
    void phoneGone(PhoneId phone);
    /** Takes out the pages `gone` names, and the phones that have no page left. */
    void removePages(const std::function<bool(Page&)>& gone);

    CallController& calls_;
    SettingsController& settingsController_;
    Translator& translator_;
    StationSettings& station_;
    const Clock& clock_;
    StaffDirectory* staff_;
    PhoneSettings settings_;
    PhoneAccess access_;
    FailureBudget pinFailures_{maxPinFailures, maxPinFailuresTotal};
    // The staff directory as routing and taking a call read it, when there is one.
    std::unique_ptr<StaffRouting> staffRouting_;
    std::unique_ptr<PhoneServer> server_;
    std::vector<Page> pages_;
    QTimer tick_;
    std::deque<QString> closedIds_; // the last calls that left, for 409 rather than 404
    std::vector<QString> shownIds_; // the board's rows by id, to name the ones that leave
    Subscription feed_;
    Subscription delaySetting_;
    Subscription language_;
    Subscription tables_;
    QStringList tableNames_; // the buttons' names, as the pages were last told them
    Subscription staffFeed_;
    const StaffView* staffView_ = nullptr;
    PhonePresence presence_;
    QHash<QByteArray, PhoneId> phoneIds_; // by session; bounded by the sessions PhoneAccess keeps
    PhoneId nextPhone_ = 1;
    struct Routed {
        CallAlert alert;
        int count = 0;
        bool spread = false; // rung on every phone for want of a reachable one of its own
    };
    QHash<QString, Routed> routed_;  // what each open call last rang for
    RefusalLog* refusals_ = nullptr; // a child
    QMetaObject::Connection presenceTick_;
};

/** The address of this machine that a phone on the same network reaches; 127.0.0.1 if none. */
QString lanAddress();
