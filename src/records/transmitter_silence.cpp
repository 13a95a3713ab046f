// SPDX-License-Identifier: MIT
#include "records/transmitter_silence.h"

#include "records/cagri.h"

#include <algorithm>

Hearing hearingOf(const QString& lastHeard, const QDateTime& now, qint64 silentDays) {
    const std::optional<QDateTime> heard = parseIsoDateTime(lastHeard);
    if (!heard)
        return {};
    constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;
    // A clock set back puts the last press ahead of now: it was heard, not silent.
    const qint64 days = std::max<qint64>(heard->msecsTo(now), 0) / msPerDay;
    const bool silent = silentDays > 0 && days >= silentDays;
    return {silent ? Hearing::State::Silent : Hearing::State::Heard, *heard, days};
}
