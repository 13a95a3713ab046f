// SPDX-License-Identifier: MIT
#include "definitions/bulk_cancel_form.h"

#include "calls/call_controller.h"
#include "definitions/insert_banner.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"

BulkCancelForm::BulkCancelForm(PortManagerController& portManager, CallController& callController,
                               DatabaseHelper& databaseHelper, PageRef page)
    : DefinitionForm(portManager, callController, databaseHelper, page) {
    learn();
}

void BulkCancelForm::learn() {
    const ReceivedPress press = portManager.receivedPress();
    if (press.kind != ReceivedPress::Kind::Press)
        return;
    buttonId.set(press.code.value_or(QString()));
    keyId.set(press.tus);
}

void BulkCancelForm::add() {
    const InsertOutcome outcome =
        databaseHelper.insertBulkCancelButton(buttonName.value(), buttonId.value(), keyId.value());
    tellInsertOutcome(bulkCancelInsertTexts, outcome, page_);
    callController.loadBulkCancelButtonList();
    _clearFields();
}

void BulkCancelForm::_clearFields() {
    buttonName.set(QString());
    buttonId.set(QString());
    keyId.set(QString());
    portManager.receivedData.set(QString());
}
