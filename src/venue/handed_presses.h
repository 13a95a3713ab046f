// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

/**
 * HandedPresses: presses this console's receiver heard and handed to the console that holds
 * their call, until that console confirms it counted them (it names each press's id in the
 * call it publishes). One not confirmed by its due time was not counted there, as far as
 * anyone here can tell: due() hands it back, to be stored here with the time it came. Bounded:
 * past `capacity` the oldest is handed back at once.
 */
class HandedPresses {
public:
    struct Press {
        QString key;    // "<this console>/<press id>", as the owner names it when counted
        QString owner;  // the console it was handed to
        QString callId; // that console's call
        QString code;
        QString tus;
        QDateTime at; // when the receiver gave it
        qint64 dueMs = 0;
    };

    explicit HandedPresses(std::size_t capacity = 1024)
        : capacity_(capacity) {}

    /** Keeps `press`; what no longer fits comes back, oldest first. */
    std::vector<Press> add(Press press);
    /** Drops those of `owner` named in `counted`; how many were. */
    int confirm(const QString& owner, const QStringList& counted);
    /** The presses due by `nowMs`, oldest first, no longer kept. */
    std::vector<Press> due(qint64 nowMs);
    /** The earliest due time; 0 when none is kept. */
    qint64 nextDueMs() const;
    bool empty() const { return presses_.empty(); }
    /** Every press kept, no longer kept (the link goes off: each is stored here). */
    std::vector<Press> takeAll();

private:
    std::size_t capacity_;
    std::vector<Press> presses_; // in the order they were handed, so by due time
};
