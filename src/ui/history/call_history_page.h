// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

#include "calls/call_history.h"
#include "core/observable.h"

#include <QWidget>

#include <memory>

class CallController;
class CallHistoryModel;
class DatabaseHelper;
class HistoryFilterBar;
class QLabel;
class QScrollBar;
class QTableView;
class TablePane;
class Translator;

/**
 * CallHistoryPage: every closed call, the most recently created first, as a read-only table;
 * "no_call_history" while there is none. The table shows a window of the history as tall as
 * the screen; the page's own scroll bar, the wheel and the keys (arrows, Page Up/Down, Home,
 * End) move the window over the whole history. It follows new closes while it is shown, and an
 * operator who has scrolled down keeps the rows he reads in place while new ones come in above.
 * The filter bar narrows it to days and a part of a table's name: the page then shows a
 * filtered history of its own, found in slices while it is shown, and says how many it found.
 */
class CallHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit CallHistoryPage(const PageContext& context, QWidget* parent = nullptr);
    ~CallHistoryPage() override;

    HistoryFilterBar* filterBar() const { return filterBar_; }
    /** "12 calls found", "Searching..." while a filter is on; empty otherwise. */
    QString statusText() const;

    TablePane* pane() const { return pane_; }
    QTableView* table() const;
    CallHistoryModel* historyModel() const { return historyModel_; }
    /** Moves the window over the whole history: its value is the window's first row. */
    QScrollBar* scrollBar() const { return scrollBar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeScrollColumn();
    void tuneHeader();
    void fitWindow();
    void followWindow();
    bool steer(QEvent* event);
    void applyFilter();
    void followStatus();
    void retranslate();

    Translator& translator_;
    CallController& callController_;
    DatabaseHelper& database_;
    QLabel* title_;
    HistoryFilterBar* filterBar_;
    QLabel* status_;
    std::unique_ptr<CallHistory> filtered_;
    CallHistoryModel* historyModel_;
    TablePane* pane_;
    QScrollBar* scrollBar_;
    Subscription localeSubscription_;
};
