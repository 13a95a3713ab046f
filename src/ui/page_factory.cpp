// SPDX-License-Identifier: MIT
#include "ui/page_factory.h"

#include "calls/call_controller.h"
#include "core/registry.h"
#include "storage/database_helper.h"
#include "ui/dialog_save_file_chooser.h"
#include "ui/pages/home_content.h"
#include "ui/pages/placeholder_page.h"
#include "ui/pages/reports_page.h"

QWidget* createPage(NavPosition position, const PageContext& context, QWidget* parent) {
    switch (position) {
    case MonitoringPosition:
        return new HomeContent(context.translator, parent);
    case ReportsPosition:
        return new ReportsPage(
            ReportsPage::Context{context.translator, context.page,
                                 Registry::instance().get<CallController>().clock(),
                                 DatabaseHelper::instance().databasePath()},
            std::make_unique<DialogSaveFileChooser>(parent), parent);
    case AddButtonPosition:
    case ButtonListPosition:
    case CallHistoryPosition:
    case BulkCancelPosition:
    case BulkCancelLogPosition:
    case SettingsPosition:
        break;
    }
    return new PlaceholderPage(context.translator, position, parent);
}
