// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <deque>

/**
 * FailureBudget: how many guesses (a pairing code, a PIN) the phones may get wrong in a minute.
 * An address with `perAddress` failures in the last minute is refused until the minute passes;
 * once `total` failed from whatever addresses, every guess is refused until it passes, so that
 * rotating addresses gains nothing. An address stays refused as long as its own failures say
 * so, whatever other addresses do. Memory stays bounded: the total bounds the addresses that
 * failed in the last minute, and the quiet ones are forgotten.
 */
class FailureBudget {
public:
    FailureBudget(int perAddress, int total)
        : perAddress_(perAddress)
        , total_(total) {}

    /** Whether a guess from `peer` at `nowMs` is refused before it is looked at. */
    bool exhausted(const QString& peer, qint64 nowMs);
    void noteFailure(const QString& peer, qint64 nowMs);

private:
    int perAddress_;
    int total_;
    QHash<QString, std::deque<qint64>> failures_;
    std::deque<qint64> allFailures_; // every address's, for the total
};
