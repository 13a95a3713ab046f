// SPDX-License-Identifier: MIT
#include "ui/monitoring/call_card.h"

#include "i18n/duration_text.h"
#include "i18n/meaning_text.h"
#include "i18n/translator.h"
#include "records/cagri.h"
#include "ui/widgets/theme.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <chrono>
#include <climits>

QColor CallCardData::background() const {
    return late ? theme::cardRed : theme::cardBlue;
}

QString accessibleText(const CallCardData& card) {
    QStringList parts{card.name, card.request, card.elapsedText};
    if (!card.lateText.isEmpty())
        parts << card.lateText;
    if (!card.takenText.isEmpty())
        parts << card.takenText;
    // The console that holds the call comes last, as on every screen that reads it aloud.
    if (!card.alert.isEmpty())
        parts << card.alert;
    if (!card.owner.isEmpty())
        parts << card.owner;
    return parts.join(QStringLiteral(", "));
}

QString alertText(const Translator& translator, const CallAlert& alert) {
    QStringList parts;
    if (alert.noPhone)
        parts << translator.text(QStringLiteral("card_no_phone"));
    if (alert.level == AlertLevel::Managers)
        parts << translator.text(QStringLiteral("card_managers_alerted"));
    else if (alert.level == AlertLevel::Everyone)
        parts << translator.text(QStringLiteral("card_everyone_alerted"));
    return parts.join(QStringLiteral(" · "));
}

QString callKeyOf(const QString& butonkodu, const QString& tus) {
    return butonkodu + QLatin1Char('/') + tus;
}

int delayThreshold(std::chrono::seconds selectedGecikme) {
    // Clamped: a huge stored value must not wrap round into a small one.
    return static_cast<int>(std::clamp<qint64>(selectedGecikme.count(), INT_MIN, INT_MAX));
}

CallCardData buildCallCard(const Translator& translator, const Cagri& call,
                           std::optional<qint64> calledAtMs, qint64 nowMs, int delaySeconds) {
    CallCardData card;
    card.callKey = callKeyOf(call.butonkodu(), call.tus());
    card.name = call.masaadi();
    card.request = shownMeaning(translator, call.istek());
    card.count = call.count();
    // A time that could be read is yyyy-MM-ddTHH:mm:ss..., local time: its HH:mm is the clock.
    card.clockText = calledAtMs ? call.zaman().mid(11, 5) : QStringLiteral("--:--");
    const qint64 elapsedMs = nowMs - calledAtMs.value_or(nowMs);
    card.elapsedText = shortDurationText(translator, std::chrono::milliseconds(elapsedMs));
    card.late = delaySeconds != 0 && elapsedMs / 1000 > delaySeconds;
    if (card.late)
        card.lateText = translator.text(QStringLiteral("card_late"));
    card.takenText = takenText(translator, call, nowMs);
    return card;
}

QString takenText(const Translator& translator, const Cagri& call, qint64 nowMs) {
    if (!call.isTaken())
        return {};
    const std::optional<QDateTime> at = parseIsoDateTime(call.takenAt());
    const qint64 sinceMs = at ? std::max<qint64>(0, nowMs - at->toMSecsSinceEpoch()) : 0;
    return translator.text(QStringLiteral("card_taken_by"),
                           {{QStringLiteral("name"), call.takenBy()},
                            {QStringLiteral("since"),
                             shortDurationText(translator, std::chrono::milliseconds(sinceMs))}});
}

namespace {

QFont sizedFont(qreal pixels, int minimum, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(qMax(minimum, qRound(pixels)));
    font.setWeight(weight);
    return font;
}

/**
 * `font`, made smaller (down to `minScale` of its size) until `width` pixels hold `text`: a
 * long table name reads better a little smaller than cut off.
 */
QFont shrunkToFit(QFont font, const QString& text, int width, qreal minScale) {
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural > width && natural > 0) {
        const int size = font.pixelSize();
        font.setPixelSize(qMax(qCeil(size * minScale), size * width / natural));
    }
    return font;
}

void drawLine(QPainter& painter, const QRect& box, int flags, const QFont& font,
              const QString& text) {
    painter.setFont(font);
    painter.drawText(box, flags, QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

// A small clock face: a late card says so without relying on its colour.
void paintLateMark(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setPen(QPen(Qt::white, qMax(1.5, box.width() / 9)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    const QPointF c = box.center();
    painter.drawLine(c, c + QPointF(0, -box.height() * 0.3));
    painter.drawLine(c, c + QPointF(box.width() * 0.22, 0));
    painter.restore();
}

void paintBottomRow(QPainter& painter, const QRect& row, const CallCardData& card,
                    const QFont& small) {
    // Fitted to the longest row there can be, not to this card's: every card then shows its
    // times at one size, which does not jump as the minutes go by (the "0" holds the place of
    // the late mark).
    const QFont font = shrunkToFit(small, QStringLiteral("00:00  0 59dk 59sn"), row.width(), 0.75);
    const QFontMetrics metrics(font);
    // One pixel more than its advance: rounding must never elide the clock.
    const int clockWidth = metrics.horizontalAdvance(card.clockText) + 1;
    drawLine(painter, QRect(row.left(), row.top(), clockWidth, row.height()),
             Qt::AlignLeft | Qt::AlignVCenter, font, card.clockText);
    const QRect elapsed = row.adjusted(clockWidth, 0, 0, 0);
    drawLine(painter, elapsed, Qt::AlignRight | Qt::AlignVCenter, font, card.elapsedText);
    if (!card.late)
        return;
    const int mark = metrics.ascent();
    const int textWidth = qMin(metrics.horizontalAdvance(card.elapsedText), elapsed.width());
    const QRectF box(elapsed.right() - textWidth - mark - mark / 3.0, row.center().y() - mark / 2.0,
                     mark, mark);
    if (box.left() >= elapsed.left())
        paintLateMark(painter, box);
}

// Who is on the call: a check mark and the name, bold, so a glance tells taken from waiting.
void paintTaken(QPainter& painter, const QRect& row, const QString& text, const QFont& small) {
    QFont font = small;
    font.setWeight(QFont::Bold);
    const QString line = QString(QChar(0x2713)) + QLatin1Char(' ') + text;
    painter.save();
    painter.setPen(theme::takenMark);
    drawLine(painter, row, Qt::AlignCenter, shrunkToFit(font, line, row.width(), 0.6), line);
    painter.restore();
}

// The console that holds the call, small in the top-left corner, clear of the badge.
void paintOwner(QPainter& painter, const QRect& card, const QString& owner, int pad,
                const CardFonts& fonts) {
    const int height = qMax(badgeClearance(fonts), QFontMetrics(fonts.owner).height()) - 2;
    const QRect band(card.left() + pad, card.top() + 2, card.width() - pad - fonts.badgeDiameter,
                     height);
    painter.setPen(theme::ownerMark);
    // A little smaller rather than cut: the time a card was last known ends the line.
    drawLine(painter, band, Qt::AlignLeft | Qt::AlignVCenter,
             shrunkToFit(fonts.owner, owner, band.width(), 0.75), owner);
}

void paintBadge(QPainter& painter, const QRect& card, int count, const CardFonts& fonts) {
    const int d = fonts.badgeDiameter;
    const QRect badge(card.right() - d * 2 / 3, card.top() - d / 3, d, d);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::badgeGrey);
    painter.drawEllipse(badge);
    painter.setPen(Qt::black);
    painter.setFont(shrunkToFit(fonts.badge, QString::number(count), d - 6, 0.6));
    painter.drawText(badge, Qt::AlignCenter, QString::number(count));
}

} // namespace

int badgeClearance(const CardFonts& fonts) {
    return fonts.badgeDiameter * 2 / 3 - 4;
}

int cardPadding(int cardWidth) {
    return qMax(6, cardWidth / 18);
}

CardFonts CardFonts::scaled(qreal factor) const {
    CardFonts fonts = *this;
    for (QFont* font : {&fonts.name, &fonts.request, &fonts.small, &fonts.badge, &fonts.owner})
        font->setPixelSize(qMax(1, qRound(font->pixelSize() * factor)));
    fonts.badgeDiameter = qMax(1, qRound(badgeDiameter * factor));
    return fonts;
}

CardFonts CardFonts::forSizing(const Sizing& sizing) {
    CardFonts fonts;
    fonts.name = sizedFont(sizing.textSize(18), 16, QFont::Bold);
    fonts.request = sizedFont(sizing.textSize(15), 14, QFont::DemiBold);
    fonts.small = sizedFont(sizing.textSize(13.5), 12);
    fonts.badge = sizedFont(sizing.textSize(13), 13, QFont::Bold);
    fonts.owner = sizedFont(sizing.textSize(11), 11, QFont::DemiBold);
    fonts.badgeDiameter = qMax(26, qRound(fonts.badge.pixelSize() * 1.9));
    return fonts;
}

void paintCallCard(QPainter& painter, const QRect& box, const CallCardData& card,
                   const CardFonts& fonts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card.background());
    painter.drawRoundedRect(box, 8, 8);
    if (card.late) {
        // A heavier edge, seen without telling red from blue.
        painter.setPen(QPen(theme::lateCardEdge, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(box).adjusted(2, 2, -2, -2), 7, 7);
    }

    const int pad = cardPadding(box.width());
    // The name starts below the badge, so it can use the card's whole width.
    const QRect inner = box.adjusted(pad, qMax(pad, badgeClearance(fonts)), -pad, -pad);
    const QFont name = shrunkToFit(fonts.name, card.name, inner.width(), 0.6);
    const int nameHeight = QFontMetrics(fonts.name).height();
    const int smallHeight = QFontMetrics(fonts.small).height();
    painter.setPen(Qt::white);
    drawLine(painter, QRect(inner.left(), inner.top(), inner.width(), nameHeight), Qt::AlignCenter,
             name, card.name);
    const int takenHeight = card.takenText.isEmpty() ? 0 : smallHeight;
    const QRect middle(inner.left(), inner.top() + nameHeight, inner.width(),
                       inner.height() - nameHeight - smallHeight - takenHeight);
    painter.setFont(shrunkToFit(fonts.request, card.request, inner.width(), 0.7));
    painter.drawText(middle, Qt::AlignCenter | Qt::TextWordWrap, card.request);
    if (takenHeight > 0)
        paintTaken(painter, QRect(inner.left(), middle.bottom() + 1, inner.width(), takenHeight),
                   card.takenText, fonts.small);
    paintBottomRow(
        painter, QRect(inner.left(), inner.bottom() - smallHeight + 1, inner.width(), smallHeight),
        card, fonts.small);
    // The escalation shares the corner line with the owner, after it: both are short.
    QStringList cornerParts;
    for (const QString* part : {&card.owner, &card.alert})
        if (!part->isEmpty())
            cornerParts << *part;
    const QString corner = cornerParts.join(QStringLiteral(" · "));
    if (!corner.isEmpty())
        paintOwner(painter, box, corner, pad, fonts);
    paintBadge(painter, box, card.count, fonts);
    painter.restore();
}
