// SPDX-License-Identifier: MIT
// CallGrid fitted to its area (a wall): the size of its cards, and the "+N more" tile.
#include "ui/monitoring/call_grid.h"

#include "ui/widgets/theme.h"

#include <QPainter>

namespace {
// A table name on a wall, in pixels at 1920 x 1080, that is still read across the room.
constexpr qreal wallNamePixels = 28;
// The longest lines a wall card must hold unshrunk: a table's name and the bottom row.
const QString wallNameSample = QStringLiteral("Terrace 12");
const QString wallRowSample = QStringLiteral("00:00  0 59dk 59sn");
} // namespace

void CallGrid::fitToArea(std::function<QString(int hidden)> moreText) {
    moreText_ = std::move(moreText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    refit();
}

int CallGrid::shownCount() const {
    return fitsToArea() ? std::min(fit_.shown, int(cards_.size())) : int(cards_.size());
}

QRect CallGrid::moreTileRect() const {
    return fit_.hidden > 0 ? cardRect(fit_.shown) : QRect();
}

QString CallGrid::moreText() const {
    return fit_.hidden > 0 ? moreText_(fit_.hidden) : QString();
}

void CallGrid::retranslate() {
    setAccessibleDescription(moreText());
    update(moreTileRect());
}

CardMeasure CallGrid::measure() const {
    // The console's own card at this width is the largest; the least holds a table's name and
    // the bottom row at full size, the request on one and a half lines.
    const Geometry largest = scrollGeometryFor(width());
    const int textWidth = qMax(QFontMetrics(fonts_.name).horizontalAdvance(wallNameSample),
                               QFontMetrics(fonts_.small).horizontalAdvance(wallRowSample) * 3 / 4);
    const int leastWidth = textWidth + 2 * qMax(6, textWidth / 16);
    const int leastHeight = badgeClearance(fonts_) + QFontMetrics(fonts_.name).height() +
                            QFontMetrics(fonts_.request).height() * 3 / 2 +
                            QFontMetrics(fonts_.small).height() + cardPadding(leastWidth);
    const qreal screenScale = qMin(sizing_.width / 1920.0, sizing_.height / 1080.0);
    const qreal leastName = qMax(16.0, wallNamePixels * screenScale);
    return {QSize(leastWidth, leastHeight), QSize(largest.cardWidth, largest.cardHeight), margin(),
            spacing(), qMin(1.0, leastName / fonts_.name.pixelSize())};
}

void CallGrid::refit() {
    const CardFit was = fit_;
    fit_ = fitsToArea() ? fitCards(size(), int(cards_.size()), measure()) : CardFit{};
    fitFonts_ = fonts_.scaled(fit_.scale);
    if (fit_.columns != was.columns || fit_.card != was.card || fit_.scale != was.scale) {
        std::fill(images_.begin(), images_.end(), QPixmap());
        update();
    } else if (fit_.hidden != was.hidden) {
        redraw(fit_.shown, fit_.shown + 1);
    }
    if (fit_.hidden != was.hidden)
        setAccessibleDescription(moreText());
}

void CallGrid::paintMoreTile(QPainter& painter) const {
    const QRect tile = moreTileRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::moreTile);
    painter.drawRoundedRect(tile, 8, 8);
    painter.setPen(Qt::white);
    QFont font = fitFonts_.name;
    const QString text = moreText();
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    const int room = tile.width() - 2 * cardPadding(tile.width());
    if (natural > room && natural > 0)
        font.setPixelSize(qMax(8, font.pixelSize() * room / natural));
    painter.setFont(font);
    painter.drawText(tile, Qt::AlignCenter, text);
    painter.restore();
}
