// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QString>

/** The console's colours, named after what they paint. */
namespace theme {

inline const QColor paneBlue{0x22, 0x3C, 0x87};        // caption bar and navigation pane
inline const QColor cardBlue{0x00, 0x78, 0xD4};        // a call within its delay
inline const QColor cardRed{0xE8, 0x11, 0x23};         // a call past its delay
inline const QColor lateCardEdge{0x4A, 0x00, 0x08};    // the heavier edge of a late card
inline const QColor ownerMark{0xFF, 0xFF, 0xFF, 0xD0}; // which console holds a card
inline const QColor takenMark{0xFF, 0xFF, 0xFF};       // who is on a call
inline const QColor badgeGrey{0xC5, 0xC5, 0xC5};       // press count badge
inline const QColor quietText{0x32, 0x31, 0x30};       // "no active call"
inline const QColor warningStrip{0xDF, 0x4E, 0x4E};    // receiver disconnected
inline const QColor pageBackground{0xF3, 0xF3, 0xF3};  // behind every page
inline const QColor accent{0x00, 0x5F, 0xB8};          // accented dialog button
inline const QColor closeHover{0xC4, 0x2B, 0x1C};      // caption close button under the mouse
inline const QColor connectedGreen{0x10, 0x7C, 0x10};  // receiver connected; the export button
inline const QColor notConnectedRed{0xEC, 0x40, 0x4F}; // receiver not connected (settings page)
inline const QColor actionBlue{0x00, 0x78, 0xD4};      // import and save buttons
inline const QColor tableHeader{0x00, 0x78, 0xD4};     // header row of every table
inline const QColor tableRowHover{0xDE, 0xEC, 0xF9};   // the table row under the mouse
inline const QColor tableRowLine{0xD6, 0xD6, 0xD6};    // between table rows
inline const QColor greyRowsE6{0xE6, 0xE6, 0xE6};      // even rows: button list, call history
inline const QColor greyRowsF0{0xF0, 0xF0, 0xF0};      // even rows: bulk-cancel buttons and log
inline const QColor deleteIcon{0x32, 0x31, 0x30};      // the waste bin of the button list
inline const QColor deleteIconRed{0xE8, 0x11, 0x23};   // the waste bin of the bulk-cancel buttons
inline const QColor addBlue{0x00, 0x78, 0xD4};         // "add" of the definition page
inline const QColor clearOrange{0xF7, 0x63, 0x0C};     // "clear" of the definition page
inline const QColor moreTile{0x3B, 0x3A, 0x39};        // a wall's "+N more" calls
inline const QColor focusRing{0x1B, 0x1B, 0x1B};       // around the card with the keyboard focus

/** The application's style sheet: the colours above for the widgets that use object names. */
QString styleSheet();

} // namespace theme
