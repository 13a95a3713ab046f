// SPDX-License-Identifier: MIT
#include "ui/pages/settings_choices.h"

#include "i18n/translator.h"

#include <algorithm>

namespace {

// Holds the fixed choices of the settings lists and turns a stored value into its label in the
// current language. A label is found in two steps: the value is checked against its list, then a
// translation key is built from it and looked up. The lists are therefore also the test of what is
// valid, and a value added to one needs matching translation keys.
bool offered(const std::vector<Choice>& choices, const QString& value);

/** "no_delay", "delay_5_min", "reminder_120_min" ...; empty for a value not offered. */
QString timeKey(TimeSetting setting, const QString& value) {
    // Checked first, so the conversion below meets nothing but the listed numbers and no key is
    // built for a time that has no translation.
    if (!offered(timeChoices(), value))
        return {};
    const bool off = value == QStringLiteral("0");
    // The values are seconds and the keys name minutes: "300" gives 300 / 60 = 5, so "5_min" and,
    // for the delay, "delay_5_min".
    const QString minutes = QString::number(value.toInt() / 60) + QStringLiteral("_min");
    switch (setting) {
    case TimeSetting::Delay:
        return off ? QStringLiteral("no_delay") : QStringLiteral("delay_") + minutes;
    case TimeSetting::Reminder:
        return off ? QStringLiteral("no_reminder") : QStringLiteral("reminder_") + minutes;
    // Leaves the switch for the return below it, so that the function ends in a return on each
    // path.
    case TimeSetting::AutoCompletion:
        break;
    }
    return off ? QStringLiteral("no_auto_completion")
               : QStringLiteral("auto_completion_") + minutes;
}

// Compares texts, not numbers: "60" is found, "060" is not.
bool offered(const std::vector<Choice>& choices, const QString& value) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const Choice& choice) { return choice.value == value; });
}

} // namespace

const std::vector<Choice>& timeChoices() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<Choice> choices{
        {QStringLiteral("Yok"), QStringLiteral("0")},
        {QStringLiteral("1 dakika"), QStringLiteral("60")},
        {QStringLiteral("5 dakika"), QStringLiteral("300")},
        {QStringLiteral("10 dakika"), QStringLiteral("600")},
        {QStringLiteral("15 dakika"), QStringLiteral("900")},
        {QStringLiteral("30 dakika"), QStringLiteral("1800")},
        {QStringLiteral("60 dakika"), QStringLiteral("3600")},
        {QStringLiteral("120 dakika"), QStringLiteral("7200")},
    };
    return choices;
}

const std::vector<Choice>& soundChoices() {
    static const std::vector<Choice> choices{
        {QStringLiteral("Ses 1"), QStringLiteral("1")},
        {QStringLiteral("Ses 2"), QStringLiteral("2")},
        {QStringLiteral("Ses 3"), QStringLiteral("3")},
        {QStringLiteral("Ses 4"), QStringLiteral("4")},
    };
    return choices;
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
    // An empty key means the value is not offered; it is answered here without asking the
    // translator.
    return key.isEmpty() ? QString() : translator.text(key);
}

QString soundLabel(const Translator& translator, const QString& value) {
    if (!offered(soundChoices(), value))
        return {};
    const QString key = QStringLiteral("sound_") + value; // "sound_1" to "sound_4"
    return translator.text(key);
}
