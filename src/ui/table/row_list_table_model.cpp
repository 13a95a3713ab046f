// SPDX-License-Identifier: MIT
#include "ui/table/row_list_table_model.h"

#include "ui/widgets/key_text.h"

#include <functional>

// Serves table cells from rows_, a private copy of an observable list. Every ListChange goes
// through follow, which updates the copy between the matching begin and end calls, so that the row
// count changes in step with what views are told. After an odd insertion or removal the rows
// behind it are restriped.
RowListTableModel::RowListTableModel(ObservableList<Row>& list, Translator& translator,
                                     std::vector<TableColumn> columns, QColor evenRows,
                                     QObject* parent)
    : TableModel(translator, std::move(columns), evenRows, parent)
    , list_(list)
    , rows_(list.value()) {
    listSubscription_ =
        list_.subscribeChanges([this](const ListChange& change) { follow(change); });
}

int RowListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RowListTableModel::cellData(int row, const TableColumn& column, int role) const {
    if (column.kind == ColumnKind::PageText)
        return pageCell_ ? pageCell_(rows_[std::size_t(row)], column, role) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const QString text = rows_[std::size_t(row)].value(QLatin1String(column.key)).toString();
    return column.kind == ColumnKind::KeyPattern ? keyText(translator(), text) : text;
}

void RowListTableModel::refreshPageCells() {
    for (std::size_t i = 0; i < columns().size(); ++i) {
        if (columns()[i].kind == ColumnKind::PageText && rowCount() > 0)
            emit dataChanged(index(0, int(i)), index(rowCount() - 1, int(i)));
    }
}

QVariant RowListTableModel::rowId(int row) const {
    return rows_[std::size_t(row)].value(QStringLiteral("id"));
}

void RowListTableModel::follow(const ListChange& change) {
    // Qt names row ranges by their last row, inclusive: first 2 and count 3 give last 4.
    const int last = change.first + change.count - 1;
    switch (change.kind) {
    case ListChange::Kind::Inserted:
        beginInsertRows({}, change.first, last);
        // The copy may change only after the begin call, since views still rely on the old
        // rowCount() until then.
        applyListChange(rows_, change, list_.value(), std::identity{});
        endInsertRows();
        break;
    case ListChange::Kind::Removed:
        beginRemoveRows({}, change.first, last);
        applyListChange(rows_, change, list_.value(), std::identity{});
        endRemoveRows();
        break;
    case ListChange::Kind::Replaced:
        // No row moves here, so the stripes stay as they are and the case returns before the
        // restriping.
        applyListChange(rows_, change, list_.value(), std::identity{});
        emit dataChanged(index(change.first, 0), index(last, columnCount() - 1));
        return;
    case ListChange::Kind::Reset:
        beginResetModel();
        rows_ = list_.value();
        endResetModel();
        return;
    }
    // The rows after an odd number inserted or removed swap their stripe colours.
    if (change.count % 2 != 0)
        restripeFrom(change.first + (change.kind == ListChange::Kind::Inserted ? change.count : 0));
}
