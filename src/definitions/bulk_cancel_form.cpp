// SPDX-License-Identifier: MIT
#include "definitions/bulk_cancel_form.h"

#include "calls/call_controller.h"
#include "definitions/insert_banner.h"
#include "storage/database_helper.h"

namespace {
// A bulk-cancel transmitter pressed just before the page was opened is the one to define.
constexpr DefinitionForm::Learning learning{
    .keepsEarlierPress = true, .logsUnreadable = false, .missingCode = ""};
} // namespace

BulkCancelForm::BulkCancelForm(PortManagerController& portManager, CallController& callController,
                               DatabaseHelper& databaseHelper, PageRef page)
    : DefinitionForm(portManager, callController, databaseHelper, page, learning) {
    // Called here and not in the base constructor: a press received earlier may be copied at once,
    // which needs the observables built and take() resolving to this class.
    open();
}

// Each set() notifies at once, so a subscriber of buttonId still sees the previous keyId.
void BulkCancelForm::take(const QString& code, const QString& tus) {
    buttonId.set(code);
    keyId.set(tus);
}

void BulkCancelForm::add() {
    const InsertOutcome outcome =
        databaseHelper.insertBulkCancelButton(buttonName.value(), buttonId.value(), keyId.value());
    tellInsertOutcome(bulkCancelInsertTexts, outcome, page_);
    // The list is loaded again whatever the outcome, a refusal included.
    callController.loadBulkCancelButtonList();
    _clearFields();
}

// A field assigned before and already empty notifies nobody, as set() then finds no difference.
void BulkCancelForm::emptyFields() {
    buttonName.set(QString());
    buttonId.set(QString());
    keyId.set(QString());
}

void BulkCancelForm::_clearFields() {
    forget();
}
