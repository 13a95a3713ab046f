// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QStringList>

class SqliteDb;

/**
 * Creates each of the five tables of the original schema (version 0) that `db` lacks; existing
 * ones are kept as they are. These statements never change: a later column or table is a step
 * of schema_steps.cpp, so that a file of any version ends with the same tables.
 */
Status createOriginalTables(SqliteDb& db);

/**
 * A call time that is no date-time text, as an SQL condition over `cagri`: such a call belongs
 * to no period. A query that repeats it word for word is led by the index made for it.
 */
QString oddCallTimeCondition();

/** Whether `db`'s `table` has every column the original schema gives it. */
Status checkOriginalColumns(SqliteDb& db, const QString& table);

/**
 * Whether `db`, brought to this console's version, can serve as its database: each of the
 * console's tables is there with at least the columns a new file's has. The failure names the
 * table and the columns it lacks.
 */
Status checkSchemaColumns(SqliteDb& db);
