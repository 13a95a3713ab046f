// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"

#include <QAbstractListModel>

/**
 * CallBoardModel: the call board as a Qt item model, one row a call in the board's order. Each
 * change of the board becomes the row signals that name it (rows inserted, removed, data
 * changed) or a reset, so a view redraws only what changed. The model keeps its own copy of
 * the rows: the board tells a change once it is made, the model's signals bracket it.
 */
class CallBoardModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // BoardCall::key()
        OwnerRole,
        OwnRole,
        StateRole, // BoardState as int
        ClosePendingRole,
        LateSecondsRole,
        FirstPressRole, // zaman
        CountRole,
        TakenByRole, // who is on it; empty: nobody yet
        TakenAtRole, // since when, in the form of zaman
    };

    explicit CallBoardModel(CallBoard& board, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /** Row `row` as the board has it (0 <= row < rowCount()). */
    const BoardCall& at(int row) const { return rows_[std::size_t(row)]; }
    const std::vector<BoardCall>& rows() const { return rows_; }
    CallBoard& board() const { return board_; }
    /** Whether cards name their console (the board's namesOwners()). */
    bool namesOwners() const { return board_.namesOwners(); }

private:
    void follow(const ListChange& change);

    CallBoard& board_;
    std::vector<BoardCall> rows_;
    Subscription feed_;
};
