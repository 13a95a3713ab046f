// SPDX-License-Identifier: MIT
#include "ui/widgets/toggle_switch.h"

#include "ui/widgets/theme.h"

#include <QPainter>

// Draws a two-state switch by hand on top of a checkable button, which keeps the state and handles
// the input. The constructor fixes the size to the hint, and paintEvent() derives its geometry
// from the widget's rectangle and reads isChecked() and hasFocus() afresh on each paint.
ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the outline is not clipped: 44 by 22 gives a track of 42 by 20, radius
    // 10.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::cardBlue);
    } else {
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        painter.setBrush(Qt::white);
    }
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 8;
    // The knob is 20 - 8 = 12 wide, so x is 43 - 4 - 12 = 27 when on and 1 + 4 = 5 when off.
    const qreal x = isChecked() ? track.right() - 4 - knob : track.left() + 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor(Qt::white) : QColor(0x60, 0x60, 0x60));
    painter.drawEllipse(QRectF(x, track.top() + 4, knob, knob));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x1B, 0x1B, 0x1B), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1,
                                radius + 1);
    }
}
