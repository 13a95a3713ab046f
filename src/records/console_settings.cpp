// SPDX-License-Identifier: MIT
#include "records/console_settings.h"

namespace {

/** `value` as an SQL literal: a column's default cannot be a bound parameter. */
QString sqlLiteral(const QVariant& value) {
    // Whole numbers go in bare; everything else becomes quoted text with its quotes doubled, so
    // O'Neil turns into 'O''Neil'.
    if (value.typeId() == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    QString text = value.toString();
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// Erases each declaration's type: the codec is fixed inside the two closures, so callers can
// handle every column alike through QVariant.
std::vector<SettingsColumn> makeColumns() {
    std::vector<SettingsColumn> columns;
    forEachSetting(settingsRow(), [&columns](const auto& declaration) {
        using Codec = typename std::decay_t<decltype(declaration)>::Codec;
        // A copy of the member pointer, which the closures keep after this call has returned.
        const auto field = declaration.field;
        const QString name = QString::fromLatin1(declaration.name);
        const QVariant byDefault = Codec::stored(declaration.defaultValue);
        columns.push_back({name, byDefault,
                           [field](const Settings& s) { return Codec::stored(s.*field); },
                           [field](Settings& s, const QVariant& v) {
                               const auto taken = Codec::taken(v);
                               // The field is written only once the codec has accepted the value,
                               // so a refused one leaves it untouched.
                               if (taken)
                                   s.*field = *taken;
                               return taken.has_value();
                           },
                           declaration.since,
                           QStringLiteral("%1 %2 DEFAULT %3")
                               .arg(name, QLatin1String(Codec::sqlType), sqlLiteral(byDefault))});
    });
    return columns;
}

} // namespace

const std::vector<SettingsColumn>& settingsColumns() {
    // Built on first use and then kept, so the returned reference stays valid.
    static const std::vector<SettingsColumn> columns = makeColumns();
    return columns;
}

Settings defaultSettings() {
    Settings settings;
    // The declarations decide, not the struct's own initialisers: sound is empty in a new Settings
    // and becomes "1" here.
    forEachSetting(settingsRow(), [&settings](const auto& declaration) {
        settings.*declaration.field = declaration.defaultValue;
    });
    return settings;
}

Settings settingsFromRow(const Row& row, Settings base, QStringList* taken) {
    for (const SettingsColumn& column : settingsColumns()) {
        // take() must stay first in the condition, or nothing would load when `taken` is null. A
        // refused column keeps the value from `base`: silentDays of 14 stays 14 if the row holds
        // NULL.
        if (column.take(base, row.value(column.name)) && taken)
            taken->append(column.name);
    }
    return base;
}
