// SPDX-License-Identifier: MIT
#include "reports/closed_call.h"

// Turns the stored texts of one closed call into an outcome and two durations, both counted from
// the call time through the caller's LocalEpoch. A duration that cannot be worked out stays empty
// instead of becoming 0.
ClosedCall ClosedCall::read(const ClosedCallView& view, LocalEpoch& epoch) {
    ClosedCall call;
    call.outcome = view.durum ? callStateOf(*view.durum).outcome : Outcome::Other;
    call.calledAt = readLocalStamp(view.zaman);
    call.closedAt = readLocalStamp(view.completetime);
    if (call.calledAt && call.closedAt) {
        const qint64 wait = epoch.msecs(*call.closedAt) - epoch.msecs(*call.calledAt);
        // Zero counts as a real wait; a negative one stays empty.
        if (wait >= 0)
            call.waitMs = wait;
    }
    if (call.calledAt && !view.takenAt.isEmpty()) {
        if (const std::optional<LocalStamp> takenAt = readLocalStamp(view.takenAt)) {
            const qint64 take = epoch.msecs(*takenAt) - epoch.msecs(*call.calledAt);
            if (take >= 0)
                call.takeMs = take;
        }
    }
    return call;
}
