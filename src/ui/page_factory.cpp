// SPDX-License-Identifier: MIT
#include "ui/page_factory.h"

#include "ui/pages/call_history_page.h"
#include "ui/pages/home_content.h"
#include "ui/pages/placeholder_page.h"

QWidget* createPage(NavPosition position, const PageContext& context, QWidget* parent) {
    switch (position) {
    case MonitoringPosition:
        return new HomeContent(context.translator, parent);
    case CallHistoryPosition:
        return new CallHistoryPage(context.translator, parent);
    case AddButtonPosition:
    case ButtonListPosition:
    case BulkCancelPosition:
    case BulkCancelLogPosition:
    case SettingsPosition:
        break;
    }
    return new PlaceholderPage(context.translator, position, parent);
}
