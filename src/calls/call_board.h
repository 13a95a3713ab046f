// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/observable.h"
#include "records/cagri.h"
#include "routing/call_alert.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

/** Where an open call on the board stands. */
enum class BoardState {
    Open,
    ClosingAsked, // a close went to its owner and has not landed yet
    NotConfirmed, // its owner was asked to close it and did not, within confirmWaitMs
    OwnerAway,    // its owner is offline: a close is kept until it returns
};

/** One open call of the venue, as every screen lists it. */
struct BoardCall {
    QString owner; // the console that holds it; this console's name (empty while alone)
    QString id;    // callId() of the call
    CagriPtr call; // active
    bool own = false;
    BoardState state = BoardState::Open;
    bool closePending = false; // a close waits for the owner (or the venue link) to return
    QString pendingCloser;     // the person whose close waits; empty: the staff
    int lateSeconds = 0;       // the owner's delay setting; 0 is off
    qint64 askedAtMs = 0;      // when its owner was last asked to close it
    CallAlert alert;           // how far its alert has gone on this console

    /** The name screens and phones know the call by, unique on the board. */
    QString key() const { return own ? id : owner + QLatin1Char('/') + id; }
    bool operator==(const BoardCall& other) const {
        return owner == other.owner && id == other.id && *call == *other.call && own == other.own &&
               state == other.state && closePending == other.closePending &&
               pendingCloser == other.pendingCloser && lateSeconds == other.lateSeconds &&
               askedAtMs == other.askedAtMs && alert == other.alert;
    }
};

/** Whether someone took the call on the board (and is on the way). */
inline bool takenOnBoard(const BoardCall& row) {
    return row.call->isTaken();
}

/** What a close on the board came to. */
enum class CloseOutcome {
    ClosedHere,    // this console's own call, closed and stored
    SentToOwner,   // another console's call: its owner was asked to close it
    AlreadyClosed, // not open on the board (closed meanwhile, or never known)
    Refused,       // this screen only shows calls (a wall display)
    OwnerAway,     // its owner is away: the close is kept and sent when it returns
    Failed,        // this console's own call could not be closed (storage failed)
};

/** What a take ("I'm on it") on the board came to. */
enum class TakeOutcome {
    TakenHere,     // this console's own call, taken and stored
    SentToOwner,   // another console's call: its owner was asked to note the taker
    AlreadyTaken,  // someone took it first; TakeAnswer::by names them
    AlreadyClosed, // not open on the board
    Refused,       // this screen only shows calls (a wall display)
    OwnerAway,     // its owner cannot be reached now: nothing was sent, try again later
    Failed,        // this console's own call could not be stored as taken
};

struct TakeAnswer {
    TakeOutcome outcome;
    QString by; // who holds the call when it was already taken
};

/**
 * CallBoard: the venue's open calls as one list, the one way calls reach a screen. The call
 * engine writes this console's calls into it, the venue link the other consoles'; the
 * monitoring screen, the wall, the phones' page and the venue link read it.
 *
 * One order for every screen: the first press oldest first, ties by owner name, then by call
 * id. Every field of that order is stored with the call, so a restart gives the same order and
 * a renewal (same first press) keeps its place.
 *
 * One typed feed: each change names its rows (inserted, removed, replaced) or is a reset, told
 * after the list shows it. close() returns what became of the close.
 *
 * A close sent to another console waits for that console to clear the call; one it has not
 * cleared within `confirmWaitMs` (looked at by checkAsks(), once a second from the engine's
 * timer) is marked not confirmed and the call stays on the board; a console that goes away
 * meanwhile turns it into a kept close, sent again when it is back.
 */
class CallBoard {
public:
    static constexpr qint64 confirmWaitMs = 10000;

    /** `closer`: the signed-in person closing it; empty: the staff at a screen. */
    using OwnCloser = std::function<bool(const Cagri& call, const QString& closer)>;
    using OwnerAsker =
        std::function<bool(const QString& owner, const QString& id, const QString& closer)>;
    /** Takes this console's own call; AlreadyTaken, AlreadyClosed, Failed or TakenHere. */
    using OwnTaker = std::function<TakeOutcome(const Cagri& call, const QString& taker)>;
    /** Asks another console to note `taker` on its call; false: it could not be asked now. */
    using TakeAsker =
        std::function<bool(const QString& owner, const QString& id, const QString& taker)>;

    const std::vector<BoardCall>& calls() const { return calls_.value(); }
    [[nodiscard]] Subscription subscribeChanges(std::function<void(const ListChange&)> callback) {
        return calls_.subscribeChanges(std::move(callback));
    }
    const BoardCall* find(const QString& key) const;
    /** Where `key`'s row stands (-1: not on the board), found by its place in the order. */
    int indexOf(const QString& key) const;
    /** Any other console's call on the board. */
    bool hasOthers() const { return othersCount_ > 0; }
    /** The venue has other consoles: each card then says which console holds it. */
    bool namesOwners() const { return namesOwners_; }

    /** Closes the call `key` names: here, or by asking its owner; `closer` as OwnCloser's. */
    CloseOutcome close(const QString& key, const QString& closer = {});
    /**
     * `taker` is on the call `key` names: noted here, or by asking its owner, who keeps the
     * first taker it hears of. A taken call stays open until someone closes it.
     */
    TakeAnswer take(const QString& key, const QString& taker);

    // --- writers ---
    /** How this console's own calls are closed; false: not closed (the engine said why). */
    void setOwnCloser(OwnCloser closer) { ownCloser_ = std::move(closer); }
    /** How another console is asked to close a call; false: it could not be asked now. */
    void setOwnerAsker(OwnerAsker asker) { ownerAsker_ = std::move(asker); }
    void setOwnTaker(OwnTaker taker) { ownTaker_ = std::move(taker); }
    void setTakeAsker(TakeAsker asker) { takeAsker_ = std::move(asker); }
    /** Where the time of an ask comes from (the engine's clock). */
    void setClock(const Clock& clock) { clock_ = &clock; }
    /** The closes sent longer than confirmWaitMs ago that nothing came of: not confirmed. */
    void checkAsks();
    /** A wall display: every close is refused. */
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }
    /** This console's name in the venue (empty alone); it sorts ties among the owners. */
    void setOwnName(const QString& name);
    const QString& ownName() const { return ownName_; }
    /** Whether cards name their console; a change redraws every card. */
    void setNamesOwners(bool names);
    /** The delay setting of this console, carried by each of its calls. */
    void setOwnLateSeconds(int seconds);

    /** Follows the engine's list of open calls, `change` as that list told it. */
    void followOwn(const ListChange& change, const std::vector<CagriPtr>& list);

    /** Another console's open call, new or changed; its place kept if it was there. */
    void putOther(const QString& owner, const CagriPtr& call, int lateSeconds);
    bool removeOther(const QString& owner, const QString& id);
    /** Removes the other consoles' calls that `drop` names; how many went. */
    int removeOthersIf(const std::function<bool(const BoardCall&)>& drop);
    /** Whether `owner` is away; when it returns, the closes kept for it are sent. */
    void setOwnerAway(const QString& owner, bool away);
    /** Sends the closes kept for `owner` (all owners when empty), e.g. after a reconnection. */
    void resendKept(const QString& owner = {});
    /** The alert of the call `key` names, kept while it is open; false: not on the board. */
    bool setAlert(const QString& key, const CallAlert& alert);

private:
    void putRow(BoardCall row);
    bool removeRow(const QString& key);
    void rebuildOwn(const std::vector<CagriPtr>& list);
    BoardCall ownRow(const CagriPtr& call) const;
    /** Asks the owner of row `at` to close it; false when it could not be asked now. */
    bool askOwner(int at);
    /** Asks for `row`'s close (row `at` as it will be once asked). */
    bool ask(int at, BoardCall row);

    void forget(const BoardCall& row);

    ObservableList<BoardCall> calls_;
    QHash<QString, CagriPtr> byKey_;  // every row's call, by the row's key
    std::vector<CagriPtr> ownMirror_; // the engine's list, item for item, to name removed rows
    QSet<QString> away_;
    const Clock* clock_ = &Clock::system();
    QHash<QString, CallAlert> alerts_; // the raised alerts, by key; a row (re)made takes its own
    OwnCloser ownCloser_;
    OwnerAsker ownerAsker_;
    OwnTaker ownTaker_;
    TakeAsker takeAsker_;
    QString ownName_;
    int ownLateSeconds_ = 0;
    int othersCount_ = 0;
    bool readOnly_ = false;
    bool namesOwners_ = false;
};
