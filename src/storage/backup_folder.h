// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/**
 * BackupFolder: the "backups" folder beside the database and the daily copies in it, each
 * named after the local time it was begun ("app_data-2025-03-14_09-30-00.db"), so that the
 * names sort by age. Other files in the folder (an import's safety copies, anything a person
 * put there) are never counted, pruned or deleted.
 */
class BackupFolder {
public:
    explicit BackupFolder(QString path)
        : path_(std::move(path)) {}
    /** The folder for the database file at `databasePath`. */
    static BackupFolder besideDatabase(const QString& databasePath);

    QString path() const { return path_; }
    /** Where the copy begun at `at` goes, and the file it is written to until it is complete. */
    QString copyPath(const QDateTime& at) const;
    static QString unfinishedPath(const QString& copyPath);

    /** The daily copies' file names, oldest first. */
    QStringList copies() const;
    /** When the newest copy was begun; none without a copy. */
    std::optional<QDateTime> newest() const;
    /** Deletes the oldest copies beyond `keep`, and unfinished ones; gives the paths it could not.
     */
    QStringList prune(int keep) const;
    /**
     * Makes the folder owner-only, and the console's copies in it (daily ones, unfinished ones
     * and an import's safety copies); nothing else in it is touched. False when one stayed wider.
     */
    bool narrow() const;

private:
    QString path_;
};
