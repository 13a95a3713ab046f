// SPDX-License-Identifier: MIT
#pragma once

#include "records/cagri.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

/**
 * CallTimes: when calls were first pressed, as milliseconds since the epoch, read once per
 * distinct `zaman` text. Reading a local time text asks the time-zone rules, far too costly
 * for every open call at every press and every tick. Ages taken from these are wall-clock
 * differences, as QDateTime::msecsTo gives them.
 */
class CallTimes {
public:
    /** The first press of `zaman`; none when the text can't be read. */
    std::optional<qint64> epochMs(const QString& zaman);
    /** Forgets the times of calls that are gone, once they outnumber those in `calls`. */
    void forgetOthers(const std::vector<CagriPtr>& calls);

private:
    QHash<QString, std::optional<qint64>> known_;
};
