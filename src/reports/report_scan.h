// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "reports/report_period.h"
#include "storage/closed_call_reader.h"

#include <atomic>
#include <functional>
#include <vector>

/** What a scan is told while it runs, and tells back. */
struct ScanControl {
    const std::atomic<bool>* stop = nullptr; // set from another thread: end after this slice
    std::function<void(double)> progress;    // share of the file read, 0 to 1, after a slice
    // Below this many ids, a part of its own costs more (a thread, a connection) than it saves.
    qint64 fewestIdsPerPart = 100000;
};

using ClosedCallSink = std::function<void(const ClosedCallView&)>;

/** Row ids from `first` to `last`, both included. */
struct IdRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 size() const { return last - first + 1; }
    bool operator==(const IdRange&) const = default;
};

/**
 * The row ids, as ascending ranges, that hold every closed call of `period` and every one that
 * no period can hold: from the lowest to the highest id of the period's call times (whatever
 * their order, so a call stamped by a clock set back is still found; such a call only widens
 * the range), and each id of a call time that is no date-time text outside it.
 */
Result<std::vector<IdRange>> periodIdRanges(ClosedCallReader& reader, const ReportPeriod& period);

/** `ranges` cut into at most `parts` consecutive pieces of about as many ids each. */
std::vector<std::vector<IdRange>> splitIdRanges(const std::vector<IdRange>& ranges, int parts);

/**
 * Reads every closed call of `period` (and every one that no period can hold) from the file at
 * `path`, on a read-only connection of its own, in slices of row ids sized to last about a
 * millisecond each, and hands each to `onCall` in id order. Ends early, with no error, when
 * told to stop.
 */
Status scanClosedCalls(const QString& path, const ReportPeriod& period, const ScanControl& control,
                       const ClosedCallSink& onCall);

/**
 * The same reading shared among threads: a long period's ids are cut into as many consecutive
 * parts as there are sinks (fewer for a short one), each read on a connection and thread of
 * its own and handed to its own sink (sinks[i] on part i, in id order within it). Progress is
 * told by the first part alone.
 */
Status scanClosedCallsInParts(const QString& path, const ReportPeriod& period,
                              const ScanControl& control, const std::vector<ClosedCallSink>& sinks);
