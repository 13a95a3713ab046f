// SPDX-License-Identifier: MIT
#include "calls/call_history.h"

#include "core/console_log.h"
#include "storage/database_helper.h"

#include <algorithm>

namespace {

// About a millisecond of reading on an ordinary PC: presses arriving meanwhile wait no longer.
constexpr int idsPerSlice = 20000;
// A filtered slice reads every row of its id range, table name and call time included: about
// four milliseconds on an ordinary PC.
constexpr qint64 rowsPerFilteredSlice = 10000;
// The ids wait this long after a (re)start, so start-up (or an import) first shows the open
// calls and answers the staff; a history page opened sooner reads them at once.
constexpr int idsReadAfterMs = 3000;

void logReadFailure(const QString& error) {
    consolelog::line(QStringLiteral("Çağrı geçmişi okunamadı: ") + error);
}

} // namespace

CallHistory::CallHistory(DatabaseHelper& database, int windowSize, int keptWindows)
    : database_(database)
    , windowSize_(std::max(1, windowSize))
    , keptWindows_(static_cast<std::size_t>(std::max(1, keptWindows))) {
    idSlices_.setSingleShot(true);
    QObject::connect(&idSlices_, &QTimer::timeout, [this] {
        if (readIdSlice())
            idSlices_.start(0);
    });
}

CallHistory::CallHistory(DatabaseHelper& database, HistoryFilter filter, CallHistory& source,
                         int windowSize, int keptWindows)
    : CallHistory(database, windowSize, keptWindows) {
    filter_ = std::move(filter);
    sourceSubscription_ =
        source.subscribe([this](const HistoryChange& change) { takeInSourceChange(change); });
    restart();
}

qint64 CallHistory::size() {
    if (filter_.isEmpty())
        finishIds();
    return ids_.size();
}

CagriPtr CallHistory::at(qint64 index) {
    if (index < 0 || index >= size())
        return nullptr;
    const qint64 id = ids_.idAt(index);
    const Window* window = windowHolding(id);
    if (!window)
        window = &readWindow(index);
    const auto& rows = window->rows;
    const auto found =
        std::lower_bound(rows.begin(), rows.end(), id,
                         [](const auto& row, qint64 wanted) { return row.id > wanted; });
    return found != rows.end() && found->id == id ? found->call : nullptr;
}

std::vector<CagriPtr> CallHistory::range(qint64 first, qint64 count) {
    std::vector<CagriPtr> calls;
    for (qint64 i = std::max<qint64>(first, 0); i < first + count && i < size(); ++i)
        calls.push_back(at(i));
    return calls;
}

std::size_t CallHistory::heldRecords() const {
    std::size_t held = 0;
    for (const Window& window : windows_)
        held += window.rows.size();
    return held;
}

void CallHistory::reload() {
    (void)database_.takeHistoryChanges(); // all of it will be read anew
    restart();
    changed_.notify(HistoryChange{.reset = true, .inserted = {}});
}

void CallHistory::refresh() {
    const DatabaseHelper::HistoryChanges changes = database_.takeHistoryChanges();
    if (changes.unknown || idsFailed_) {
        restart();
        changed_.notify(HistoryChange{.reset = true, .inserted = {}});
        return;
    }
    // Ids below the slices still to read are found by them.
    std::vector<qint64> added;
    for (qint64 id : changes.closedIds) {
        const bool sliceWillFind =
            !idsComplete_ && (ids_.size() == 0 || id < ids_.idAt(ids_.size() - 1));
        if (!sliceWillFind && ids_.insert(id)) {
            added.push_back(id);
            forgetWindowsAround(id);
        }
    }
    // A filtered history decides for itself which closes its own scan will find.
    notifyInserted(added, changes.closedIds);
}

void CallHistory::notifyInserted(const std::vector<qint64>& ids,
                                 const std::vector<qint64>& closedIds) {
    HistoryChange change;
    for (qint64 id : ids)
        change.inserted.push_back(ids_.positionOf(id));
    std::sort(change.inserted.begin(), change.inserted.end());
    change.insertedIds = closedIds;
    changed_.notify(change);
}

void CallHistory::takeInSourceChange(const HistoryChange& change) {
    if (change.reset || idsFailed_) {
        restart();
        changed_.notify(HistoryChange{.reset = true, .inserted = {}});
        return;
    }
    takeInCloses(change.insertedIds);
}

// Closes in the range still to scan are found by the scan; the others are asked for here.
void CallHistory::takeInCloses(const std::vector<qint64>& closedIds) {
    std::vector<qint64> candidates;
    for (qint64 id : closedIds) {
        const bool scanWillFind = !idsComplete_ && (!scanBelow_ || id < *scanBelow_);
        if (!scanWillFind && !ids_.contains(id))
            candidates.push_back(id);
    }
    if (candidates.empty())
        return;
    const Result<std::vector<qint64>> matching =
        database_.matchingClosedCallIds(filter_, candidates);
    if (!matching.ok()) {
        logReadFailure(matching.error());
        return;
    }
    std::vector<qint64> added;
    for (qint64 id : *matching) {
        if (ids_.insert(id)) {
            added.push_back(id);
            forgetWindowsAround(id);
        }
    }
    if (!added.empty())
        notifyInserted(added, added);
}

void CallHistory::restart() {
    ids_.clear();
    windows_.clear();
    idsComplete_ = false;
    idsFailed_ = false;
    scanBelow_.reset();
    idSlices_.start(filter_.isEmpty() ? idsReadAfterMs : 0);
}

// One slice of ids from the newest down; false when there is nothing more to read.
bool CallHistory::readIdSlice() {
    if (idsComplete_ || idsFailed_)
        return false;
    if (!filter_.isEmpty())
        return readFilteredSlice();
    const std::optional<qint64> below =
        ids_.size() > 0 ? std::optional<qint64>(ids_.idAt(ids_.size() - 1)) : std::nullopt;
    const Result<std::vector<qint64>> slice = database_.getClosedCallIds(below, idsPerSlice);
    if (!slice.ok()) {
        logReadFailure(slice.error());
        idsFailed_ = true;
        return false;
    }
    for (qint64 id : *slice)
        ids_.appendBelow(id);
    idsComplete_ = static_cast<int>(slice->size()) < idsPerSlice;
    return !idsComplete_;
}

// One id range of a filtered scan, from the newest down; its finds come in at the end.
bool CallHistory::readFilteredSlice() {
    const auto fail = [this](const QString& error) {
        logReadFailure(error);
        idsFailed_ = true;
        changed_.notify({});
        return false;
    };
    if (!scanBelow_) {
        const auto range = database_.getCallIdRange();
        if (!range.ok())
            return fail(range.error());
        if (!range.value()) {
            idsComplete_ = true;
            changed_.notify({});
            return false;
        }
        scanLow_ = (*range)->first;
        scanBelow_ = (*range)->second + 1;
    }
    const qint64 low = std::max(scanLow_, *scanBelow_ - rowsPerFilteredSlice);
    const Result<std::vector<qint64>> slice =
        database_.getMatchingClosedCallIds(filter_, low, *scanBelow_);
    if (!slice.ok())
        return fail(slice.error());
    for (qint64 id : *slice)
        ids_.appendBelow(id);
    scanBelow_ = low;
    idsComplete_ = low <= scanLow_;
    if (!slice->empty() || idsComplete_)
        notifyInserted(*slice, *slice);
    return !idsComplete_;
}

void CallHistory::finishIds() {
    if (idsComplete_ || idsFailed_)
        return;
    idSlices_.stop();
    while (readIdSlice()) {
    }
}

const CallHistory::Window* CallHistory::windowHolding(qint64 id) {
    const auto found = std::find_if(windows_.begin(), windows_.end(), [id](const Window& window) {
        return window.lowId <= id && id <= window.highId;
    });
    if (found == windows_.end())
        return nullptr;
    windows_.splice(windows_.begin(), windows_, found);
    return &windows_.front();
}

// The window of `windowSize_` positions that holds `index`. A window that cannot be read is
// kept empty, so its rows show blank instead of being asked for again at every repaint.
const CallHistory::Window& CallHistory::readWindow(qint64 index) {
    const qint64 first = index - index % windowSize_;
    const qint64 last = std::min(first + windowSize_, ids_.size()) - 1;
    Window window{ids_.idAt(last), ids_.idAt(first), {}};
    auto rows = filter_.isEmpty() ? database_.getClosedCallsBetween(window.lowId, window.highId)
                                  : database_.getClosedCallsByIds(idsAt(first, last));
    if (rows.ok())
        window.rows = std::move(rows).value();
    else
        logReadFailure(rows.error());
    windows_.push_front(std::move(window));
    if (windows_.size() > keptWindows_)
        windows_.pop_back();
    return windows_.front();
}

// A filtered window reads its own rows only: few of the ids between its ends may match.
std::vector<qint64> CallHistory::idsAt(qint64 first, qint64 last) const {
    std::vector<qint64> ids;
    for (qint64 position = first; position <= last; ++position)
        ids.push_back(ids_.idAt(position));
    return ids;
}

// A window read before `id` was closed lacks its row.
void CallHistory::forgetWindowsAround(qint64 id) {
    windows_.remove_if(
        [id](const Window& window) { return window.lowId <= id && id <= window.highId; });
}
