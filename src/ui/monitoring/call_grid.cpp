// SPDX-License-Identifier: MIT
#include "ui/monitoring/call_grid.h"

#include "ui/monitoring/call_grid_accessible.h"
#include "ui/widgets/theme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <functional>
#include <utility>

namespace {
// How far the focus ring reaches beyond a card.
constexpr int focusReach = 6;
} // namespace

CallGrid::CallGrid(QWidget* parent)
    : QWidget(parent) {
    // The scroll area asks the policy, not the widget, whether the height follows the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The cards lie from the top left: a grid that grows by a row (a call more) repaints only
    // the new part, not every card on screen.
    setAttribute(Qt::WA_StaticContents);
    installCallGridAccessibility();
}

void CallGrid::setCards(std::vector<CallCardData> cards) {
    const Before was = before();
    invalidateChanged(cards);
    cards_ = std::move(cards);
    afterChange(was);
}

void CallGrid::applyChange(const ListChange& change, const std::vector<CallCardData>& cards) {
    if (change.kind == ListChange::Kind::Reset)
        return setCards(cards);
    const Before was = before();
    applyListChange(cards_, change, cards, std::identity{});
    // A card's image does not depend on its place: those that only moved keep theirs.
    const auto first = images_.begin() + change.first;
    switch (change.kind) {
    case ListChange::Kind::Inserted:
        images_.insert(first, std::size_t(change.count), QPixmap());
        redraw(change.first, int(cards_.size()));
        break;
    case ListChange::Kind::Removed:
        images_.erase(first, first + change.count);
        redraw(change.first, int(was.count));
        break;
    case ListChange::Kind::Replaced:
        std::fill(first, first + change.count, QPixmap());
        redraw(change.first, change.first + change.count);
        break;
    case ListChange::Kind::Reset:
        break;
    }
    afterChange(was);
}

void CallGrid::afterChange(const Before& was) {
    if (fitsToArea())
        refit();
    const auto rows = [](std::size_t count) { return (count + scrollColumns - 1) / scrollColumns; };
    if (!fitsToArea() && rows(cards_.size()) != rows(was.count))
        updateGeometry();
    // The focused call went away: the focus stays where it was, on the card now there.
    if (was.current >= 0 && currentIndex() < 0)
        currentKey_ = cards_.empty()
                          ? QString()
                          : cards_[std::min<std::size_t>(was.current, cards_.size() - 1)].callKey;
    if (cards_.size() != was.count)
        notifyAccessibility(-1, QAccessible::ObjectReorder);
}

// The places of cards `from` to `to` (exclusive), with their focus rings, are painted again.
void CallGrid::redraw(int from, int to) {
    for (int i = from; i < to; ++i)
        update(paintedRect(i).adjusted(-focusReach, -focusReach, focusReach, focusReach));
}

void CallGrid::invalidateChanged(const std::vector<CallCardData>& next) {
    // A card keeps its image while the same model stays at the same place: where a card is
    // drawn follows from its place alone, so a card that moved differs from the model that was
    // at its place before. Each card's elapsed time changes once a second, at its own moment:
    // a new card must not redraw all the others whose time happened to change before it.
    images_.resize(next.size());
    for (std::size_t i = 0; i < std::max(next.size(), cards_.size()); ++i) {
        const bool same = i < next.size() && i < cards_.size() && next[i] == cards_[i];
        if (same)
            continue;
        if (i < images_.size())
            images_[i] = QPixmap();
        redraw(int(i), int(i) + 1);
    }
}

void CallGrid::setSizing(const Sizing& sizing) {
    sizing_ = sizing;
    fonts_ = CardFonts::forSizing(sizing);
    std::fill(images_.begin(), images_.end(), QPixmap());
    refit();
    updateGeometry();
    update();
}

void CallGrid::resizeEvent(QResizeEvent* event) {
    // In a scroll area a card's size follows the width alone; a wall's fit looks at both.
    if (fitsToArea() || event->size().width() != event->oldSize().width()) {
        std::fill(images_.begin(), images_.end(), QPixmap());
        update();
    }
    refit();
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
    if (fitsToArea())
        return {margin(), margin(), fit_.card.width(), fit_.card.height(), spacing()};
    return scrollGeometryFor(width);
}

CallGrid::Geometry CallGrid::scrollGeometryFor(int width) const {
    const int columns = scrollColumns;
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
    const int row = index / columns();
    const int column = index % columns();
    return {g.left + column * (g.cardWidth + g.gap), g.top + row * (g.cardHeight + g.gap),
            g.cardWidth, g.cardHeight};
}

QRect CallGrid::paintedRect(int index) const {
    const int reach = fitFonts_.badgeDiameter / 2 + 1;
    return cardRect(index).adjusted(0, -reach, reach, 0);
}

int CallGrid::cardAt(QPoint point) const {
    for (int i = 0; i < shownCount(); ++i)
        if (cardRect(i).contains(point))
            return i;
    return -1;
}

int CallGrid::indexOf(const QString& callKey) const {
    if (callKey.isEmpty())
        return -1;
    for (int i = 0; i < int(cards_.size()); ++i)
        if (cards_[std::size_t(i)].callKey == callKey)
            return i;
    return -1;
}

int CallGrid::currentIndex() const {
    return indexOf(currentKey_);
}

void CallGrid::setCurrentIndex(int index) {
    if (index < 0 || index >= int(cards_.size()))
        return;
    const QRect ring = cardRect(index).adjusted(-focusReach, -focusReach, focusReach, focusReach);
    if (const int old = currentIndex(); old >= 0)
        update(cardRect(old).adjusted(-focusReach, -focusReach, focusReach, focusReach));
    currentKey_ = cards_[std::size_t(index)].callKey;
    update(ring);
    emit currentCardMoved(ring.united(paintedRect(index)));
    if (hasFocus())
        notifyAccessibility(index, QAccessible::Focus);
}

void CallGrid::activate(int index) {
    if (index >= 0 && index < int(cards_.size()))
        emit cardTapped(cards_[std::size_t(index)].callKey);
}

int CallGrid::heightForWidth(int width) const {
    const Geometry g = geometryFor(width);
    const int rows = (int(cards_.size()) + scrollColumns - 1) / scrollColumns;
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
        image = QPixmap(area.size() * ratio);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        paintCallCard(painter, cardRect(index), cards_[std::size_t(index)], fitFonts_);
    }
    return image;
}

void CallGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect visible = visibleRegion().boundingRect();
    for (int i = 0; i < shownCount(); ++i) {
        const QRect area = paintedRect(i);
        if (event->region().intersects(area))
            painter.drawPixmap(area.topLeft(), imageOf(i));
        else if (!visible.intersects(area))
            images_[std::size_t(i)] = QPixmap(); // scrolled away: keep memory for the visible
    }
    if (event->region().intersects(moreTileRect()))
        paintMoreTile(painter);
    paintFocus(painter);
}

void CallGrid::paintFocus(QPainter& painter) const {
    const int current = currentIndex();
    if (!hasFocus() || current < 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::focusRing, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(cardRect(current)).adjusted(-3.5, -3.5, 3.5, 3.5), 10, 10);
}

void CallGrid::mousePressEvent(QMouseEvent* event) {
    const int pressed =
        event->button() == Qt::LeftButton ? cardAt(event->position().toPoint()) : -1;
    pressedKey_ = pressed >= 0 ? cards_[std::size_t(pressed)].callKey : QString();
    pressedRect_ = pressed >= 0 ? cardRect(pressed) : QRect();
    if (pressed >= 0)
        setCurrentIndex(pressed);
}

void CallGrid::mouseReleaseEvent(QMouseEvent* event) {
    // Where the card was when it was pressed: a card that moved meanwhile is still the one
    // the finger meant, and the one that took its place is not.
    const QString pressed = std::exchange(pressedKey_, QString());
    if (event->button() == Qt::LeftButton && indexOf(pressed) >= 0 &&
        pressedRect_.contains(event->position().toPoint()))
        emit cardTapped(pressed);
}

void CallGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        return moveCurrent(-1);
    case Qt::Key_Right:
        return moveCurrent(1);
    case Qt::Key_Up:
        return moveCurrent(-columns());
    case Qt::Key_Down:
        return moveCurrent(columns());
    case Qt::Key_Home:
        return setCurrentIndex(0);
    case Qt::Key_End:
        return setCurrentIndex(int(cards_.size()) - 1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return activate(currentIndex());
    default:
        QWidget::keyPressEvent(event);
    }
}

void CallGrid::moveCurrent(int step) {
    const int current = currentIndex();
    const int last = shownCount() - 1;
    if (current < 0)
        return setCurrentIndex(0);
    // Up in the first row and down in the last keep the focus where it is.
    const int next = current + step;
    const int across = columns();
    if (next >= 0 && (next <= last || (step == across && current / across < last / across)))
        setCurrentIndex(std::min(next, last));
}

void CallGrid::focusInEvent(QFocusEvent* event) {
    if (currentIndex() < 0)
        setCurrentIndex(0);
    else
        setCurrentIndex(currentIndex());
    QWidget::focusInEvent(event);
}

void CallGrid::focusOutEvent(QFocusEvent* event) {
    if (const int current = currentIndex(); current >= 0)
        update(cardRect(current).adjusted(-focusReach, -focusReach, focusReach, focusReach));
    QWidget::focusOutEvent(event);
}

void CallGrid::notifyAccessibility(int index, int event) const {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent note(const_cast<CallGrid*>(this), QAccessible::Event(event));
    if (index >= 0)
        note.setChild(index);
    QAccessible::updateAccessibility(&note);
}
