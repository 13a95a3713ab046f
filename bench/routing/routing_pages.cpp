// SPDX-License-Identifier: MIT
#include "routing_pages.h"

#include <QHash>

#include <vector>

// Times a take from one phone page to another: two scripts log events inside the pages, and
// `collectTakes` pairs the logs by table. The first wraps the page's `takeAlert`, logging a
// section alert and posting the take at once. Both stamp milliseconds on the wall clock, so their
// times subtract directly, and both must be installed before the first press.
QString alertAndTakeRecorder() {
    return QStringLiteral(
        "window.alerted = []; window.took = [];"
        "const heardAlert = takeAlert;"
        "takeAlert = (id, level) => {"
        "  heardAlert(id, level);"
        "  const call = state.calls.find(c => c.id === id);"
        "  if (!call || level !== 'section') return;"
        "  const t = performance.timeOrigin + performance.now();"
        "  alerted.push([call.table, t]);"
        "  took.push([call.table, performance.timeOrigin + performance.now()]);"
        "  fetch('/api/take', {method: 'POST', credentials: 'same-origin', cache: 'no-store',"
        "    headers: {'Content-Type': 'application/json', 'X-Close-Token': state.token},"
        "    body: JSON.stringify({id})});"
        "}; true");
}

// The id set counts a card once even if the page rebuilds it. Only children added to or removed
// from `#calls` wake the observer, not a class change alone.
QString takenRecorder() {
    return QStringLiteral(
        "window.shownTaken = []; window.takenIds = new Set();"
        "new MutationObserver(() => { const t = performance.timeOrigin + performance.now();"
        "  for (const c of document.querySelectorAll('.card.taken'))"
        "    if (!takenIds.has(c.dataset.id)) {"
        "      takenIds.add(c.dataset.id); shownTaken.push([c.querySelector('.table').textContent, "
        "t]); }"
        "}).observe(document.querySelector('#calls'), {childList: true}); true");
}

void collectTakes(LatencyRun& run, const QJsonArray& took, const QJsonArray& shown) {
    QHash<QString, std::vector<double>> shownAt;
    for (const QJsonValue& value : shown)
        shownAt[value[0].toString()].push_back(value[1].toDouble());
    QHash<QString, std::size_t> next;
    for (const QJsonValue& value : took) {
        const QString table = value[0].toString();
        const double sent = value[1].toDouble();
        const std::vector<double>& times = shownAt[table];
        std::size_t& at = next[table];
        // `at` persists per table, so no shown time serves two takes. With a take sent at 1000 and
        // cards shown at 900 and 1040, 900 is skipped and 40 ms recorded.
        while (at < times.size() && times[at] < sent)
            ++at;
        if (at == times.size()) {
            ++run.missed;
            continue;
        }
        run.ms.push_back(times[at++] - sent);
    }
}
