// SPDX-License-Identifier: MIT
#include "ui/table/table_pane.h"

#include "i18n/translator.h"
#include "ui/table/table_model.h"
#include "ui/table/table_view.h"

#include <QLabel>
#include <QTableView>

// Stacks a label and the table, and lets the model's row count choose which one shows. follow runs
// after resets, insertions and removals, and retranslate after a locale change. The constructor
// calls both once itself, because the model's signals tell only of later changes.
TablePane::TablePane(Translator& translator, const char* emptyTextKey, TableModel& model,
                     QWidget* parent)
    : QStackedWidget(parent)
    , translator_(translator)
    , emptyTextKey_(emptyTextKey)
    , model_(model)
    , emptyText_(new QLabel(this))
    , view_(new QTableView(this)) {
    emptyText_->setObjectName(QStringLiteral("QuietText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    setUpTableView(*view_, model_);
    addWidget(emptyText_);
    addWidget(view_);
    // These three signals cover the changes in row count; changed cell data cannot turn an empty
    // table into a filled one.
    connect(&model_, &QAbstractItemModel::modelReset, this, &TablePane::follow);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &TablePane::follow);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &TablePane::follow);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
    follow();
}

bool TablePane::showsEmptyText() const {
    return currentWidget() == static_cast<QWidget*>(emptyText_);
}

QString TablePane::emptyText() const {
    return emptyText_->text();
}

void TablePane::setEmptyTextKey(const char* key) {
    if (qstrcmp(key, emptyTextKey_) == 0)
        return;
    emptyTextKey_ = key;
    retranslate();
}

void TablePane::follow() {
    // The cast gives both branches a common type, which QLabel and QTableView pointers lack.
    setCurrentWidget(model_.rowCount() == 0 ? static_cast<QWidget*>(emptyText_) : view_);
}

void TablePane::retranslate() {
    emptyText_->setText(translator_.text(QString::fromLatin1(emptyTextKey_)));
}
