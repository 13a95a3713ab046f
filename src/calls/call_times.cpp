// SPDX-License-Identifier: MIT
#include "calls/call_times.h"

#include <QSet>

std::optional<qint64> CallTimes::epochMs(const QString& zaman) {
    if (const auto known = known_.constFind(zaman); known != known_.constEnd())
        return *known;
    const std::optional<QDateTime> at = parseIsoDateTime(zaman);
    const std::optional<qint64> ms = at ? std::optional(at->toMSecsSinceEpoch()) : std::nullopt;
    known_.insert(zaman, ms);
    return ms;
}

void CallTimes::forgetOthers(const std::vector<CagriPtr>& calls) {
    // Pruned only when well past the list, so the cost spreads thin over many presses.
    if (known_.size() <= 2 * qsizetype(calls.size()) + 64)
        return;
    QSet<QString> inUse;
    inUse.reserve(qsizetype(calls.size()));
    for (const CagriPtr& call : calls)
        inUse.insert(call->zaman());
    known_.removeIf([&](const auto& entry) { return !inUse.contains(entry.key()); });
}
