// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

/**
 * What the cards of a wall need, measured at the console's own card size (scale 1): the
 * room their texts take at the least, the card they grow to at the most, and the space
 * around and between them. Smaller scales shrink the texts and that room alike.
 */
struct CardMeasure {
    QSize least;   // the texts' room at scale 1
    QSize largest; // the console's own card: a wall card grows no larger
    int margin = 0;
    int gap = 0;
    qreal minScale = 1.0; // the smallest scale still read across a room
};

/** How a wall lays out its cards: as many as fit, oldest first, then one "+N more" tile. */
struct CardFit {
    int columns = 1;
    QSize card;        // each card's size, gaps excluded
    qreal scale = 1.0; // the texts' scale against the console's own card
    int shown = 0;     // cards drawn, from the first
    int hidden = 0;    // cards the "+N more" tile stands for; 0: no tile

    bool operator==(const CardFit&) const = default;
};

/**
 * The largest cards with which all `count` cards fit in `area`, none smaller than the least
 * scale; when even that is too large, the least scale with every place but the last given to a
 * card and the last to the tile.
 */
CardFit fitCards(QSize area, int count, const CardMeasure& measure);
