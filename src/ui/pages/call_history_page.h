// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QWidget>

class CallController;
class CallHistoryDataSource;
class QLabel;
class QTableView;
class TablePane;
class Translator;

/**
 * CallHistoryPage: every closed call, the most recently created first, as a read-only table;
 * "no_call_history" while there is none. It follows new closes while it is shown, and an
 * operator who has scrolled down keeps the rows he reads in place while new ones come in above.
 */
class CallHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit CallHistoryPage(Translator& translator, QWidget* parent = nullptr);

    TablePane* pane() const { return pane_; }
    QTableView* table() const;
    CallHistoryDataSource* dataSource() const { return dataSource_; }

private:
    void noteReadingPlace(int first);
    void keepReadingPlace(int first, int last);
    void retranslate();

    Translator& translator_;
    CallController& callController_;
    QLabel* title_;
    CallHistoryDataSource* dataSource_;
    TablePane* pane_;
    // The first row on screen and its offset, while rows come in above it.
    int readingRow_ = -1;
    int readingOffset_ = 0;
    Subscription localeSubscription_;
};
