// SPDX-License-Identifier: MIT
#include "ui/table/row_list_table_model.h"

RowListTableModel::RowListTableModel(ObservableList<Row>& list, Translator& translator,
                                     std::vector<ColumnSpec> columns, QColor evenRows,
                                     QObject* parent)
    : TableModel(translator, std::move(columns), evenRows, parent)
    , list_(list)
    , rows_(list.value()) {
    listSubscription_ = list_.subscribe([this] { rebuild(); });
}

int RowListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RowListTableModel::cellData(int row, const ColumnSpec& column, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    return rows_[std::size_t(row)].value(QLatin1String(column.key)).toString();
}

QVariant RowListTableModel::rowId(int row) const {
    return rows_[std::size_t(row)].value(QStringLiteral("id"));
}

void RowListTableModel::rebuild() {
    beginResetModel();
    rows_ = list_.value();
    endResetModel();
}
