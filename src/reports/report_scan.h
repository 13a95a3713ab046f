// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "reports/report_period.h"
#include "storage/closed_call_reader.h"

#include <atomic>
#include <functional>

/** What a scan is told while it runs, and tells back. */
struct ScanControl {
    const std::atomic<bool>* stop = nullptr; // set from another thread: end after this slice
    std::function<void(double)> progress;    // share of the file read, 0 to 1, after a slice
};

/**
 * Reads every closed call of `period` (and every one that no period can hold) from the file at
 * `path`, on a read-only connection of its own, in slices of row ids sized to last about a
 * millisecond each, and hands each to `onCall`. Ends early, with no error, when told to stop.
 */
Status scanClosedCalls(const QString& path, const ReportPeriod& period, const ScanControl& control,
                       const std::function<void(const ClosedCallView&)>& onCall);
