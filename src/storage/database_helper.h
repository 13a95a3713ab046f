// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "core/result.h"
#include "records/cagri.h"
#include "records/console_settings.h"
#include "records/history_filter.h"
#include "records/row.h"
#include "records/staff_rows.h"
#include "storage/background_task.h"
#include "storage/insert_outcome.h"
#include "storage/open_call_rows.h"
#include "storage/schema_upgrade.h"
#include "storage/sqlite_backup.h"
#include "storage/sqlite_db.h"

#include <QString>

#include <functional>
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
class FileDialogs;

class DatabaseHelper {
public:
    static DatabaseHelper& instance();

    /**
     * Opens app_data.db (creating the documents directory and the file) and brings its schema
     * to this console's version (schema_upgrade.h). A newer console's file is opened read-only
     * instead: see isReadOnly.
     */
    Status openDatabase();
    /** Opens a specific file; openDatabase() uses the documents location. */
    Status openDatabaseAt(const QString& path);
    void close();
    bool isOpen() const;
    QString databasePath() const;
    /** The folder of app_data.db: the user's documents folder unless another was chosen. */
    QString documentsDir() const;
    /** Chooses another folder for app_data.db (the command line's --documents); empty: the default.
     */
    void setDocumentsDir(const QString& dir) { documentsDir_ = dir; }
    QString defaultDatabasePath() const;

    // settings row
    Result<std::optional<Row>> getSettings();
    /** Writes row 1, creating it on the first save; the column names are fixed, never input. */
    Status saveSettings(const Settings& settings);

    // call buttons
    Result<Rows> getButtonList();
    Result<std::optional<Row>> getButtonByCode(const QString& code);
    Status deleteButton(qint64 id);
    /**
     * Stores when each transmitter of `heard` (button code, local ISO time) was last heard, in
     * one transaction; a code of no call button changes nothing.
     */
    Status storeLastHeard(const std::vector<std::pair<QString, QString>>& heard);
    /** Stores a call button unless the code or name is blank or the code is taken in either table.
     */
    InsertOutcome insertButton(const QString& code, const QString& name, const QString& a,
                               const QString& b, const QString& c, const QString& d);
    /**
     * Gives the call button `id` another name and meanings; its code stays. A blank name is
     * refused; a button that is gone is a storage error.
     */
    InsertOutcome updateButton(qint64 id, const QString& name, const QString& a, const QString& b,
                               const QString& c, const QString& d);

    // bulk-cancel buttons
    Result<bool> isCodeUsedInBulkCancel(const QString& code);
    Result<Rows> getBulkCancelButtonList();
    Result<std::optional<Row>> getBulkCancelButtonByCode(const QString& code, const QString& tus);
    Status deleteBulkCancelButton(qint64 id);
    /**
     * Stores a bulk-cancel button unless the code or name is blank, the code is a call
     * button's, or this code and key pattern are stored already.
     */
    InsertOutcome insertBulkCancelButton(const QString& name, const QString& code,
                                         const QString& tus);

    // calls
    Result<std::vector<Cagri>> getCallList();
    Result<std::vector<Cagri>> getCallHistory();
    Status insertCagri(const Cagri& call);
    Status updateCagri(const Cagri& call);
    /**
     * Removes the open row of the call's pair and time: a press another console counted
     * first, so it leaves no history here. Nothing else is touched.
     */
    Status deleteOpenCall(const Cagri& call);
    /**
     * Runs `writes` (calls of this helper) in one transaction: one commit, one flush to disk,
     * for all of them. What they wrote before one of them failed is committed all the same, as
     * if each had been written alone, and that failure is returned. When the commit itself
     * fails, nothing of them stays written.
     */
    Status writeTogether(const std::function<Status()>& writes);

    // the history in windows, for a million closed calls without reading them all
    struct HistoryRow {
        qint64 id = 0;
        CagriPtr call;
    };
    /** Ids of closed calls below `belowId` (all when none), highest first, at most `limit`. */
    Result<std::vector<qint64>> getClosedCallIds(std::optional<qint64> belowId, int limit);
    /** The closed calls with ids from `lowId` to `highId`, highest id first. */
    Result<std::vector<HistoryRow>> getClosedCallsBetween(qint64 lowId, qint64 highId);

    // a filtered history (database_history.cpp): read by id ranges, so a slice costs the same
    // however few of its rows match
    /** The lowest and the highest id `cagri` holds; none when it is empty. */
    Result<std::optional<std::pair<qint64, qint64>>> getCallIdRange();
    /** Ids of the closed calls that match `filter`, from `lowId` to below `belowId`, highest
     *  first. */
    Result<std::vector<qint64>> getMatchingClosedCallIds(const HistoryFilter& filter, qint64 lowId,
                                                         qint64 belowId);
    /** Of `ids`, those of closed calls that match `filter`, highest first. */
    Result<std::vector<qint64>> matchingClosedCallIds(const HistoryFilter& filter,
                                                      const std::vector<qint64>& ids);
    /** The closed calls of `ids`, highest id first. */
    Result<std::vector<HistoryRow>> getClosedCallsByIds(const std::vector<qint64>& ids);
    /**
     * What happened to the history since the last take: the ids of the rows our closes
     * wrote, or `unknown` when that cannot be told (a new connection, a close by scan).
     */
    struct HistoryChanges {
        std::vector<qint64> closedIds;
        bool unknown = false;
    };
    HistoryChanges takeHistoryChanges();

    // staff and sections (database_staff.cpp): every row, removed ones too, kept whole
    Result<std::vector<StaffMember>> getStaff();
    Result<std::vector<Section>> getSections();
    /** Writes the member's row whole, by its uid: inserted the first time, replaced after. */
    Status saveStaffMember(const StaffMember& member);
    Status saveSection(const Section& section);

    // bulk-cancel log
    Result<Rows> getBulkCancelLogs();
    /** `now` is read once by the caller, so the log's date and time agree. */
    Status insertBulkCancelLog(const QString& code, const QString& name, const QDateTime& now);

    // export and import of the whole file (database_transfer.cpp)
    /** Why an export or import did not happen; `reason` is the error's text where there is one. */
    struct TransferFailure {
        enum class Kind {
            ExportFailed,
            ImportFailed,
            NotADatabase,
            AlreadyRunning,
            FromNewerConsole, // its schema version is above this console's
        };
        Kind kind;
        QString reason = {};
    };
    struct TransferCallbacks {
        /** The outcome: true when the copy was written, or the file replaced and reopened. */
        std::function<void(bool)> done = {};
        /** Bytes copied of the total, now and then; (0, 0) while a copy is being checked. */
        std::function<void(qint64 done, qint64 total)> progress = {};
        /**
         * Why the transfer was refused or failed, for the staff to read; called before done(false),
         * and never for a cancelled dialog.
         */
        std::function<void(const TransferFailure& failure)> failed = {};
    };
    /**
     * Copies the file byte for byte to "exported_app_data.db" in a folder the operator
     * chooses; false when the dialog is cancelled or the copy fails (written to the console).
     */
    void exportDatabase(FileDialogs& dialogs, TransferCallbacks callbacks);
    /**
     * Replaces the file by one the operator chooses. The chosen file is copied beside the live
     * one and checked (checkImportCandidate) while the live connection stays open; only then is
     * the connection closed, the live file kept as a dated backup and the copy renamed into
     * place and opened. The copy, not the chosen file, is brought to this console's schema
     * first; a newer console's file is refused. Any failure leaves (or puts back) the previous
     * file, open. False when cancelled, refused or failed; the reason is on the console.
     */
    void importDatabaseFromPath(FileDialogs& dialogs, TransferCallbacks callbacks);
    /**
     * On while an export or import runs. Meanwhile every statement is refused, so the copy
     * holds the file as of the last completed statement and nothing reaches a connection that
     * is being replaced; the call engine holds its work until it turns off.
     */
    Observable<bool> isTransferring{false};
    /**
     * On while the open file is a newer console's (its schema version is above ours): it is
     * open read-only and left exactly as it is. Reads work; every write fails with a reason
     * that says so, which its caller writes to the console. An import of an older file ends it.
     */
    Observable<bool> isReadOnly{false};

    // online backup: copied a few pages at a time, between the other statements
    /** Starts copying the open database into `path`; a copy still running is abandoned. */
    Status beginBackup(const QString& path);
    /**
     * Copies up to `pages` more pages; true once the copy is complete. Fails when no copy
     * runs, which is also the case after the connection was closed or replaced meanwhile.
     */
    Result<bool> continueBackup(int pages);
    /** Abandons a running copy (its file is left for the caller). */
    void abortBackup() { backup_.reset(); }

    /** For tests: see SqliteDb::setFailureHook. */
    void setFailureHook(SqliteDb::FailureHook hook) { db_.setFailureHook(std::move(hook)); }

private:
    DatabaseHelper() = default;
    void followSchema(const SchemaUpgrade& upgrade);
    bool refuseSecondTransfer(const TransferCallbacks& callbacks);
    void beginTransfer();
    void endTransfer();
    Status replaceWith(const QString& incoming);
    /** Where an import's replacement of the live file stands when it has to be undone. */
    struct Replacement {
        QString live;
        std::optional<QString> backup; // the previous file, moved aside
        QString incoming;
        bool newFileInPlace = false; // the checked copy was renamed to `live`
    };
    Status putBack(const Replacement& replacement, const QString& failure);
    QString importBackupFolder() const;
    void forgetFileState();
    Status updateOpenRows(const Cagri& call, const std::vector<qint64>& ids);
    void noteClosed(const std::vector<qint64>& ids, int changed);
    void noteUnknownCloses();
    static Result<std::vector<HistoryRow>> historyRows(const Result<Rows>& rows);

    SqliteDb db_;
    std::unique_ptr<SqliteBackup> backup_; // reads db_: destroyed before it closes
    QString path_;
    QString documentsDir_;
    OpenCallRows openRows_;
    HistoryChanges historyChanges_;
    BackgroundTask transfer_;
};
