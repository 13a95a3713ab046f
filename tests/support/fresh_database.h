// SPDX-License-Identifier: MIT
#pragma once

#include "records/row.h"
#include "temp_home.h"

#include <QString>

/**
 * FreshDatabase: a temporary home with DatabaseHelper::instance() opened on a new
 * Documents/app_data.db; closes the connection and forgets any failure hook when it ends.
 * peek() runs a statement on a second connection of its own, as another program would.
 */
class FreshDatabase {
public:
    FreshDatabase();
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    QString path() const;
    /** Runs one statement on a separate connection; a failing fixture statement aborts the test. */
    Rows peek(const QString& sql, const Params& params = {}) const;

    TempHome home;
};
