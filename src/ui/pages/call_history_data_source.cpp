// SPDX-License-Identifier: MIT
#include "ui/pages/call_history_data_source.h"

#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "settings/settings_controller.h"
#include "ui/theme.h"

#include <QFont>

#include <algorithm>
#include <chrono>

namespace {

// Serves the closed calls to a table view, reading each cell from the history only when the view
// asks for it. The row count is the model's own copy, rows_, because the history already holds new
// calls when it reports them. follow() takes each report: a reset reloads the count, an insertion
// goes to announceInserted(), which tells the view run by run. Meanwhile cellData() finds its call
// through historyPosition(), which steps over rows still untold. The columns listed here must keep
// the order of the Column enum, since cellText() picks a value by position.
std::vector<ColumnSpec> historyColumns() {
    return {
        {"butonkodu", trKey("button_code")}, {"masaadi", trKey("button_name")},
        {"zaman", trKey("call_time")},       {"sure", trKey("duration")},
        {"onaylayan", trKey("approval")},
    };
}

// Text that does not parse is shown as it is, so an odd time stays visible instead of leaving an
// empty cell.
QString callTimeText(const QString& zaman) {
    const std::optional<QDateTime> at = parseIsoDateTime(zaman);
    return at ? at->toString(QStringLiteral("MM-dd HH:mm")) : zaman;
}

// From the first press to the close; none when either time cannot be read.
std::optional<std::chrono::milliseconds> waitingTime(const Cagri& call) {
    const std::optional<QDateTime> from = parseIsoDateTime(call.zaman());
    const std::optional<QDateTime> to = parseIsoDateTime(call.completetime());
    if (!from || !to)
        return std::nullopt;
    return std::chrono::milliseconds(from->msecsTo(*to));
}

} // namespace

CallHistoryDataSource::CallHistoryDataSource(CallHistory& history, Translator& translator,
                                             QObject* parent)
    : TableModel(translator, historyColumns(), theme::greyRowsE6, parent)
    , history_(history)
    , translator_(translator)
    , rows_(static_cast<int>(history.size())) {
    historySubscription_ =
        history_.subscribe([this](const HistoryChange& change) { follow(change); });
}

int CallHistoryDataSource::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant CallHistoryDataSource::cellData(int row, const ColumnSpec& column, int role) const {
    // The index is the distance from the first element of columns(), so the reference must point
    // into that very vector; a copy of the ColumnSpec would not do.
    const int at = static_cast<int>(&column - columns().data());
    const bool styled = at == Onaylayan && (role == Qt::ForegroundRole || role == Qt::FontRole);
    // Other roles leave here, before the history is read for nothing.
    if (role != Qt::DisplayRole && !styled)
        return {};
    const CagriPtr call = history_.at(historyPosition(row));
    if (!call)
        return {};
    if (role == Qt::DisplayRole)
        return cellText(*call, at);
    if (role == Qt::ForegroundRole)
        return _getOnaylamaColor(call->durum());
    QFont bold;
    bold.setBold(true);
    return bold;
}

QVariant CallHistoryDataSource::rowId(int) const {
    return {}; // history rows are never deleted from the table
}

QString CallHistoryDataSource::cellText(const Cagri& call, int column) const {
    switch (column) {
    case Butonkodu:
        return call.butonkodu();
    case Masaadi:
        return call.masaadi();
    case Zaman:
        return callTimeText(call.zaman());
    case Sure: {
        const auto waited = waitingTime(call);
        return waited ? SettingsController::formatDuration(*waited)
                      : translator_.text(QStringLiteral("not_completed"));
    }
    default:
        return _getOnaylamaString(translator_, call.durum());
    }
}

QString CallHistoryDataSource::_getOnaylamaString(const Translator& translator, Durum durum) {
    switch (durum) {
    case Durum::ClosedByStaff:
        return translator.text(QStringLiteral("approved_by_app"));
    case Durum::CancelledByKey:
        return translator.text(QStringLiteral("canceled"));
    case Durum::Automatic:
        return translator.text(QStringLiteral("automatic"));
    case Durum::BulkCancelled:
        return translator.text(QStringLiteral("bulk_cancel"));
    default:
        return translator.text(QStringLiteral("unknown"));
    }
}

QColor CallHistoryDataSource::_getOnaylamaColor(Durum durum) {
    switch (durum) {
    case Durum::ClosedByStaff:
        return QColor(0x10, 0x7C, 0x10);
    case Durum::CancelledByKey:
        return QColor(0xE8, 0x11, 0x23);
    case Durum::Automatic:
        return QColor(0xF7, 0x63, 0x0C);
    case Durum::BulkCancelled:
        return QColor(0x74, 0x4D, 0xA9);
    default:
        return QColor(0x32, 0x31, 0x30);
    }
}

void CallHistoryDataSource::follow(const HistoryChange& change) {
    if (change.reset) {
        beginResetModel();
        // Untold rows belong to the old table; left in, they would shift lookups in the reloaded
        // one.
        untold_.clear();
        rows_ = static_cast<int>(history_.size());
        endResetModel();
        return;
    }
    announceInserted(change.inserted);
}

// Tells the view of the new rows one run of neighbours at a time, from the top down. Until a
// run is told, the rows below it are still found at their old places (historyPosition).
void CallHistoryDataSource::announceInserted(const std::vector<qint64>& positions) {
    untold_ = positions;
    while (!untold_.empty()) {
        std::size_t run = 1;
        while (run < untold_.size() && untold_[run] == untold_[run - 1] + 1)
            ++run;
        // The runs above this one have been told by now, so its history position is also its row
        // in the view. New positions 0, 1 and 5 go out as rows 0 to 1, then row 5.
        const int first = static_cast<int>(untold_.front());
        beginInsertRows({}, first, first + static_cast<int>(run) - 1);
        // The run leaves untold_ and enters rows_ between the begin and end calls, so count and
        // lookup agree when the view reads again.
        untold_.erase(untold_.begin(), untold_.begin() + static_cast<std::ptrdiff_t>(run));
        rows_ += static_cast<int>(run);
        endInsertRows();
    }
}

// The view's row in the history: every untold row at or above it pushes it one place down.
qint64 CallHistoryDataSource::historyPosition(int row) const {
    // With 0, 1 and 5 untold, row 2 steps past two of them to position 4, while row 3 passes all
    // three to 6. The early break relies on untold_ being in ascending order.
    qint64 position = row;
    for (qint64 untold : untold_) {
        if (untold > position)
            break;
        ++position;
    }
    return position;
}
