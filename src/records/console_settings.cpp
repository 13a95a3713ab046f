// SPDX-License-Identifier: MIT
#include "records/console_settings.h"

namespace {

std::vector<SettingsColumn> makeColumns() {
    std::vector<SettingsColumn> columns;
    forEachSetting(settingsRow(), [&columns](const auto& declaration) {
        using Codec = typename std::decay_t<decltype(declaration)>::Codec;
        const auto field = declaration.field;
        columns.push_back({QString::fromLatin1(declaration.name),
                           Codec::stored(declaration.defaultValue),
                           [field](const Settings& s) { return Codec::stored(s.*field); },
                           [field](Settings& s, const QVariant& v) {
                               const auto taken = Codec::taken(v);
                               if (taken)
                                   s.*field = *taken;
                               return taken.has_value();
                           }});
    });
    return columns;
}

} // namespace

const std::vector<SettingsColumn>& settingsColumns() {
    static const std::vector<SettingsColumn> columns = makeColumns();
    return columns;
}

Settings defaultSettings() {
    Settings settings;
    forEachSetting(settingsRow(), [&settings](const auto& declaration) {
        settings.*declaration.field = declaration.defaultValue;
    });
    return settings;
}

Settings settingsFromRow(const Row& row, Settings base, QStringList* taken) {
    for (const SettingsColumn& column : settingsColumns()) {
        if (column.take(base, row.value(column.name)) && taken)
            taken->append(column.name);
    }
    return base;
}
