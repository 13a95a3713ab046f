// SPDX-License-Identifier: MIT
#pragma once

#include "records/cagri.h"
#include "records/call_change.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

/**
 * What the page hears over its WebSocket, one JSON object a message:
 * - "snapshot": every open call, the late delay, the table names, the page's texts, the
 *   console's language and this session's closing token; sent on connecting and after a reload;
 * - "call": a call opened or renewed (its card, by id); "closed": the id of a call that left;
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

QByteArray snapshot(const std::vector<CagriPtr>& calls, const PageState& state, qint64 nowMs);
/** The message for one change; none for a reload (send a snapshot then). */
std::optional<QByteArray> change(const CallChange& change, qint64 nowMs);
QByteArray late(qint64 lateSeconds, qint64 nowMs);
QByteArray texts(const QString& locale, const QHash<QString, QString>& texts, qint64 nowMs);
QByteArray tick(qint64 nowMs);

/** The translation keys the page shows. */
const QStringList& pageTextKeys();

} // namespace phonemsg
