// SPDX-License-Identifier: MIT
#include "storage/search_fold_function.h"

#include "records/history_filter.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Gives SQL queries the console's own search folding: addSearchFoldFunction registers the callback
// on a connection, and SQLite runs it for each search_folded call it evaluates.
void searchFoldedSql(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    // Asked for after the text, because sqlite3_value_text may convert the value and so change its
    // length in bytes.
    const int size = sqlite3_value_bytes(values[0]);
    QByteArray folded(bytes, size);
    // Most table names are plain ASCII: lower case is their fold, without a trip through UTF-16.
    const bool ascii =
        std::all_of(folded.cbegin(), folded.cend(), [](char c) { return (c & 0x80) == 0; });
    if (ascii)
        folded = folded.toLower();
    else
        folded = searchFolded(QString::fromUtf8(folded)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

void addSearchFoldFunction(sqlite3* db) {
    // Innocuous functions stay usable in views and triggers under trusted_schema=OFF, which
    // SqliteDb::open sets.
    sqlite3_create_function_v2(db, "search_folded", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               searchFoldedSql, nullptr, nullptr, nullptr);
}
