// SPDX-License-Identifier: MIT
#pragma once

/**
 * What a table column holds: a text from the row; a key pattern from the row shown as the key's
 * name; a key's meaning or a call's request as stored, shown in the language on screen
 * (shownMeaning); a text the page makes of the row (PageText: when a transmitter was last
 * heard); or one of the row's buttons.
 */
enum class ColumnKind { Text, KeyPattern, StoredMeaning, PageText, EditButton, DeleteButton };

/** The columns whose cell is a button. */
constexpr bool isButtonColumn(ColumnKind kind) {
    return kind == ColumnKind::EditButton || kind == ColumnKind::DeleteButton;
}

/**
 * One column of a table page: the row's key it shows, its header's translation key, and its
 * width: `fixedWidth` logical pixels, or with 0 an equal share of what the fixed ones leave.
 */
struct TableColumn {
    const char* key;
    const char* headerKey;
    int fixedWidth = 0;
    ColumnKind kind = ColumnKind::Text;
};

/** The 100-pixel "actions" column holding each row's delete button. */
inline constexpr int actionsColumnWidth = 100;
/** The column of each row's edit button, beside the actions. */
inline constexpr int editColumnWidth = 72;
/** The column of when a transmitter was last heard: a date, a time and its days. */
inline constexpr int lastHeardColumnWidth = 250;
