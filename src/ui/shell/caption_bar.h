// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class Translator;
class WindowButtons;

/**
 * CaptionBar: the window's own title bar. The title area moves the window when dragged and
 * maximises or restores it on a double click; the caption buttons sit at the end on desktops.
 */
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 50;

    explicit CaptionBar(Translator& translator, QWidget* parent = nullptr);

    QString title() const;
    WindowButtons* windowButtons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void retranslate();

    Translator& translator_;
    QLabel* title_;
    WindowButtons* buttons_ = nullptr;
    bool pressed_ = false;
    QPoint pressAt_;
    Subscription localeSubscription_;
};

/** The caption bar of the main window. */
CaptionBar* buildCaptionBar(Translator& translator, QWidget* parent);
