// SPDX-License-Identifier: MIT
#include "ui/pages/call_grid.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// Lays cards out in rows, paints each through a cached image and reports a tap when press and
// release fall on the same card. New cards, fonts or widths clear the images they make stale, and
// the next paint event rebuilds those it needs. Layout, hit testing and painting take their
// measures from geometryFor, so they agree. The image list must keep the length of the card list,
// since both are indexed together.
CallGrid::CallGrid(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
}

void CallGrid::setCards(std::vector<CallCardModel> cards) {
    const auto rows = [](std::size_t count) { return (count + columns - 1) / columns; };
    // The height depends on the number of rows, not cards: going from 5 to 6 cards keeps two rows
    // and needs no new layout.
    if (rows(cards.size()) != rows(cards_.size()))
        updateGeometry();
    // A card keeps its image while it stays the same card in the same place. When the count
    // changes, everything from the first difference on may have moved.
    const bool sameCount = cards.size() == cards_.size();
    bool moved = false;
    images_.resize(cards.size());
    // Runs to the longer of the two lists, so that places left by removed cards are repainted as
    // well.
    for (std::size_t i = 0; i < std::max(cards.size(), cards_.size()); ++i) {
        const bool same = i < cards.size() && i < cards_.size() && cards[i] == cards_[i];
        moved = moved || (!same && !sameCount);
        if (same && !moved)
            continue;
        if (i < images_.size())
            images_[i] = QPixmap();
        update(paintedRect(int(i)));
    }
    cards_ = std::move(cards);
}

void CallGrid::setSizing(const Sizing& sizing) {
    fonts_ = CardFonts::forSizing(sizing);
    std::fill(images_.begin(), images_.end(), QPixmap());
    updateGeometry();
    update();
}

void CallGrid::resizeEvent(QResizeEvent* event) {
    // Card size follows the width, so images of the old size no longer fit.
    std::fill(images_.begin(), images_.end(), QPixmap());
    QWidget::resizeEvent(event);
}

int CallGrid::spacing() const {
    // Wide enough that a badge never reaches into the next card.
    return qMax(12, fonts_.badgeDiameter / 2);
}

int CallGrid::margin() const {
    // Room for the badge that reaches beyond the top-right card's corner.
    return 12 + fonts_.badgeDiameter / 3;
}

CallGrid::Geometry CallGrid::geometryFor(int width) const {
    const int m = margin();
    const int gap = spacing();
    // At width 1000 with a badge of 26 the margin is 20 and the gap 13, so a card gets (1000 - 40
    // - 39) / 4 = 230 px. Below the 60 px floor the row is wider than the widget.
    const int cardWidth = qMax(60, (width - 2 * m - (columns - 1) * gap) / columns);
    const int textHeight = QFontMetrics(fonts_.name).height() +
                           2 * QFontMetrics(fonts_.request).height() +
                           QFontMetrics(fonts_.small).height();
    // Four fifths of the width, or more where the name, two request lines, the bottom line and the
    // badge need it.
    const int cardHeight = qMax(cardWidth * 4 / 5, textHeight + fonts_.badgeDiameter * 2 / 3 +
                                                       qMax(8, cardWidth / 16));
    return {m, m, cardWidth, cardHeight, gap};
}

QRect CallGrid::cardRect(int index) const {
    const Geometry g = geometryFor(width());
    const int row = index / columns;
    const int column = index % columns;
    return {g.left + column * (g.cardWidth + g.gap), g.top + row * (g.cardHeight + g.gap),
            g.cardWidth, g.cardHeight};
}

QRect CallGrid::paintedRect(int index) const {
    // Must cover the badge's overhang, or its edge would be clipped: for a badge of 26 this is 14
    // px, against the 8 px it rises above the card.
    const int reach = fonts_.badgeDiameter / 2 + 1;
    return cardRect(index).adjusted(0, -reach, reach, 0);
}

// Tests the card without its badge overhang; a point in a gap or margin gives -1.
int CallGrid::cardAt(QPoint point) const {
    for (int i = 0; i < int(cards_.size()); ++i)
        if (cardRect(i).contains(point))
            return i;
    return -1;
}

int CallGrid::heightForWidth(int width) const {
    const Geometry g = geometryFor(width);
    const int rows = (int(cards_.size()) + columns - 1) / columns;
    // The qMax keeps an empty grid at just its two margins instead of subtracting a gap.
    return 2 * g.top + rows * g.cardHeight + qMax(0, rows - 1) * g.gap;
}

QSize CallGrid::sizeHint() const {
    return {width(), heightForWidth(width())};
}

const QPixmap& CallGrid::imageOf(int index) {
    QPixmap& image = images_[std::size_t(index)];
    if (image.isNull()) {
        const QRect area = paintedRect(index);
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels to stay sharp: at ratio 2 a 200 x 150 area gets a 400 x 300
        // image, still drawn in widget units.
        image = QPixmap(area.size() * ratio);
        image.setDevicePixelRatio(ratio);
        // The area can overlap a neighbouring card by a pixel (reach 14, gap 13), which an opaque
        // fill would paint over.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Shifts widget coordinates so that the area's corner falls on the image's origin.
        painter.translate(-area.topLeft());
        paintCallCard(painter, cardRect(index), cards_[std::size_t(index)], fonts_);
    }
    return image;
}

void CallGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A card that is visible but outside this event's region keeps its image; only one outside the
    // visible bounds loses it.
    const QRect visible = visibleRegion().boundingRect();
    for (int i = 0; i < int(cards_.size()); ++i) {
        const QRect area = paintedRect(i);
        if (event->region().intersects(area))
            painter.drawPixmap(area.topLeft(), imageOf(i));
        else if (!visible.intersects(area))
            images_[std::size_t(i)] = QPixmap(); // scrolled away: keep memory for the visible
    }
}

void CallGrid::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? cardAt(event->position().toPoint()) : -1;
}

void CallGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int released = cardAt(event->position().toPoint());
    // Sliding off the card before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && released >= 0 && released == pressed_)
        emit cardTapped(released);
    pressed_ = -1;
}
