// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

/**
 * Hearing: what a transmitter's last press says about it. The radio is one-way: a transmitter
 * whose battery is flat, or which was carried off, simply stops being heard, so a long silence
 * is the only sign of either.
 */
struct Hearing {
    enum class State {
        NotYet, // nothing kept: no press since the console began keeping the last one
        Heard,
        Silent, // not heard for the venue's number of days, or longer
    };
    State state = State::NotYet;
    QDateTime lastHeard;   // valid unless NotYet
    qint64 daysSilent = 0; // whole days since then; 0 when the stored time lies ahead
};

/**
 * The hearing of a transmitter whose last press is stored as `lastHeard` (a local ISO time),
 * at `now`, when `silentDays` without a press flag it (0: never). A stored text that is no
 * time counts as nothing kept: it says nothing about the transmitter.
 */
Hearing hearingOf(const QString& lastHeard, const QDateTime& now, qint64 silentDays);
