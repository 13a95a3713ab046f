// SPDX-License-Identifier: MIT
#include "ui/widgets/icons.h"

#include "core/assets.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>

namespace icons {

// Draws an icon in a given colour into a transparent pixmap, as a glyph where one of two icon
// fonts is installed and from an SVG file otherwise. The font is searched for once per process,
// the first name found wins, and an empty result is what sends render() to the SVG.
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

void paintGlyph(QPainter& painter, const QString& family, char16_t glyph, int size,
                const QColor& colour) {
    QFont font(family);
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
}

void paintSvg(QPainter& painter, const QString& iconFile, int size, const QColor& colour) {
    QSvgRenderer renderer(assetPath(QStringLiteral("icons/") + iconFile));
    // A drawing that cannot be loaded leaves the pixmap fully transparent.
    if (!renderer.isValid())
        return;
    renderer.render(&painter, QRectF(0, 0, size, size));
    // The drawings are white; keep their shape and give it the colour asked for.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, size, size), colour);
}

} // namespace

QPixmap render(char16_t glyph, const QString& iconFile, int size, qreal pixelRatio,
               const QColor& colour) {
    // Size 16 at a ratio of 1.5 gives 24 by 24 real pixels, while the painting code goes on
    // counting in 16.
    QPixmap pixmap(QSize(size, size) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's content is undefined, and paintSvg() colours whatever is not transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString family = platformIconFont();
    if (family.isEmpty())
        paintSvg(painter, iconFile, size, colour);
    else
        paintGlyph(painter, family, glyph, size, colour);
    return pixmap;
}

} // namespace icons
