// SPDX-License-Identifier: MIT
#include "ui/pages/button_list_page.h"

#include "calls/call_controller.h"
#include "i18n/translator.h"
#include "ui/nav_items.h"
#include "ui/page_header.h"

#include <QLabel>

// Lists the defined call buttons from the controller's observable list and lets a row be deleted.
// Deleting passes the row's id and this page's banner target to the controller; the table is not
// touched here. Only the title is retranslated by this class.
ButtonListPage::ButtonListPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , callController(context.services.calls)
    , title_(makePageHeader(this))
    , table_(makeListTable(this, translator_, callController.buttonList, TablePage::Buttons,
                           [&calls = callController, page = context.page](qint64 id) {
                               // `calls` refers to the controller, not to this page's member.
                               calls.deleteButton(id, page);
                           })) {
    stackListPage(this, title_, nullptr, table_.pane);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

void ButtonListPage::retranslate() {
    title_->setText(pageTitle(translator_, ButtonListPosition));
}
