// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QWidget>

class QLabel;
class RowListTableModel;
class TablePane;
class Translator;

/**
 * BulkCancelLogPage: when, and by which bulk-cancel button, all calls were cancelled: the call
 * engine's `bulkCancelLogs` as a read-only table, newest first, "no_call_history" while empty.
 * It follows a bulk cancel made while it is shown.
 */
class BulkCancelLogPage : public QWidget {
    Q_OBJECT
public:
    explicit BulkCancelLogPage(Translator& translator, QWidget* parent = nullptr);

    TablePane* pane() const { return pane_; }
    RowListTableModel* model() const { return model_; }

private:
    void retranslate();

    Translator& translator_;
    QLabel* title_;
    RowListTableModel* model_;
    TablePane* pane_;
    Subscription localeSubscription_;
};
