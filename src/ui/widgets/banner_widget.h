// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <QPixmap>
#include <QWidget>

/**
 * BannerWidget: one notification drawn: the kind's colour and icon, title and message, in the
 * language that was on screen when it came. Screen readers meet it as an alert whose name is
 * the title and whose description is the message, and are told when it appears.
 */
class BannerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int bannerWidth = 360;
    /** The height of a banner whose title takes one line and its message at most two. */
    static int compactHeight();

    BannerWidget(const Banner& banner, QString title, QString message, PageId page,
                 QWidget* parent);

    const Banner& banner() const { return banner_; }
    const QString& title() const { return title_; }
    const QString& message() const { return message_; }
    PageId page() const { return page_; }
    /** The colour the banner is filled with, which tells its kind at a glance. */
    QColor background() const;
    /**
     * Lays the banner out `width` wide, its message cut to what `maxHeight` holds (the whole
     * text stays its accessible description); a height of 0 holds everything.
     */
    void fitTo(int width, int maxHeight = 0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QColor accent() const;
    void paintIcon(QPainter& painter, const QRectF& box) const;
    void paintContent(QPainter& painter) const;
    int layoutHeight(int width) const;
    int textWidth() const;
    QString shownMessage() const;

    Banner banner_;
    QString title_;
    QString message_;
    PageId page_;
    int messageLines_ = 0; // the lines of the message shown; 0: all
    QPixmap image_;        // drawn once: the banner slides, its content never changes
};
