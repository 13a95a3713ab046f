// SPDX-License-Identifier: MIT
#include "calls/call_history.h"

#include "core/console_log.h"
#include "storage/database_helper.h"

#include <algorithm>

namespace {

// About a millisecond of reading on an ordinary PC: presses arriving meanwhile wait no longer.
constexpr int idsPerSlice = 20000;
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

qint64 CallHistory::size() {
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
    HistoryChange change;
    for (qint64 id : added)
        change.inserted.push_back(ids_.positionOf(id));
    std::sort(change.inserted.begin(), change.inserted.end());
    changed_.notify(change);
}

void CallHistory::restart() {
    ids_.clear();
    windows_.clear();
    idsComplete_ = false;
    idsFailed_ = false;
    idSlices_.start(idsReadAfterMs);
}

// One slice of ids from the newest down; false when there is nothing more to read.
bool CallHistory::readIdSlice() {
    if (idsComplete_ || idsFailed_)
        return false;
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
    auto rows = database_.getClosedCallsBetween(window.lowId, window.highId);
    if (rows.ok())
        window.rows = std::move(rows).value();
    else
        logReadFailure(rows.error());
    windows_.push_front(std::move(window));
    if (windows_.size() > keptWindows_)
        windows_.pop_back();
    return windows_.front();
}

// A window read before `id` was closed lacks its row.
void CallHistory::forgetWindowsAround(qint64 id) {
    windows_.remove_if(
        [id](const Window& window) { return window.lowId <= id && id <= window.highId; });
}
