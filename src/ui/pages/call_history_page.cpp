// SPDX-License-Identifier: MIT
#include "ui/pages/call_history_page.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "i18n/translator.h"
#include "ui/nav_items.h"
#include "ui/page_header.h"
#include "ui/pages/call_history_data_source.h"

#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

CallHistoryPage::CallHistoryPage(Translator& translator, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , callController_(Registry::instance().get<CallController>())
    , title_(makePageHeader(this))
    , emptyText_(new QLabel(this))
    , table_(new QTableView(this))
    , stack_(new QStackedWidget(this))
    , dataSource_(new CallHistoryDataSource(callController_.callHistory, translator, this)) {
    emptyText_->setObjectName(QStringLiteral("QuietText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    table_->setModel(dataSource_);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    stack_->addWidget(emptyText_);
    stack_->addWidget(table_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageHeaderMargins());
    column->addWidget(title_);
    column->addWidget(stack_, 1);

    connect(dataSource_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int) { noteReadingPlace(first); });
    connect(dataSource_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                keepReadingPlace(first, last);
                showTableOrEmptyText();
            });
    connect(dataSource_, &QAbstractItemModel::modelReset, this,
            &CallHistoryPage::showTableOrEmptyText);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
    showTableOrEmptyText();
}

bool CallHistoryPage::showsEmptyText() const {
    return stack_->currentWidget() == emptyText_;
}

void CallHistoryPage::noteReadingPlace(int first) {
    readingRow_ = -1;
    if (table_->verticalScrollBar()->value() == 0)
        return; // at the top, the new rows are what the operator should see
    const int row = table_->rowAt(0);
    if (row >= first) {
        readingRow_ = row;
        readingOffset_ = table_->rowViewportPosition(row);
    }
}

void CallHistoryPage::keepReadingPlace(int first, int last) {
    if (readingRow_ < 0)
        return;
    const int row = readingRow_ + (last - first + 1);
    QScrollBar* bar = table_->verticalScrollBar();
    bar->setValue(bar->value() + table_->rowViewportPosition(row) - readingOffset_);
    readingRow_ = -1;
}

void CallHistoryPage::showTableOrEmptyText() {
    stack_->setCurrentWidget(dataSource_->rowCount() == 0 ? static_cast<QWidget*>(emptyText_)
                                                          : table_);
}

void CallHistoryPage::retranslate() {
    title_->setText(pageTitle(translator_, CallHistoryPosition));
    emptyText_->setText(translator_.text(QStringLiteral("no_call_history")));
    table_->setAccessibleName(title_->text());
}
