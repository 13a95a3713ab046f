// SPDX-License-Identifier: MIT
#include "core/local_stamp.h"

#include <QDateTime>

namespace {

/** The number of `count` ASCII digits at `at`, or -1 when one of them is not a digit. */
int digits(QByteArrayView text, qsizetype at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool separatorsAt(QByteArrayView text) {
    return text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
           text[16] == ':';
}

/** Milliseconds of a fraction of 1 to 9 digits after the dot at 19; -1 when it is not one. */
int fractionMsec(QByteArrayView text) {
    const qsizetype length = text.size() - 20;
    // The limit of 9 digits keeps the number digits() builds within an int: at most 999999999.
    if (text[19] != '.' || length < 1 || length > 9 || digits(text, 20, int(length)) < 0)
        return -1;
    int msec = 0;
    // Missing places count as zeros and digits past the third are dropped, not rounded: ".5" gives
    // 500, ".1239" gives 123.
    for (int i = 0; i < 3; ++i)
        msec = msec * 10 + (i < length ? text[20 + i] - '0' : 0);
    return msec;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar (H. Hinnant's method).
qint64 daysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    year -= month <= 2;
    // Integer division truncates toward zero, so a negative year is shifted by 399 to round down
    // instead.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // With March as month 0, the fraction gives the days before the month: 0 for March, 31 for
    // April, 61 for May.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4, the year of it 369 and the day 306: 584388 + 135080 - 719468 =
    // 0.
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

std::optional<LocalStamp> readLocalStamp(QByteArrayView text) {
    // The length is tested first, since separatorsAt() reads fixed positions up to 16. A length of
    // 20 leaves room for a dot but no digit.
    if (text.size() < 19 || text.size() == 20 || !separatorsAt(text))
        return std::nullopt;
    LocalStamp stamp{digits(text, 0, 4),
                     digits(text, 5, 2),
                     digits(text, 8, 2),
                     digits(text, 11, 2),
                     digits(text, 14, 2),
                     digits(text, 17, 2),
                     0};
    if (text.size() > 19)
        stamp.msec = fractionMsec(text);
    // A field that is not all digits arrives as -1. QDate accepts negative years, so the year
    // needs its own test; a bad month, day, hour, minute or second fails isValid().
    if (stamp.year < 0 || stamp.msec < 0 || !stamp.date().isValid() || !stamp.time().isValid())
        return std::nullopt;
    return stamp;
}

qint64 LocalEpoch::msecs(const LocalStamp& stamp) {
    const qint64 days = daysFromCivil(stamp.year, stamp.month, stamp.day);
    const qint64 civilSeconds = days * 86400 + stamp.hour * 3600 + stamp.minute * 60 + stamp.second;
    const qint64 hour = days * 24 + stamp.hour;
    auto found = offsetByHour_.find(hour);
    if (found == offsetByHour_.end()) {
        const QDateTime start(stamp.date(), QTime(stamp.hour, 0), Qt::LocalTime);
        found = offsetByHour_.emplace(hour, start.offsetFromUtc()).first;
    }
    // The offset is in seconds east of UTC, hence subtracted: 12:00 local at 10800 is 09:00 UTC.
    return (civilSeconds - found->second) * 1000 + stamp.msec;
}
