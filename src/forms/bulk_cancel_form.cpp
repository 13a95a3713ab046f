// SPDX-License-Identifier: MIT
#include "forms/bulk_cancel_form.h"

#include "calls/call_controller.h"
#include "forms/insert_banner.h"
#include "storage/database_helper.h"

namespace {
// A bulk-cancel transmitter pressed just before the page was opened is the one to define.
constexpr DefinitionForm::Learning learning{
    .keepsEarlierPress = true, .logsUnreadable = false, .missingCode = ""};
} // namespace

BulkCancelForm::BulkCancelForm(PortManagerController& portManager, CallController& callController,
                               DatabaseHelper& databaseHelper, PageRef page)
    : DefinitionForm(portManager, callController, databaseHelper, page, learning) {
    // Called from this body because, while the base is being constructed, a virtual call would not
    // reach this class's take() and emptyFields(), and the fields would not exist yet.
    open();
}

// Leaves buttonName alone, so a name typed before the press survives it.
void BulkCancelForm::take(const QString& code, const QString& tus) {
    buttonId.set(code);
    keyId.set(tus);
}

std::optional<BulkCancelForm::KnownKey> BulkCancelForm::knownAs() const {
    const QString code = buttonId.value();
    // Without this, an empty form would match a stored row whose code is empty.
    if (code.isEmpty())
        return std::nullopt;
    const auto with = [&](const std::vector<Row>& rows, bool byKey) -> const Row* {
        for (const Row& row : rows)
            if (row.value(QStringLiteral("btncode")).toString() == code &&
                (!byKey || row.value(QStringLiteral("tus_id")).toString() == keyId.value()))
                return &row;
        return nullptr;
    };
    // Call buttons come first and match on the code alone, whatever key was pressed, so a code
    // found in both lists is reported as a CallButton.
    if (const Row* button = with(callController.buttonList(), false))
        return KnownKey{KnownKey::Kind::CallButton,
                        button->value(QStringLiteral("btnadi")).toString()};
    // Here the key counts: a row stored with "0001" does not match a press of the same code with
    // "0010".
    if (const Row* bulk = with(callController.bulkCancelButtonList(), true))
        return KnownKey{KnownKey::Kind::BulkCancelButton,
                        bulk->value(QStringLiteral("btnadi")).toString()};
    return std::nullopt;
}

void BulkCancelForm::add() {
    const InsertOutcome outcome =
        databaseHelper.insertBulkCancelButton(buttonName.value(), buttonId.value(), keyId.value());
    tellInsertOutcome(bulkCancelInsertTexts, outcome, page_);
    callController.loadBulkCancelButtonList();
    _clearFields();
}

void BulkCancelForm::emptyFields() {
    buttonName.set(QString());
    buttonId.set(QString());
    keyId.set(QString());
}

// Goes through forget() because emptyFields() by itself only resets the three fields.
void BulkCancelForm::_clearFields() {
    forget();
}
