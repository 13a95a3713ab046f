// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/controller.h"
#include "core/observable.h"
#include "storage/backup_folder.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class DatabaseHelper;
class Navigator;
class QTimer;

/** How many copies stay, and how large and how far apart the steps of one copy are. */
struct BackupOptions {
    int keep = 14;
    int pagesPerStep = 64;
    std::chrono::milliseconds stepPause{5};
};

/**
 * BackupController: keeps daily copies of the database in the backups folder beside it. At
 * registration, and whenever its timer finds the newest copy a day old (or older, or dated
 * after the clock), it copies the open database with SQLite's online backup, a few pages per
 * turn of the event loop, so that presses are stored between the steps and the copy holds
 * every one of them stored before it ended. The newest `keep` copies stay. A failed copy
 * writes a console line, is shown as an error banner through `navigator` (when given) and in
 * `lastFailure`, and is tried again an hour later.
 */
class BackupController : public Controller {
public:
    using Options = BackupOptions;

    explicit BackupController(DatabaseHelper& database, const Clock& clock = Clock::system(),
                              Options options = {}, const Navigator* navigator = nullptr);
    ~BackupController() override;

    void onInit() override;
    void onClose() override;

    /** When the newest copy was begun; none before the first copy. */
    Observable<std::optional<QDateTime>> lastBackup;
    /** Why the latest copy failed; none once a copy succeeded (or before any failed). */
    Observable<std::optional<QString>> lastFailure;

    QString folder() const;
    /** Starts a copy when one is due and none is running; the timer calls it too. */
    void checkNow();
    bool running() const { return running_; }

private:
    bool isDue(const QDateTime& now) const;
    void begin(const QDateTime& now);
    void step();
    void succeeded();
    void failed(const QString& error);
    void scheduleNextCheck();

    DatabaseHelper& database_;
    const Clock& clock_;
    Options options_;
    const Navigator* navigator_;
    std::unique_ptr<QTimer> checkTimer_;
    std::unique_ptr<QTimer> stepTimer_;
    bool running_ = false;
    QDateTime begunAt_;
    QString copyPath_;
    std::optional<QDateTime> retryAt_;
};
