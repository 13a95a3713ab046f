// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QString>

#include <functional>

/**
 * Copies `from` to `to` byte for byte. The bytes go to a temporary file beside `to`, which is
 * flushed to disk and renamed to `to` only when complete (replacing a file of that name), so a
 * failing copy never leaves a partial file under the final name. `report` is told the bytes
 * done and the total now and then; it may be empty. The copy is readable by the owner only.
 * Safe to run on any thread.
 */
Status copyFileCompletely(const QString& from, const QString& to,
                          const std::function<void(qint64 done, qint64 total)>& report);
