// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

/**
 * RefusalLog: the console lines of refusals of outside input (the phones' requests, the other
 * consoles' messages), at most one line per kind in every `intervalMs`, so that a flood costs
 * a line, not a line each. A kind is a reason and who sent it; the first refusal of a kind is
 * written at once, those that follow within the interval are counted and written as one line,
 * the last one's text with " (N kez)", when it ends (or when the log goes). The caller's line
 * is written as given: it must hold nothing secret. At most `maxKinds` kinds are kept; past
 * that every new kind is counted as one, so that rotating senders cannot grow the map.
 */
class RefusalLog : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 10000;
    static constexpr int maxKinds = 256;

    explicit RefusalLog(const Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~RefusalLog() override;

    void note(const QString& reason, const QString& sender, const QString& line);

signals:
    /** Every refusal noted, written or counted: what a test waits on. */
    void noted(const QString& line);

private:
    using Key = QPair<QString, QString>;
    struct Kind {
        qint64 writtenMs = 0;
        int unwritten = 0;
        QString line;
    };
    void flush(bool everything);
    static void write(const Kind& kind, int count);

    const Clock& clock_;
    QHash<Key, Kind> kinds_;
    QTimer flushTimer_;
};
