// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QTableView;

/**
 * TableRowDelegate: how a table page's cells are painted: the model's row background, the
 * whole row under the mouse pointer highlighted, and a line under every row (the view draws
 * no grid). It follows the pointer over the view's viewport itself.
 */
class TableRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TableRowDelegate(QTableView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /** The row under the pointer, or -1. */
    int hoveredRow() const { return hoveredRow_; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QTableView& view() const { return view_; }

private:
    void hover(int row);

    QTableView& view_;
    // Kept from the start: the filter still hears the viewport while the view is being
    // destroyed, when asking the view for it is no longer allowed.
    QPointer<QWidget> viewport_;
    int hoveredRow_ = -1;
};
