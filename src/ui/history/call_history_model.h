// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_history.h"
#include "core/observable.h"
#include "records/cagri.h"
#include "ui/table/table_model.h"

#include <QColor>

#include <vector>

class Translator;

/**
 * CallHistoryModel: the closed calls as a table of six columns (code, name, request, call
 * time, waiting time, outcome), read from the engine's windowed history row by row as the view
 * paints them. The model's rows are a sliding window over the history: `windowCapacity` rows from
 * `windowStart` on, so the view's own bookkeeping stays as small as a screen whatever the
 * history holds; the page's scroll bar moves the window. New closes come in as inserted rows
 * when they land in the window; above it they only move the window down with the rows the
 * operator reads. Only a change the history cannot name (an import), or another history to
 * show (a filter), resets the table.
 */
class CallHistoryModel : public TableModel {
    Q_OBJECT
public:
    enum Column { Butonkodu, Masaadi, Istek, Zaman, Sure, Onaylayan, TakenBy, TakenAt, ClosedBy };

    CallHistoryModel(CallHistory& history, Translator& translator, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;

    /** Shows `history` instead, from its top; the table is reset. */
    void setHistory(CallHistory& history);
    CallHistory& history() const { return *history_; }

    /** Every closed call, beyond the window. */
    qint64 historyRows() const { return rows_; }
    /** The history position of the window's first row. */
    qint64 windowStart() const { return start_; }
    /** The furthest start that still fills the window. */
    qint64 lastWindowStart() const;
    /** Moves the window (clamped); the rows keep their number, only their cells change. */
    void setWindowStart(qint64 start);
    /** How many rows the window holds at most (at least one). */
    int windowCapacity() const { return capacity_; }
    void setWindowCapacity(int rows);

    /** The outcome's text in the current language, by the call's state. */
    static QString _getOnaylamaString(const Translator& translator, Durum durum);
    /** Room for the column's longest text (code, call time, outcome in the current language). */
    int neededWidth(int column) const;
    /** The outcome's colour, by the call's state. */
    static QColor _getOnaylamaColor(Durum durum);

protected:
    QVariant cellData(int row, const TableColumn& column, int role) const override;
    QVariant rowId(int row) const override;
    qint64 stripePosition(int row) const override { return start_ + row; }

signals:
    /** The window moved or the history grew: the page's scroll bar follows. */
    void windowChanged();

private:
    QString cellText(const Cagri& call, int column) const;
    void follow(const HistoryChange& change);
    void announceInserted(const std::vector<qint64>& positions);
    void takeInRun(qint64 first, int count);
    void resizeWindow(int rows);
    void resetWindow();
    qint64 historyPosition(int row) const;

    CallHistory* history_;
    Translator& translator_;
    qint64 rows_ = 0;   // told history rows
    qint64 start_ = 0;  // history position of the window's first row
    int capacity_ = 50; // until the page knows how many rows fit
    int shown_ = 0;     // rows in the window: min(capacity_, rows_ - start_)
    // Rows the history already holds but the view has not been told of yet (positions in the
    // history's order, ascending); the view sees the table as it was until it is told.
    std::vector<qint64> untold_;
    Subscription historySubscription_;
};
