// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <vector>

/**
 * SettingShown: how the settings page offers a declared setting. Hidden: nowhere (a file's
 * key for tests, a value the console keeps for itself). Own: the page or its section places a
 * control of its own (the port list, the Bluetooth switch beside it). Choice and Switch: the
 * page builds the section from this description, after the receiver's, in the order of the
 * declarations: a title, the control and an explanation under it.
 */
struct SettingShown {
    enum class Kind { Hidden, Own, Choice, Switch };
    Kind kind = Kind::Hidden;
    const char* titleKey = nullptr;
    const char* explanationKey = nullptr;
    /** Choice: the values offered, as their text is stored, in the order shown. */
    std::vector<QString> values = {};
    /** Choice: the translation key of a value's item; empty for a value not offered. */
    std::function<QString(const QString& value)> itemKey = {};

    bool built() const { return kind == Kind::Choice || kind == Kind::Switch; }
};
