// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "core/result.h"
#include "records/cagri.h"
#include "records/row.h"
#include "storage/open_call_rows.h"
#include "storage/sqlite_db.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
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

    // the history in windows, for a million closed calls without reading them all
    struct HistoryRow {
        qint64 id = 0;
        CagriPtr call;
    };
    /** Ids of closed calls below `belowId` (all when none), highest first, at most `limit`. */
    Result<std::vector<qint64>> getClosedCallIds(std::optional<qint64> belowId, int limit);
    /** The closed calls with ids from `lowId` to `highId`, highest id first. */
    Result<std::vector<HistoryRow>> getClosedCallsBetween(qint64 lowId, qint64 highId);
    /**
     * What happened to the history since the last take: the ids of the rows our closes
     * wrote, or `unknown` when that cannot be told (a new connection, a close by scan).
     */
    struct HistoryChanges {
        std::vector<qint64> closedIds;
        bool unknown = false;
    };
    HistoryChanges takeHistoryChanges();

    // bulk-cancel log
    Result<Rows> getBulkCancelLogs();
    /** `now` is read once by the caller, so the log's date and time agree. */
    Status insertBulkCancelLog(const QString& code, const QString& name, const QDateTime& now);

    /** For tests: see SqliteDb::setFailureHook. */
    void setFailureHook(SqliteDb::FailureHook hook) { db_.setFailureHook(std::move(hook)); }

private:
    DatabaseHelper() = default;
    Status createTables();
    void forgetFileState();
    Status updateOpenRows(const Cagri& call, const std::vector<qint64>& ids);
    void noteClosed(const std::vector<qint64>& ids, int changed);
    void noteUnknownCloses();

    SqliteDb db_;
    QString path_;
    OpenCallRows openRows_;
    HistoryChanges historyChanges_;
};
