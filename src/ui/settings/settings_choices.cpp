// SPDX-License-Identifier: MIT
#include "ui/settings/settings_choices.h"

#include "i18n/translator.h"

namespace {

// Turns stored setting values into the texts shown for them: the label functions find a value's
// translation key, and an empty key becomes an empty text without asking the translator.
QString translated(const Translator& translator, const QString& key) {
    return key.isEmpty() ? QString() : translator.text(key);
}

} // namespace

const std::vector<Choice>& languageChoices() {
    // Built once, on the first call, so the returned reference stays valid for callers.
    static const std::vector<Choice> choices{
        {QStringLiteral("Türkçe"), QStringLiteral("tr-TR")},
        {QStringLiteral("English"), QStringLiteral("en-US")},
    };
    return choices;
}

QString timeLabel(const Translator& translator, TimeSetting setting, const QString& value) {
    return translated(translator, timeKey(setting, value));
}

QString soundLabel(const Translator& translator, const QString& value) {
    return translated(translator, soundKey(value));
}
