// SPDX-License-Identifier: MIT
#include "ui/shell/caption_bar.h"

#include "core/platform_info.h"
#include "i18n/translator.h"
#include "ui/shell/window_buttons.h"
#include "ui/widgets/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

// Draws the window's title strip and turns mouse gestures on it into moving, maximising and
// restoring the window. A left press is only remembered in pressed_ and pressAt_; a later move
// past the drag distance starts the system move, while a release or a double click forgets the
// press. The texts are set once at construction and again at each change of locale.
CaptionBar::CaptionBar(Translator& translator, QWidget* parent)
    : QWidget(parent)
    , translator_(translator)
    , title_(new QLabel(this)) {
    setFixedHeight(barHeight);
    QFont font = title_->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    title_->setStyleSheet(QStringLiteral("color: white;"));
    // Mouse events pass through the label to the bar, so a press on the title reaches the handlers
    // below in the bar's own coordinates.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(title_, 1, Qt::AlignVCenter | Qt::AlignLeft);
    if (isDesktop()) {
        buttons_ = new WindowButtons(this);
        row->addWidget(buttons_, 0, Qt::AlignTop | Qt::AlignRight);
    }
    // Comes after the buttons are made, because retranslate names them only if they exist.
    retranslate();
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
}

QString CaptionBar::title() const {
    return title_->text();
}

void CaptionBar::retranslate() {
    title_->setText(translator_.text(QStringLiteral("title")));
    if (buttons_)
        buttons_->setNames({translator_.text(QStringLiteral("window_minimize")),
                            translator_.text(QStringLiteral("window_maximize")),
                            translator_.text(QStringLiteral("window_restore")),
                            translator_.text(QStringLiteral("window_close"))});
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), theme::paneBlue);
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag, so only the left button can begin a drag.
    pressed_ = event->button() == Qt::LeftButton;
    pressAt_ = event->position().toPoint();
}

// The distance is the sum of both axes: with a drag distance of 10, a move by (6, 3) gives 9 and
// does nothing, while (6, 4) gives 10 and starts the move.
void CaptionBar::mouseMoveEvent(QMouseEvent* event) {
    // Hand the drag to the window system only once the mouse really moves, so that a double
    // click still reaches us.
    if (!pressed_ || (event->position().toPoint() - pressAt_).manhattanLength() <
                         QApplication::startDragDistance())
        return;
    // Cleared before the hand-over, so one press starts one move even if the window system keeps
    // the release to itself.
    pressed_ = false;
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemMove();
}

void CaptionBar::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Otherwise a slight movement after the double click could drag the window that has just
    // changed its size.
    pressed_ = false;
    if (window()->isMaximized())
        window()->showNormal();
    else
        window()->showMaximized();
}

CaptionBar* buildCaptionBar(Translator& translator, QWidget* parent) {
    return new CaptionBar(translator, parent);
}
