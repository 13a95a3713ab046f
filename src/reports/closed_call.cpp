// SPDX-License-Identifier: MIT
#include "reports/closed_call.h"

Outcome outcomeOf(std::optional<qint64> durum) {
    switch (durum.value_or(0)) {
    case 1:
        return Outcome::ClosedByStaff;
    case 2:
        return Outcome::Cancelled;
    case 3:
        return Outcome::CompletedAutomatically;
    case 4:
        return Outcome::BulkCancelled;
    default:
        return Outcome::Other;
    }
}

ClosedCall ClosedCall::read(const ClosedCallView& view, LocalEpoch& epoch) {
    ClosedCall call;
    call.outcome = outcomeOf(view.durum);
    call.calledAt = readLocalStamp(view.zaman);
    call.closedAt = readLocalStamp(view.completetime);
    if (call.calledAt && call.closedAt) {
        const qint64 wait = epoch.msecs(*call.closedAt) - epoch.msecs(*call.calledAt);
        if (wait >= 0)
            call.waitMs = wait;
    }
    return call;
}
