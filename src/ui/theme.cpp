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
QPushButton#FilledButton { background: %5; color: white; border: 1px solid %5; border-radius: 4px;
                           padding: 6px 16px; }
QPushButton#FilledButton:hover { background: #1A6FC0; }
QPushButton#ClearButton { background: %7; color: white; border: 1px solid %7; border-radius: 4px;
                          padding: 6px 16px; }
QPushButton#ClearButton:hover { background: #D9560A; }
QLineEdit[readOnly="true"] { background: #F0F0F0; color: #1B1B1B; }
QTableView#ConventionTable { background: white; border: 1px solid %6; }
QTableView#ConventionTable QHeaderView::section { background: %5; color: white; font-weight: bold;
                                                  border: none; border-bottom: 1px solid %6;
                                                  padding: 0 4px; }
)")
        .arg(pageBackground.name(), quietText.name(), warningStrip.name(), accent.name(),
             tableHeader.name(), tableRowLine.name(), clearOrange.name());
}

} // namespace theme
