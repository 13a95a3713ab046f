// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QString>

/**
 * Whether the file at `path` may replace the console's database: an SQLite database (by its
 * header; an empty file is none), whose `PRAGMA quick_check` passes and whose tables have the
 * columns the console needs (checkSchemaColumns). Opens its own connection, so it may run on
 * any thread; the file is only read. The failure says why, in SQLite's words where it has them.
 */
Status checkImportCandidate(const QString& path);

/**
 * Readies a checked copy to be opened: its missing tables and the console's indexes are made
 * on the calling thread (a worker), so opening it afterwards finds nothing large left to do.
 * An index its tables cannot take is left out, as opening the file would leave it out.
 */
Status prepareImportCandidate(const QString& path);
