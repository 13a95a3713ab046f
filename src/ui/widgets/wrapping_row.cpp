// SPDX-License-Identifier: MIT
#include "ui/widgets/wrapping_row.h"

#include <QBoxLayout>

// Keeps its widgets in one box layout and flips that layout's direction on resize, when
// followWidth() compares the new width with the sum of the size hints.
WrappingRow::WrappingRow(QWidget* parent)
    : QWidget(parent)
    , layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);
    // Ignored keeps the hint's width from holding the row wide, which would prevent it from ever
    // getting narrow enough to stack.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void WrappingRow::addWidget(QWidget* widget) {
    layout_->addWidget(widget, 1);
}

bool WrappingRow::isSideBySide() const {
    return layout_->direction() == QBoxLayout::LeftToRight;
}

void WrappingRow::resizeEvent(QResizeEvent* event) {
    followWidth(width());
    QWidget::resizeEvent(event);
}

void WrappingRow::followWidth(int width) {
    // Hints of 200 and 250 need 12 + 450 = 462: at 462 the widgets stand side by side, at 461 they
    // stack. The sum does not depend on the current direction, so the row cannot flip back and
    // forth at one width.
    int needed = layout_->spacing() * (layout_->count() - 1);
    for (int i = 0; i < layout_->count(); ++i)
        needed += layout_->itemAt(i)->sizeHint().width();
    const auto direction = width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout_->direction() != direction)
        layout_->setDirection(direction);
}
