// SPDX-License-Identifier: MIT
#pragma once

#include "press_stream.h"
#include "storage/sqlite_db.h"

#include <vector>

/**
 * StoredPresses: follows the presses a console stores, from a connection of its own to its
 * database, as an outside reader. The sum of `count` over every call is the number of call
 * presses stored; the n-th stored is taken to be the n-th sent.
 */
struct StoredPresses {
    SqliteDb db;
    std::vector<double> latencyMs; // per call press, sent to the first look that saw it stored
    int failedLooks = 0;

    /** Looks once; the presses stored so far. */
    qint64 look(const PressStream& stream);
    /**
     * The p-th fraction of the press-to-row times of the call presses `from` .. `to` - 1; a
     * press not stored counts as infinitely late. `to` -1: up to the last press stored.
     */
    double percentileMs(double p, int from = 0, int to = -1) const;
};
