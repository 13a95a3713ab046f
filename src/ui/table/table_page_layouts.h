// SPDX-License-Identifier: MIT
#pragma once

#include "ui/table/table_column.h"

#include <QColor>

#include <optional>
#include <vector>

/** The pages that show a table. */
enum class TablePage { Buttons, BulkCancelButtons, BulkCancelLog, CallHistory };

/**
 * How a table page shows its rows: its columns, the grey of its rows at even positions, its
 * text while it has none, and, where its rows can be deleted, the colour of their delete
 * buttons (the last column). One table for every such page keeps them alike.
 */
struct TablePageLayout {
    std::vector<TableColumn> columns;
    QColor evenRows;
    const char* emptyTextKey;
    std::optional<QColor> deleteIcon;
};

const TablePageLayout& tablePageLayout(TablePage page);
