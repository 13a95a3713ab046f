// SPDX-License-Identifier: MIT
#pragma once

#include "calls/cagri.h"
#include "core/banner.h"
#include "core/result.h"
#include "storage/row.h"
#include "storage/sqlite_db.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

/**
 * DatabaseHelper: the one owner of the connection to app_data.db and the only place that
 * issues SQL. Every call runs synchronously on the GUI thread with positional parameters;
 * failures come back as a Result/Status with SQLite's message, never as an exception.
 * No operation may run before openDatabase() has succeeded once.
 */
class DatabaseHelper {
public:
    static DatabaseHelper& instance();

    /** Opens (creating the documents directory and the file) and creates the five tables. */
    Status openDatabase();
    /** Opens a specific file; openDatabase() uses the documents location. */
    Status openDatabaseAt(const QString& path);
    void close();
    bool isOpen() const;
    QString databasePath() const;
    static QString defaultDatabasePath();

    // settings row
    Result<std::optional<Row>> getSettings();
    Status saveSettings(const QString& port, qint64 geciken, qint64 hatirlatma, qint64 otomatik,
                        const QString& sound, qint64 bluetoothEnabled);

    // call buttons
    Result<Rows> getButtonList();
    Result<std::optional<Row>> getButtonByCode(const QString& code);
    Status deleteButton(qint64 id);
    Status insertButton(const QString& code, const QString& name, const QString& a,
                        const QString& b, const QString& c, const QString& d, PageRef page);

    // bulk-cancel buttons
    Result<bool> isCodeUsedInBulkCancel(const QString& code);
    Result<Rows> getBulkCancelButtonList();
    Result<std::optional<Row>> getBulkCancelButtonByCode(const QString& code, const QString& tus);
    Status deleteBulkCancelButton(qint64 id);
    Status insertBulkCancelButton(const QString& name, const QString& code, PageRef page,
                                  const QString& tus);

    // calls
    Result<std::vector<Cagri>> getCallList();
    Result<std::vector<Cagri>> getCallHistory();
    Status insertCagri(const Cagri& call);
    Status updateCagri(const Cagri& call);

    // bulk-cancel log
    Result<Rows> getBulkCancelLogs();
    /** `now` is read once by the caller, so the log's date and time agree. */
    Status insertBulkCancelLog(const QString& code, const QString& name, const QDateTime& now);

private:
    DatabaseHelper() = default;
    Status createTables();

    SqliteDb db_;
    QString path_;
};
