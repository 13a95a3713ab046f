// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QWidget>

/** One caption button, drawn in white line art like the system's own. */
class CaptionButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Minimise, Maximise, Restore, Close };

    CaptionButton(Glyph glyph, QWidget* parent);
    void setGlyph(Glyph glyph);
    Glyph glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintGlyph(QPainter& painter) const;

    Glyph glyph_;
};

/**
 * WindowButtons: minimise, maximise or restore, and close, for the frameless window. Close only
 * asks the window to close, which the window confirms first.
 */
class WindowButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 138;
    static constexpr int boxHeight = 50;

    explicit WindowButtons(QWidget* parent = nullptr);

    CaptionButton* minimiseButton() const { return minimise_; }
    CaptionButton* maximiseButton() const { return maximise_; }
    CaptionButton* closeButton() const { return close_; }

    /** What the buttons are called, for accessibility tools and tooltips. */
    struct Names {
        QString minimise, maximise, restore, close;
    };
    void setNames(const Names& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void minimiseOrRestore();
    void maximiseOrRestore();
    void followWindowState();

    CaptionButton* minimise_;
    CaptionButton* maximise_;
    CaptionButton* close_;
    QWidget* watchedWindow_ = nullptr;
    Names names_;
};
