// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/row.h"
#include "ui/table/table_model.h"

#include <functional>
#include <vector>

/**
 * RowListTableModel: a table of one observable list of row maps, a cell per column key. It
 * follows each change the list names with the same rows inserted, removed or changed, so the
 * view keeps its scroll position and current cell; only a reset of the list resets the table.
 * Between changes the model keeps its own copy, so a list changed in place is only seen at its
 * refresh.
 */
class RowListTableModel : public TableModel {
    Q_OBJECT
public:
    RowListTableModel(ObservableList<Row>& list, Translator& translator,
                      std::vector<TableColumn> columns, QColor evenRows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    const Row& rowAt(int row) const { return rows_.at(std::size_t(row)); }

    /** What a PageText cell holds for a role (DisplayRole, ForegroundRole), made of its row. */
    using PageCell = std::function<QVariant(const Row& row, const TableColumn& column, int role)>;
    void setPageCell(PageCell cell) { pageCell_ = std::move(cell); }
    /** Tells the view that every PageText cell may read otherwise (the time moved on). */
    void refreshPageCells();

protected:
    QVariant cellData(int row, const TableColumn& column, int role) const override;
    QVariant rowId(int row) const override;

private:
    void follow(const ListChange& change);

    ObservableList<Row>& list_;
    std::vector<Row> rows_;
    PageCell pageCell_;
    Subscription listSubscription_;
};
