// SPDX-License-Identifier: MIT
#include "forms/button_edit_form.h"

#include "calls/call_controller.h"
#include "forms/button_names.h"
#include "forms/insert_banner.h"
#include "storage/database_helper.h"

// Copies a stored row into the form, looks for another button with the edited name, and writes the
// result back to the same row. `code` stays as read from the row, and codeWithSameName() passes it
// on so that the button does not match itself. save() does not run that name check, so a caller
// that wants it must ask first.
ButtonEditForm::ButtonEditForm(const Row& button, CallController& callController,
                               DatabaseHelper& databaseHelper, PageRef page)
    : code(button.value(QStringLiteral("btncode")).toString())
    , id_(button.value(QStringLiteral("id")).toLongLong())
    , callController_(callController)
    , databaseHelper_(databaseHelper)
    , page_(page) {
    buttonName.set(button.value(QStringLiteral("btnadi")).toString());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].tusActive.set(true);
        showStored(i, button.value(QString::fromLatin1(transmitterKeys[i].column)).toString());
    }
}

std::optional<QString> ButtonEditForm::codeWithSameName() const {
    return codeNamed(callController_.buttonList(), buttonName.value(), code);
}

bool ButtonEditForm::save() {
    // The row is addressed by `id_`; the four values go in the order of `transmitterKeys`.
    const InsertOutcome outcome = databaseHelper_.updateButton(
        id_, buttonName.value(), keys[0].value.value(), keys[1].value.value(),
        keys[2].value.value(), keys[3].value.value());
    tellInsertOutcome(buttonEditTexts, outcome, page_);
    // Reloads whatever the outcome, so a refused save refreshes the list too.
    callController_.loadButtonList();
    return outcome.stored();
}
