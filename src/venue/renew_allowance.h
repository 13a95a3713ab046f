// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

/**
 * RenewAllowance: how many presses renews from one sender may add to one call. A receiver
 * passes at most one press of a key a second (the engine takes no repeat within that), so a
 * sender can have heard no more presses of a call than one for each second since the call's
 * first press (with a few seconds for clocks that differ), less those already counted from it.
 * Bounded: past `capacity` senders and calls all are forgotten, which grants no more than the
 * call's age allows.
 */
class RenewAllowance {
public:
    static constexpr qint64 pressIntervalMs = 1000;
    static constexpr qint64 clockSlackMs = 3000;

    explicit RenewAllowance(qsizetype capacity = 4096)
        : capacity_(capacity) {}

    /**
     * How many of the `asked` presses that `sender` has for `callId`, first pressed at
     * `openedMs`, are counted now; they are taken from what it may still send.
     */
    int allow(const QString& sender, const QString& callId, int asked, qint64 openedMs,
              qint64 nowMs);

private:
    qsizetype capacity_;
    QHash<QString, qint64> spentTo_; // "sender/call" → its presses counted, as time since opened
};
