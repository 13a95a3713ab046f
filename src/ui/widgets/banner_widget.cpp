// SPDX-License-Identifier: MIT
#include "ui/widgets/banner_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints a banner by hand: a rounded box, an icon made of simple strokes, the title and the
// message, coloured by kind and by light or dark theme. fitTo() fixes the size and the number of
// message lines and drops the cached image; the next paint event renders the content into a
// pixmap, which later paints only copy. Measuring and painting share the same fonts, margins and
// wrapping, so a change to one must be made in the other. For screen readers the widget is exposed
// as an alert and announced whenever it is shown.
constexpr int padding = 14;
constexpr int iconSize = 20;
// 14 + 20 + 12 = 46, so a banner 360 wide leaves 360 - 46 - 14 = 300 for its text.
constexpr int textLeft = padding + iconSize + 12;

struct KindColours {
    QColor lightBackground, darkBackground, lightAccent, darkAccent;
};

KindColours coloursOf(BannerKind kind) {
    switch (kind) {
    case BannerKind::Success:
        return {QColor(0xDF, 0xF6, 0xDD), QColor(0x39, 0x3D, 0x1B), QColor(0x10, 0x7C, 0x10),
                QColor(0x6C, 0xCB, 0x5F)};
    case BannerKind::Warning:
        return {QColor(0xFF, 0xF4, 0xCE), QColor(0x43, 0x35, 0x19), QColor(0x9D, 0x5D, 0x00),
                QColor(0xFC, 0xE1, 0x00)};
    case BannerKind::Error:
        return {QColor(0xFD, 0xE7, 0xE9), QColor(0x44, 0x27, 0x26), QColor(0xC4, 0x2B, 0x1C),
                QColor(0xFF, 0x99, 0xA4)};
    // Info leaves the switch for the return below it, which also covers a value that matches no
    // case.
    case BannerKind::Info:
        break;
    }
    return {QColor(0xE6, 0xF0, 0xFA), QColor(0x2B, 0x2B, 0x2B), QColor(0x00, 0x5F, 0xB8),
            QColor(0x60, 0xCD, 0xFF)};
}

QFont titleFont() {
    QFont font;
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont messageFont() {
    QFont font;
    font.setPixelSize(14);
    return font;
}

// The rectangle is far taller than a banner's text needs, so only `width` decides where lines
// break.
int wrappedHeight(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text)
        .height();
}

// `text` wrapped at `width`, cut to `lines` lines, the last one ending in an ellipsis.
QString cutToLines(const QFont& font, const QString& text, int width, int lines) {
    const QFontMetrics metrics(font);
    QString rest = text;
    QStringList kept;
    // Only the lines before the last are broken here; the last takes all that remains and is
    // elided. The loop ends early once the rest fits on one line.
    while (int(kept.size()) < lines - 1 && metrics.horizontalAdvance(rest) > width) {
        // The longest start of `rest` that fits, broken at a space where there is one.
        int fit = rest.size();
        // Stops at one character even if that is too wide, so each pass uses up some text and the
        // loop ends.
        while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > width)
            --fit;
        // The search includes the character just after the fitting part, so a word ending exactly
        // at the edge stays whole: for "save the file" with 8 characters fitting, the space at 8
        // is found and "save the" is kept. A space at 0 is refused, as it would give an empty
        // line.
        if (const int space = rest.lastIndexOf(QLatin1Char(' '), fit); space > 0)
            fit = space;
        kept << rest.left(fit);
        rest = rest.mid(fit).trimmed();
    }
    kept << metrics.elidedText(rest, Qt::ElideRight, width);
    return kept.join(QLatin1Char('\n'));
}

// Null leaves the object to Qt's other factories, so other widgets keep their usual interface.
QAccessibleInterface* alertAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("BannerWidget") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
}

} // namespace

BannerWidget::BannerWidget(const Banner& banner, QString title, QString message, PageId page,
                           QWidget* parent)
    : QWidget(parent)
    , banner_(banner)
    , title_(std::move(title))
    , message_(std::move(message))
    , page_(page) {
    // A static initialiser runs once per process, so the factory is installed with the first
    // banner and not again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(alertAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(title_);
    setAccessibleDescription(message_);
    fitTo(bannerWidth);
}

// Adds up the same parts as layoutHeight(), with one title line and two message lines; the two
// must change together.
int BannerWidget::compactHeight() {
    const int line = QFontMetrics(messageFont()).lineSpacing();
    return padding + QFontMetrics(titleFont()).height() + 4 + 2 * line + padding;
}

void BannerWidget::fitTo(int width, int maxHeight) {
    resize(width, 0); // textWidth() follows the width
    messageLines_ = 0;
    int height = layoutHeight(width);
    if (maxHeight > 0 && height > maxHeight && !message_.isEmpty()) {
        // What is left for the message after both paddings, the title and the gap of 4. With a
        // maxHeight of 90, a title 20 high and a line spacing of 18, that is 90 - 28 - 20 - 4 =
        // 38, so two lines. One line is kept even when there is room for none.
        const int room =
            maxHeight - padding * 2 - wrappedHeight(titleFont(), title_, textWidth()) - 4;
        messageLines_ = qMax(1, room / QFontMetrics(messageFont()).lineSpacing());
        height = maxHeight;
    }
    // Dropped even if the size stays the same, because the number of message lines may have
    // changed and paintEvent() compares only sizes.
    image_ = QPixmap();
    resize(width, height);
    update();
}

int BannerWidget::textWidth() const {
    return width() - textLeft - padding;
}

QString BannerWidget::shownMessage() const {
    return messageLines_ > 0 ? cutToLines(messageFont(), message_, textWidth(), messageLines_)
                             : message_;
}

// This runs on every show, so a banner that was hidden in the strip's fold is announced again when
// it returns.
void BannerWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QColor BannerWidget::background() const {
    const KindColours colours = coloursOf(banner_.kind);
    return banner_.dark ? colours.darkBackground : colours.lightBackground;
}

QColor BannerWidget::accent() const {
    const KindColours colours = coloursOf(banner_.kind);
    return banner_.dark ? colours.darkAccent : colours.lightAccent;
}

int BannerWidget::layoutHeight(int width) const {
    const int text = width - textLeft - padding;
    int height = padding + wrappedHeight(titleFont(), title_, text);
    if (!message_.isEmpty())
        height += 4 + wrappedHeight(messageFont(), message_, text);
    // A short text must not cut off the icon: the least height is 28 + 20 = 48.
    return qMax(height + padding, padding * 2 + iconSize);
}

void BannerWidget::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The image is held in device pixels, so a resize or a move to a screen with another scale
    // makes it stale.
    if (image_.isNull() || image_.size() != size() * ratio) {
        image_ = QPixmap(size() * ratio);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::transparent);
        // This painter ends with the block, before the image is drawn onto the widget.
        QPainter content(&image_);
        paintContent(content);
    }
    QPainter(this).drawPixmap(0, 0, image_);
}

void BannerWidget::paintContent(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the one pixel wide border falls on whole pixels and stays
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(banner_.dark ? QColor(0x1C, 0x1C, 0x1C) : QColor(0xD6, 0xD6, 0xD6), 1));
    painter.setBrush(background());
    painter.drawRoundedRect(box, 6, 6);
    paintIcon(painter, QRectF(padding, padding, iconSize, iconSize));

    painter.setPen(banner_.dark ? Qt::white : QColor(0x1B, 0x1B, 0x1B));
    const int titleHeight = wrappedHeight(titleFont(), title_, textWidth());
    painter.setFont(titleFont());
    painter.drawText(QRect(textLeft, padding, textWidth(), titleHeight), Qt::TextWordWrap, title_);
    painter.setFont(messageFont());
    // The cut message already carries its line breaks, which the drawing keeps.
    painter.drawText(QRect(textLeft, padding + titleHeight + 4, textWidth(), height()),
                     Qt::TextWordWrap, shownMessage());
}

void BannerWidget::paintIcon(QPainter& painter, const QRectF& box) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent());
    painter.drawEllipse(box);
    // Dark banners have a light accent, so their mark is dark. The round cap makes the single
    // points below show as dots.
    QPen mark(banner_.dark ? QColor(0x1C, 0x1C, 0x1C) : Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    switch (banner_.kind) {
    case BannerKind::Success:
        painter.drawPolyline(
            QPolygonF{c + QPointF(-4.5, 0.5), c + QPointF(-1.5, 3.5), c + QPointF(4.5, -3.0)});
        break;
    case BannerKind::Error:
        painter.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
        painter.drawLine(c + QPointF(3.5, -3.5), c + QPointF(-3.5, 3.5));
        break;
    case BannerKind::Warning:
        painter.drawLine(c + QPointF(0, -5), c + QPointF(0, 1.5));
        painter.drawPoint(c + QPointF(0, 5));
        break;
    case BannerKind::Info:
        painter.drawPoint(c + QPointF(0, -5));
        painter.drawLine(c + QPointF(0, -1.5), c + QPointF(0, 5));
        break;
    }
}
