// SPDX-License-Identifier: MIT
#include "storage/dated_backup.h"

#include "core/console_log.h"
#include "core/owner_only.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace {

// Sets a database file aside under a name built from this prefix and the given time, then thins
// out older backups. The folder is made first, a free name is chosen, the file is renamed, and
// only after that succeeds are old backups deleted, so a failed move costs no backup.
const QString prefix = QStringLiteral("app_data-before-import-");

QString freeName(const QDir& dir, const QDateTime& now) {
    const QString stamp = prefix + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamp + QStringLiteral(".db");
    for (int n = 2; dir.exists(name); ++n)
        name = stamp + QStringLiteral("-%1.db").arg(n);
    return name;
}

/** The stamp and the number within its second (1 for the plain name), for sorting by age. */
std::pair<QString, int> age(const QString& name) {
    // For "yyyyMMdd-HHmmss-10" the first 15 characters are the stamp and the text from index 16 is
    // the number 10. Comparing it as a number puts 10 after 9, which plain text order would not.
    const QString rest = name.mid(prefix.size()).chopped(3); // without ".db"
    const QString stamp = rest.left(15);
    return {stamp, rest.size() > 16 ? rest.mid(16).toInt() : 1};
}

void keepNewest(const QDir& dir, int keep) {
    // The pattern limits deletion to names with this prefix; other files in the folder are left
    // alone.
    QStringList backups = dir.entryList({prefix + QStringLiteral("*.db")}, QDir::Files);
    std::sort(backups.begin(), backups.end(),
              [](const QString& a, const QString& b) { return age(a) > age(b); });
    // The list is newest first, so with 7 backups and keep 5, indexes 5 and 6 are deleted. The
    // backup just made counts towards `keep`.
    for (qsizetype i = keep; i < backups.size(); ++i) {
        if (!QFile::remove(dir.filePath(backups[i])))
            consolelog::line(QStringLiteral("Eski yedek silinemedi: ") +
                             QDir::toNativeSeparators(dir.filePath(backups[i])));
    }
}

} // namespace

Result<QString> moveToDatedBackup(const QString& livePath, const QString& folder,
                                  const QDateTime& now, int keep) {
    const QDir dir(folder);
    if (!owneronly::makeFolder(folder))
        return Result<QString>::failure(QStringLiteral("cannot create ") +
                                        QDir::toNativeSeparators(folder));
    const QString backup = dir.filePath(freeName(dir, now));
    QFile live(livePath);
    // The file must be closed by now. QFile's rename does not overwrite an existing file, so an
    // earlier backup cannot be lost here.
    if (!live.rename(backup))
        return Result<QString>::failure(QStringLiteral("cannot move ") +
                                        QDir::toNativeSeparators(livePath) + QStringLiteral(": ") +
                                        live.errorString());
    keepNewest(dir, keep);
    return backup;
}
