// SPDX-License-Identifier: MIT
#pragma once

class QTableView;
class TableModel;

/**
 * Sets `view` up as every table page shows its table, and gives it `model`: a header row 50
 * pixels high in blue with white bold labels; no selection, sorting, editing, moving or resizing
 * of columns; lines between rows only; fixed columns at their width and the others sharing the
 * rest equally; the row under the mouse highlighted (TableRowDelegate); vertical scrolling only,
 * long texts elided. Clicking a header changes nothing.
 */
void setUpTableView(QTableView& view, TableModel& model);

/** The header row's height in logical pixels. */
inline constexpr int tableHeaderHeight = 50;
