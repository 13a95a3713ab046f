// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

/**
 * Navigation icons: the platform icon font where it is installed (Windows), otherwise the
 * drawings shipped in assets/icons. Both come out in one colour, the pane's white unless asked.
 */
namespace icons {

/** "Segoe Fluent Icons" or "Segoe MDL2 Assets" when installed, else empty. */
QString platformIconFont();

QPixmap render(char16_t glyph, const QString& iconFile, int size, qreal pixelRatio,
               const QColor& colour = Qt::white);

} // namespace icons
