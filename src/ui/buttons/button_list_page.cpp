// SPDX-License-Identifier: MIT
#include "ui/buttons/button_list_page.h"

#include "calls/call_controller.h"
#include "i18n/translator.h"
#include "records/transmitter_silence.h"
#include "settings/settings_controller.h"
#include "ui/buttons/button_edit_dialog.h"
#include "ui/page/nav_items.h"
#include "ui/table/row_list_table_model.h"
#include "ui/widgets/last_heard_text.h"
#include "ui/widgets/page_header.h"
#include "ui/widgets/theme.h"

#include <QLabel>

#include <algorithm>

// Lists the call buttons, with deletion handed to the call controller and editing to a dialog. The
// "last heard" cell is not stored as text: it is worked out on request from the row's last_heard,
// the clock and the limit of silent days. Those cells therefore have to be refreshed when anything
// but the row changes, which happens on a new limit, a new language and each showing of the page.
// callController is initialised before the table, whose callbacks use it.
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
          [this](qint64 id) { edit(id); }))
    , clock_(callController.clock())
    , silentDays_(context.services.settings.of(&Settings::silentDays)) {
    // The column is ignored, so whichever cell the model asks the page for gets the "last heard"
    // answer; a second such column would need a check here.
    table_.model->setPageCell([this](const Row& button, const TableColumn&, int role) {
        return lastHeardCell(button, role);
    });
    stackListPage(this, title_, nullptr, table_.pane);
    silenceSubscription_ =
        silentDays_.subscribe([this](qint64) { table_.model->refreshPageCells(); });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
}

// Looks the button up by id in the current list, and returns null without opening anything if it
// is no longer there. The dialog deletes itself on closing, so callers must not keep the returned
// pointer.
ButtonEditDialog* ButtonListPage::edit(qint64 id) {
    const auto& buttons = callController.buttonList();
    const auto row = std::find_if(buttons.begin(), buttons.end(), [id](const Row& button) {
        return button.value(QStringLiteral("id")).toLongLong() == id;
    });
    if (row == buttons.end())
        return nullptr;
    auto* dialog =
        new ButtonEditDialog(*row, callController, database_, page_, translator_, window());
    // Shows the dialog modally and returns at once; the result is handled inside the dialog.
    dialog->open();
    return dialog;
}

// Reads the clock on every call, so a refresh is enough to bring a cell up to date. Only a silent
// transmitter gets a colour; for other states and roles the empty value leaves the choice to the
// default.
QVariant ButtonListPage::lastHeardCell(const Row& button, int role) const {
    const Hearing hearing = hearingOf(button.value(QStringLiteral("last_heard")).toString(),
                                      clock_.now(), silentDays_());
    if (role == Qt::DisplayRole)
        return lastHeardText(translator_, hearing);
    if (role == Qt::ForegroundRole && hearing.state == Hearing::State::Silent)
        return theme::cardRed;
    return {};
}

// Days pass while the page is away: a transmitter may have fallen silent meanwhile.
void ButtonListPage::showEvent(QShowEvent* event) {
    table_.model->refreshPageCells();
    QWidget::showEvent(event);
}

void ButtonListPage::retranslate() {
    // The wording of the "last heard" cells comes from the translator, so they change with the
    // language too.
    table_.model->refreshPageCells();
    title_->setText(pageTitle(translator_, ButtonListPosition));
}
