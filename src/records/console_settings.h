// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/translation_keys.h"
#include "records/row.h"
#include "records/setting_choices.h"
#include "records/settings_column.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <tuple>
#include <vector>

/**
 * Settings: the venue's settings row as plain values. The thresholds are read from their
 * stored whole seconds once, when the row is loaded or a choice is made; 0 turns each off.
 */
struct Settings {
    QString port;
    std::chrono::seconds geciken{0};
    std::chrono::seconds hatirlatma{0};
    std::chrono::seconds otomatik{0};
    QString sound;
    bool bluetoothEnabled = false;
    std::chrono::seconds escalateAll{60};       // an untaken call alerts every phone
    std::chrono::seconds escalateManagers{180}; // ... and then the managers' phones
    qint64 silentDays = 14;
    bool staffFigures = false;

    bool operator==(const Settings&) const = default;
};

template <typename T> using SettingsColumnDecl = SettingsColumnOf<Settings, T>;

namespace settingsdecl {

inline SettingShown timeChoice(const char* title, const char* explanation, TimeSetting setting) {
    return {SettingShown::Kind::Choice, title, explanation, timeValues(),
            [setting](const QString& value) { return timeKey(setting, value); }};
}

inline SettingShown escalationChoice(const char* title, const char* explanation) {
    return {SettingShown::Kind::Choice, title, explanation, escalationValues(), escalationKey};
}

} // namespace settingsdecl

/**
 * Every setting of the settings row, declared once: its column, its field, its value before
 * a row exists and how the settings page shows it. The load assigns them in this order (the
 * Bluetooth switch last: it may start a link that reads the port); the save, the defaults,
 * the settings in memory with their change notices, and the page's built sections follow
 * from it. A new column names the schema version that adds it (`since`, one past the last):
 * that version's step adds it, with its default, to the files that lack it.
 */
inline const auto& settingsRow() {
    using namespace std::chrono_literals;
    using settingsdecl::escalationChoice;
    using settingsdecl::timeChoice;
    static const auto row = std::tuple{
        SettingsColumnDecl<std::chrono::seconds>{
            "geciken", &Settings::geciken, 0s,
            timeChoice(trKey("delay_time"), trKey("notifications_turn_red"), TimeSetting::Delay)},
        SettingsColumnDecl<std::chrono::seconds>{"hatirlatma", &Settings::hatirlatma, 0s,
                                                 timeChoice(trKey("call_reminder_time"),
                                                            trKey("reminder_after_time"),
                                                            TimeSetting::Reminder)},
        SettingsColumnDecl<std::chrono::seconds>{"otomatik", &Settings::otomatik, 0s,
                                                 timeChoice(trKey("auto_call_completion"),
                                                            trKey("incomplete_notification_auto"),
                                                            TimeSetting::AutoCompletion)},
        SettingsColumnDecl<QString>{"sound",
                                    &Settings::sound,
                                    QStringLiteral("1"),
                                    {SettingShown::Kind::Choice, trKey("notification_sounds"),
                                     nullptr, soundValues(), soundKey}},
        SettingsColumnDecl<QString>{
            "port", &Settings::port, QString(), {SettingShown::Kind::Own}, /*given=*/true},
        SettingsColumnDecl<std::chrono::seconds>{
            "escalate_all", &Settings::escalateAll, 60s,
            escalationChoice(trKey("escalate_all_title"), trKey("escalate_all_explained"))},
        SettingsColumnDecl<std::chrono::seconds>{
            "escalate_managers", &Settings::escalateManagers, 180s,
            escalationChoice(trKey("escalate_managers_title"),
                             trKey("escalate_managers_explained"))},
        SettingsColumnDecl<qint64>{"silent_days",
                                   &Settings::silentDays,
                                   14,
                                   {SettingShown::Kind::Choice, trKey("silent_days"),
                                    trKey("silent_days_explained"), silentDayValues(),
                                    silentDaysKey}},
        SettingsColumnDecl<bool>{
            "staff_figures",
            &Settings::staffFigures,
            false,
            {SettingShown::Kind::Switch, trKey("staff_figures"), trKey("staff_figures_explained")}},
        SettingsColumnDecl<bool>{
            "bluetoothEnabled", &Settings::bluetoothEnabled, false, {SettingShown::Kind::Own}},
    };
    return row;
}

/**
 * One column of the row without its type, for the storage: its name, the value stored for a
 * Settings, and how a stored value is taken back. take() changes nothing and returns false
 * when the stored value cannot be that column's (NULL, or text where a number belongs, in a
 * file made elsewhere).
 */
struct SettingsColumn {
    QString name;
    QVariant defaultValue;
    std::function<QVariant(const Settings&)> stored;
    std::function<bool(Settings&, const QVariant&)> take;
    /** The schema version whose step adds the column (0: not added from its declaration). */
    int since = 0;
    /** The column as ALTER TABLE ... ADD COLUMN takes it: name, type and default. */
    QString definition = {};
};

/** The columns of settingsRow(), in its order; the load, the save and the defaults read it. */
const std::vector<SettingsColumn>& settingsColumns();

/** What a console holds before a settings row exists. */
Settings defaultSettings();

/** `base` with every column of `row` that take() accepts; their names go to `taken`. */
Settings settingsFromRow(const Row& row, Settings base, QStringList* taken = nullptr);
