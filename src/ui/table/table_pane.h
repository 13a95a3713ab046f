// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QStackedWidget>

class QLabel;
class QTableView;
class TableModel;
class Translator;

/**
 * TablePane: the content of a table page: its table, set up by setUpTableView(), or while the
 * model has no rows, the page's one translated text centred in the table's place.
 */
class TablePane : public QStackedWidget {
    Q_OBJECT
public:
    TablePane(Translator& translator, const char* emptyTextKey, TableModel& model,
              QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    bool showsEmptyText() const;
    QString emptyText() const;
    /** Another text for an empty table (a search that found nothing). */
    void setEmptyTextKey(const char* key);

private:
    void follow();
    void retranslate();

    Translator& translator_;
    const char* emptyTextKey_;
    TableModel& model_;
    QLabel* emptyText_;
    QTableView* view_;
    Subscription localeSubscription_;
};
