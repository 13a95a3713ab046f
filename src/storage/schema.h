// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QStringList>

class SqliteDb;

/** Creates each of the console's five tables that `db` lacks; existing ones are kept as they are.
 */
Status createSchema(SqliteDb& db);

/**
 * Whether `db` can serve as the console's database: every one of the five tables that it holds
 * has at least the columns the console's own table has (missing tables are fine, they are
 * created). The failure names the table and the columns it lacks.
 */
Status checkSchemaColumns(SqliteDb& db);
