// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page_factory.h"

#include "core/banner.h"
#include "core/observable.h"
#include "ui/pages/list_page.h"

#include <QWidget>

class CallController;
class QLabel;
class Translator;

/**
 * ButtonListPage: the defined call buttons with the meaning stored for each key, as a table of
 * the call engine's `buttonList`; each row can be deleted after a confirmation. It never reads
 * the database: a delete asks the engine, whose reload redraws the table.
 */
class ButtonListPage : public QWidget {
    Q_OBJECT
public:
    explicit ButtonListPage(const PageContext& context, QWidget* parent = nullptr);

    TablePane* pane() const { return table_.pane; }
    RowListTableModel* model() const { return table_.model; }

private:
    void retranslate();

    Translator& translator_;
    CallController& callController;
    QLabel* title_;
    ListTable table_;
    Subscription localeSubscription_;
};
