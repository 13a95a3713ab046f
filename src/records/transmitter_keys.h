// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/translation_keys.h"

#include <QString>

#include <array>

/** One key of a transmitter: its row on the definition page and the column of its meaning. */
struct TransmitterKey {
    const char* labelKey;    // the key's row on the definition page
    const char* column;      // the `butonlar` column that holds the key's meaning
    const char* pattern;     // the press that unlocks the row on the definition page
    const char* alsoPattern; // another press the call engine reads as this key, or none
};

/**
 * A, B, C and D, in the order of the page. Key D is unlocked by "1111", not by "0001"; the
 * call engine reads both as D.
 */
inline constexpr std::array<TransmitterKey, 4> transmitterKeys{{
    {trKey("a_button_name"), "button_a", "1000", nullptr},
    {trKey("b_button_name"), "button_b", "0100", nullptr},
    {trKey("c_button_name"), "button_c", "0010", nullptr},
    {trKey("d_button_name"), "button_d", "1111", "0001"},
}};

/** The key the call engine reads a press of `pattern` as; none for any other pattern. */
const TransmitterKey* keyPressedBy(const QString& pattern);
