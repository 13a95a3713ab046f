// SPDX-License-Identifier: MIT
#include "definitions/button_add_form.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "definitions/insert_banner.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"

namespace {
// The page shows a fresh transmitter: what was pressed before it opened is not its to learn.
constexpr DefinitionForm::Learning learning{
    .keepsEarlierPress = false, .logsUnreadable = true, .missingCode = "Boş"};
} // namespace

// The base class subscribes to receivedData first; the body then sets the starting state, and
// later presses arrive through take().
ButtonAddForm::ButtonAddForm(PortManagerController& portManager, CallController& callController,
                             DatabaseHelper& databaseHelper, PageRef page)
    : DefinitionForm(portManager, callController, databaseHelper, page, learning) {
    // Runs here rather than in the base constructor because it reaches emptyFields(), which is
    // pure virtual there and resolves to this class only once its own fields exist.
    open();
}

void ButtonAddForm::take(const QString& code, const QString& tus) {
    buttonCode.set(code);
    _updateTusActive(tus);
}

void ButtonAddForm::_updateTusActive(const QString& pattern) {
    consolelog::line(pattern);
    // A pattern of another length still reaches the console but unlocks nothing.
    if (pattern.size() != 4)
        return;
    // Both arrays share one order, so index i is the same key in each. A match only sets true, so
    // keys pressed earlier stay unlocked.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (pattern == QLatin1String(transmitterKeys[i].pattern))
            keys[i].tusActive.set(true);
}

// "Servis" is stored as it is; "custom" leaves the value empty for the operator's text while
// selected still holds "custom". An index past the last key makes at() throw.
void ButtonAddForm::choose(std::size_t index, const QString& value) {
    Key& key = keys.at(index);
    const bool custom = value == customMeaning;
    key.isCustom.set(custom);
    key.value.set(custom ? QString() : value);
    key.selected.set(value);
}

void ButtonAddForm::emptyFields() {
    buttonName.set(QString());
    for (Key& key : keys) {
        key.value.set(QString());
        key.isCustom.set(false);
        key.tusActive.set(false);
        key.selected.set(QString());
    }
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
    // The list is reloaded whatever the outcome was.
    callController.loadButtonList();
}
