// SPDX-License-Identifier: MIT
#include "tour_shots.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace {

QPixmap capture(QWidget& window, bool withDialogs) {
    // Off X the window paints itself and its child widgets, so `withDialogs` changes nothing
    // there.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return window.grab();
    if (!withDialogs)
        return window.screen()->grabWindow(window.winId());
    // Taken from the root window (id 0) over the frame's rectangle, so whatever lies on top is
    // caught too, with the title bar if there is one.
    const QRect area = window.frameGeometry();
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

} // namespace

TourShots::TourShots(const char* program, const QDir& out, const QString& tag)
    : program_(program)
    , out_(out)
    , tag_(tag) {
    // "." makes the folder itself, missing parents included.
    out_.mkpath(QStringLiteral("."));
}

void TourShots::shoot(QWidget& window, const QString& scene, bool withDialogs) {
    // Scene "60-banner-burst" with tag "tr" gives 60-banner-burst-tr.png.
    const QString path = out_.filePath(scene + QLatin1Char('-') + tag_ + ".png");
    if (capture(window, withDialogs).save(path))
        std::printf("%s\n", qPrintable(path));
    else
        fail(QStringLiteral("cannot write ") + path);
}

void TourShots::fail(const QString& why) {
    std::fprintf(stderr, "%s: %s\n", program_, qPrintable(why));
    ++failures_;
}
