// SPDX-License-Identifier: MIT
#include "ui/page_factory.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/pages/bulk_cancel_log_page.h"
#include "ui/pages/bulk_cancel_page.h"
#include "ui/pages/button_add_page.h"
#include "ui/pages/button_list_page.h"
#include "ui/pages/call_history_page.h"
#include "ui/pages/home_content.h"
#include "ui/pages/reports_page.h"
#include "ui/pages/settings_page.h"

QWidget* createPage(NavPosition position, const PageContext& context, QWidget* parent) {
    switch (position) {
    case MonitoringPosition:
        break;
    case ReportsPosition:
        return new ReportsPage(
            ReportsPage::Context{context.translator, context.page,
                                 Registry::instance().get<CallController>().clock(),
                                 DatabaseHelper::instance().databasePath(),
                                 Registry::instance().get<SettingsController>().dialogs()},
            parent);
    case AddButtonPosition:
        return new ButtonAddPage(context.translator, context.page, parent);
    case ButtonListPosition:
        return new ButtonListPage(context.translator, context.page, parent);
    case BulkCancelPosition:
        return new BulkCancelPage(context.translator, context.page, parent);
    case CallHistoryPosition:
        return new CallHistoryPage(context.translator, parent);
    case BulkCancelLogPosition:
        return new BulkCancelLogPage(context.translator, parent);
    case SettingsPosition:
        return new SettingsPage(context.translator, context.page, parent);
    }
    // The monitoring screen; also where a position without a page would land, though HomePage
    // lets none through.
    return new HomeContent(context.translator, parent,
                           context.wall ? HomeContent::Closing::Off : HomeContent::Closing::On);
}
