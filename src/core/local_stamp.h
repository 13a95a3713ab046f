// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QTime>

#include <optional>
#include <unordered_map>

/**
 * LocalStamp: a local date and time as the calls store it, yyyy-MM-ddTHH:mm:ss with an optional
 * fraction of 1 to 9 digits (milliseconds are its first three). Reading checks that the date is
 * on the calendar and the time on the clock; anything else is no stamp.
 */
struct LocalStamp {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;

    QDate date() const { return QDate(year, month, day); }
    QTime time() const { return QTime(hour, minute, second, msec); }
};

std::optional<LocalStamp> readLocalStamp(QByteArrayView text);

/**
 * LocalEpoch: milliseconds since the epoch of local stamps, as QDateTime gives them for
 * Qt::LocalTime, without building a QDateTime per stamp: the zone's offset is asked once per
 * hour of the calendar and kept. A million stamps cost a few thousand zone look-ups. One per
 * thread.
 */
class LocalEpoch {
public:
    qint64 msecs(const LocalStamp& stamp);

private:
    std::unordered_map<qint64, int> offsetByHour_;
};
