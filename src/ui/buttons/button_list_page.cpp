// SPDX-License-Identifier: MIT
#include "ui/buttons/button_list_page.h"

#include "calls/call_controller.h"
#include "i18n/translator.h"
#include "ui/buttons/button_edit_dialog.h"
#include "ui/page/nav_items.h"
#include "ui/widgets/page_header.h"

#include <QLabel>

#include <algorithm>

ButtonListPage::ButtonListPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , callController(context.services.calls)
    , database_(context.services.database)
    , page_(context.page)
    , title_(makePageHeader(this))
    , table_(makeListTable(
          this, translator_, callController.buttonList, TablePage::Buttons,
          [&calls = callController, page = context.page](qint64 id) {
              calls.deleteButton(id, page);
          },
          [this](qint64 id) { edit(id); })) {
    stackListPage(this, title_, nullptr, table_.pane);
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

ButtonEditDialog* ButtonListPage::edit(qint64 id) {
    const auto& buttons = callController.buttonList();
    const auto row = std::find_if(buttons.begin(), buttons.end(), [id](const Row& button) {
        return button.value(QStringLiteral("id")).toLongLong() == id;
    });
    if (row == buttons.end())
        return nullptr;
    auto* dialog =
        new ButtonEditDialog(*row, callController, database_, page_, translator_, window());
    dialog->open();
    return dialog;
}

void ButtonListPage::retranslate() {
    title_->setText(pageTitle(translator_, ButtonListPosition));
}
