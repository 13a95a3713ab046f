// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "routing/call_alert.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

/**
 * What the page hears over its WebSocket, one JSON object a message:
 * - "snapshot": the venue's open calls in the board's order, the late delay, the table names,
 *   the page's texts, the console's language and this session's closing token; sent on
 *   connecting and after a reset of the board;
 * - "call": a call new or changed (its card, by id) and its place ("at") in the board's order;
 *   "closed": the id of a call that left;
 * - "late": the delay setting changed; "texts": the language changed; "tick": still here;
 * - "alert": this phone is to ring for a call (its section's, everyone's, or the managers').
 * - "people": the staff, who is signed in on this session, and that person's tables.
 * Every message carries the console's clock ("now", ms since the epoch), so a phone whose own
 * clock is off still counts the waiting time right.
 */
namespace phonemsg {

/**
 * Who may use the page and who does: the live staff (a name, and whether a PIN is asked; never
 * the PIN's hash), the member signed in on this session and the tables (by name) of the
 * sections that member covers or backs up.
 */
struct PeopleState {
    struct Member {
        QString uid;
        QString name;
        bool pin = false;
    };
    std::vector<Member> staff;
    QString personUid; // empty: nobody signed in
    QString personName;
    QStringList myTables;
};

struct PageState {
    qint64 lateSeconds = 0;
    QStringList tables;
    QString locale;
    QHash<QString, QString> texts;
    QByteArray closeToken;
    PeopleState people;
    std::vector<std::pair<QString, AlertLevel>> alerts; // the calls this page rang for as its own
};

/**
 * Each call's card carries its id (BoardCall::key()), its owner's late delay, whether a close
 * waits for its owner, who took it ("takenBy", empty: nobody) and since when ("takenSince", ms
 * since the epoch), and, where `namesOwners`, the console that holds it.
 */
QByteArray snapshot(const std::vector<BoardCall>& calls, bool namesOwners, const PageState& state,
                    qint64 nowMs);
QByteArray call(const BoardCall& call, int at, bool namesOwners, qint64 nowMs);
QByteArray closed(const QString& id, qint64 nowMs);
QByteArray late(qint64 lateSeconds, qint64 nowMs);
QByteArray texts(const QString& locale, const QHash<QString, QString>& texts, qint64 nowMs);
QByteArray tick(qint64 nowMs);
/** "people": the staff or this session's person changed. */
QByteArray people(const PeopleState& people, qint64 nowMs);
/** `spread`: a section's alert that went to every phone because none of its own is reachable
 *  (level "all": the page rings, but does not mark the call as its own). */
QByteArray alert(const QString& id, AlertLevel level, bool spread, qint64 nowMs);

/**
 * What a page says, one small JSON object a message: "have" with the ids of calls it shows
 * (at most `maxIds`), "here" (its heartbeat while in front), "away" (it goes to the
 * background or is frozen). None for anything else.
 */
struct PageSaid {
    enum class Kind { Have, Here, Away };
    static constexpr int maxIds = 64;
    Kind kind = Kind::Here;
    QStringList ids;
};
std::optional<PageSaid> pageSaid(const QByteArray& text);

/** The translation keys the page shows. */
const QStringList& pageTextKeys();

} // namespace phonemsg
