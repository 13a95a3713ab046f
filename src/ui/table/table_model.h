// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "ui/table/table_column.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

class Translator;

/**
 * The table layer shared by the table pages (button list, bulk-cancel buttons, bulk-cancel log,
 * call history). Its contract:
 * - TableModel (this class) gives every page the same conventions: the columns of a TableColumn
 *   table, translated headers (refreshed when the language changes), text centred, the page's
 *   grey behind the rows at even positions (0, 2, ...) and white behind the others, nothing
 *   editable or selectable. A page's model only says how many rows there are and what a cell
 *   holds (cellData); RowListTableModel does that for an observable list of rows, a page with
 *   its own storage (the history's windows) derives its own.
 * - setUpTableView() lays a QTableView out by the conventions; TableRowDelegate (installed by it)
 *   paints the hover highlight and the lines between rows; DeleteButtonDelegate adds the delete
 *   buttons; TablePane swaps the table for the page's empty text.
 * Roles: DisplayRole, ToolTipRole and AccessibleTextRole carry a cell's text, RowIdRole the
 * row's database id (for the row's buttons).
 */
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RowIdRole = Qt::UserRole + 1;

    TableModel(Translator& translator, std::vector<TableColumn> columns, QColor evenRows,
               QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const final;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const final;
    QVariant data(const QModelIndex& index, int role) const final;
    Qt::ItemFlags flags(const QModelIndex& index) const final;

    const std::vector<TableColumn>& columns() const { return columns_; }
    /** The grey of the rows at even positions. */
    QColor evenRowColour() const { return evenRows_; }

protected:
    /**
     * What the cell at (row, column) holds for `role`: its text for DisplayRole, and whatever
     * a page styles itself (ForegroundRole, FontRole); an invalid value for anything else.
     * Called only for valid cells of Text and StoredMeaning columns (the model shows the
     * latter through shownMeaning).
     */
    virtual QVariant cellData(int row, const TableColumn& column, int role) const = 0;
    /** The database id of the row, for RowIdRole. */
    virtual QVariant rowId(int row) const = 0;
    /** The row's place in the whole table, for its stripe: a model showing a window of a
     *  longer table keeps each row's colour as the window moves. */
    virtual qint64 stripePosition(int row) const { return row; }
    const Translator& translator() const { return translator_; }
    /** Tells the view that the rows from `row` on have other stripe colours. */
    void restripeFrom(int row);

private:
    QVariant conventionData(const QModelIndex& index, int role) const;
    void retranslate();

    Translator& translator_;
    std::vector<TableColumn> columns_;
    QColor evenRows_;
    Subscription localeSubscription_;
};
