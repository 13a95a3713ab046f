// SPDX-License-Identifier: MIT
#include "ui/theme.h"

namespace theme {

QString styleSheet() {
    return QStringLiteral(R"(
#PageArea { background: %1; }
#PageTitle { color: #1B1B1B; font-weight: 600; }
#QuietText { color: %2; }
#DisconnectStrip { background: %3; color: white; padding: 8px 16px; }
#DialogCard { background: white; border: 1px solid #D0D0D0; border-radius: 8px; }
#DialogTitle { color: #1B1B1B; font-weight: 700; }
#DialogMessage { color: #1B1B1B; }
#DialogFooter { background: #F3F3F3; border-bottom-left-radius: 8px;
                border-bottom-right-radius: 8px; border-top: 1px solid #E5E5E5; }
QPushButton#DialogButton { background: white; color: #1B1B1B; border: 1px solid #C8C8C8;
                           border-radius: 4px; padding: 6px 16px; }
QPushButton#DialogButton:hover { background: #F6F6F6; }
QPushButton#DialogAccentButton { background: %4; color: white; border: 1px solid %4;
                                 border-radius: 4px; padding: 6px 16px; }
QPushButton#DialogAccentButton:hover { background: #1A6FC0; }
QScrollArea#CallScroll { background: transparent; border: none; }
QScrollArea#ReportScroll { background: transparent; border: none; }
#ReportTile { background: white; border: 1px solid #E0E0E0; border-radius: 6px; }
#ReportTileValue { color: #1B1B1B; font-size: 22px; font-weight: 600; }
#ReportTileName { color: #505050; }
#ReportSection { color: #1B1B1B; font-size: 15px; font-weight: 600; }
#ReportNotes { color: #A4262C; }
)")
        .arg(pageBackground.name(), quietText.name(), warningStrip.name(), accent.name());
}

} // namespace theme
