// SPDX-License-Identifier: MIT
#include "ui/shell/window_buttons.h"

#include "ui/widgets/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

// Draws the three caption buttons and keeps the middle one in step with the window's state.
// WindowButtons acts on whatever window() returns at the time of a click, and filters that
// window's events so that a state change from elsewhere also reaches the buttons. Both paths end
// in followWindowState(), which picks the glyph and the name together; the glyph change then
// schedules a repaint.
CaptionButton::CaptionButton(Glyph glyph, QWidget* parent)
    : QAbstractButton(parent)
    , glyph_(glyph) {
    // Three buttons of 138 / 3 = 46 pixels fill the box exactly, as the row has no margins or
    // spacing. A boxWidth not divisible by three would leave a gap.
    setFixedSize(WindowButtons::boxWidth / 3, WindowButtons::boxHeight);
    // A click must not take the keyboard focus from a field in the page.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover); // repaint on entering and leaving; paint reads underMouse()
}

void CaptionButton::setGlyph(Glyph glyph) {
    glyph_ = glyph;
    update();
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (underMouse() || isDown()) {
        QColor hover = glyph_ == Glyph::Close ? theme::closeHover : QColor(255, 255, 255, 0x26);
        // darker(115) divides the colour's brightness by 1.15 and leaves its alpha alone: the
        // white veil goes from 255 to about 222, still at alpha 0x26.
        if (isDown())
            hover = hover.darker(115);
        painter.fillRect(rect(), hover);
    }
    paintGlyph(painter);
}

void CaptionButton::paintGlyph(QPainter& painter) const {
    // Only the cross has diagonals to smooth; the straight lines of the other glyphs stay sharp
    // without it.
    painter.setRenderHint(QPainter::Antialiasing, glyph_ == Glyph::Close);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = QRectF(rect()).center();
    constexpr qreal h = 5.0; // half the glyph's side, as the system draws it
    switch (glyph_) {
    case Glyph::Minimise:
        painter.drawLine(c + QPointF(-h, 0.5), c + QPointF(h, 0.5));
        break;
    case Glyph::Maximise:
        // The half pixels centre the one-pixel pen on whole pixels. In a 46 by 50 button the
        // centre is (23, 25), so the square runs from 18.5 to 27.5 across and covers 10 pixels
        // with its pen.
        painter.drawRect(QRectF(c.x() - h + 0.5, c.y() - h + 0.5, 2 * h - 1, 2 * h - 1));
        break;
    case Glyph::Restore:
        painter.drawRect(QRectF(c.x() - h + 0.5, c.y() - h + 2.5, 2 * h - 3, 2 * h - 3));
        // The visible part of the rear square, two pixels up and to the right: the line starts on
        // the front square's top edge and ends on its right edge, so nothing has to be erased.
        painter.drawPolyline(
            QPolygonF{c + QPointF(-h + 2.5, -h + 2.5), c + QPointF(-h + 2.5, -h + 0.5),
                      c + QPointF(h - 0.5, -h + 0.5), c + QPointF(h - 0.5, h - 2.5),
                      c + QPointF(h - 2.5, h - 2.5)});
        break;
    case Glyph::Close:
        painter.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        painter.drawLine(c + QPointF(h, -h), c + QPointF(-h, h));
        break;
    }
}

WindowButtons::WindowButtons(QWidget* parent)
    : QWidget(parent)
    , minimise_(new CaptionButton(CaptionButton::Glyph::Minimise, this))
    , maximise_(new CaptionButton(CaptionButton::Glyph::Maximise, this))
    , close_(new CaptionButton(CaptionButton::Glyph::Close, this)) {
    setFixedSize(boxWidth, boxHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(minimise_);
    row->addWidget(maximise_);
    row->addWidget(close_);
    connect(minimise_, &QAbstractButton::clicked, this, &WindowButtons::minimiseOrRestore);
    connect(maximise_, &QAbstractButton::clicked, this, &WindowButtons::maximiseOrRestore);
    connect(close_, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void WindowButtons::minimiseOrRestore() {
    if (window()->isMinimized())
        window()->showNormal();
    else
        window()->showMinimized();
}

void WindowButtons::maximiseOrRestore() {
    if (window()->isMaximized())
        window()->showNormal();
    else
        window()->showMaximized();
}

// A move to another window takes the filter off the old one first. The state is read on every
// show, since it may have changed before the filter was in place.
void WindowButtons::showEvent(QShowEvent* event) {
    // The buttons may be built before they are put into their window: watch it once known.
    if (watchedWindow_ != window()) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    followWindowState();
    QWidget::showEvent(event);
}

bool WindowButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange)
        followWindowState();
    // The event is only observed: the base class returns false, so the window still handles it.
    return QWidget::eventFilter(watched, event);
}

void WindowButtons::setNames(const Names& names) {
    // Kept because the middle button's name depends on the window's state and is chosen again at
    // each change.
    names_ = names;
    const auto name = [](CaptionButton* button, const QString& text) {
        button->setAccessibleName(text);
        button->setToolTip(text);
    };
    name(minimise_, names.minimise);
    name(close_, names.close);
    followWindowState();
}

void WindowButtons::followWindowState() {
    const bool maximised = window()->isMaximized();
    maximise_->setGlyph(maximised ? CaptionButton::Glyph::Restore : CaptionButton::Glyph::Maximise);
    maximise_->setAccessibleName(maximised ? names_.restore : names_.maximise);
    maximise_->setToolTip(maximise_->accessibleName());
}
