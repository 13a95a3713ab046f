// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/row.h"
#include "ui/table/column_spec.h"

#include <QColor>

#include <vector>

class QLabel;
class QVBoxLayout;
class QWidget;
class RowListTableModel;
class TablePane;
class Translator;

/** The table of a list page: the model of one of the call engine's lists and the pane showing it.
 */
struct ListTable {
    RowListTableModel* model;
    TablePane* pane;
};

/** The table of `list` in `columns`, or `emptyTextKey`'s text while it is empty; on `page`. */
ListTable makeListTable(QWidget* page, Translator& translator, ObservableList<Row>& list,
                        std::vector<ColumnSpec> columns, QColor evenRows, const char* emptyTextKey);

/**
 * Stacks a list page: its header on top, then `between` (a form line, or nullptr for none), then
 * the table, which takes the rest of the height.
 */
QVBoxLayout* stackListPage(QWidget* page, QLabel* header, QWidget* between, TablePane* pane);
