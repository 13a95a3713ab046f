// SPDX-License-Identifier: MIT
#pragma once

#include "console_process.h"

#include <QString>
#include <QStringList>

// What an end-to-end test reads of a console: its log's lines and its calls' rows.

/** Whether a line at or after `from` matches `pattern` (a regular expression) within `ms`. */
bool hasLine(ConsoleProcess& console, const QString& pattern, int from, int ms = 8000);
/** "5/1000 0 x1" (code/keys state xcount) for each call row `where` holds, in order. */
QStringList rowsOf(ConsoleProcess& console, const QString& where = "1");
/** The condition that picks the rows of table `code`'s key pair `keys` ("1000": A). */
QString pairIs(int code, const char* keys);
/** The call id of the pair's open call, read from the console's database; "" unless one. */
QString openCallId(ConsoleProcess& console, int code, const char* keys);
