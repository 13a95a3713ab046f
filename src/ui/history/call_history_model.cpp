// SPDX-License-Identifier: MIT
#include "ui/history/call_history_model.h"

#include "i18n/duration_text.h"
#include "i18n/meaning_text.h"
#include "i18n/translator.h"
#include "ui/table/table_page_layouts.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>

namespace {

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

CallHistoryModel::CallHistoryModel(CallHistory& history, Translator& translator, QObject* parent)
    : TableModel(translator, tablePageLayout(TablePage::CallHistory).columns,
                 tablePageLayout(TablePage::CallHistory).evenRows, parent)
    , history_(&history)
    , translator_(translator)
    , rows_(history.size())
    , shown_(static_cast<int>(std::min<qint64>(capacity_, rows_))) {
    historySubscription_ =
        history_->subscribe([this](const HistoryChange& change) { follow(change); });
}

void CallHistoryModel::setHistory(CallHistory& history) {
    history_ = &history;
    historySubscription_ =
        history_->subscribe([this](const HistoryChange& change) { follow(change); });
    start_ = 0;
    resetWindow();
}

int CallHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

qint64 CallHistoryModel::lastWindowStart() const {
    return std::max<qint64>(0, rows_ - capacity_);
}

void CallHistoryModel::setWindowStart(qint64 start) {
    start = std::clamp<qint64>(start, 0, lastWindowStart());
    if (start == start_)
        return;
    start_ = start;
    if (shown_ > 0)
        emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1));
    emit windowChanged();
}

// Growing near the end pulls the window up so it stays full; the rows change at its bottom
// only, so the view keeps its header and its place.
void CallHistoryModel::setWindowCapacity(int rows) {
    rows = std::max(1, rows);
    if (rows == capacity_)
        return;
    capacity_ = rows;
    start_ = std::min(start_, lastWindowStart());
    resizeWindow(static_cast<int>(std::min<qint64>(capacity_, rows_ - start_)));
    if (shown_ > 0)
        emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1));
    emit windowChanged();
}

void CallHistoryModel::resizeWindow(int rows) {
    if (rows > shown_) {
        beginInsertRows({}, shown_, rows - 1);
        shown_ = rows;
        endInsertRows();
    } else if (rows < shown_) {
        beginRemoveRows({}, rows, shown_ - 1);
        shown_ = rows;
        endRemoveRows();
    }
}

// An import: cheap, the window is a screen of rows.
void CallHistoryModel::resetWindow() {
    beginResetModel();
    untold_.clear();
    rows_ = history_->size();
    start_ = std::clamp<qint64>(start_, 0, lastWindowStart());
    shown_ = static_cast<int>(std::min<qint64>(capacity_, rows_ - start_));
    endResetModel();
    emit windowChanged();
}

QVariant CallHistoryModel::cellData(int row, const TableColumn& column, int role) const {
    const int at = static_cast<int>(&column - columns().data());
    const bool styled = at == Onaylayan && (role == Qt::ForegroundRole || role == Qt::FontRole);
    if (role != Qt::DisplayRole && !styled)
        return {};
    const CagriPtr call = history_->at(historyPosition(row));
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

QVariant CallHistoryModel::rowId(int) const {
    return {}; // history rows are never deleted from the table
}

QString CallHistoryModel::cellText(const Cagri& call, int column) const {
    switch (column) {
    case Butonkodu:
        return call.butonkodu();
    case Masaadi:
        return call.masaadi();
    case Istek:
        return shownMeaning(translator_, call.istek()); // a fixed one in the language
    case Zaman:
        return callTimeText(call.zaman());
    case Sure: {
        const auto waited = waitingTime(call);
        return waited ? shortDurationText(translator_, *waited)
                      : translator_.text(QStringLiteral("not_completed"));
    }
    case TakenBy:
        return call.takenBy();
    case TakenAt:
        return call.isTaken() ? callTimeText(call.takenAt()) : QString();
    case ClosedBy:
        return closerPerson(call); // where a signed-in person closed it
    default:
        return _getOnaylamaString(translator_, call.durum());
    }
}

QString CallHistoryModel::_getOnaylamaString(const Translator& translator, Durum durum) {
    return translator.text(QString::fromLatin1(callStateOf(durum).labelKey));
}

int CallHistoryModel::neededWidth(int column) const {
    QFont font = QGuiApplication::font();
    font.setBold(column == Onaylayan);
    const QFontMetrics metrics(font);
    QStringList samples{QStringLiteral("000000")};
    if (column == Zaman || column == TakenAt)
        samples = {QStringLiteral("00-00 00:00")};
    if (column == Onaylayan) // every outcome and the unknown one
        for (const CallState& state : callStates)
            samples << _getOnaylamaString(translator_, state.durum);
    int widest = 0;
    for (const QString& sample : samples)
        widest = std::max(widest, metrics.horizontalAdvance(sample));
    return widest + 3 * metrics.averageCharWidth();
}

QColor CallHistoryModel::_getOnaylamaColor(Durum durum) {
    return QColor(QRgb(callStateOf(durum).rgb));
}

void CallHistoryModel::follow(const HistoryChange& change) {
    if (change.reset) {
        resetWindow();
        return;
    }
    announceInserted(change.inserted);
    emit windowChanged();
}

// Tells the view of the new rows one run of neighbours at a time, from the top down. Until a
// run is told, the rows below it are still found at their old places (historyPosition).
void CallHistoryModel::announceInserted(const std::vector<qint64>& positions) {
    untold_ = positions;
    while (!untold_.empty()) {
        std::size_t run = 1;
        while (run < untold_.size() && untold_[run] == untold_[run - 1] + 1)
            ++run;
        takeInRun(untold_.front(), static_cast<int>(run));
    }
}

// A run that lands above a window moved down moves the window with the rows the operator reads
// (a window at the top stays there and shows the new rows); one inside the window is inserted
// there and pushes the window's last rows out; one below it only lengthens the history.
void CallHistoryModel::takeInRun(qint64 first, int count) {
    const auto tell = [&] {
        untold_.erase(untold_.begin(), untold_.begin() + count);
        rows_ += count;
    };
    if (start_ > 0 && first <= start_) {
        tell();
        start_ += count;
        if (count % 2 != 0 && shown_ > 0) // the same rows, one place further: the other stripe
            emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1),
                             {Qt::BackgroundRole});
        return;
    }
    if (first > start_ + shown_ || (first == start_ + shown_ && shown_ == capacity_)) {
        tell();
        return;
    }
    const int row = static_cast<int>(first - start_);
    beginInsertRows({}, row, row + count - 1);
    tell();
    shown_ += count;
    endInsertRows();
    resizeWindow(std::min(shown_, capacity_));
}

// The view's row in the history: every untold row at or above it pushes it one place down.
qint64 CallHistoryModel::historyPosition(int row) const {
    qint64 position = start_ + row;
    for (qint64 untold : untold_) {
        if (untold > position)
            break;
        ++position;
    }
    return position;
}
