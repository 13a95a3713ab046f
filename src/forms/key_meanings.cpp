// SPDX-License-Identifier: MIT
#include "forms/key_meanings.h"

#include <algorithm>

// Updates a key's `isCustom`, `value` and `selected` together, whether the choice comes from the
// list or from storage. showStored() reuses choose() for fixed and custom meanings. An index past
// the last key throws std::out_of_range.
void KeyMeanings::choose(std::size_t index, const QString& value) {
    Key& key = keys.at(index);
    const bool custom = value == customMeaning;
    key.isCustom.set(custom);
    key.value.set(custom ? QString() : value);
    key.selected.set(value);
}

void KeyMeanings::showStored(std::size_t index, const QString& stored) {
    // "custom" is itself in `keyMeanings` but only marks a typed name, so a stored text "custom"
    // is shown as a custom name.
    const bool fixed =
        stored != customMeaning &&
        std::any_of(keyMeanings.begin(), keyMeanings.end(), [&](const KeyMeaning& meaning) {
            return stored == QString::fromUtf8(meaning.value);
        });
    if (fixed) {
        choose(index, stored);
    } else if (stored.trimmed().isEmpty() || stored == QStringLiteral("-")) {
        Key& key = keys.at(index);
        key.isCustom.set(false);
        key.value.set(QString());
        key.selected.set(QString());
    } else {
        choose(index, customMeaning);
        // Must follow choose(), which has just emptied `value`.
        keys.at(index).value.set(stored);
    }
}

void KeyMeanings::emptyKeys() {
    for (Key& key : keys) {
        key.value.set(QString());
        key.isCustom.set(false);
        key.tusActive.set(false);
        key.selected.set(QString());
    }
}
