// SPDX-License-Identifier: MIT
#include "records/console_settings.h"

namespace {

using std::chrono::seconds;

// The type is checked before the field is written, so a NULL or a number leaves the field as it
// was.
bool takeText(QString& field, const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return false;
    field = value.toString();
    return true;
}

// Accepts only LongLong, the type an INTEGER column yields. A QVariant holding a plain int is
// refused, which is why the defaults below are written as qint64(0).
bool takeSeconds(seconds& field, const QVariant& value) {
    if (value.typeId() != QMetaType::LongLong)
        return false;
    field = seconds(value.toLongLong());
    return true;
}

// The count type of seconds may be long on some platforms, so it is fixed to qint64, the type
// takeSeconds() asks for.
QVariant storedSeconds(seconds value) {
    return QVariant::fromValue<qint64>(value.count());
}

std::vector<SettingsColumn> makeColumns() {
    return {
        {QStringLiteral("geciken"), qint64(0),
         [](const Settings& s) { return storedSeconds(s.geciken); },
         [](Settings& s, const QVariant& v) { return takeSeconds(s.geciken, v); }},
        {QStringLiteral("hatirlatma"), qint64(0),
         [](const Settings& s) { return storedSeconds(s.hatirlatma); },
         [](Settings& s, const QVariant& v) { return takeSeconds(s.hatirlatma, v); }},
        {QStringLiteral("otomatik"), qint64(0),
         [](const Settings& s) { return storedSeconds(s.otomatik); },
         [](Settings& s, const QVariant& v) { return takeSeconds(s.otomatik, v); }},
        {QStringLiteral("sound"), QStringLiteral("1"),
         [](const Settings& s) { return QVariant(s.sound); },
         [](Settings& s, const QVariant& v) { return takeText(s.sound, v); }},
        {QStringLiteral("port"), QString(), [](const Settings& s) { return QVariant(s.port); },
         [](Settings& s, const QVariant& v) { return takeText(s.port, v); }},
        // On only for the integer 1: any other stored value, NULL included, is off.
        {QStringLiteral("bluetoothEnabled"), qint64(0),
         [](const Settings& s) { return QVariant::fromValue<qint64>(s.bluetoothEnabled ? 1 : 0); },
         [](Settings& s, const QVariant& v) {
             // This column never refuses a value. A missing column reads as an invalid QVariant,
             // so it too switches Bluetooth off instead of keeping the base value, and the name
             // still lands in `taken`.
             s.bluetoothEnabled = v.typeId() == QMetaType::LongLong && v.toLongLong() == 1;
             return true;
         }},
    };
}

} // namespace

const std::vector<SettingsColumn>& settingsColumns() {
    static const std::vector<SettingsColumn> columns = makeColumns();
    return columns;
}

Settings defaultSettings() {
    Settings settings;
    // Defaults pass through take() like stored values, so a default of the wrong type would be
    // silently skipped.
    for (const SettingsColumn& column : settingsColumns())
        column.take(settings, column.defaultValue);
    return settings;
}

Settings settingsFromRow(const Row& row, Settings base, QStringList* taken) {
    for (const SettingsColumn& column : settingsColumns()) {
        // take() stands first in the condition, so the value is assigned even when the caller
        // passes no list.
        if (column.take(base, row.value(column.name)) && taken)
            taken->append(column.name);
    }
    return base;
}
