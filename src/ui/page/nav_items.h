// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>

class Translator;

enum NavPosition {
    MonitoringPosition = 0,
    AddButtonPosition,
    ButtonListPosition,
    CallHistoryPosition,
    BulkCancelPosition,
    BulkCancelLogPosition,
    SettingsPosition,
    ReportsPosition, // after the others in number, shown after the bulk-cancel log
    StaffPosition,   // shown after the reports
};

/** One entry of the navigation pane: where it stands and its icon. */
struct NavItem {
    NavPosition position;
    char16_t glyph;       // code point in the platform icon font
    const char* iconFile; // our drawing of it, under assets/icons
    bool inFooter;
};

inline constexpr std::array<NavItem, 9> navItems{{
    {MonitoringPosition, 0xE80F, "home.svg", false},
    {AddButtonPosition, 0xE710, "add.svg", false},
    {ButtonListPosition, 0xF6C0, "button-list.svg", false},
    {CallHistoryPosition, 0xEA55, "call-log.svg", false},
    {BulkCancelPosition, 0xE894, "bulk-cancel.svg", false},
    {BulkCancelLogPosition, 0xE81C, "bulk-cancel-log.svg", false},
    {ReportsPosition, 0xE9D2, "reports.svg", false},
    {StaffPosition, 0xE716, "staff.svg", false},
    {SettingsPosition, 0xE713, "settings.svg", true},
}};

/** The entry's label in the current language. */
QString navLabel(const Translator& translator, NavPosition position);
/** The title of the entry's page in the current language. */
QString pageTitle(const Translator& translator, NavPosition position);
