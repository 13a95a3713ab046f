// SPDX-License-Identifier: MIT
#include "calls/id_runs.h"

#include <algorithm>

// Keeps a set of ids as descending runs and converts between id and position by binary search.
// `above_` holds, for each run, how many ids come before it. appendBelow extends it while it is
// current, insert only marks it stale, and countAbove rebuilds it at the next lookup.
void IdRuns::clear() {
    runs_.clear();
    above_.clear();
    size_ = 0;
    aboveStale_ = false;
}

void IdRuns::appendBelow(qint64 id) {
    if (!runs_.empty() && runs_.back().low - 1 == id) {
        runs_.back().low = id;
    } else {
        // When the counts are stale, a push could land at the wrong index; countAbove will resize
        // and refill them all.
        if (!aboveStale_)
            above_.push_back(size_);
        runs_.push_back({id, id});
    }
    ++size_;
}

// The first run whose lowest id is at or below `id` (runs_.size() when none is).
std::size_t IdRuns::runAtOrBelow(qint64 id) const {
    const auto found = std::partition_point(runs_.begin(), runs_.end(),
                                            [id](const Run& run) { return run.low > id; });
    return static_cast<std::size_t>(found - runs_.begin());
}

bool IdRuns::insert(qint64 id) {
    const std::size_t k = runAtOrBelow(id);
    if (k < runs_.size() && runs_[k].high >= id)
        return false;
    const bool joinsAbove = k > 0 && runs_[k - 1].low - 1 == id;
    const bool joinsBelow = k < runs_.size() && runs_[k].high + 1 == id;
    // The id fills a gap of one: adding 6 to 9-7 and 5-3 leaves the single run 9-3.
    if (joinsAbove && joinsBelow) {
        runs_[k - 1].low = runs_[k].low;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(k));
    } else if (joinsAbove) {
        runs_[k - 1].low = id;
    } else if (joinsBelow) {
        runs_[k].high = id;
    } else {
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(k), Run{id, id});
    }
    ++size_;
    aboveStale_ = true;
    return true;
}

void IdRuns::countAbove() const {
    if (!aboveStale_)
        return;
    above_.resize(runs_.size());
    qint64 count = 0;
    for (std::size_t k = 0; k < runs_.size(); ++k) {
        above_[k] = count;
        count += runs_[k].high - runs_[k].low + 1;
    }
    aboveStale_ = false;
}

qint64 IdRuns::idAt(qint64 position) const {
    Q_ASSERT(position >= 0 && position < size_);
    countAbove();
    // Finds the last run starting at or before `position`. With runs 9-7 and 5-3 the counts are 0
    // and 3, so position 4 gives 5 - (4 - 3) = 4.
    const auto after = std::upper_bound(above_.begin(), above_.end(), position);
    const std::size_t k = static_cast<std::size_t>(after - above_.begin()) - 1;
    return runs_[k].high - (position - above_[k]);
}

qint64 IdRuns::positionOf(qint64 id) const {
    const std::size_t k = runAtOrBelow(id);
    if (k == runs_.size() || runs_[k].high < id)
        return -1;
    countAbove();
    return above_[k] + (runs_[k].high - id);
}
