// SPDX-License-Identifier: MIT
#include "ui/icons.h"

#include "core/assets.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>

namespace icons {

// The first name in the list that is installed wins; with neither the result is empty, which sends
// render() to the SVG files. The search runs once, so a font installed later is not noticed until
// the next start.
QString platformIconFont() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* name : {"Segoe Fluent Icons", "Segoe MDL2 Assets"})
            if (families.contains(QLatin1String(name)))
                return QString::fromLatin1(name);
        return QString();
    }();
    return family;
}

namespace {

void paintGlyph(QPainter& painter, const QString& family, char16_t glyph, int size) {
    QFont font(family);
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
}

// A file that can't be loaded draws nothing, and the icon stays fully transparent.
void paintSvg(QPainter& painter, const QString& iconFile, int size) {
    QSvgRenderer renderer(assetPath(QStringLiteral("icons/") + iconFile));
    if (renderer.isValid())
        renderer.render(&painter, QRectF(0, 0, size, size));
}

} // namespace

QPixmap render(char16_t glyph, const QString& iconFile, int size, qreal pixelRatio) {
    // Size 16 at ratio 1.5 allocates 24 x 24 device pixels; with the ratio set before the painter
    // opens, both paint functions still draw in 0 to 16.
    QPixmap pixmap(QSize(size, size) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString family = platformIconFont();
    if (family.isEmpty())
        paintSvg(painter, iconFile, size);
    else
        paintGlyph(painter, family, glyph, size);
    return pixmap;
}

} // namespace icons
