// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QDateTime>
#include <QString>

/**
 * Moves the closed database file `livePath` into `folder` as a dated backup,
 * "app_data-before-import-<yyyyMMdd-HHmmss>.db" (a later one of the same second gets "-2" and
 * so on), and deletes the oldest such backups beyond the newest `keep`. Gives the backup's
 * path. A failed move leaves the file where it was; failing deletions of old backups are
 * only written to the console.
 */
Result<QString> moveToDatedBackup(const QString& livePath, const QString& folder,
                                  const QDateTime& now, int keep = 5);
