// SPDX-License-Identifier: MIT
#include "ui/pages/call_grid.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

CallGrid::CallGrid(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
}

void CallGrid::setCards(std::vector<CallCardModel> cards) {
    const auto rows = [](std::size_t count) { return (count + columns - 1) / columns; };
    if (rows(cards.size()) != rows(cards_.size()))
        updateGeometry();
    if (cards.size() == cards_.size()) {
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (!(cards[i] == cards_[i]))
                update(paintedRect(int(i)));
    } else {
        // Everything from the first difference on may have moved.
        std::size_t first = 0;
        while (first < cards.size() && first < cards_.size() && cards[first] == cards_[first])
            ++first;
        for (std::size_t i = first; i < std::max(cards.size(), cards_.size()); ++i)
            update(paintedRect(int(i)));
    }
    cards_ = std::move(cards);
}

void CallGrid::setSizing(const Sizing& sizing) {
    fonts_ = CardFonts::forSizing(sizing);
    updateGeometry();
    update();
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
    const int cardWidth = qMax(60, (width - 2 * m - (columns - 1) * gap) / columns);
    const int textHeight = QFontMetrics(fonts_.name).height() +
                           2 * QFontMetrics(fonts_.request).height() +
                           QFontMetrics(fonts_.small).height();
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
    const int reach = fonts_.badgeDiameter / 2 + 1;
    return cardRect(index).adjusted(0, -reach, reach, 0);
}

int CallGrid::cardAt(QPoint point) const {
    for (int i = 0; i < int(cards_.size()); ++i)
        if (cardRect(i).contains(point))
            return i;
    return -1;
}

int CallGrid::heightForWidth(int width) const {
    const Geometry g = geometryFor(width);
    const int rows = (int(cards_.size()) + columns - 1) / columns;
    return 2 * g.top + rows * g.cardHeight + qMax(0, rows - 1) * g.gap;
}

QSize CallGrid::sizeHint() const {
    return {width(), heightForWidth(width())};
}

void CallGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (int i = 0; i < int(cards_.size()); ++i)
        if (event->region().intersects(paintedRect(i)))
            paintCallCard(painter, cardRect(i), cards_[i], fonts_);
}

void CallGrid::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? cardAt(event->position().toPoint()) : -1;
}

void CallGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int released = cardAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && released >= 0 && released == pressed_)
        emit cardTapped(released);
    pressed_ = -1;
}
