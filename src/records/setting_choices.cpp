// SPDX-License-Identifier: MIT
#include "records/setting_choices.h"

#include <algorithm>

namespace {

// Keeps the fixed lists of values the settings offer and builds the text key of each one. A list
// is a local static, made on the first call and returned by reference after that. The key
// functions share one path: offered() looks the value up in its list, a value not found gives an
// empty key, and a found one is joined to the prefix of its setting. The lookup compares whole
// texts, so "060" is refused where "60" is taken.
bool offered(const std::vector<QString>& values, const QString& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

const std::vector<QString>& timeValues() {
    static const std::vector<QString> values{
        QStringLiteral("0"),    QStringLiteral("60"),   QStringLiteral("300"),
        QStringLiteral("600"),  QStringLiteral("900"),  QStringLiteral("1800"),
        QStringLiteral("3600"), QStringLiteral("7200"),
    };
    return values;
}

const std::vector<QString>& escalationValues() {
    static const std::vector<QString> values{
        QStringLiteral("0"),   QStringLiteral("30"),  QStringLiteral("60"),  QStringLiteral("120"),
        QStringLiteral("180"), QStringLiteral("300"), QStringLiteral("600"),
    };
    return values;
}

QString escalationKey(const QString& value) {
    if (!offered(escalationValues(), value))
        return {};
    // Seconds go into the key unchanged, so "120" gives "escalate_120"; only "0" has a word of its
    // own.
    return value == QStringLiteral("0") ? QStringLiteral("escalate_off")
                                        : QStringLiteral("escalate_") + value;
}

const std::vector<QString>& soundValues() {
    static const std::vector<QString> values{QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QStringLiteral("4")};
    return values;
}

QString timeKey(TimeSetting setting, const QString& value) {
    if (!offered(timeValues(), value))
        return {};
    const bool off = value == QStringLiteral("0");
    // toInt() cannot fail here, since only offered values get this far. The division loses nothing
    // because the offered times are whole minutes: "7200" gives "120_min". A value such as "90" in
    // the list would give "1_min", the same key as "60".
    const QString minutes = QString::number(value.toInt() / 60) + QStringLiteral("_min");
    switch (setting) {
    case TimeSetting::Delay:
        return off ? QStringLiteral("no_delay") : QStringLiteral("delay_") + minutes;
    case TimeSetting::Reminder:
        return off ? QStringLiteral("no_reminder") : QStringLiteral("reminder_") + minutes;
    case TimeSetting::AutoCompletion:
        break;
    }
    // AutoCompletion leaves the switch to end here, so the function returns a key whatever
    // `setting` holds.
    return off ? QStringLiteral("no_auto_completion")
               : QStringLiteral("auto_completion_") + minutes;
}

QString soundKey(const QString& value) {
    if (!offered(soundValues(), value))
        return {};
    return QStringLiteral("sound_") + value;
}

const std::vector<QString>& silentDayValues() {
    static const std::vector<QString> values{QStringLiteral("0"),  QStringLiteral("3"),
                                             QStringLiteral("7"),  QStringLiteral("14"),
                                             QStringLiteral("30"), QStringLiteral("60")};
    return values;
}

QString silentDaysKey(const QString& value) {
    if (!offered(silentDayValues(), value))
        return {};
    return value == u"0" ? QStringLiteral("silent_never")
                         : QStringLiteral("silent_") + value + QStringLiteral("_days");
}
