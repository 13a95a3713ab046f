// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/row.h"
#include "ui/table/table_page_layouts.h"

#include <QtGlobal>

#include <functional>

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

/**
 * The table of `list` as `kind`'s layout shows it, or its empty text while it has no rows; on
 * `page`. Where the layout has delete buttons, a confirmed delete hands the row's id to
 * `onDelete`; where it has edit buttons, a press hands it to `onEdit`.
 */
ListTable makeListTable(QWidget* page, Translator& translator, ObservableList<Row>& list,
                        TablePage kind, std::function<void(qint64 id)> onDelete = {},
                        std::function<void(qint64 id)> onEdit = {});

/**
 * Stacks a list page: its header on top, then `between` (a form line, or nullptr for none), then
 * the table, which takes the rest of the height.
 */
QVBoxLayout* stackListPage(QWidget* page, QLabel* header, QWidget* between, TablePane* pane);
