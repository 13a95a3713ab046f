// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

/**
 * Database files as earlier consoles left them, for the tests of schema versions. A file of
 * version 0 is made from the original CREATE statements, copied here word for word rather than
 * taken from the console, so that a change to the console's own copy shows; later versions
 * add the console's steps up to theirs.
 */
namespace schemafixture {

/** The original five CREATE statements, in the order the first consoles ran them. */
QStringList originalTables();

/** A row or more in each table, NULLs, blanks and Turkish letters among them. */
QStringList rows();

/**
 * Writes a file at `version` holding rows(): the original tables, then (for version 1 and
 * later) the console's steps up to `version` with that user_version. `withIndexes` gives a
 * version-0 file the indexes that consoles made before the schema had versions.
 */
void make(const QString& path, int version, bool withIndexes = false);

/** Every row of the original columns of the five tables, as text, table by table. */
QStringList originalRows(const QString& path);

/** The file's bytes, or empty when it cannot be read. */
QByteArray bytes(const QString& path);

} // namespace schemafixture
