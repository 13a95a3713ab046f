// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QWidget>

class CallController;
class CallHistoryDataSource;
class QLabel;
class QStackedWidget;
class QTableView;
class Translator;

/**
 * CallHistoryPage: every closed call, the most recently created first, as a read-only table;
 * "no_call_history" while there is none. It follows new closes while it is shown.
 */
class CallHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit CallHistoryPage(Translator& translator, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }
    CallHistoryDataSource* dataSource() const { return dataSource_; }
    bool showsEmptyText() const;

private:
    void noteReadingPlace(int first);
    void keepReadingPlace(int first, int last);
    void showTableOrEmptyText();
    void retranslate();

    Translator& translator_;
    CallController& callController_;
    QLabel* title_;
    QLabel* emptyText_;
    QTableView* table_;
    QStackedWidget* stack_;
    CallHistoryDataSource* dataSource_;
    // The first row on screen and its offset, while rows come in above an operator who has
    // scrolled down: the rows he reads stay where they are.
    int readingRow_ = -1;
    int readingOffset_ = 0;
    Subscription localeSubscription_;
};
