// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page_factory.h"

#include "core/observable.h"

#include <QWidget>

class CallController;
class CallHistoryDataSource;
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
 */
class CallHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit CallHistoryPage(const PageContext& context, QWidget* parent = nullptr);

    TablePane* pane() const { return pane_; }
    QTableView* table() const;
    CallHistoryDataSource* dataSource() const { return dataSource_; }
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
    void retranslate();

    Translator& translator_;
    CallController& callController_;
    QLabel* title_;
    CallHistoryDataSource* dataSource_;
    TablePane* pane_;
    QScrollBar* scrollBar_;
    Subscription localeSubscription_;
};
