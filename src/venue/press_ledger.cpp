// SPDX-License-Identifier: MIT
#include "venue/press_ledger.h"

// Remembers the highest count per call, so a repeat or a late, lower count returns false and
// changes nothing: after 3, a second 3 or a stray 2 is refused and 4 is new.
bool PressLedger::isNewPress(const QString& owner, const QString& id, int count) {
    const QString key = owner + QLatin1Char('/') + id;
    const auto known = highest_.find(key);
    if (known != highest_.end()) {
        if (count <= *known)
            return false;
        *known = count;
        return true;
    }
    highest_.insert(key, count);
    order_.push_back(key);
    // A higher count does not move its key in order_, so calls are forgotten by when they were
    // first seen.
    while (qsizetype(order_.size()) > capacity_) {
        highest_.remove(order_.front());
        order_.pop_front();
    }
    return true;
}

void PressLedger::mark(const QString& pair, const QString& source, qint64 nowMs) {
    if (marks_.size() >= capacity_) {
        marks_.removeIf([&](const auto& entry) {
            const qint64 age = nowMs - entry.value().atMs;
            return age < 0 || age >= samePressMs;
        });
    }
    marks_.insert(pair, Mark{nowMs, source});
}

QString PressLedger::sameAs(const QString& pair, const QString& source, qint64 nowMs) const {
    const auto mark = marks_.constFind(pair);
    if (mark == marks_.constEnd() || mark->source == source)
        return {};
    const qint64 since = nowMs - mark->atMs;
    // At 2999 ms the mark still matches, at 3000 ms it no longer does.
    return since >= 0 && since < samePressMs ? mark->source : QString();
}
