// SPDX-License-Identifier: MIT
#pragma once

#include "ui/pages/call_card.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

/**
 * CallGrid: the cards of the active calls, four to a row, painted by one widget. A change
 * repaints only the cards whose model changed, so a new press reaches the screen in the next
 * frame however many calls are open. Each card on screen is kept as an image until its model
 * changes: a banner sliding over the grid then costs copies, not text layout.
 */
class CallGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int columns = 4;

    explicit CallGrid(QWidget* parent = nullptr);

    void setCards(std::vector<CallCardModel> cards);
    const std::vector<CallCardModel>& cards() const { return cards_; }
    void setSizing(const Sizing& sizing);

    /** Where card `index` is drawn, without its badge. */
    QRect cardRect(int index) const;
    int cardAt(QPoint point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void cardTapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        int left, top, cardWidth, cardHeight, gap;
    };
    Geometry geometryFor(int width) const;
    int margin() const;
    int spacing() const;
    QRect paintedRect(int index) const;
    const QPixmap& imageOf(int index);

    std::vector<CallCardModel> cards_;
    std::vector<QPixmap> images_; // parallel to cards_; null until painted
    CardFonts fonts_;
    int pressed_ = -1;
};
