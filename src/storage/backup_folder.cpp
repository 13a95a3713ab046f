// SPDX-License-Identifier: MIT
#include "storage/backup_folder.h"

#include "core/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Names, finds and prunes the dated database copies in one folder, reading the folder anew at each
// call. The time lives in the file name: copyPath writes it, copyName recognises it and newest
// parses it back, so the format and the pattern must change together. Fixed-width fields from year
// down to second make name order age order, which newest and prune rely on.
const QString timeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString prefix = QStringLiteral("app_data-");
const QString suffix = QStringLiteral(".db");
const QString unfinishedSuffix = QStringLiteral(".part");

const QRegularExpression& copyName() {
    static const QRegularExpression name(
        QStringLiteral("^app_data-(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})\\.db$"));
    return name;
}

enum class Kind { Other, Copy, Unfinished };

Kind kindOf(const QString& name) {
    if (copyName().match(name).hasMatch())
        return Kind::Copy;
    // The rest of the name must be a full copy name: "app_data-2025-03-14_09-30-00.db.part" is
    // unfinished, "notes.part" is Other.
    if (name.endsWith(unfinishedSuffix) &&
        copyName().match(name.chopped(unfinishedSuffix.size())).hasMatch())
        return Kind::Unfinished;
    return Kind::Other;
}

/** The names of one kind in `folder`, in name order, which for copies is oldest first. */
QStringList named(const QString& folder, Kind kind) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (kindOf(name) == kind)
            names << name;
    }
    return names;
}

} // namespace

BackupFolder BackupFolder::besideDatabase(const QString& databasePath) {
    return BackupFolder(QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("backups")));
}

QString BackupFolder::copyPath(const QDateTime& at) const {
    return QDir(path_).filePath(prefix + at.toString(timeFormat) + suffix);
}

QString BackupFolder::unfinishedPath(const QString& copyPath) {
    return copyPath + unfinishedSuffix;
}

QStringList BackupFolder::copies() const {
    return named(path_, Kind::Copy);
}

std::optional<QDateTime> BackupFolder::newest() const {
    const QStringList names = copies();
    if (names.isEmpty())
        return std::nullopt;
    const QString stamp = copyName().match(names.last()).captured(1);
    const QDateTime at = QDateTime::fromString(stamp, timeFormat);
    return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

QStringList BackupFolder::prune(int keep) const {
    // Unfinished files go whatever `keep` is. One still being written matches too, so prune must
    // not run during a copy.
    QStringList doomed = named(path_, Kind::Unfinished);
    const QStringList names = copies();
    // The count is signed: 7 copies with keep 5 drop the first two, and 3 copies give -2 and drop
    // none.
    for (qsizetype i = 0; i < names.size() - keep; ++i)
        doomed << names.at(i);
    QStringList failed;
    for (const QString& name : doomed) {
        const QString file = QDir(path_).filePath(name);
        if (!QFile::remove(file))
            failed << file;
    }
    return failed;
}

bool BackupFolder::narrow() const {
    if (!QFileInfo(path_).isDir())
        return true; // nothing made yet (or not a folder: the next copy says so)
    bool narrowed = owneronly::narrow(path_, owneronly::folderMode);
    // Wider than copyName on purpose of reach: any name between prefix and suffix matches, so an
    // import's safety copies are included.
    const QStringList own{prefix + QStringLiteral("*") + suffix,
                          prefix + QStringLiteral("*") + suffix + unfinishedSuffix};
    // narrow is called before `&& narrowed`, so one failure does not stop the remaining files from
    // being narrowed.
    for (const QString& name : QDir(path_).entryList(own, QDir::Files))
        narrowed = owneronly::narrow(QDir(path_).filePath(name)) && narrowed;
    return narrowed;
}
