// SPDX-License-Identifier: MIT
#include "ui/pages/settings_choices.h"

#include "i18n/translator.h"

#include <algorithm>

namespace {

// Holds the values the settings lists offer and turns a stored value into its text on screen. The
// label functions check a value against its list first, then build a translation key from it and
// ask the translator.
bool offered(const std::vector<QString>& values, const QString& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

/** "no_delay", "delay_5_min", "reminder_120_min" ...; empty for a value not offered. */
QString timeKey(TimeSetting setting, const QString& value) {
    // This check also protects the arithmetic below: the offered values are all numbers and whole
    // minutes.
    if (!offered(timeValues(), value))
        return {};
    const bool off = value == QStringLiteral("0");
    // "300" becomes 300 / 60 = 5 and so "5_min", which makes "delay_5_min" for the delay.
    const QString minutes = QString::number(value.toInt() / 60) + QStringLiteral("_min");
    switch (setting) {
    case TimeSetting::Delay:
        return off ? QStringLiteral("no_delay") : QStringLiteral("delay_") + minutes;
    case TimeSetting::Reminder:
        return off ? QStringLiteral("no_reminder") : QStringLiteral("reminder_") + minutes;
    case TimeSetting::AutoCompletion:
        break;
    }
    return off ? QStringLiteral("no_auto_completion")
               : QStringLiteral("auto_completion_") + minutes;
}

} // namespace

// Built on the first call and kept, so the reference stays valid. A value added here needs a
// translation under each of the three settings' keys.
const std::vector<QString>& timeValues() {
    static const std::vector<QString> values{
        QStringLiteral("0"),    QStringLiteral("60"),   QStringLiteral("300"),
        QStringLiteral("600"),  QStringLiteral("900"),  QStringLiteral("1800"),
        QStringLiteral("3600"), QStringLiteral("7200"),
    };
    return values;
}

const std::vector<QString>& soundValues() {
    static const std::vector<QString> values{QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QStringLiteral("4")};
    return values;
}

const std::vector<Choice>& languageChoices() {
    static const std::vector<Choice> choices{
        {QStringLiteral("Türkçe"), QStringLiteral("tr-TR")},
        {QStringLiteral("English"), QStringLiteral("en-US")},
    };
    return choices;
}

QString timeLabel(const Translator& translator, TimeSetting setting, const QString& value) {
    const QString key = timeKey(setting, value);
    // Without a key the translator is not asked, and the label is empty.
    return key.isEmpty() ? QString() : translator.text(key);
}

QString soundLabel(const Translator& translator, const QString& value) {
    if (!offered(soundValues(), value))
        return {};
    const QString key = QStringLiteral("sound_") + value; // "sound_1" to "sound_4"
    return translator.text(key);
}
