// SPDX-License-Identifier: MIT
#include "ui/page/nav_items.h"

#include "i18n/translator.h"

// Both functions turn a navigation position into text by looking up a fixed key in the translator
// on every call, so a caller has to ask again after a language change.
QString navLabel(const Translator& translator, NavPosition position) {
    switch (position) {
    case MonitoringPosition:
        return translator.text(QStringLiteral("monitoring"));
    case AddButtonPosition:
        return translator.text(QStringLiteral("add_button"));
    case ButtonListPosition:
        return translator.text(QStringLiteral("button_list"));
    case CallHistoryPosition:
        return translator.text(QStringLiteral("log_record"));
    case BulkCancelPosition:
        return translator.text(QStringLiteral("bulk_cancel"));
    case BulkCancelLogPosition:
        return translator.text(QStringLiteral("bulk_cancel_log"));
    case ReportsPosition:
        return translator.text(QStringLiteral("reports"));
    case StaffPosition:
        return translator.text(QStringLiteral("staff"));
    // Settings shares the return after the switch, which also gives a value outside the enum a
    // label.
    case SettingsPosition:
        break;
    }
    return translator.text(QStringLiteral("settings"));
}

QString pageTitle(const Translator& translator, NavPosition position) {
    // The one position with two texts: the pane shows "log_record", its page is headed
    // "call_history".
    if (position == CallHistoryPosition)
        return translator.text(QStringLiteral("call_history"));
    return navLabel(translator, position);
}
