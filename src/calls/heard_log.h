// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

/**
 * HeardLog: the transmitters heard since the last write, each with its latest press. A press
 * only notes its code and time here; the engine writes them all at once later, so noting what
 * was heard costs a press no write of its own.
 */
class HeardLog {
public:
    void heard(const QString& code, const QDateTime& at) { pending_.insert(code, at); }
    bool isEmpty() const { return pending_.isEmpty(); }
    /** What was heard since the last take, as (code, local ISO time), and forgets it. */
    std::vector<std::pair<QString, QString>> take();

private:
    QHash<QString, QDateTime> pending_;
};
