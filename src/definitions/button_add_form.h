// SPDX-License-Identifier: MIT
#pragma once

#include "definitions/definition_form.h"
#include "i18n/translation_keys.h"
#include "records/transmitter_keys.h"

#include <QString>

#include <array>

/** One entry of a key's list of meanings: its label and the value stored for the key. */
struct KeyMeaning {
    const char* labelKey;
    const char* value; // UTF-8
};

/** The meanings in the order of the list; "custom" lets the operator type the name. */
inline constexpr std::array<KeyMeaning, 5> keyMeanings{{
    {trKey("service"), "Servis"},
    {trKey("bill"), "Hesap"},
    {trKey("call"), "Çağrı"},
    {trKey("custom_name"), "custom"},
    {trKey("cancel"), "cancel"},
}};

inline const QString customMeaning = QStringLiteral("custom");

/**
 * ButtonAddForm: the state of the button definition page, without its widgets. It learns the
 * transmitter from every change of `receivedData` (the code, "Boş" when the press has none, and
 * the row of the key that was pressed; text it cannot read is logged), keeps the name and each
 * key's meaning, stores the button through DatabaseHelper::insertButton and shows its outcome
 * on `page`. Keys only ever unlock; only clear() locks them again. Creating it forgets any press
 * received before.
 */
class ButtonAddForm final : public DefinitionForm {
public:
    ButtonAddForm(PortManagerController& portManager, CallController& callController,
                  DatabaseHelper& databaseHelper, PageRef page);

    struct Key {
        Observable<QString> value;         // what will be stored for the key
        Observable<bool> isCustom{false};  // the value is typed by the operator
        Observable<QString> selected;      // the meaning chosen in the list; "" for none
        Observable<bool> tusActive{false}; // pressed since the form was opened or cleared
    };

    Observable<QString> buttonName;
    Observable<QString> buttonCode;               // written only by learning
    std::array<Key, transmitterKeys.size()> keys; // in the order of transmitterKeys

    /** The list's choice for key `index` (0 = A): a meaning's value, or "custom". */
    void choose(std::size_t index, const QString& value);
    /** The "clear" action: forgets the press and empties and locks every row. */
    void clear();
    /** The "add" action: stores the fields as they stand and reloads the button list. */
    void _addButton();

    /** Empties and locks every row and forgets the press. */
    void _resetFields();
    void _updateTusActive(const QString& pattern);

private:
    void take(const QString& code, const QString& tus) override;
    void emptyFields() override;
};
