// SPDX-License-Identifier: MIT
#pragma once

/**
 * Raises the process's soft limit of open files to its hard limit, where the system has such
 * limits: a desktop session often starts programs with 1,024, and the receiver, the
 * database, the daily copies and the peers' connections all draw on it. Without such limits
 * (Windows) it does nothing. A limit that cannot be raised writes its console line.
 */
void raiseOpenFileLimit();
