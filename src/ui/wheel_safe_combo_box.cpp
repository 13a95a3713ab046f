// SPDX-License-Identifier: MIT
#include "ui/wheel_safe_combo_box.h"

#include <QAbstractItemView>
#include <QWheelEvent>

WheelSafeComboBox::WheelSafeComboBox(QWidget* parent)
    : QComboBox(parent) {
    // Qt's default, WheelFocus, would let the wheel take the focus on its way past.
    setFocusPolicy(Qt::StrongFocus);
}

bool WheelSafeComboBox::popupOpen() const {
    return view() && view()->isVisible();
}

void WheelSafeComboBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() && !popupOpen()) {
        // Ignored events travel on to the parent: the scroll area scrolls the page.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
