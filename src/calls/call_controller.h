// SPDX-License-Identifier: MIT
#pragma once

#include "calls/board_escalation.h"
#include "calls/call_board.h"
#include "calls/call_history.h"
#include "calls/call_times.h"
#include "calls/heard_log.h"
#include "core/audio_player.h"
#include "core/banner.h"
#include "core/clock.h"
#include "core/controller.h"
#include "core/observable.h"
#include "records/cagri.h"
#include "records/call_change.h"
#include "records/other_consoles.h"
#include "records/press_sink.h"
#include "records/row.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class DatabaseHelper;
class Navigator;
class SettingsController;
struct TransmitterKey;

/**
 * CallController: the call engine. Owns the active calls, the history and the definition
 * lists, and turns every decoded key press into a new call, a renewal, a cancel or a bulk
 * cancel. Reads the time only through its Clock. Storage failures end the operation that met
 * them, are written to the console log, and leave the lists as their operation describes.
 *
 * Automatic completion, the reminder and the escalation of untaken calls run on the engine's
 * own one-second timer from onInit to onClose, whichever page (or none, or a wall) is on screen;
 * so does the board's look at the closes sent to other consoles that were never confirmed.
 */
class CallController : public Controller, public PressSink {
public:
    /** Banners without a page of their own go to `navigator`'s; the time comes from `clock`. */
    CallController(DatabaseHelper& database, const SettingsController& settings,
                   const Navigator& navigator, const Clock& clock = Clock::system(),
                   std::unique_ptr<AudioPlayer> player = nullptr);
    ~CallController() override;

    void onInit() override;
    void onClose() override;

    /**
     * The engine's own open calls, in the order it keeps them. Screens read `board`, which
     * follows this list and holds the other consoles' calls beside these.
     */
    ObservableList<CagriPtr> callList;
    /** Every call opened, renewed or closed, and every reload of callList, in order. */
    CallFeed callChanges;
    /** The venue's open calls, this console's among them: what every screen shows. */
    CallBoard board;
    /** The board's calls on their way to the staff, raised on the engine's timer. */
    BoardEscalation escalation;
    /** The closed calls, newest row id first; read on demand (see CallHistory). */
    CallHistory callHistory;
    ObservableList<Row> buttonList;
    ObservableList<Row> bulkCancelButtonList;
    ObservableList<Row> bulkCancelLogs;

    void loadCallList();
    void loadCallHistory();
    void loadButtonList();
    void loadBulkCancelButtonList();
    void loadBulkCancelLogs();
    /** All five lists again, from a database file that replaced the previous one. */
    void reloadAllLists();
    void deleteButton(qint64 id, PageRef page);
    void deleteBulkCancelButton(qint64 id, PageRef page);
    void playSound();
    /**
     * Writes when each transmitter heard since the last write was last heard, and shows it in
     * buttonList. Runs every heardWriteEvery while the engine runs, and once more at its close.
     */
    void storeHeard();
    static constexpr int heardWriteEveryMs = 10000;

    /**
     * Closes the open call of the pair as the staff would; false when it was not closed.
     * `closer`: the signed-in person who closed it, kept in `onaylayan`; empty: the staff.
     */
    bool closeCall(const QString& butonkodu, const QString& tus, const QString& closer = {});
    /**
     * `taker` is on the open call of the pair: stored with the time, shown on every screen.
     * A call already taken keeps its first taker (AlreadyTaken); nothing changes then.
     * TakenHere, AlreadyTaken, AlreadyClosed (not open here) or Failed (not stored).
     */
    TakeOutcome takeCall(const QString& butonkodu, const QString& tus, const QString& taker);
    void cancelCalls(const QString& code, const QString& tableName);
    void triggerBulkCancel(const QString& code, const QString& name);
    void checkAndCloseExpiredCalls();
    /** One decoded press from a receiver link; the empty signal changes nothing. */
    void addCallFromPort(const DecodedSignal& signal) override;

    /** The other consoles of the venue, asked before a press opens a call; none: alone. */
    void setOtherConsoles(OtherConsoles* others) { otherConsoles_ = others; }
    /**
     * Presses of (code, tus) that another console's receiver heard: renews this console's
     * open call of that pair as its own presses would (count, stored row, banner, sound).
     * False, with nothing changed, when no call of that pair is open here.
     */
    bool renewFromElsewhere(const QString& code, const QString& tus, int presses);
    /**
     * Takes back the open call of (code, tus) first pressed at `zaman`, which another console
     * holds for the same press: its row goes, without a history entry, and the list is read
     * again. False when no such call is open here or the row could not be removed.
     */
    bool withdrawCall(const QString& code, const QString& tus, const QString& zaman);
    /**
     * A press this console's receiver gave at `at` and handed to another console, which did
     * not confirm it counted it: stored here now as if no other console held its call (a new
     * call first pressed at `at`, or a renewal of this console's open call of the pair).
     */
    bool takePress(const QString& code, const QString& tus, const QDateTime& at);

    const Clock& clock() const { return clock_; }
    /** Runs checkAndCloseExpiredCalls once a second while the engine runs. */
    const QTimer& expiryTimer() const { return expiryTimer_; }
    bool isBulkCancelRunning() const { return isBulkCancelRunning_; }

private:
    bool _shouldShowReminder(const QDateTime& now) const;
    void _showSnackBar(BannerText title, BannerText message, BannerKind kind,
                       BannerCause cause = BannerCause::Other);
    QString nowText() const;

    // closing
    Result<CagriPtr> closeOne(const CagriPtr& call, Durum durum, const QString& closer,
                              const QString& at);
    bool writeBulkCancel(const std::vector<CagriPtr>& snapshot, const QString& name,
                         std::vector<CagriPtr>& closed);
    void finishBulkCancel(const QString& code, const QString& name);
    void removeCalls(const std::vector<CagriPtr>& calls);
    void publish(CallChange::Kind kind, const CagriPtr& call);
    void publishClosed(const std::vector<CagriPtr>& closed);
    void followDelaySetting();

    // expiry and reminders
    bool completeExpiredCalls(const QDateTime& now, qint64 otomatik);
    void remindIfWaiting(const QDateTime& now, qint64 hatirlatma);
    bool olderThan(const Cagri& call, qint64 nowMs, qint64 seconds);

    // incoming signals
    void handleSignal(const DecodedSignal& signal, const QDateTime& at);
    void replayHeldSignals();
    bool isDebounced(const QString& signalKey, const QDateTime& now);
    bool handleBulkCancelButton(const QString& code, const QString& tus);
    /** The button row and the key's meaning of a call request, or none (with its line). */
    std::optional<std::pair<Row, QString>> callRequestOf(const QString& code, const QString& tus);
    /** The warning that a defined transmitter's `key` has no meaning. */
    void showKeyWithoutMeaning(const Row& button, const TransmitterKey& key);
    void handleCallButton(const Row& button, const QString& code, const QString& tus,
                          const QString& meaning, const QDateTime& at);
    bool storePress(const Row& button, const QString& code, const QString& tus,
                    const QString& meaning, const QDateTime& at);
    bool addNewCall(const Row& button, const QString& code, const QString& tus,
                    const QString& meaning, const QDateTime& at);
    // `found` by value: the caller's may be the list's own pointer, which this replaces, and
    // `meaning` one of that call's fields; this copy keeps the call alive until the banner.
    bool renewCall(CagriPtr found, const QString& buttonName, const QString& meaning, int presses);
    bool anyWaiting(qint64 nowMs, qint64 seconds);

    const Clock& clock_;
    DatabaseHelper& databaseHelper;
    const SettingsController& settingsController;
    const Navigator& navigator_;
    std::unique_ptr<AudioPlayer> audioPlayer;
    OtherConsoles* otherConsoles_ = nullptr;

    CallTimes callTimes_;
    std::optional<QDateTime> lastReminderTime;
    QHash<QString, QDateTime> lastSignalTimes;
    // Presses that came while the database file was being copied or replaced, with the time
    // each came, handled in order once it is back.
    struct HeldSignal {
        DecodedSignal signal;
        QDateTime at;
    };
    std::vector<HeldSignal> heldSignals_;
    Subscription transferSubscription_;
    Subscription boardFeed_;
    Subscription delaySetting_;
    QTimer expiryTimer_;
    HeardLog heard_;
    QTimer heardTimer_;
    bool isCheckingExpiredCalls_ = false;
    bool isBulkCancelRunning_ = false;
};
