// SPDX-License-Identifier: MIT
#include "ui/page_factory.h"

#include "calls/call_controller.h"
#include "storage/database_helper.h"
#include "ui/pages/bulk_cancel_log_page.h"
#include "ui/pages/bulk_cancel_page.h"
#include "ui/pages/button_add_page.h"
#include "ui/pages/button_list_page.h"
#include "ui/pages/call_history_page.h"
#include "ui/pages/home_content.h"
#include "ui/pages/reports_page.h"
#include "ui/pages/settings_page.h"

// Maps a navigation position to a newly constructed page widget, handing each page the same
// parent. Nothing is cached, so asking twice for a position gives two separate widgets. Most pages
// receive the whole context and pick what they need from it.
QWidget* createPage(NavPosition position, const PageContext& context, QWidget* parent) {
    const ConsoleServices& services = context.services;
    switch (position) {
    // Monitoring leaves the switch for the shared return at the end, so its page is built in one
    // place.
    case MonitoringPosition:
        break;
    case ReportsPosition:
        // Reports takes a narrower context of its own, put together here: it gets the call
        // engine's clock and the database's path, not the engine or the database object.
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
    }
    // The monitoring screen; also where a position without a page would land, though HomePage
    // lets none through.
    return new HomeContent(context, parent);
}
