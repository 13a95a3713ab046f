// SPDX-License-Identifier: MIT
#include "ui/table/table_row_delegate.h"

#include "ui/widgets/theme.h"

#include <QEvent>
#include <QHoverEvent>
#include <QPainter>
#include <QTableView>

TableRowDelegate::TableRowDelegate(QTableView& view)
    : QStyledItemDelegate(&view)
    , view_(view)
    , viewport_(view.viewport()) {
    view.setMouseTracking(true);
    viewport_->setAttribute(Qt::WA_Hover);
    viewport_->installEventFilter(this);
}

void TableRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The style would light up the one cell under the pointer, and the current cell as if it
    // were chosen; the whole row is ours to light, and nothing is chosen in these tables.
    option->state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (index.row() == hoveredRow_)
        option->backgroundBrush = theme::tableRowHover;
}

void TableRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(theme::tableRowLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

bool TableRowDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport is watched; the base class would take it for an editor.
    if (viewport_ && watched == viewport_.data()) {
        switch (event->type()) {
        case QEvent::HoverMove:
        case QEvent::HoverEnter:
            hover(view_.rowAt(static_cast<QHoverEvent*>(event)->position().toPoint().y()));
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hover(-1);
            break;
        default:
            break;
        }
    }
    return false;
}

void TableRowDelegate::hover(int row) {
    if (row == hoveredRow_)
        return;
    hoveredRow_ = row;
    if (viewport_)
        viewport_->update();
}
