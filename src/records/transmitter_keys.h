// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/translation_keys.h"

#include <QString>

#include <array>

/** One key of a transmitter: its row on the definition page and the column of its meaning. */
struct TransmitterKey {
    const char* labelKey;    // the key's row on the definition page
    const char* column;      // the `butonlar` column that holds the key's meaning
    const char* pattern;     // the press of this key
    const char* alsoPattern; // another press that is this key too, or none
};

/**
 * A, B, C and D, in the order of the page. Transmitters send key D as "1111" or as "0001": the
 * call engine and the definition page read both as D.
 */
inline constexpr std::array<TransmitterKey, 4> transmitterKeys{{
    {trKey("a_button_name"), "button_a", "1000", nullptr},
    {trKey("b_button_name"), "button_b", "0100", nullptr},
    {trKey("c_button_name"), "button_c", "0010", nullptr},
    {trKey("d_button_name"), "button_d", "1111", "0001"},
}};

/** The key a press of `pattern` is; none for any other pattern. */
const TransmitterKey* keyPressedBy(const QString& pattern);
