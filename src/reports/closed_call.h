// SPDX-License-Identifier: MIT
#pragma once

#include "core/local_stamp.h"
#include "storage/closed_call_reader.h"

#include <optional>

/** How a call was closed, by its stored state. */
enum class Outcome { ClosedByStaff, Cancelled, CompletedAutomatically, BulkCancelled, Other };

Outcome outcomeOf(std::optional<qint64> durum);

/**
 * ClosedCall: what a report reads from one stored closed call: its call time, when that can be
 * read, and its waiting time (close time minus call time, as the history shows it), when both
 * can be read and the close does not come before the call.
 */
struct ClosedCall {
    std::optional<LocalStamp> calledAt;
    std::optional<LocalStamp> closedAt;
    std::optional<qint64> waitMs;
    Outcome outcome = Outcome::Other;

    static ClosedCall read(const ClosedCallView& view, LocalEpoch& epoch);
    bool hasReadableTimes() const { return calledAt && waitMs; }
};
