// SPDX-License-Identifier: MIT
#include "ui/widgets/wheel_safe_combo_box.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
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
    if (hasFocus() || popupOpen()) {
        QComboBox::wheelEvent(event);
        return;
    }
    event->ignore();
    // Handed to the scroll area the list sits in, so the page under the pointer scrolls: an
    // ignored wheel event does not reliably travel on to the parents by itself.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(up);
        if (!area)
            continue;
        QWidget* viewport = area->viewport();
        QWheelEvent forwarded(viewport->mapFromGlobal(event->globalPosition()),
                              event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                              event->buttons(), event->modifiers(), event->phase(),
                              event->inverted(), Qt::MouseEventNotSynthesized,
                              event->pointingDevice());
        QCoreApplication::sendEvent(viewport, &forwarded);
        event->setAccepted(forwarded.isAccepted());
        return;
    }
}
