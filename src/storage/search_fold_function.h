// SPDX-License-Identifier: MIT
#pragma once

struct sqlite3;

/**
 * Adds the SQL function search_folded(text) to a connection: searchFolded() of the text
 * (records/history_filter.h), NULL for NULL. SQLite's own lower() and LIKE fold ASCII only,
 * so "BAHÇE" would never find "Bahçe". It is deterministic and harmless, so queries may use it;
 * the schema never does.
 */
void addSearchFoldFunction(sqlite3* db);
