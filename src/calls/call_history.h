// SPDX-License-Identifier: MIT
#pragma once

#include "calls/id_runs.h"
#include "core/observable.h"
#include "records/cagri.h"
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
 */
class CallHistory {
public:
    explicit CallHistory(DatabaseHelper& database, int windowSize = 100, int keptWindows = 8);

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
    void finishIds();
    const Window* windowHolding(qint64 id);
    const Window& readWindow(qint64 index);
    void forgetWindowsAround(qint64 id);

    DatabaseHelper& database_;
    int windowSize_;
    std::size_t keptWindows_;
    IdRuns ids_;
    bool idsComplete_ = false;
    bool idsFailed_ = false;
    QTimer idSlices_;
    std::list<Window> windows_; // the most recently used first
    Subscribers<const HistoryChange&> changed_;
};
