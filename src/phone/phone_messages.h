// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"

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
 * - "late": the delay setting changed; "texts": the language changed; "tick": still here.
 * Every message carries the console's clock ("now", ms since the epoch), so a phone whose own
 * clock is off still counts the waiting time right.
 */
namespace phonemsg {

struct PageState {
    qint64 lateSeconds = 0;
    QStringList tables;
    QString locale;
    QHash<QString, QString> texts;
    QByteArray closeToken;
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

/** The translation keys the page shows. */
const QStringList& pageTextKeys();

} // namespace phonemsg
