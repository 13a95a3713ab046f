// SPDX-License-Identifier: MIT
#include "ui/shell/frameless_resizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// Watches the mouse events of the whole application and gives the edges of one window a resize
// cursor and a resize drag. eventFilter keeps only events of that window, edgesAt turns the
// position into edges, and then a move without buttons updates the cursor while a left press
// starts the resize. overridingCursor_ remembers whether the application's cursor is overridden at
// the moment.
FramelessResizer::FramelessResizer(QWidget* window)
    : QObject(window)
    , window_(window) {
    // Every mouse event of the window passes the application first, before any child.
    qApp->installEventFilter(this);
}

Qt::Edges FramelessResizer::edgesAt(QPoint p) const {
    // A window filling the screen has no edges to pull; the empty result also makes showCursorFor
    // take back a resize cursor.
    if (window_->isMaximized() || window_->isFullScreen())
        return {};
    Qt::Edges edges;
    // For a width of 500 and a border of 6, x up to 5 is the left edge and x from 494 the right
    // one. Both axes are tested, so (3, 2) yields left and top together, a corner.
    if (p.x() < border)
        edges |= Qt::LeftEdge;
    if (p.x() >= window_->width() - border)
        edges |= Qt::RightEdge;
    if (p.y() < border)
        edges |= Qt::TopEdge;
    if (p.y() >= window_->height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

void FramelessResizer::showCursorFor(Qt::Edges edges) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    // Qt stacks override cursors. Only the first edge pushes one and later edges change it, so a
    // single restore brings the normal cursor back.
    if (edges && !overridingCursor_) {
        QApplication::setOverrideCursor(shape);
        overridingCursor_ = true;
    } else if (edges) {
        QApplication::changeOverrideCursor(shape);
    } else if (overridingCursor_) {
        QApplication::restoreOverrideCursor();
        overridingCursor_ = false;
    }
}

bool FramelessResizer::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs and popups are windows of their own, and their events pass untouched.
    if (!widget || widget->window() != window_)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The event's own position is relative to the child under the mouse, so the global one is
    // mapped to the window.
    const Qt::Edges edges = edgesAt(window_->mapFromGlobal(mouse->globalPosition().toPoint()));
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        showCursorFor(edges);
        return false;
    }
    // When the system takes over the resize, the true result stops the press from also reaching
    // the child at the edge; otherwise the press goes on as usual.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges) {
        if (QWindow* handle = window_->windowHandle())
            return handle->startSystemResize(edges);
    }
    return false;
}
