// SPDX-License-Identifier: MIT
#include "frame_probe.h"

#include "press_writer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

// Times painted frames through an event filter on the whole application. The filter delivers a
// window's expose or update request itself, then passes the time to the callback.
FrameProbe::FrameProbe(Callback callback, const QWidget* window)
    : callback_(std::move(callback))
    , window_(window) {
    qApp->installEventFilter(this);
}

FrameProbe::~FrameProbe() {
    qApp->removeEventFilter(this);
}

bool FrameProbe::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // sendEvent() runs the application's filters again, so the flag lets the nested event through
    // to its window.
    if (delivering_ || (type != QEvent::Expose && type != QEvent::UpdateRequest))
        return false;
    const bool isWindow = watched->isWindowType();
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!isWindow && !(widget && widget->isWindow()))
        return false;
    if (window_ && watched != window_ && watched != window_->windowHandle())
        return false;
    // Deliver the event ourselves, so that we run after the frame it paints.
    delivering_ = true;
    QCoreApplication::sendEvent(watched, event);
    delivering_ = false;
    callback_(monotonicNs());
    // The event was already delivered above; true keeps Qt from delivering it twice.
    return true;
}
