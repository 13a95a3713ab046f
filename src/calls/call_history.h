// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "core/result.h"
#include "records/cagri.h"
#include "storage/database_helper.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

/**
 * CallHistory: the closed calls, newest row id first, as a list that is read on demand. After
 * years of use `cagri` holds a million closed rows: this keeps only the part a view has asked
 * for (a prefix in id order, filled window by window) and merges the rows closed since, so a
 * close costs the same whatever the size of the history.
 *
 * reload() forgets everything (start-up, an import); refresh() takes in the closes that
 * storage reports and notifies. Reads go to storage lazily: a failing read leaves what was
 * known and is written to the console log.
 */
class CallHistory {
public:
    explicit CallHistory(DatabaseHelper& database, int windowSize = 200);

    /** Number of closed calls. */
    qint64 size();
    bool isEmpty() { return size() == 0; }
    /** The record at `index` (0 is the newest), or null when there is none or it can't be read. */
    CagriPtr at(qint64 index);
    /** Up to `count` records from `first` on. */
    std::vector<CagriPtr> range(qint64 first, qint64 count);

    void reload();
    void refresh();

    [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
        return changed_.subscribe(std::move(callback));
    }

private:
    bool fetchUpTo(qint64 index);
    void mergeClosed(const std::vector<qint64>& ids);

    DatabaseHelper& database_;
    int windowSize_;
    std::vector<DatabaseHelper::HistoryRow> loaded_; // a prefix of the history, highest id first
    bool complete_ = false;                          // the prefix is the whole history
    Subscribers<> changed_;
};
