// SPDX-License-Identifier: MIT
#include "ui/pages/call_history_page.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/nav_items.h"
#include "ui/page_header.h"
#include "ui/pages/call_history_data_source.h"
#include "ui/table/table_pane.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

// Shows the closed calls in a table under a page title and keeps the reader's rows still when new
// ones go in above them. The data source announces a run of new rows twice: before the insertion
// noteReadingPlace() remembers the top visible row and its offset, and after it keepReadingPlace()
// scrolls that row back. The two work as a pair, with readingRow_ at -1 meaning there is nothing
// to restore.
CallHistoryPage::CallHistoryPage(Translator& translator, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , callController_(Registry::instance().get<CallController>())
    , title_(makePageHeader(this))
    , dataSource_(new CallHistoryDataSource(callController_.callHistory, translator, this))
    , pane_(new TablePane(translator, trKey("no_call_history"), *dataSource_, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageHeaderMargins());
    column->addWidget(title_);
    column->addWidget(pane_, 1);

    connect(dataSource_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int) { noteReadingPlace(first); });
    connect(dataSource_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { keepReadingPlace(first, last); });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

QTableView* CallHistoryPage::table() const {
    return pane_->view();
}

void CallHistoryPage::noteReadingPlace(int first) {
    readingRow_ = -1;
    if (table()->verticalScrollBar()->value() == 0)
        return; // at the top, the new rows are what the operator should see
    const int row = table()->rowAt(0);
    // Rows going in below the top visible one do not move it, so only an insertion at or above it
    // is noted. Where no row is found, rowAt() gives -1, which fails this test too.
    if (row >= first) {
        readingRow_ = row;
        readingOffset_ = table()->rowViewportPosition(row);
    }
}

void CallHistoryPage::keepReadingPlace(int first, int last) {
    if (readingRow_ < 0)
        return;
    const int row = readingRow_ + (last - first + 1);
    QScrollBar* bar = table()->verticalScrollBar();
    // With two rows of 30 pixels inserted above row 40, that row is now 42; if it stood at -6 and
    // now stands at 54, the bar moves on by 60.
    bar->setValue(bar->value() + table()->rowViewportPosition(row) - readingOffset_);
    readingRow_ = -1;
}

void CallHistoryPage::retranslate() {
    title_->setText(pageTitle(translator_, CallHistoryPosition));
    table()->setAccessibleName(title_->text());
}
