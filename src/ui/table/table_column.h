// SPDX-License-Identifier: MIT
#pragma once

/**
 * What a table column holds: a text from the row; a key's meaning or a call's request as
 * stored, shown in the language on screen (shownMeaning); or the row's delete button.
 */
enum class ColumnKind { Text, StoredMeaning, DeleteButton };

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
