// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "core/clock.h"
#include "core/controller.h"
#include "core/observable.h"
#include "phone/phone_access.h"
#include "phone/phone_server.h"
#include "phone/phone_settings.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class CallController;
class PhonePeople;
class SettingsController;
class StationSettings;
class Translator;
class QWebSocket;

/** Where the phones' page stands, for the settings page. */
struct PhoneStatus {
    enum class State { Off, Listening, Failed };
    State state = State::Off;
    QString detail; // the listening error, untranslated

    bool operator==(const PhoneStatus&) const = default;
};

/**
 * PhoneView: the venue's open calls on the staff's phones. Serves the page (PhoneServer) on
 * the GUI thread's event loop and keeps every connected page current from the call board's
 * feed, in the board's order, never from the database. A close from a phone is the same close
 * through the board as a tap on a card on this console, whichever console holds the call. A page
 * that does not read what it is sent (a phone out of range) is dropped once `maxPendingBytes` wait
 * for it, so it never holds up a press or grows the console's memory; the page reconnects and gets
 * the calls afresh. Off until it is turned on.
 */
class PhoneView : public QObject, public Controller {
    Q_OBJECT
public:
    static constexpr qint64 maxPendingBytes = 512 * 1024;
    static constexpr int tickMs = 15000;

    PhoneView(CallController& calls, SettingsController& settings, Translator& translator,
              StationSettings& station, const Clock& clock = Clock::system());
    ~PhoneView() override;

    void onInit() override;
    void onClose() override;

    const PhoneSettings& settings() const { return settings_; }
    /** Stores `settings` and follows them; a reason (a translation key) when it cannot. */
    std::optional<const char*> apply(const PhoneSettings& settings);
    /** Ends every phone's session, closes their pages and makes a new pairing code. */
    Status signOutAll();
    /** The address a phone on the venue's network opens, with the pairing code in it. */
    QString pairingAddress();
    /** The port the server listens on (0 when off); tests ask for port 0's choice. */
    quint16 listeningPort() const;
    int pageCount() const;

    /** Who is signed in on each phone; none: nobody, each phone takes in its own name. */
    void setPeople(const PhonePeople* people) { people_ = people; }

    Observable<PhoneStatus> status;
    /** How many pages are connected now. */
    Observable<int> pages{0};

private:
    struct Page {
        std::unique_ptr<QWebSocket> socket;
        QByteArray session;
        bool dropped = false; // taken out at the next turn of the event loop
    };

    void start();
    bool setUpTls();
    void stop();
    void addPage(std::unique_ptr<QWebSocket> socket, const QByteArray& session);
    void dropPage(QWebSocket* socket);
    void removeDropped();
    void closeEndedSessions();
    void sendTo(Page& page, const QByteArray& message);
    void broadcast(const QByteArray& message);
    void followBoard(const ListChange& change);
    void rememberClosed(const QString& id);
    QByteArray snapshotFor(const QByteArray& session);
    PhoneClose close(const QString& id, const QByteArray& session);
    PhoneTake take(const QString& id, const QByteArray& session);
    /** The signed-in person of `session`; empty when nobody is. */
    QString personOf(const QByteArray& session) const;
    bool wasShown(const QString& id) const;
    QByteArray hintPage() const;
    QHash<QString, QString> pageTexts() const;
    qint64 lateSeconds() const;
    qint64 nowMs() const;

    CallController& calls_;
    SettingsController& settingsController_;
    Translator& translator_;
    StationSettings& station_;
    const Clock& clock_;
    const PhonePeople* people_ = nullptr;
    PhoneSettings settings_;
    PhoneAccess access_;
    std::unique_ptr<PhoneServer> server_;
    std::vector<Page> pages_;
    QTimer tick_;
    std::deque<QString> closedIds_; // the last calls that left, for 409 rather than 404
    std::vector<QString> shownIds_; // the board's rows by id, to name the ones that leave
    Subscription feed_;
    Subscription delaySetting_;
    Subscription language_;
    Subscription tables_;
};

/** The address of this machine that a phone on the same network reaches; 127.0.0.1 if none. */
QString lanAddress();
