// SPDX-License-Identifier: MIT
#include "calls/call_history.h"

#include "core/console_log.h"
#include "storage/database_helper.h"

#include <algorithm>

namespace {
void logReadFailure(const QString& error) {
    consolelog::line(QStringLiteral("Çağrı geçmişi okunamadı: ") + error);
}
} // namespace

CallHistory::CallHistory(DatabaseHelper& database, int windowSize)
    : database_(database)
    , windowSize_(std::max(1, windowSize)) {}

qint64 CallHistory::size() {
    if (complete_)
        return static_cast<qint64>(loaded_.size());
    const Result<qint64> count = database_.countCallHistory();
    if (!count.ok()) {
        logReadFailure(count.error());
        return static_cast<qint64>(loaded_.size());
    }
    return *count;
}

CagriPtr CallHistory::at(qint64 index) {
    if (index < 0 || !fetchUpTo(index))
        return nullptr;
    return loaded_[static_cast<std::size_t>(index)].call;
}

std::vector<CagriPtr> CallHistory::range(qint64 first, qint64 count) {
    std::vector<CagriPtr> calls;
    if (first < 0 || count <= 0)
        return calls;
    fetchUpTo(first + count - 1);
    for (qint64 i = first; i < first + count && i < static_cast<qint64>(loaded_.size()); ++i)
        calls.push_back(loaded_[static_cast<std::size_t>(i)].call);
    return calls;
}

void CallHistory::reload() {
    loaded_.clear();
    complete_ = false;
    (void)database_.takeHistoryChanges(); // all of it will be read anew
    changed_.notify();
}

void CallHistory::refresh() {
    const DatabaseHelper::HistoryChanges changes = database_.takeHistoryChanges();
    if (changes.unknown) {
        loaded_.clear();
        complete_ = false;
    } else {
        mergeClosed(changes.closedIds);
    }
    changed_.notify();
}

bool CallHistory::fetchUpTo(qint64 index) {
    while (static_cast<qint64>(loaded_.size()) <= index && !complete_) {
        const qint64 missing = index + 1 - static_cast<qint64>(loaded_.size());
        const int limit = static_cast<int>(std::max<qint64>(windowSize_, missing));
        const auto window = database_.getCallHistoryPage(
            loaded_.empty() ? std::nullopt : std::optional<qint64>(loaded_.back().id), limit);
        if (!window.ok()) {
            logReadFailure(window.error());
            return false;
        }
        loaded_.insert(loaded_.end(), window->begin(), window->end());
        complete_ = static_cast<int>(window->size()) < limit;
    }
    return index < static_cast<qint64>(loaded_.size());
}

// Rows closed since the last look join the prefix at their id's place. One older than the
// prefix's end is left for the window that reaches it.
void CallHistory::mergeClosed(const std::vector<qint64>& ids) {
    if (loaded_.empty() && !complete_)
        return;
    std::vector<qint64> wanted;
    for (qint64 id : ids) {
        if (complete_ || id > loaded_.back().id)
            wanted.push_back(id);
    }
    const auto rows = database_.getClosedCallsByIds(wanted);
    if (!rows.ok()) {
        logReadFailure(rows.error());
        loaded_.clear();
        complete_ = false;
        return;
    }
    const auto newerFirst = [](const auto& a, const auto& b) { return a.id > b.id; };
    for (const auto& row : *rows) {
        auto at = std::lower_bound(loaded_.begin(), loaded_.end(), row, newerFirst);
        if (at != loaded_.end() && at->id == row.id)
            at->call = row.call;
        else
            loaded_.insert(at, row);
    }
}
