// SPDX-License-Identifier: MIT
#include "backup/backup_controller.h"

#include "core/console_log.h"
#include "core/navigator.h"
#include "core/owner_only.h"
#include "i18n/translation_keys.h"
#include "storage/database_helper.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>

namespace {

// The longest the timer sleeps: a clock that was changed, or a PC that slept, is noticed
// within the hour. A failed copy is tried again after the same time.
constexpr qint64 recheckSecs = 3600;

} // namespace

// Drives one database copy at a time from two timers. A single-shot check timer decides when a
// copy is due; a repeating step timer then advances it in slices until succeeded() or failed(),
// and both of these arm the check timer again. Data goes to an unfinished name first and gets its
// final name after the last slice, so an interrupted run leaves no partial file that looks
// finished. onInit() has to run first, since it reads the newest copy's time and starts the cycle.
BackupController::BackupController(DatabaseHelper& database, const Clock& clock, Options options,
                                   const Navigator* navigator)
    : database_(database)
    , clock_(clock)
    , options_(options)
    , navigator_(navigator)
    , checkTimer_(std::make_unique<QTimer>())
    , stepTimer_(std::make_unique<QTimer>()) {
    checkTimer_->setSingleShot(true);
    QObject::connect(checkTimer_.get(), &QTimer::timeout, checkTimer_.get(),
                     [this] { checkNow(); });
    stepTimer_->setInterval(options_.stepPause);
    QObject::connect(stepTimer_.get(), &QTimer::timeout, stepTimer_.get(), [this] { step(); });
}

// Defined here because the header only declares QTimer, and the unique_ptrs need the full type to
// delete it.
BackupController::~BackupController() = default;

void BackupController::onInit() {
    const BackupFolder backups = BackupFolder::besideDatabase(database_.databasePath());
    if (!backups.narrow())
        consolelog::line(QStringLiteral("Yedeklerin izinleri daraltılamadı: ") +
                         QDir::toNativeSeparators(backups.path()));
    // Without this value a restart would see no earlier copy and begin a new one at once.
    lastBackup.set(backups.newest());
    checkNow();
}

void BackupController::onClose() {
    checkTimer_->stop();
    if (!running_)
        return;
    stepTimer_->stop();
    // The copy is ended before its file is removed. No failure or retry time is recorded.
    database_.abortBackup();
    QFile::remove(BackupFolder::unfinishedPath(copyPath_));
    running_ = false;
}

QString BackupController::folder() const {
    return BackupFolder::besideDatabase(database_.databasePath()).path();
}

void BackupController::checkNow() {
    // The check timer can still fire during a copy that an outside call began; the end of that
    // copy arms it again.
    if (running_)
        return;
    const QDateTime now = clock_.now();
    // An export or import holds the file; the next check (within a second) tries again.
    if (isDue(now) && !database_.isTransferring.value())
        begin(now);
    else
        scheduleNextCheck();
}

// A pending retry time overrides the rest. With a last copy of 12 May 10:00, the next is due from
// 13 May 10:00, but also at once if the clock now reads 11 May; otherwise a clock set back would
// hold up the copies.
bool BackupController::isDue(const QDateTime& now) const {
    if (retryAt_ && now < *retryAt_)
        return false;
    const std::optional<QDateTime>& last = lastBackup.value();
    return !last || now >= last->addDays(1) || *last > now;
}

void BackupController::begin(const QDateTime& now) {
    const QString dir = folder();
    if (!owneronly::makeFolder(dir)) {
        failed(QStringLiteral("cannot create the directory ") + QDir::toNativeSeparators(dir));
        return;
    }
    begunAt_ = now;
    copyPath_ = BackupFolder(dir).copyPath(now);
    if (Status started = database_.beginBackup(BackupFolder::unfinishedPath(copyPath_));
        !started.ok()) {
        failed(started.error());
        return;
    }
    running_ = true;
    stepTimer_->start();
}

void BackupController::step() {
    // A false value means pages remain: nothing is done and the repeating timer calls again.
    const Result<bool> stepped = database_.continueBackup(options_.pagesPerStep);
    if (!stepped.ok())
        failed(stepped.error());
    else if (*stepped)
        succeeded();
}

void BackupController::succeeded() {
    stepTimer_->stop();
    running_ = false;
    const QString unfinished = BackupFolder::unfinishedPath(copyPath_);
    // A copy begun in the same second (a clock turned back) is replaced.
    QFile::remove(copyPath_);
    // QFile::rename() does not overwrite, so the target has to be gone by now.
    if (!QFile::rename(unfinished, copyPath_)) {
        failed(QStringLiteral("cannot rename ") + QDir::toNativeSeparators(unfinished));
        return;
    }
    retryAt_.reset();
    lastFailure.set(std::nullopt);
    // The time of the beginning, not the end, so the daily rhythm does not drift by the length of
    // each copy.
    lastBackup.set(begunAt_);
    consolelog::line(QStringLiteral("Veritabanı yedeklendi: ") +
                     QDir::toNativeSeparators(copyPath_));
    for (const QString& left : BackupFolder(folder()).prune(options_.keep))
        consolelog::line(QStringLiteral("Eski yedek silinemedi: ") +
                         QDir::toNativeSeparators(left));
    scheduleNextCheck();
}

void BackupController::failed(const QString& error) {
    stepTimer_->stop();
    if (!copyPath_.isEmpty())
        QFile::remove(BackupFolder::unfinishedPath(copyPath_));
    running_ = false;
    consolelog::line(QStringLiteral("Veritabanı yedeklenemedi: ") + error);
    lastFailure.set(error);
    // Nobody reads the console at a venue: the staff must learn that the copies stopped.
    if (const std::optional<PageRef> page = navigator_ ? navigator_->context() : std::nullopt)
        page->show(Banner{{trKey("banner_backup")},
                          {trKey("banner_backup_failed"), {{QStringLiteral("reason"), error}}},
                          BannerKind::Error,
                          BannerPlace::TopRight,
                          false});
    // Set before scheduling, because scheduleNextCheck() prefers it to the last copy's time.
    retryAt_ = clock_.now().addSecs(recheckSecs);
    scheduleNextCheck();
}

void BackupController::scheduleNextCheck() {
    const QDateTime now = clock_.now();
    QDateTime due = now; // no copy yet
    if (retryAt_)
        due = *retryAt_;
    else if (lastBackup.value())
        due = lastBackup.value()->addDays(1);
    // A copy due in 30 minutes gives 1,800,000 ms; one due in 24 hours is cut to 3,600,000. An
    // overdue one gives a negative wait, raised to 1000 so that the check does not spin.
    const qint64 waitMs = std::clamp<qint64>(now.msecsTo(due), 1000, recheckSecs * 1000);
    checkTimer_->start(std::chrono::milliseconds(waitMs));
}
