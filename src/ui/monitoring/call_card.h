// SPDX-License-Identifier: MIT
#pragma once

#include "routing/call_alert.h"
#include "ui/widgets/sizing.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include <chrono>
#include <optional>

class Cagri;
class QPainter;
class Translator;

/** What one call's card shows at a given moment; equal models draw the same pixels. */
struct CallCardData {
    QString callKey;     // which call: its butonkodu and tus
    QString name;        // masaadi
    QString request;     // istek, a named request in the language on screen
    QString clockText;   // HH:mm of the first press
    QString elapsedText; // the short text of the time since then
    bool late = false;   // waited longer than the delay setting
    QString lateText;    // "late" in the language on screen, for screen readers; empty if not
    int count = 1;       // presses so far
    QString owner;       // the console holding it, when the venue has several; else empty
    QString takenText;   // who is on it and since when, in the language on screen; else empty
    QString alert;       // how far its alert went untaken ("every phone alerted"); else empty

    QColor background() const;
    bool operator==(const CallCardData&) const = default;
};

/**
 * What accessibility tools read for a card: what it shows (table, request, elapsed time), that
 * it is late, who is on it, how far its alert went untaken, and the console that holds it.
 */
QString accessibleText(const CallCardData& card);

/** How far an untaken call's alert went, in the language on screen; empty while it has not. */
QString alertText(const Translator& translator, const CallAlert& alert);

/** The key that names an open call on screen: its button code and key pattern. */
QString callKeyOf(const QString& butonkodu, const QString& tus);

/** The delay setting as the int seconds a card compares with; 0 is off. */
int delayThreshold(std::chrono::seconds selectedGecikme);

/**
 * The card of `call` first pressed at `calledAtMs` (none when its time can't be read) at
 * `nowMs`, both milliseconds since the epoch, with the delay threshold `delaySeconds` (0 is off),
 * its texts in the translator's language. A taken call says who took it and how long ago.
 */
CallCardData buildCallCard(const Translator& translator, const Cagri& call,
                           std::optional<qint64> calledAtMs, qint64 nowMs, int delaySeconds);

/** "<name> on it · <how long>" of a taken call at `nowMs`; empty while nobody took it. */
QString takenText(const Translator& translator, const Cagri& call, qint64 nowMs);

/** Text sizes of the cards, scaled with the window. */
struct CardFonts {
    QFont name, request, small, badge, owner;
    int badgeDiameter = 28;

    static CardFonts forSizing(const Sizing& sizing);
    /** Every size times `factor`: a wall's smaller cards read alike, only smaller. */
    CardFonts scaled(qreal factor) const;
};

/** Where a card's texts go inside it: they start below its badge. */
int badgeClearance(const CardFonts& fonts);
/** The space kept between a card's edge and its texts. */
int cardPadding(int cardWidth);

/** Paints one card into `box`; the count badge reaches beyond its top-right corner. */
void paintCallCard(QPainter& painter, const QRect& box, const CallCardData& card,
                   const CardFonts& fonts);
