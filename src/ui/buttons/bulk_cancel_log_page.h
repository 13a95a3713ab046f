// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

#include "core/observable.h"
#include "ui/buttons/list_page.h"

#include <QWidget>

class QLabel;
class Translator;

/**
 * BulkCancelLogPage: when, and by which bulk-cancel button, all calls were cancelled: the call
 * engine's `bulkCancelLogs` as a read-only table, newest first, "no_call_history" while empty.
 * It follows a bulk cancel made while it is shown.
 */
class BulkCancelLogPage : public QWidget {
    Q_OBJECT
public:
    explicit BulkCancelLogPage(const PageContext& context, QWidget* parent = nullptr);

    TablePane* pane() const { return table_.pane; }
    RowListTableModel* model() const { return table_.model; }

private:
    void retranslate();

    Translator& translator_;
    QLabel* title_;
    ListTable table_;
    Subscription localeSubscription_;
};
