// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "storage/schema_upgrade.h"

#include <QString>

/**
 * Whether the file at `path` may be read as a database: an SQLite database (by its header; an
 * empty file is none) whose `PRAGMA quick_check` passes. Opens its own connection, so it may
 * run on any thread; the file is only read. The failure says why, in SQLite's words where it
 * has them. Its schema is prepareImportCandidate's to judge.
 */
Status checkImportCandidate(const QString& path);

/**
 * Readies a checked copy to be opened: it is brought to this console's schema by the steps
 * that opening a file runs (schema_upgrade.h), on the calling thread (a worker), so opening it
 * afterwards finds nothing large left to do; then its tables must have the columns the console
 * needs (checkSchemaColumns). A newer console's copy is left as it is and is no failure here:
 * the outcome says so, and the caller refuses it.
 */
Result<SchemaUpgrade> prepareImportCandidate(const QString& path);
