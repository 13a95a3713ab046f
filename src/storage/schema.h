// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QStringList>

class SqliteDb;

/** Creates each of the console's five tables that `db` lacks; existing ones are kept as they are.
 */
Status createSchema(SqliteDb& db);

/**
 * A call time that is no date-time text, as an SQL condition over `cagri`: such a call belongs
 * to no period. A query that repeats it word for word is led by the index made for it.
 */
QString oddCallTimeCondition();

/**
 * Creates the indexes that find the open calls and a period's calls without reading the whole
 * history. A table lacking an index's columns (a file from elsewhere) fails that one, and the
 * first failure is returned; the others are made all the same. The queries work without them,
 * only slower.
 */
Status createIndexes(SqliteDb& db);

/**
 * Whether `db` can serve as the console's database: every one of the five tables that it holds
 * has at least the columns the console's own table has (missing tables are fine, they are
 * created). The failure names the table and the columns it lacks.
 */
Status checkSchemaColumns(SqliteDb& db);
