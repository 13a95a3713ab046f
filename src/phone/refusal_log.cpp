// SPDX-License-Identifier: MIT
#include "phone/refusal_log.h"

#include "core/console_log.h"

// Writes refusals to the console, joining repeats of one status and reason into a single counted
// line. The first goes out at once from `note`; later ones wait in `kinds_` until a `note` or the
// timer's `flush` finds the interval over. The destructor writes what still waits, so the clock
// must outlive this object.
RefusalLog::RefusalLog(const Clock& clock, QObject* parent)
    : QObject(parent)
    , clock_(clock) {
    flushTimer_.setInterval(intervalMs);
    connect(&flushTimer_, &QTimer::timeout, this, [this] { flush(false); });
}

RefusalLog::~RefusalLog() {
    flush(true);
}

void RefusalLog::note(int status, const QString& why, const QString& peer, const QString& what) {
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    Kind& kind = kinds_[{status, why}];
    kind.peer = peer;
    kind.what = what;
    // Refusals at 0, 3 and 4 s: the first is written, the timer starts at 3 s and its flush at 13
    // s writes the other two as one line.
    if (kind.writtenMs == 0 || nowMs - kind.writtenMs >= intervalMs) {
        write(status, why, kind, kind.unwritten + 1);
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
            write(it.key().first, it.key().second, kind, kind.unwritten);
            kind.unwritten = 0;
            kind.writtenMs = nowMs;
        }
        // Read before the erase below, which ends the life of `kind`.
        waiting |= kind.unwritten > 0;
        // A kind quiet for a whole interval is forgotten: the map holds only the recent ones.
        it =
            (kind.unwritten == 0 && nowMs - kind.writtenMs >= intervalMs) ? kinds_.erase(it) : ++it;
    }
    if (!waiting)
        flushTimer_.stop();
}

void RefusalLog::write(int status, const QString& why, const Kind& kind, int count) {
    // The texts go into one `arg` call, so a `%1` inside one of them is not replaced in turn.
    QString text =
        status == 0 ? QStringLiteral("Telefon bağlantısı reddedildi (%1): %2").arg(kind.peer, why)
                    : QStringLiteral("Telefon isteği reddedildi (%1, %2): %3: %4")
                          .arg(status)
                          .arg(kind.peer, kind.what, why);
    if (count > 1)
        text += QStringLiteral(" (%1 kez)").arg(count);
    consolelog::line(text);
}
