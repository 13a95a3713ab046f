// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "ui/monitoring/call_card.h"
#include "ui/monitoring/card_fit.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

/**
 * CallGrid: the cards of the active calls, four to a row, painted by one widget. A change
 * repaints only the cards whose model changed or that moved, so a new press reaches the screen
 * in the next frame however many calls are open. Each card on screen is kept as an image until
 * its model changes: a banner sliding over the grid then costs copies, not text layout.
 *
 * A tap (press and release within the card pressed) and Enter or Space on the focused card
 * name the card's call, never its place: the list may change between press and release.
 * The arrow keys move the focus between cards; accessibility tools see each card as an item.
 *
 * Fitted to its area (a wall), it chooses the columns and the card size so that every card is
 * seen, its texts no smaller than read across a room; past that it draws the oldest that fit
 * and, in the last place, a tile that counts the others.
 */
class CallGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int scrollColumns = 4;

    explicit CallGrid(QWidget* parent = nullptr);

    /**
     * From now on the cards fit the grid's own size instead of growing downwards; `moreText`
     * gives the tile's text for the number of cards it stands for.
     */
    void fitToArea(std::function<QString(int hidden)> moreText);
    bool fitsToArea() const { return bool(moreText_); }
    /** The cards drawn, from the first; the others are counted by the tile. */
    int shownCount() const;
    /** How many cards the "+N more" tile stands for; 0 without a tile. */
    int hiddenCount() const { return fit_.hidden; }
    /** Where the "+N more" tile is drawn; empty without one. */
    QRect moreTileRect() const;
    /** The tile's text as on screen; empty without one. */
    QString moreText() const;
    int columns() const { return fitsToArea() ? fit_.columns : scrollColumns; }
    /** The card texts' size: the wall's scale of the console's own. */
    const CardFonts& cardFonts() const { return fitFonts_; }
    /** The language changed: the tile's text is asked again. */
    void retranslate();

    /** All cards anew: each is compared with the one at its place before. */
    void setCards(std::vector<CallCardData> cards);
    /**
     * The cards that `change` names, taken from `cards` (the whole new set): only those are
     * built anew; the cards that only moved keep their images. A reset is setCards().
     */
    void applyChange(const ListChange& change, const std::vector<CallCardData>& cards);
    const std::vector<CallCardData>& cards() const { return cards_; }
    void setSizing(const Sizing& sizing);

    /** Where card `index` is drawn, without its badge. */
    QRect cardRect(int index) const;
    int cardAt(QPoint point) const;
    /** The card with the keyboard focus, or -1. */
    int currentIndex() const;
    void setCurrentIndex(int index);
    /** Asks to close card `index`'s call, as a tap does (for the keyboard and accessibility). */
    void activate(int index);

    bool hasHeightForWidth() const override { return !fitsToArea(); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void cardTapped(const QString& callKey);
    /** The focused card moved; the area that should be scrolled into view. */
    void currentCardMoved(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        int left, top, cardWidth, cardHeight, gap;
    };
    Geometry geometryFor(int width) const;
    Geometry scrollGeometryFor(int width) const;
    int margin() const;
    int spacing() const;
    QRect paintedRect(int index) const;
    int indexOf(const QString& callKey) const;
    const QPixmap& imageOf(int index);
    void invalidateChanged(const std::vector<CallCardData>& next);
    struct Before {
        std::size_t count;
        int current;
    };
    Before before() const { return {cards_.size(), currentIndex()}; }
    void afterChange(const Before& before);
    void redraw(int from, int to);
    void paintFocus(QPainter& painter) const;
    void moveCurrent(int step);
    void notifyAccessibility(int index, int event) const;
    void refit();
    CardMeasure measure() const;
    void paintMoreTile(QPainter& painter) const;

    std::vector<CallCardData> cards_;
    std::vector<QPixmap> images_; // parallel to cards_; null until painted
    Sizing sizing_;
    CardFonts fonts_;    // the console's own card texts, from the window's size
    CardFonts fitFonts_; // what cards are drawn with: fonts_, or a wall's scale of them
    CardFit fit_;
    std::function<QString(int)> moreText_;
    QString pressedKey_; // the call whose card the mouse went down on
    QRect pressedRect_;  // where that card was at the time
    QString currentKey_; // the call whose card has the keyboard focus
};
