// SPDX-License-Identifier: MIT
#include "stored_presses.h"

#include "percentile.h"

#include <algorithm>
#include <limits>

qint64 StoredPresses::look(const PressStream& stream) {
    const Result<Rows> rows = db.query(QStringLiteral("SELECT total(count) AS n FROM cagri"));
    if (!rows.ok()) {
        ++failedLooks;
        return qint64(latencyMs.size());
    }
    const qint64 stored = rows->first().value(QStringLiteral("n")).toLongLong();
    const auto now = PressStream::Clock::now();
    while (qint64(latencyMs.size()) < std::min<qint64>(stored, stream.callPressesSent()))
        latencyMs.push_back(
            std::chrono::duration<double, std::milli>(now - stream.sentAt(int(latencyMs.size())))
                .count());
    return stored;
}

double StoredPresses::percentileMs(double p, int from, int to) const {
    const auto size = int(latencyMs.size());
    const int end = to < 0 ? size : to;
    if (from >= end)
        return 0;
    std::vector<double> values(std::size_t(end - from), std::numeric_limits<double>::infinity());
    for (int i = from; i < std::min(end, size); ++i)
        values[std::size_t(i - from)] = latencyMs[std::size_t(i)];
    return percentile(std::move(values), p);
}
