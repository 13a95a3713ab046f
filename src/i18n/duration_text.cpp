// SPDX-License-Identifier: MIT
#include "i18n/duration_text.h"

#include "i18n/translator.h"

namespace {

QString number(qint64 value) {
    return QString::number(value);
}

// Expects less than 3600 seconds, which both callers check first. 307 seconds give 5 minutes and 7
// seconds; 59 give seconds alone.
QString underAnHour(const Translator& translator, qint64 seconds) {
    if (seconds < 60)
        return translator.text(QStringLiteral("duration_seconds"),
                               {{QStringLiteral("seconds"), number(seconds)}});
    return translator.text(QStringLiteral("duration_minutes"),
                           {{QStringLiteral("minutes"), number(seconds / 60)},
                            {QStringLiteral("seconds"), number(seconds % 60)}});
}

} // namespace

QString shortDurationText(const Translator& translator, std::chrono::milliseconds duration) {
    const qint64 seconds = duration.count() / 1000;
    // The division has already dropped the milliseconds, so 3,599,999 ms still reads as 59 minutes
    // 59 seconds and 3,600,000 ms is the first over an hour.
    if (seconds >= 3600)
        return translator.text(QStringLiteral("duration_over_hour"));
    return underAnHour(translator, seconds);
}

QString exactDurationText(const Translator& translator, std::chrono::milliseconds duration) {
    const qint64 seconds = duration.count() / 1000;
    if (seconds < 3600)
        return underAnHour(translator, seconds);
    // Seconds are left out from an hour on: 3959 gives 1 hour and 359 / 60 = 5 minutes. Hours are
    // not split into days, so 90,000 gives 25 hours.
    return translator.text(QStringLiteral("duration_hours"),
                           {{QStringLiteral("hours"), number(seconds / 3600)},
                            {QStringLiteral("minutes"), number(seconds % 3600 / 60)}});
}
