// SPDX-License-Identifier: MIT
#pragma once

#include "calls/id_runs.h"
#include "core/observable.h"
#include "records/cagri.h"
#include "records/history_filter.h"
#include "storage/database_helper.h"

#include <QTimer>
#include <QtGlobal>

#include <functional>
#include <list>
#include <vector>

/**
 * What a change of the history did: the positions (in the new order, ascending) at which
 * closed calls came in, or a reset when the whole history must be read anew (start-up, an
 * import, closes storage could not name).
 */
struct HistoryChange {
    bool reset = false;
    std::vector<qint64> inserted;
    /** The ids of the calls closed (any order), told or not, for a filtered history that
     *  follows this one. */
    std::vector<qint64> insertedIds = {};
};

/**
 * CallHistory: the closed calls, newest row id first, as a list read on demand. After years of
 * use `cagri` holds a million closed rows, so this never holds them all:
 * - the ids of the closed rows are kept as runs (IdRuns), read once per connection in short
 *   slices from the event loop, a few seconds after start-up (or at once when asked for), so a
 *   position becomes a row id without reading the rows above;
 * - records are read a window of ids at a time and only the last few windows are kept.
 * A close costs the same whatever the size of the history: storage names the closed ids and
 * they join the runs at their place.
 *
 * size() and the reads finish the id slices at once when they are still running. A failing
 * read is written to the console log and leaves what was known.
 *
 * A filtered history (the second constructor) holds the closed calls that match a filter. It
 * scans the ids from the newest down in slices of a fixed id range (whatever share of them
 * matches, a slice costs the same), from the event loop at once, and tells each slice's finds
 * as rows inserted at the end: the first screen shows after the first slices, not after the
 * whole history. size() is what was found so far; searching() tells whether the scan goes on.
 * It follows the closes of the history it was made from.
 */
class CallHistory {
public:
    explicit CallHistory(DatabaseHelper& database, int windowSize = 100, int keptWindows = 8);
    CallHistory(DatabaseHelper& database, HistoryFilter filter, CallHistory& source,
                int windowSize = 100, int keptWindows = 8);

    /** Number of closed calls. */
    qint64 size();
    bool isEmpty() { return size() == 0; }
    /** The record at `index` (0 is the newest), or null when there is none or it can't be read. */
    CagriPtr at(qint64 index);
    /** Up to `count` records from `first` on. */
    std::vector<CagriPtr> range(qint64 first, qint64 count);

    /** Forgets everything and starts reading the ids anew. */
    void reload();
    /** Takes in the closes storage has seen since the last look and tells the subscribers. */
    void refresh();

    [[nodiscard]] Subscription subscribe(std::function<void(const HistoryChange&)> callback) {
        return changed_.subscribe(std::move(callback));
    }

    /** True once every closed id is known (for measuring and tests). */
    bool idsComplete() const { return idsComplete_; }
    const HistoryFilter& filter() const { return filter_; }
    /** A filtered history whose scan has not reached the oldest call yet. */
    bool searching() const { return !filter_.isEmpty() && !idsComplete_ && !idsFailed_; }
    /** Records held in memory now. */
    std::size_t heldRecords() const;

private:
    struct Window {
        qint64 lowId;
        qint64 highId;
        std::vector<DatabaseHelper::HistoryRow> rows; // highest id first
    };

    void restart();
    bool readIdSlice();
    bool readFilteredSlice();
    void takeInCloses(const std::vector<qint64>& closedIds);
    void takeInSourceChange(const HistoryChange& change);
    void notifyInserted(const std::vector<qint64>& ids, const std::vector<qint64>& closedIds);
    void finishIds();
    const Window* windowHolding(qint64 id);
    const Window& readWindow(qint64 index);
    std::vector<qint64> idsAt(qint64 first, qint64 last) const;
    void forgetWindowsAround(qint64 id);

    DatabaseHelper& database_;
    HistoryFilter filter_;
    int windowSize_;
    std::size_t keptWindows_;
    IdRuns ids_;
    bool idsComplete_ = false;
    bool idsFailed_ = false;
    QTimer idSlices_;
    // A filtered scan: ids from scanLow_ to below scanBelow_ are still to be read.
    std::optional<qint64> scanBelow_;
    qint64 scanLow_ = 0;
    Subscription sourceSubscription_;
    std::list<Window> windows_; // the most recently used first
    Subscribers<const HistoryChange&> changed_;
};
