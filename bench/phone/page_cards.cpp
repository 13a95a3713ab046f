// SPDX-License-Identifier: MIT
#include "page_cards.h"

#include "paced_writer.h"
#include "press_plan.h"

#include <QHash>

#include <ctime>
#include <vector>

// Notes when each call's card first appears in the page, on the wall clock.
QString pageCardRecorder() {
    return QStringLiteral(
        "window.seen = []; window.seenIds = new Set();"
        "new MutationObserver(() => { const t = performance.timeOrigin + performance.now();"
        "  for (const c of document.querySelectorAll('.card')) if (!seenIds.has(c.dataset.id)) {"
        "    seenIds.add(c.dataset.id); seen.push([c.querySelector('.table').textContent, t]); }"
        "}).observe(document.querySelector('#calls'), {childList: true}); true");
}

std::int64_t realtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/** Each measured press to the first card of its table the page showed after it was written. */
void collectPage(LatencyRun& run, const PressPlan& plan, const PacedWriter& writer,
                 const QJsonArray& seen, std::int64_t realMinusMonotonic) {
    // Per table, when its cards appeared (in order); each press takes the first one after it.
    QHash<QString, std::vector<std::int64_t>> shownAt;
    for (const QJsonValue& value : seen) {
        const QJsonArray entry = value.toArray();
        shownAt[entry[0].toString()].push_back(std::int64_t(entry[1].toDouble() * 1e6) -
                                               realMinusMonotonic);
    }
    QHash<QString, std::size_t> next;
    for (std::size_t i = 0; i < plan.presses.size(); ++i) {
        if (!plan.presses[i].measured)
            continue;
        const QString table = PressPlan::tableName(plan.presses[i].code);
        const std::int64_t written = writer.writtenAt(i);
        const std::vector<std::int64_t>& times = shownAt[table];
        std::size_t& at = next[table];
        while (at < times.size() && times[at] < written - 500'000)
            ++at;
        if (at == times.size()) {
            ++run.missed;
            continue;
        }
        run.ms.push_back(toMs(std::max<std::int64_t>(0, times[at++] - written)));
    }
}
