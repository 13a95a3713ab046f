// SPDX-License-Identifier: MIT
#pragma once

#include "forms/definition_form.h"
#include "forms/key_meanings.h"

#include <QString>

#include <optional>

/**
 * ButtonAddForm: the state of the button definition page, without its widgets. It learns the
 * transmitter from every change of `receivedData` (the code, "Boş" when the press has none, and
 * the row of the key that was pressed; text it cannot read is logged), keeps the name and each
 * key's meaning, stores the button through DatabaseHelper::insertButton and shows its outcome
 * on `page`. Keys only ever unlock; only clear() locks them again. Creating it forgets any press
 * received before. A press of another transmitter empties a name that a stored transmitter
 * already has (the one just added, as a rule), so one table's name is not carried to the next.
 */
class ButtonAddForm final : public DefinitionForm, public KeyMeanings {
public:
    ButtonAddForm(PortManagerController& portManager, CallController& callController,
                  DatabaseHelper& databaseHelper, PageRef page);

    Observable<QString> buttonName;
    Observable<QString> buttonCode; // written only by learning

    /** The "clear" action: forgets the press and empties and locks every row. */
    void clear();
    /** The "add" action: stores the fields as they stand and reloads the button list. */
    void _addButton();
    /** The code of another stored transmitter that has the name in the form, if any. */
    std::optional<QString> codeWithSameName() const;

    /** Empties and locks every row and forgets the press. */
    void _resetFields();
    void _updateTusActive(const QString& pattern);

private:
    void take(const QString& code, const QString& tus) override;
    void emptyFields() override;
};
