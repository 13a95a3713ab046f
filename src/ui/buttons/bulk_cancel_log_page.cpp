// SPDX-License-Identifier: MIT
#include "ui/buttons/bulk_cancel_log_page.h"

#include "calls/call_controller.h"
#include "i18n/translator.h"
#include "ui/page/nav_items.h"
#include "ui/table/table_pane.h"
#include "ui/widgets/page_header.h"

#include <QLabel>
#include <QTableView>

// Puts a heading over the table of logged bulk cancels, passing no delete action, and fills the
// texts once here and again on each change of locale.
BulkCancelLogPage::BulkCancelLogPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , title_(makePageHeader(this))
    , table_(makeListTable(this, translator_, context.services.calls.bulkCancelLogs,
                           TablePage::BulkCancelLog)) {
    stackListPage(this, title_, nullptr, table_.pane);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

// The table's accessible name is read back from the heading, so the heading must get its text
// first.
void BulkCancelLogPage::retranslate() {
    title_->setText(pageTitle(translator_, BulkCancelLogPosition));
    table_.pane->view()->setAccessibleName(title_->text());
}
