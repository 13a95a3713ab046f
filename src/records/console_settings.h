// SPDX-License-Identifier: MIT
#pragma once

#include "records/row.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <vector>

/**
 * Settings: the one settings row as values. The thresholds are read from their stored whole
 * seconds once, when the row is loaded or a choice is made; 0 turns each off.
 */
struct Settings {
    QString port;
    std::chrono::seconds geciken{0};
    std::chrono::seconds hatirlatma{0};
    std::chrono::seconds otomatik{0};
    QString sound;
    bool bluetoothEnabled = false;

    bool operator==(const Settings&) const = default;
};

/**
 * One column of the `settings` row: its name, the value a console holds before any row was
 * stored, the value stored for a Settings, and how a stored value is taken back. take()
 * changes nothing and returns false when the stored value cannot be that column's (NULL, or
 * text where a number belongs, in a file made elsewhere).
 */
struct SettingsColumn {
    QString name;
    QVariant defaultValue;
    QVariant (*stored)(const Settings&);
    bool (*take)(Settings&, const QVariant&);
};

/**
 * Every column of the row, in the order a load assigns them (the Bluetooth switch last: it may
 * start a link that reads the port); the load, the save and the defaults read it.
 */
const std::vector<SettingsColumn>& settingsColumns();

/** What a console holds before a settings row exists. */
Settings defaultSettings();

/** `base` with every column of `row` that take() accepts; their names go to `taken`. */
Settings settingsFromRow(const Row& row, Settings base, QStringList* taken = nullptr);
