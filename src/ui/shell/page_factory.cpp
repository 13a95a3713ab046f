// SPDX-License-Identifier: MIT
#include "ui/shell/page_factory.h"

#include "calls/call_controller.h"
#include "storage/database_helper.h"
#include "ui/buttons/bulk_cancel_log_page.h"
#include "ui/buttons/bulk_cancel_page.h"
#include "ui/buttons/button_add_page.h"
#include "ui/buttons/button_list_page.h"
#include "ui/history/call_history_page.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/reports/reports_page.h"
#include "ui/settings/settings_page.h"
#include "ui/staff/staff_page.h"

// Turns a navigation position into the page widget for it, and passes on the caller's context and
// parent. Cases with a page return straight from the switch. Those that break out meet at the
// monitoring screen below it, so the caller gets a widget for whatever position it passes and
// needs no null check. WindowShell deletes the page itself when another is chosen.
QWidget* createPage(NavPosition position, const PageContext& context, QWidget* parent) {
    const ConsoleServices& services = context.services;
    switch (position) {
    case MonitoringPosition:
        break;
    case ReportsPosition:
        // This page takes a narrower context of its own, picked here from the services, where the
        // others get the whole PageContext.
        return new ReportsPage(ReportsPage::Context{services.translator, context.page,
                                                    services.calls.clock(),
                                                    services.database.databasePath(),
                                                    services.dialogs, services.settings},
                               parent);
    case AddButtonPosition:
        return new ButtonAddPage(context, parent);
    case ButtonListPosition:
        return new ButtonListPage(context, parent);
    case BulkCancelPosition:
        return new BulkCancelPage(context, parent);
    case CallHistoryPosition:
        return new CallHistoryPage(context, parent);
    case BulkCancelLogPosition:
        return new BulkCancelLogPage(context, parent);
    case SettingsPosition:
        return new SettingsPage(context, parent);
    case StaffPosition:
        // The staff service is optional: when the pointer is null, the position shows the
        // monitoring screen, and StaffPage can take a reference.
        if (services.staff)
            return new StaffPage(context, *services.staff, parent);
        break;
    }
    // The monitoring screen; also where a position without a page would land, though WindowShell
    // lets none through.
    return new MonitoringScreen(context, parent);
}
