// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <vector>

/**
 * IdRuns: a set of row ids held as runs of consecutive ids, highest first, and the position of
 * each id in that order (0 is the highest). Closed calls have nearly consecutive ids (only the
 * calls still open leave holes), so a million of them fit in a handful of runs, and position
 * and id are found from each other by a binary search instead of a read of every row above.
 */
class IdRuns {
public:
    void clear();
    /** Adds an id below every id held, as a scan from the newest row down finds them. */
    void appendBelow(qint64 id);
    /** Adds an id anywhere; false when it is already held. */
    bool insert(qint64 id);

    qint64 size() const { return size_; }
    bool contains(qint64 id) const { return positionOf(id) >= 0; }
    /** The id at `position` (0 .. size()-1). */
    qint64 idAt(qint64 position) const;
    /** The position of `id`, or -1 when it is not held. */
    qint64 positionOf(qint64 id) const;
    std::size_t runCount() const { return runs_.size(); }

private:
    struct Run {
        qint64 high;
        qint64 low;
    };
    std::size_t runAtOrBelow(qint64 id) const;
    void countAbove() const;

    std::vector<Run> runs_; // highest first; a gap of at least one id between two runs
    qint64 size_ = 0;
    mutable std::vector<qint64> above_; // ids held in the runs before each run
    mutable bool aboveStale_ = false;
};
