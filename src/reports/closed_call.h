// SPDX-License-Identifier: MIT
#pragma once

#include "core/local_stamp.h"
#include "records/call_state.h"
#include "storage/closed_call_reader.h"

#include <optional>

/**
 * ClosedCall: what a report reads from one stored closed call: its call time, when that can be
 * read, and its waiting time (close time minus call time, as the history shows it), when both
 * can be read and the close does not come before the call; the same of its time to take.
 */
struct ClosedCall {
    std::optional<LocalStamp> calledAt;
    std::optional<LocalStamp> closedAt;
    std::optional<qint64> waitMs;
    std::optional<qint64> takeMs; // taken time minus call time, for a call somebody took
    Outcome outcome = Outcome::Other;

    static ClosedCall read(const ClosedCallView& view, LocalEpoch& epoch);
    bool hasReadableTimes() const { return calledAt && waitMs; }
};
