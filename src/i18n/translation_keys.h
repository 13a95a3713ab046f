// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

/**
 * Every translation key the console may look up; both language files carry exactly these.
 * A test holds the code, this list and the two files to the same set.
 */
const QStringList& translationKeys();

/**
 * Marks a key that is kept in a table and looked up later (navigation items, list labels), so
 * the key check of the sources finds it as it finds direct lookups. It returns the key as is.
 */
constexpr const char* trKey(const char* key) {
    return key;
}
