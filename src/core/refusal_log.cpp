// SPDX-License-Identifier: MIT
#include "core/refusal_log.h"

#include "core/console_log.h"

// Keeps one entry per kind: note() writes or counts a refusal, and flush() later writes the counts
// that are due and drops idle entries. The first counted refusal starts the timer, and it repeats
// until a flush finds no count waiting.
RefusalLog::RefusalLog(const Clock& clock, QObject* parent)
    : QObject(parent)
    , clock_(clock) {
    flushTimer_.setInterval(intervalMs);
    connect(&flushTimer_, &QTimer::timeout, this, [this] { flush(false); });
}

RefusalLog::~RefusalLog() {
    // Counts still inside their interval are written too; they would be lost with the map.
    flush(true);
}

void RefusalLog::note(const QString& reason, const QString& sender, const QString& line) {
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    Key key{reason, sender};
    // A kind already held keeps its own entry at the cap.
    if (kinds_.size() >= maxKinds && !kinds_.contains(key))
        key = Key{}; // past the cap, every new kind is counted as one
    Kind& kind = kinds_[key];
    kind.line = line;
    emit noted(line);
    // With refusals at 0, 3 and 4 s, the first is written and two are counted; another at 11 s,
    // ahead of the timer's 13 s, writes "(3 kez)".
    if (kind.writtenMs == 0 || nowMs - kind.writtenMs >= intervalMs) {
        write(kind, kind.unwritten + 1);
        kind.unwritten = 0;
        kind.writtenMs = nowMs;
        return;
    }
    ++kind.unwritten;
    if (!flushTimer_.isActive())
        flushTimer_.start();
}

void RefusalLog::flush(bool everything) {
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    bool waiting = false;
    for (auto it = kinds_.begin(); it != kinds_.end();) {
        Kind& kind = *it;
        if (kind.unwritten > 0 && (everything || nowMs - kind.writtenMs >= intervalMs)) {
            write(kind, kind.unwritten);
            kind.unwritten = 0;
            kind.writtenMs = nowMs;
        }
        waiting |= kind.unwritten > 0;
        // A kind quiet for a whole interval is forgotten: the map holds only the recent ones.
        it =
            (kind.unwritten == 0 && nowMs - kind.writtenMs >= intervalMs) ? kinds_.erase(it) : ++it;
    }
    if (!waiting)
        flushTimer_.stop();
}

void RefusalLog::write(const Kind& kind, int count) {
    consolelog::line(count > 1 ? kind.line + QStringLiteral(" (%1 kez)").arg(count) : kind.line);
}
