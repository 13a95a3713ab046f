// SPDX-License-Identifier: MIT
#include "forms/definition_form.h"

#include "core/console_log.h"
#include "receiver/port_manager_controller.h"

// Passes each readable press in `receivedData` to the derived form's take(). The constructor only
// subscribes: take() and emptyFields() are pure virtual here, so open() has to wait for the
// derived constructor. The subscription is the last member and so is released before the other
// members that learn() uses.
DefinitionForm::DefinitionForm(PortManagerController& portManager, CallController& callController,
                               DatabaseHelper& databaseHelper, PageRef page, Learning learning)
    : portManager(portManager)
    , callController(callController)
    , databaseHelper(databaseHelper)
    , page_(page)
    , learning_(learning)
    , receivedSubscription_(
          portManager.receivedData.subscribe([this](const QString&) { learn(); })) {}

void DefinitionForm::open() {
    if (learning_.keepsEarlierPress)
        learn();
    else
        forget();
}

// Clears the shared press as well as the fields, so that a later open() does not learn it again.
void DefinitionForm::forget() {
    emptyFields();
    portManager.receivedData.set(QString());
}

void DefinitionForm::learn() {
    const ReceivedPress press = portManager.receivedPress();
    switch (press.kind) {
    case ReceivedPress::Kind::Nothing:
        return;
    case ReceivedPress::Kind::Unreadable:
        if (learning_.logsUnreadable)
            consolelog::line(QStringLiteral("JSON çözümleme hatası: ") + press.error);
        return;
    case ReceivedPress::Kind::Press:
        // `missingCode` stands in for an absent code, so take() gets a string either way.
        take(press.code.value_or(QString::fromUtf8(learning_.missingCode)), press.tus);
        return;
    }
}
