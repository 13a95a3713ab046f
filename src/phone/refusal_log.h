// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

/**
 * RefusalLog: the console lines of the phones' server's refusals, at most one line per kind
 * (status and reason) in every `intervalMs`, so that a flood of bad requests costs a line,
 * not a line each. The first refusal of a kind is written at once; those that follow within
 * the interval are counted and written as one line, with their count, when it ends. A line
 * holds the status, the peer's address, the method, the route (only when it is one of the
 * page's own: an unknown path is never written, as it may hold a code) and the reason.
 */
class RefusalLog : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 10000;

    explicit RefusalLog(const Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~RefusalLog() override;

    /**
     * `what` is "METHOD route" with a route of the page's own, or the method alone; status 0
     * is a connection refused before any request.
     */
    void note(int status, const QString& why, const QString& peer, const QString& what);

private:
    struct Kind {
        qint64 writtenMs = 0;
        int unwritten = 0;
        QString peer;
        QString what;
    };
    void flush(bool everything);
    void write(int status, const QString& why, const Kind& kind, int count);

    const Clock& clock_;
    QHash<QPair<int, QString>, Kind> kinds_;
    QTimer flushTimer_;
};
