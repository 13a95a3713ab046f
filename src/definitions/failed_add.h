// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <QString>

/**
 * A definition that could not be written (the database refused the statement): the console
 * line `linePrefix` + error, and an error banner (the text of `messageKey` with the error as its
 * "reason"), so the installer does not take the silence for a stored button.
 */
void reportFailedAdd(const QString& linePrefix, const QString& messageKey, const QString& error,
                     PageRef page);
