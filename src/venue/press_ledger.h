// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <deque>

/**
 * PressLedger: which presses of other consoles' calls this console has seen, and which press of
 * each pair was counted last and where, for the 3-second rule.
 *
 * A press is named by its call and its number in that call: (owner, call id, count). A copy of
 * a call the broker sends again (retained, after a restart, after a resync) names a press seen
 * before and is never a new one, however late it comes; only a count above every count seen of
 * that call is. Both tables are bounded: past `capacity` entries the oldest calls are forgotten
 * (a call that old has long been renewed or closed), and marks past the 3 seconds are dropped.
 */
class PressLedger {
public:
    static constexpr qint64 samePressMs = 3000;

    explicit PressLedger(qsizetype capacity = 4096)
        : capacity_(capacity) {}

    /** True when press `count` of (owner, id) is above any seen; it is remembered either way. */
    bool isNewPress(const QString& owner, const QString& id, int count);

    /** A press of `pair` counted at `nowMs`, heard by `source`'s receiver. */
    void mark(const QString& pair, const QString& source, qint64 nowMs);
    /**
     * The console whose receiver heard a press of `pair` within the last 3 seconds, when that
     * is not `source`: then a press `source` heard now is likely that very press. Empty: none.
     */
    QString sameAs(const QString& pair, const QString& source, qint64 nowMs) const;

    void clearMarks() { marks_.clear(); }

private:
    struct Mark {
        qint64 atMs = 0;
        QString source;
    };
    qsizetype capacity_;
    QHash<QString, int> highest_; // "owner/id" → the highest count seen
    std::deque<QString> order_;   // the keys of highest_, oldest first
    QHash<QString, Mark> marks_;  // pair → the last press counted of it
};
