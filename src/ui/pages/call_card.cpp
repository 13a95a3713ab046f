// SPDX-License-Identifier: MIT
#include "ui/pages/call_card.h"

#include "calls/cagri.h"
#include "settings/settings_controller.h"
#include "ui/theme.h"

#include <QPainter>

#include <chrono>

// Turns a call into the texts and late flag of a card, then paints such a card with a prepared set
// of fonts. The current time and the delay are passed in, so building a card reads no clock or
// setting itself. The late flag is settled when the card is built, and painting only picks the
// colour from it.
QColor CallCardModel::background() const {
    return late ? theme::cardRed : theme::cardBlue;
}

// Text that is not a whole number gives 0, which _buildCallCard takes as "never late": "30" gives
// 30, "off" gives 0.
int delayThreshold(const QString& selectedGecikme) {
    bool ok = false;
    const int seconds = selectedGecikme.toInt(&ok);
    return ok ? seconds : 0;
}

CallCardModel _buildCallCard(const Cagri& call, const QDateTime& now, int delaySeconds) {
    CallCardModel card;
    card.name = call.masaadi();
    card.request = call.istek();
    card.count = call.count();
    const std::optional<QDateTime> calledAt = parseIsoDateTime(call.zaman());
    // A call time that cannot be parsed counts as now, so the card shows "--:--" with no time
    // elapsed and does not turn late.
    const QDateTime since = calledAt.value_or(now);
    card.clockText = calledAt ? since.toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
    const qint64 elapsedMs = since.msecsTo(now);
    card.elapsedText = SettingsController::formatDuration(std::chrono::milliseconds(elapsedMs));
    // Compares whole seconds, strictly: with a delay of 30, a wait of 30,999 ms counts as 30 and
    // is not late, 31,000 ms is.
    card.late = delaySeconds != 0 && elapsedMs / 1000 > delaySeconds;
    return card;
}

namespace {

QFont sizedFont(qreal pixels, int minimum, QFont::Weight weight = QFont::Normal) {
    QFont font;
    // The minimum keeps text legible on small windows, and the pixel size above zero, as QFont
    // requires.
    font.setPixelSize(qMax(minimum, qRound(pixels)));
    font.setWeight(weight);
    return font;
}

// Draws one line, cut with an ellipsis where it is wider than the box.
void drawFitted(QPainter& painter, const QRect& box, int flags, const QFont& font,
                const QString& text) {
    painter.setFont(font);
    painter.drawText(box, flags, QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace

CardFonts CardFonts::forSizing(const Sizing& sizing) {
    CardFonts fonts;
    fonts.name = sizedFont(sizing.textSize(18), 16, QFont::Bold);
    fonts.request = sizedFont(sizing.textSize(15), 13, QFont::DemiBold);
    fonts.small = sizedFont(sizing.textSize(12), 11);
    fonts.badge = sizedFont(sizing.textSize(12), 12, QFont::Bold);
    // The badge grows with its font but not below 26: a 12 px font gives 23, raised to 26, and a
    // 20 px font gives 38.
    fonts.badgeDiameter = qMax(26, qRound(fonts.badge.pixelSize() * 1.9));
    return fonts;
}

// The badge is drawn partly outside `box`, above and to the right, so the caller must leave room
// there; CallGrid::paintedRect does. The painter's state is restored at the end.
void paintCallCard(QPainter& painter, const QRect& box, const CallCardModel& card,
                   const CardFonts& fonts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card.background());
    painter.drawRoundedRect(box, 8, 8);

    const int pad = qMax(8, box.width() / 16);
    const QRect inner = box.adjusted(pad, pad, -pad, -pad);
    const int nameHeight = QFontMetrics(fonts.name).height();
    const int smallHeight = QFontMetrics(fonts.small).height();
    painter.setPen(Qt::white);
    drawFitted(painter, QRect(inner.left(), inner.top(), inner.width(), nameHeight),
               Qt::AlignCenter, fonts.name, card.name);
    const QRect middle(inner.left(), inner.top() + nameHeight, inner.width(),
                       inner.height() - nameHeight - smallHeight);
    painter.setFont(fonts.request);
    painter.drawText(middle, Qt::AlignCenter | Qt::TextWordWrap, card.request);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 that makes this line end
    // exactly there.
    const QRect bottom(inner.left(), inner.bottom() - smallHeight + 1, inner.width(), smallHeight);
    const int clockWidth = bottom.width() * 2 / 5;
    drawFitted(painter, QRect(bottom.left(), bottom.top(), clockWidth, smallHeight),
               Qt::AlignLeft | Qt::AlignVCenter, fonts.small, card.clockText);
    drawFitted(painter, bottom.adjusted(clockWidth, 0, 0, 0), Qt::AlignRight | Qt::AlignVCenter,
               fonts.small, card.elapsedText);

    const int d = fonts.badgeDiameter;
    // With a diameter of 26 the badge starts 17 px left of the card's right edge and 8 px above
    // its top.
    const QRect badge(box.right() - d * 2 / 3, box.top() - d / 3, d, d);
    painter.setBrush(theme::badgeGrey);
    painter.drawEllipse(badge);
    painter.setPen(Qt::black);
    painter.setFont(fonts.badge);
    painter.drawText(badge, Qt::AlignCenter, QString::number(card.count));
    painter.restore();
}
