// SPDX-License-Identifier: MIT
#include "ui/monitoring/card_fit.h"

#include <QtMath>

#include <algorithm>

namespace {

// Chooses the columns, card size and text scale with which a number of cards fills an area. Each
// column count is tried and the one with the largest text scale wins; if that scale is under the
// minimum, the grid is packed at the minimum and the last place goes to the tile.
struct Cells {
    int columns, rows, width, height;
};

// The room of one cell when `columns` by `rows` cells share `area`.
Cells cellsOf(QSize area, int columns, int rows, const CardMeasure& m) {
    return {columns, rows, (area.width() - 2 * m.margin - (columns - 1) * m.gap) / columns,
            (area.height() - 2 * m.margin - (rows - 1) * m.gap) / rows};
}

qreal scaleIn(const Cells& cells, const CardMeasure& m) {
    if (cells.width <= 0 || cells.height <= 0)
        return 0;
    return std::min(
        {1.0, qreal(cells.width) / m.least.width(), qreal(cells.height) / m.least.height()});
}

// How many cells of the least scale fit along `length`.
int cellsAlong(int length, int least, const CardMeasure& m) {
    const int cell = qCeil(least * m.minScale);
    // One gap is added because n cells have only n - 1 gaps: length 340, margin 10, gap 10 and
    // cell 100 give 330 / 110 = 3.
    return std::max(1, (length - 2 * m.margin + m.gap) / (cell + m.gap));
}

CardFit fitOf(const Cells& cells, qreal scale, int shown, int hidden, const CardMeasure& m) {
    return {
        cells.columns,
        QSize(std::min(cells.width, m.largest.width()), std::min(cells.height, m.largest.height())),
        scale, shown, hidden};
}

} // namespace

CardFit fitCards(QSize area, int count, const CardMeasure& measure) {
    // An empty least size would make scaleIn() divide by zero.
    if (count <= 0 || measure.least.isEmpty())
        return fitOf(cellsOf(area, 1, 1, measure), 1.0, 0, 0, measure);
    Cells best{};
    qreal bestScale = -1;
    for (int columns = 1; columns <= count; ++columns) {
        const Cells cells = cellsOf(area, columns, (count + columns - 1) / columns, measure);
        // On a tie the fewer columns stay.
        if (const qreal scale = scaleIn(cells, measure); scale > bestScale) {
            best = cells;
            bestScale = scale;
        }
    }
    if (bestScale >= measure.minScale)
        return fitOf(best, bestScale, count, 0, measure);
    const int columns = cellsAlong(area.width(), measure.least.width(), measure);
    const int rows = cellsAlong(area.height(), measure.least.height(), measure);
    const int places = columns * rows;
    // With 12 places, 15 cards give 11 shown and 4 hidden.
    const int shown = count <= places ? count : places - 1;
    return fitOf(cellsOf(area, columns, rows, measure), measure.minScale, shown, count - shown,
                 measure);
}
