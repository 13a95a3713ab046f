// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QStackedLayout;

enum class ScreenSize { small, large };

/**
 * Sizing: the drawable area as the last layout saw it (logical pixels, the display's pixel
 * ratio) and the sizes pages derive from it, so the console reads the same on a laptop and on
 * a wall screen.
 */
struct Sizing {
    int width = 0;
    int height = 0;
    qreal pixelRatio = 1.0;

    qreal aspectRatio() const { return height == 0 ? 0.0 : qreal(width) / qreal(height); }
    qreal widthPercent(qreal n) const { return width * n / 100.0; }
    qreal heightPercent(qreal n) const { return height * n / 100.0; }
    /** The text size for step n; grows with both sides of the area. */
    qreal textSize(qreal n) const {
        return n * ((heightPercent(n) + widthPercent(n) + pixelRatio * aspectRatio()) / 2.08) /
               100.0;
    }
    /** large from 600 logical pixels of width on. */
    ScreenSize screenSize() const { return width >= 600 ? ScreenSize::large : ScreenSize::small; }
    bool drawable() const { return width > 0 && height > 0; }

    bool operator==(const Sizing&) const = default;
};

/**
 * SizingLayer: holds one content widget, which is not shown while the area has no width or no
 * height. Its sizing is always its current geometry: a resize lays the content out before the
 * layer's own resizeEvent runs, and the content must already see the new size then.
 */
class SizingLayer : public QWidget {
    Q_OBJECT
public:
    explicit SizingLayer(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    Sizing sizing() const { return Sizing{width(), height(), devicePixelRatioF()}; }
    ScreenSize getScreenSize() const { return sizing().screenSize(); }

    /** The nearest sizing layer around `widget` (itself included), or none. */
    static const SizingLayer* of(const QWidget* widget);

signals:
    void sizingChanged(const Sizing& sizing);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void announce();

    Sizing announced_; // the sizing last told to sizingChanged
    QWidget* content_ = nullptr;
};

/** The sizing around `widget`, or one made from the widget's own size when there is none. */
Sizing sizingOf(const QWidget* widget);
