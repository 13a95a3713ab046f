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
 * CallHistoryDataSource: the closed calls as a table of five columns (code, name, call time,
 * waiting time, outcome), read from the engine's windowed history row by row as the view
 * paints them, so a million rows cost no more than the few on screen. New closes come in as
 * inserted rows, so an operator reading further down keeps his place; only a change the
 * history cannot name (an import) resets the table.
 */
class CallHistoryDataSource : public TableModel {
    Q_OBJECT
public:
    enum Column { Butonkodu, Masaadi, Zaman, Sure, Onaylayan };

    CallHistoryDataSource(CallHistory& history, Translator& translator, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;

    /** The outcome's text in the current language, by the call's state. */
    static QString _getOnaylamaString(const Translator& translator, Durum durum);
    /** The outcome's colour, by the call's state. */
    static QColor _getOnaylamaColor(Durum durum);

protected:
    QVariant cellData(int row, const ColumnSpec& column, int role) const override;
    QVariant rowId(int row) const override;

private:
    QString cellText(const Cagri& call, int column) const;
    void follow(const HistoryChange& change);
    void announceInserted(const std::vector<qint64>& positions);
    qint64 historyPosition(int row) const;

    CallHistory& history_;
    Translator& translator_;
    int rows_ = 0;
    // Rows the history already holds but the view has not been told of yet (positions in the
    // history's order, ascending); the view sees the table as it was until it is told.
    std::vector<qint64> untold_;
    Subscription historySubscription_;
};
