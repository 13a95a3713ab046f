// SPDX-License-Identifier: MIT
#include "ui/pages/button_list_page.h"

#include "calls/call_controller.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/nav_items.h"
#include "ui/page_header.h"
#include "ui/table/delete_button_delegate.h"
#include "ui/table/table_pane.h"
#include "ui/theme.h"

#include <QLabel>
#include <QTableView>

namespace {

std::vector<ColumnSpec> buttonColumns() {
    return {
        {"btncode", trKey("button_code")},
        {"btnadi", trKey("button_name")},
        {"button_a", trKey("button_a")},
        {"button_b", trKey("button_b")},
        {"button_c", trKey("button_c")},
        {"button_d", trKey("button_d")},
        {"actions", trKey("actions"), actionsColumnWidth, ColumnKind::DeleteButton},
    };
}

} // namespace

ButtonListPage::ButtonListPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , callController(context.services.calls)
    , title_(makePageHeader(this))
    , table_(makeListTable(this, translator_, callController.buttonList, buttonColumns(),
                           theme::greyRowsE6, trKey("no_buttons"))) {
    CallController& calls = callController;
    const PageRef page = context.page;
    new DeleteButtonDelegate(*table_.pane->view(), translator_, theme::deleteIcon,
                             [&calls, page](qint64 id) { calls.deleteButton(id, page); });
    stackListPage(this, title_, nullptr, table_.pane);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

void ButtonListPage::retranslate() {
    title_->setText(pageTitle(translator_, ButtonListPosition));
}
