// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QString>

/** The console's colours, named after what they paint. */
namespace theme {

inline const QColor paneBlue{0x22, 0x3C, 0x87};       // caption bar and navigation pane
inline const QColor cardBlue{0x00, 0x78, 0xD4};       // a call within its delay
inline const QColor cardRed{0xE8, 0x11, 0x23};        // a call past its delay
inline const QColor badgeGrey{0xC5, 0xC5, 0xC5};      // press count badge
inline const QColor quietText{0x32, 0x31, 0x30};      // "no active call"
inline const QColor warningStrip{0xDF, 0x4E, 0x4E};   // receiver disconnected
inline const QColor pageBackground{0xF3, 0xF3, 0xF3}; // behind every page
inline const QColor accent{0x00, 0x5F, 0xB8};         // accented dialog button
inline const QColor closeHover{0xC4, 0x2B, 0x1C};     // caption close button under the mouse
inline const QColor focusRing{0x1B, 0x1B, 0x1B};      // around the card with the keyboard focus

/** The application's style sheet: the colours above for the widgets that use object names. */
QString styleSheet();

} // namespace theme
