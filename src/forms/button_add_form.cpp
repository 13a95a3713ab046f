// SPDX-License-Identifier: MIT
#include "forms/button_add_form.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "forms/button_names.h"
#include "forms/insert_banner.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"

namespace {
// The page shows a fresh transmitter: what was pressed before it opened is not its to learn.
constexpr DefinitionForm::Learning learning{
    .keepsEarlierPress = false, .logsUnreadable = true, .missingCode = "Boş"};
} // namespace

ButtonAddForm::ButtonAddForm(PortManagerController& portManager, CallController& callController,
                             DatabaseHelper& databaseHelper, PageRef page)
    : DefinitionForm(portManager, callController, databaseHelper, page, learning) {
    open();
}

void ButtonAddForm::take(const QString& code, const QString& tus) {
    // A transmitter that follows another must not take on the name of a table already stored
    // (the one just added): its name is typed anew. A name typed before the first press stays.
    const bool follows = !buttonCode.value().isEmpty() && code != buttonCode.value();
    if (follows && codeNamed(callController.buttonList(), buttonName.value(), code))
        buttonName.set(QString());
    buttonCode.set(code);
    _updateTusActive(tus);
}

std::optional<QString> ButtonAddForm::codeWithSameName() const {
    return codeNamed(callController.buttonList(), buttonName.value(), buttonCode.value());
}

void ButtonAddForm::_updateTusActive(const QString& pattern) {
    consolelog::line(pattern);
    // The rows unlock on every press the call engine reads as their key, so a transmitter that
    // sends D as "0001" can be defined as well as one that sends "1111".
    if (const TransmitterKey* key = keyPressedBy(pattern))
        keys[std::size_t(key - transmitterKeys.data())].tusActive.set(true);
}

void ButtonAddForm::emptyFields() {
    buttonName.set(QString());
    emptyKeys();
}

void ButtonAddForm::_resetFields() {
    forget();
}

void ButtonAddForm::clear() {
    portManager.receivedData.set(QString());
    _resetFields();
}

void ButtonAddForm::_addButton() {
    const InsertOutcome outcome = databaseHelper.insertButton(
        buttonCode.value(), buttonName.value(), keys[0].value.value(), keys[1].value.value(),
        keys[2].value.value(), keys[3].value.value());
    tellInsertOutcome(buttonInsertTexts, outcome, page_);
    callController.loadButtonList();
}
