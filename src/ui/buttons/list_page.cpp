// SPDX-License-Identifier: MIT
#include "ui/buttons/list_page.h"

#include "ui/table/delete_button_delegate.h"
#include "ui/table/row_list_table_model.h"
#include "ui/table/table_pane.h"
#include "ui/widgets/page_header.h"

#include <QLabel>
#include <QVBoxLayout>

// Builds the shared parts of a list page: `makeListTable` joins a live row list to a model and a
// pane by the layout of its kind, and `stackListPage` arranges that pane under the page's header.
ListTable makeListTable(QWidget* page, Translator& translator, ObservableList<Row>& list,
                        TablePage kind, std::function<void(qint64 id)> onDelete,
                        std::function<void(qint64 id)> onEdit) {
    const TablePageLayout& layout = tablePageLayout(kind);
    auto* model = new RowListTableModel(list, translator, layout.columns, layout.evenRows, page);
    auto* pane = new TablePane(translator, layout.emptyTextKey, *model, page);
    // Both callbacks are used only here, so a layout without a delete icon drops `onEdit` along
    // with `onDelete`.
    if (layout.deleteIcon)
        new DeleteButtonDelegate(*pane->view(), translator, *layout.deleteIcon, std::move(onDelete),
                                 std::move(onEdit));
    return {model, pane};
}

QVBoxLayout* stackListPage(QWidget* page, QLabel* header, QWidget* between, TablePane* pane) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(pageHeaderMargins());
    column->addWidget(header);
    if (between)
        column->addWidget(between);
    column->addWidget(pane, 1);
    return column;
}
