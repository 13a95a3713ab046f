// SPDX-License-Identifier: MIT
#include "ui/pages/list_page.h"

#include "ui/page_header.h"
#include "ui/table/row_list_table_model.h"
#include "ui/table/table_pane.h"

#include <QLabel>
#include <QVBoxLayout>

// Supplies the two building steps of a list page: makeListTable() pairs a model over the list with
// the pane that shows it, and stackListPage() puts that pane below the header.
ListTable makeListTable(QWidget* page, Translator& translator, ObservableList<Row>& list,
                        std::vector<ColumnSpec> columns, QColor evenRows,
                        const char* emptyTextKey) {
    auto* model = new RowListTableModel(list, translator, std::move(columns), evenRows, page);
    return {model, new TablePane(translator, emptyTextKey, *model, page)};
}

QVBoxLayout* stackListPage(QWidget* page, QLabel* header, QWidget* between, TablePane* pane) {
    // The page must not have a layout yet, as Qt refuses to install a second one.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(pageHeaderMargins());
    column->addWidget(header);
    if (between)
        column->addWidget(between);
    column->addWidget(pane, 1);
    return column;
}
