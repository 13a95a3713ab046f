// SPDX-License-Identifier: MIT
#include "ui/labelled_combo_box.h"

#include <QStylePainter>

// Paints the closed combo box with the text given to setShownText() instead of the current item's,
// leaving the selection alone.
LabelledComboBox::LabelledComboBox(QWidget* parent)
    : WheelSafeComboBox(parent) {}

void LabelledComboBox::setShownText(const QString& text) {
    setAccessibleName(text);
    if (text == shown_)
        return;
    shown_ = text;
    update();
}

void LabelledComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Only this local style option is changed, so the items keep their texts and icons.
    option.currentText = shown_;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
