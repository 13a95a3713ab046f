// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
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
 * KeyMeanings: the meaning chosen for each of a transmitter's four keys, as the forms that
 * define a call button hold it: what will be stored for the key, whether the operator types it,
 * what the key's list shows, and whether the list may be used yet.
 */
class KeyMeanings {
public:
    struct Key {
        Observable<QString> value;         // what will be stored for the key
        Observable<bool> isCustom{false};  // the value is typed by the operator
        Observable<QString> selected;      // the meaning chosen in the list; "" for none
        Observable<bool> tusActive{false}; // the key's list may be used
    };

    std::array<Key, transmitterKeys.size()> keys; // in the order of transmitterKeys

    /** The list's choice for key `index` (0 = A): a meaning's value, or "custom". */
    void choose(std::size_t index, const QString& value);
    /** Shows what is stored for key `index`: a fixed meaning as chosen, any other text as a
     *  custom name, and a blank (or the engine's "-") as nothing chosen. */
    void showStored(std::size_t index, const QString& stored);

protected:
    KeyMeanings() = default;
    ~KeyMeanings() = default;
    /** Every key back to nothing chosen and locked. */
    void emptyKeys();
};
