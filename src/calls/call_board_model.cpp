// SPDX-License-Identifier: MIT
#include "calls/call_board_model.h"

// Mirrors the board's calls into rows_ and serves views from that copy. The constructor copies the
// calls before it subscribes, so the first change reaches a copy that matches the board. follow()
// then turns each change into the matching Qt signals while it brings rows_ up to date from
// board_.calls(), and rowCount() and data() read rows_ alone.
CallBoardModel::CallBoardModel(CallBoard& board, QObject* parent)
    : QAbstractListModel(parent)
    , board_(board)
    , rows_(board.calls()) {
    feed_ = board_.subscribeChanges([this](const ListChange& change) { follow(change); });
}

void CallBoardModel::follow(const ListChange& change) {
    const auto& source = board_.calls();
    // Qt's row ranges include their last row: first 2 with count 3 covers rows 2 to 4.
    const int last = change.first + change.count - 1;
    const auto same = [](const BoardCall& row) { return row; };
    switch (change.kind) {
    case ListChange::Kind::Inserted:
        beginInsertRows({}, change.first, last);
        applyListChange(rows_, change, source, same);
        endInsertRows();
        return;
    case ListChange::Kind::Removed:
        beginRemoveRows({}, change.first, last);
        applyListChange(rows_, change, source, same);
        endRemoveRows();
        return;
    case ListChange::Kind::Replaced:
        applyListChange(rows_, change, source, same);
        // No row moves here, so the values go in first; without a role list the signal makes views
        // read all roles again.
        emit dataChanged(index(change.first), index(last));
        return;
    case ListChange::Kind::Reset:
        beginResetModel();
        rows_ = source;
        endResetModel();
        return;
    }
}

int CallBoardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant CallBoardModel::data(const QModelIndex& index, int role) const {
    // A row out of range or an index with a parent gets an empty value, so at() is reached only
    // with a row that rows_ holds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BoardCall& row = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.call->masaadi();
    case KeyRole:
        return row.key();
    case OwnerRole:
        return row.owner;
    case OwnRole:
        return row.own;
    case StateRole:
        return int(row.state);
    case ClosePendingRole:
        return row.closePending;
    case LateSecondsRole:
        return row.lateSeconds;
    case FirstPressRole:
        return row.call->zaman();
    case CountRole:
        return row.call->count();
    case TakenByRole:
        return row.call->takenBy();
    case TakenAtRole:
        return row.call->takenAt();
    default:
        return {};
    }
}

QHash<int, QByteArray> CallBoardModel::roleNames() const {
    return {{Qt::DisplayRole, "table"},
            {KeyRole, "key"},
            {OwnerRole, "owner"},
            {OwnRole, "own"},
            {StateRole, "state"},
            {ClosePendingRole, "closePending"},
            {LateSecondsRole, "lateSeconds"},
            {FirstPressRole, "firstPress"},
            {CountRole, "count"},
            {TakenByRole, "takenBy"},
            {TakenAtRole, "takenAt"}};
}
