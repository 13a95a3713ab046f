// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * Writes a Documents/app_data.db under `home` as years of use leave it: `closedCalls` closed
 * calls, five call buttons with two keys each and one bulk-cancel button (code 999, key
 * "1000"), and after them `openCalls` (at most 10) calls still open, one per button and key.
 * Returns an error text, empty on success.
 */
QString writeHistoryFile(const QString& home, qint64 closedCalls, int openCalls = 0);
