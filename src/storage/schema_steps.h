// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class SqliteDb;

/**
 * SchemaStep: what brings a file from one schema version to the next. It runs inside the
 * upgrade's transaction and must not open or end one itself.
 */
struct SchemaStep {
    std::function<Status(SqliteDb& db)> apply;
    /**
     * Empty for a step the file cannot do without: its failure undoes the whole upgrade. Set for
     * one the console works without, only slower (an index a table from elsewhere cannot take):
     * its failure is this console line followed by the error, and the upgrade goes on.
     */
    QString lineWhenSkipped = {};
};

/** A step made of SQL statements, run in order; the first that fails fails the step. */
SchemaStep sqlStep(QStringList statements, QString lineWhenSkipped = {});

/**
 * Every step from the original schema (version 0) to this console's, oldest first: step i
 * brings version i + 1. Steps are never changed or removed once a console has shipped them;
 * a change of the schema is a new step at the end.
 */
const std::vector<SchemaStep>& schemaSteps();

/** This console's schema version: the number of its steps. */
int schemaVersion();

struct SettingsColumn;

/**
 * `steps` with the columns of the settings row that name a version (`since`) added by that
 * version's step, after what the step does itself; a version no step has yet gets one. Such a
 * step cannot be done without.
 */
std::vector<SchemaStep> withDeclaredColumns(std::vector<SchemaStep> steps,
                                            const std::vector<SettingsColumn>& columns);
