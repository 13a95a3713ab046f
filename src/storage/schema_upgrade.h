// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "storage/schema_steps.h"

#include <QString>
#include <QStringList>

class SqliteDb;

/** What opening a file found and did to its schema. */
struct SchemaUpgrade {
    /** The file's `PRAGMA user_version` as it was found; 0 for a file of the original schema. */
    int found = 0;
    /** The version the steps bring a file to: this console's. */
    int known = 0;
    /** The console lines of optional steps that failed (the upgrade went on without them). */
    QStringList skippedLines = {};

    /** A version this console does not know: the file is left exactly as it is. */
    bool fromNewerConsole() const { return found > known || found < 0; }
};

/** The schema version `db` is at (`PRAGMA user_version`). */
Result<int> readSchemaVersion(SqliteDb& db);

/**
 * Brings `db` from its version to the last of `steps`: at version 0 the original tables it
 * lacks are made first, then every step from its version on runs in order, and the new version
 * is written, all in one transaction. The version is read again under the write lock, so two
 * consoles opening one file at once upgrade it once. A file already at the last version is
 * not written at all; one from a newer console is left untouched (no failure: the outcome says
 * so). A failing step, or anything that ends the transaction, rolls back everything: the file
 * is as it was and the failure names the version that could not be reached.
 */
Result<SchemaUpgrade> upgradeSchema(SqliteDb& db,
                                    const std::vector<SchemaStep>& steps = schemaSteps());

/**
 * Opens `path` on `db` as the console's database. A file of this console's version or older
 * (or none: it is created) is opened read-write and upgraded. A newer console's file is opened
 * ReadOnlyLive and nothing is written to it, so that it is exactly as it was when closed.
 */
Result<SchemaUpgrade> openUpgraded(SqliteDb& db, const QString& path);
