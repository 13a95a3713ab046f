// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>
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

/** Runs `visit` on each declaration of `declarations` (a tuple), in order. */
template <typename Tuple, typename Visit>
void forEachSetting(const Tuple& declarations, Visit&& visit) {
    std::apply([&visit](const auto&... declaration) { (visit(declaration), ...); }, declarations);
}

/** Runs `visit(declaration, element of held)` for each declaration and its element, in order. */
template <typename Tuple, typename Held, typename Visit>
void forEachSettingWith(const Tuple& declarations, Held& held, Visit&& visit) {
    [&]<std::size_t... i>(std::index_sequence<i...>) {
        (visit(std::get<i>(declarations), std::get<i>(held)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>());
}
