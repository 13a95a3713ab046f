// SPDX-License-Identifier: MIT
#include "venue/renew_allowance.h"

#include <algorithm>

int RenewAllowance::allow(const QString& sender, const QString& callId, int asked, qint64 openedMs,
                          qint64 nowMs) {
    const QString key = sender + QLatin1Char('/') + callId;
    const qint64 since = spentTo_.value(key, openedMs - clockSlackMs);
    // For a call opened at 10000 and nowMs 15500, since starts at 7000 and credit is 8; asked 3
    // counts all 3 and stores 10000, which leaves 5 for that moment.
    const qint64 credit = std::max<qint64>(0, nowMs - since) / pressIntervalMs;
    const int allowed = int(std::clamp<qint64>(credit, 0, asked));
    if (allowed > 0) {
        if (spentTo_.size() >= capacity_ && !spentTo_.contains(key))
            spentTo_.clear();
        spentTo_.insert(key, since + allowed * pressIntervalMs);
    }
    return allowed;
}
