// SPDX-License-Identifier: MIT
#include "ui/widgets/theme.h"

namespace theme {

// Fills the numbered markers of one template with the theme's colours and returns the text;
// applying it is left to the caller. Rules with # match a widget's object name, so the spelling
// must equal the one given to setObjectName(): makePageHeader() uses PageTitle, and ReadOnlyNotice
// names itself. Renaming one side alone drops the style without an error. Rules with a bracket
// also test a property such as look or connected. Qt does not evaluate these again when the
// property changes later, so the widget must be polished anew to change colour.
QString styleSheet() {
    // The single arg() call hands out the colours by ascending marker number: %1 is
    // pageBackground, %4 accent, %8 tableHeader (shared by the filled buttons) and %10
    // clearOrange. Qt reads up to two digits, so %10 is ten, not %1 and a zero. Markers may repeat
    // but must leave no gap: without any %7, actionBlue would slide to %8 and shift the colours
    // after it. Rules without a bracket are the fallback: a DisconnectStrip with look "bad" keeps
    // %3, and a BrokerStatus with look "pending" keeps its grey.
    return QStringLiteral(R"(
#PageArea { background: %1; }
#PageTitle { color: #1B1B1B; font-weight: 600; }
#QuietText { color: %2; }
#DisconnectStrip { background: %3; color: white; padding: 8px 16px; }
#DisconnectStrip[look="good"] { background: #E1DFDD; color: #323130; }
#DisconnectStrip[look="pending"] { background: #8A5A00; }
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
QScrollArea#SettingsScroll { background: transparent; border: none; }
#SectionTitle { color: #1B1B1B; font-weight: 600; }
#SecondaryText { color: #605E5C; }
#TransferProgress { background: white; border: 1px solid #C8C8C8; }
#PortStatus { color: white; padding: 8px 12px; border-radius: 4px; }
#PortStatus[connected="true"] { background: %5; }
#PortStatus[connected="false"] { background: %6; }
#BrokerStatus { color: white; padding: 8px 12px; border-radius: 4px; background: #605E5C; }
#BrokerStatus[look="good"] { background: %5; }
#BrokerStatus[look="bad"] { background: %6; }
#ProblemText { color: #A4262C; }
#ReadOnlyNotice { background: #FFF4CE; color: #1B1B1B; border-bottom: 2px solid #9D5D00;
                  padding: 8px 16px; font-size: 14px; }
#PendingText { color: #8A5A00; font-weight: 600; }
QPushButton#ExportButton, QPushButton#ImportButton {
    color: white; border: 2px solid transparent; border-radius: 4px; padding: 8px 16px; }
QPushButton#ExportButton { background: %5; }
QPushButton#ImportButton { background: %7; }
QPushButton#ExportButton:hover { background: #0E6B0E; }
QPushButton#ImportButton:hover { background: #006CBE; }
QPushButton#ExportButton:focus, QPushButton#ImportButton:focus {
    border-color: #1B1B1B; }
QPushButton#FilledButton { background: %8; color: white; border: 1px solid %8; border-radius: 4px;
                           padding: 6px 16px; }
QPushButton#FilledButton:hover { background: #1A6FC0; }
QPushButton#ClearButton { background: %10; color: white; border: 1px solid %10; border-radius: 4px;
                          padding: 6px 16px; }
QPushButton#ClearButton:hover { background: #D9560A; }
QLineEdit[readOnly="true"] { background: #F0F0F0; color: #1B1B1B; }
QTableView#ConventionTable { background: white; border: 1px solid %9; }
QTableView#ConventionTable QHeaderView::section { background: %8; color: white; font-weight: bold;
                                                  border: none; border-bottom: 1px solid %9;
                                                  padding: 0 4px; }
QScrollArea#ReportScroll { background: transparent; border: none; }
#ReportTile { background: white; border: 1px solid #E0E0E0; border-radius: 6px; }
#ReportTileValue { color: #1B1B1B; font-size: 22px; font-weight: 600; }
#ReportTileName { color: #505050; }
#ReportSection { color: #1B1B1B; font-size: 15px; font-weight: 600; }
#ReportNotes { color: #A4262C; }
)")
        .arg(pageBackground.name(), quietText.name(), warningStrip.name(), accent.name(),
             connectedGreen.name(), notConnectedRed.name(), actionBlue.name(), tableHeader.name(),
             tableRowLine.name(), clearOrange.name());
}

} // namespace theme
