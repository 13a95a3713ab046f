// SPDX-License-Identifier: MIT
#pragma once

#include "records/row.h"

#include <QString>

/** A row as one console line: {column: value, ...} by column name, NULL as null. */
QString rowText(const Row& row);
/** Rows as one console line: [{...}, {...}]. */
QString rowsText(const Rows& rows);
