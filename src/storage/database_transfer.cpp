// SPDX-License-Identifier: MIT
// DatabaseHelper: export and import of the whole database file.
#include "storage/database_helper.h"

#include "core/console_log.h"
#include "core/file_dialogs.h"
#include "storage/backup_folder.h"
#include "storage/dated_backup.h"
#include "storage/file_copy.h"
#include "storage/import_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <memory>

namespace {

// Both transfers take one path: a running one refuses the next, a dialog picks the other file,
// beginTransfer() holds off statements, a worker copies, and the finishing callback calls
// endTransfer() before it reports. An export's worker copies the live file out. An import's worker
// copies the chosen file in beside the live one, then checks and prepares it there. replaceWith()
// swaps it in, and putBack() undoes a swap that stops half-way.
const QString exportName = QStringLiteral("exported_app_data.db");

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Writes the console line of a failed transfer and tells the staff why, then the outcome.
using Failure = DatabaseHelper::TransferFailure;

void fail(const DatabaseHelper::TransferCallbacks& callbacks, const QString& linePrefix,
          Failure::Kind kind, const QString& reason) {
    consolelog::line(linePrefix + reason);
    if (callbacks.failed)
        callbacks.failed(Failure{kind, reason});
    if (callbacks.done)
        callbacks.done(false);
}

// The copy checked and brought to this console's schema, here on the worker: a large history
// is indexed here, not on the window's thread when the file is opened. A newer console's copy
// is refused: this console would have to open it read-only.
Status readyCopy(const QString& incoming, std::atomic<bool>& fromNewer) {
    if (Status checked = checkImportCandidate(incoming); !checked.ok())
        return checked;
    const Result<SchemaUpgrade> prepared = prepareImportCandidate(incoming);
    if (!prepared.ok())
        return Status::failure(prepared.error());
    if (prepared->fromNewerConsole()) {
        fromNewer = true;
        return Status::failure(
            QStringLiteral(
                "the file is a newer console's (schema version %1, this console's is %2)")
                .arg(prepared->found)
                .arg(prepared->known));
    }
    return {};
}

const QString exportFailedLine = QStringLiteral("Veritabanı dışa aktarılamadı: ");
const QString importFailedLine = QStringLiteral("Veritabanı içe aktarılamadı: ");

} // namespace

void DatabaseHelper::exportDatabase(FileDialogs& dialogs, TransferCallbacks callbacks) {
    if (!callbacks.done)
        callbacks.done = [](bool) {};
    auto done = callbacks.done;
    if (refuseSecondTransfer(callbacks))
        return;
    const std::optional<QString> folder = dialogs.chooseFolder(QStringLiteral("export_db"));
    if (!folder) {
        done(false);
        return;
    }
    // A file left in write-ahead mode by an import keeps recent rows beside it: put them in.
    // A newer console's file is not written to, not even by that.
    if (Status flushed =
            isReadOnly() ? Status() : db_.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        !flushed.ok()) {
        fail(callbacks, exportFailedLine, Failure::Kind::ExportFailed, flushed.error());
        return;
    }
    const QString source = path_;
    const QString target = QDir(*folder).filePath(exportName);
    beginTransfer();
    transfer_.start(
        [source, target](const BackgroundTask::Progress& report) {
            return copyFileCompletely(source, target, report);
        },
        callbacks.progress,
        [this, callbacks](const Status& copied) {
            endTransfer();
            if (!copied.ok()) {
                fail(callbacks, exportFailedLine, Failure::Kind::ExportFailed, copied.error());
                return;
            }
            callbacks.done(true);
        });
}

void DatabaseHelper::importDatabaseFromPath(FileDialogs& dialogs, TransferCallbacks callbacks) {
    if (!callbacks.done)
        callbacks.done = [](bool) {};
    auto done = callbacks.done;
    if (refuseSecondTransfer(callbacks))
        return;
    const std::optional<QString> chosen = dialogs.chooseFile(QStringLiteral("import_db"));
    if (!chosen) {
        consolelog::line(QStringLiteral("Dosya seçilmedi."));
        done(false);
        return;
    }
    if (QFileInfo(*chosen).suffix() != QStringLiteral("db")) {
        consolelog::line(QStringLiteral("Seçilen dosya bir .db dosyası değil."));
        if (callbacks.failed)
            callbacks.failed(Failure{Failure::Kind::NotADatabase});
        done(false);
        return;
    }
    const QString source = *chosen;
    const QString incoming = path_ + QStringLiteral(".incoming");
    // Written by the worker before it ends, read once it has.
    auto fromNewer = std::make_shared<std::atomic<bool>>(false);
    beginTransfer();
    transfer_.start(
        [source, incoming, fromNewer](const BackgroundTask::Progress& report) {
            if (Status copied = copyFileCompletely(source, incoming, report); !copied.ok())
                return copied;
            report(0, 0);
            const Status ready = readyCopy(incoming, *fromNewer);
            if (!ready.ok())
                QFile::remove(incoming);
            return ready;
        },
        callbacks.progress,
        [this, incoming, callbacks, fromNewer](const Status& ready) {
            const Status replaced = ready.ok() ? replaceWith(incoming) : ready;
            endTransfer();
            if (!replaced.ok()) {
                fail(callbacks, importFailedLine,
                     *fromNewer ? Failure::Kind::FromNewerConsole : Failure::Kind::ImportFailed,
                     replaced.error());
                return;
            }
            consolelog::line(QStringLiteral("Veritabanı başarıyla içe aktarıldı."));
            callbacks.done(true);
        });
}

// Asked before the dialog opens, so a refused request costs the operator no choice. Needs
// callbacks.done to be set, which both callers see to.
bool DatabaseHelper::refuseSecondTransfer(const TransferCallbacks& callbacks) {
    if (!transfer_.running())
        return false;
    consolelog::line(QStringLiteral("Veritabanı aktarımı zaten sürüyor."));
    if (callbacks.failed)
        callbacks.failed(Failure{Failure::Kind::AlreadyRunning});
    callbacks.done(false);
    return true;
}

void DatabaseHelper::beginTransfer() {
    // The refusal comes first, so observers of isTransferring find statements already refused;
    // endTransfer() keeps the same order, so they find them allowed again.
    db_.setRefusal(QStringLiteral("the database is being exported or imported"));
    isTransferring.set(true);
}

void DatabaseHelper::endTransfer() {
    db_.setRefusal(std::nullopt);
    isTransferring.set(false);
}

// Runs on the GUI thread with every statement held off, so nothing reaches the connection
// between its close and the reopen.
Status DatabaseHelper::replaceWith(const QString& incoming) {
    const QString live = path_;
    // The reopen below issues statements of its own, which the refusal would reject.
    // isTransferring stays on until endTransfer().
    db_.setRefusal(std::nullopt);
    close();
    std::optional<QString> backup;
    if (QFile::exists(live)) {
        const Result<QString> moved =
            moveToDatedBackup(live, importBackupFolder(), QDateTime::currentDateTime());
        // The live file has not moved, so no backup is named: putBack() only drops the copy and
        // reopens what is there.
        if (!moved.ok())
            return putBack({live, std::nullopt, incoming, false}, moved.error());
        backup = *moved;
        consolelog::line(QStringLiteral("Mevcut veritabanı yedeklendi: ") + native(*moved));
    }
    // QFile::rename does not overwrite, so the backup move must have freed the live name first.
    if (QFile file(incoming); !file.rename(live))
        return putBack({live, backup, incoming, false},
                       QStringLiteral("cannot move ") + native(incoming) + QStringLiteral(": ") +
                           file.errorString());
    // The copy bears the live name by now, hence the true passed below: putBack() must delete it
    // before the backup can return.
    if (Status opened = openDatabaseAt(live); !opened.ok())
        return putBack({live, backup, incoming, true}, opened.error());
    return {};
}

// Works from whatever stage the swap reached. If the open failed after both renames, the new file
// is removed, the backup renamed back and reopened. The original failure is returned even when
// that succeeds, so the import still counts as failed.
Status DatabaseHelper::putBack(const Replacement& replacement, const QString& failure) {
    close();
    // Already gone when the copy was renamed into place; removing a missing file then merely
    // returns false.
    QFile::remove(replacement.incoming);
    if (replacement.newFileInPlace)
        QFile::remove(replacement.live);
    // A backup that cannot return keeps its dated name, and the console line says where it lies.
    if (replacement.backup && !QFile::rename(*replacement.backup, replacement.live))
        consolelog::line(QStringLiteral("Önceki veritabanı geri konamadı: ") +
                         native(*replacement.backup));
    if (Status reopened = openDatabaseAt(replacement.live); !reopened.ok())
        consolelog::line(QStringLiteral("Veritabanı yeniden açılamadı: ") + reopened.error());
    return Status::failure(failure);
}

// The dated backups of the file an import replaced lie beside the database.
QString DatabaseHelper::importBackupFolder() const {
    return BackupFolder::besideDatabase(path_).path();
}
