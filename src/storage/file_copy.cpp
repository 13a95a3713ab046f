// SPDX-License-Identifier: MIT
#include "storage/file_copy.h"

#include "core/owner_only.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <vector>

namespace {

// Copies a file in 1 MiB pieces through a QSaveFile, which puts the result under its final name
// only at commit. Each early return drops the uncommitted target and with it the temporary file.
// Progress goes to the optional callback, thinned so that a large file does not flood it.
constexpr qint64 chunkBytes = 1 << 20;
constexpr int reportsPerCopy = 100;

QString failure(const QString& what, const QString& path, const QString& why) {
    return what + QLatin1Char(' ') + QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
}

} // namespace

Status copyFileCompletely(const QString& from, const QString& to,
                          const std::function<void(qint64 done, qint64 total)>& report) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Status::failure(failure(QStringLiteral("cannot read"), from, source.errorString()));
    // A copy of the database: owner-only like the file itself, also when it replaces a wider
    // one (a save file takes over the mode of the file it replaces).
    QSaveFile target(to);
    bool opened = false;
    {
        // Held just around the open, since that is when the temporary file is created.
        const owneronly::CreationScope ownerOnly;
        opened = target.open(QIODevice::WriteOnly);
    }
    if (!opened || !target.setPermissions(owneronly::fileMode))
        return Status::failure(failure(QStringLiteral("cannot write"), to, target.errorString()));
    const qint64 total = source.size();
    if (report)
        report(0, total);
    // A 500 MiB file reports every 5 MiB; below 100 MiB the chunk size is the larger value, so
    // each full chunk reports.
    const qint64 reportEvery = qMax(chunkBytes, total / reportsPerCopy);
    std::vector<char> buffer(chunkBytes);
    qint64 done = 0;
    qint64 lastReport = 0;
    for (;;) {
        const qint64 read = source.read(buffer.data(), chunkBytes);
        // A negative count is a read error and zero is the end of the file; they must stay apart,
        // or a broken read would be committed as a complete copy.
        if (read < 0)
            return Status::failure(
                failure(QStringLiteral("cannot read"), from, source.errorString()));
        if (read == 0)
            break;
        if (target.write(buffer.data(), read) != read)
            return Status::failure(
                failure(QStringLiteral("cannot write"), to, target.errorString()));
        done += read;
        if (report && done - lastReport >= reportEvery) {
            report(done, total);
            lastReport = done;
        }
    }
    if (!target.commit())
        return Status::failure(failure(QStringLiteral("cannot write"), to, target.errorString()));
    // The loop may already have reported the full count before the commit, so reaching the total
    // does not mean success; the returned status does.
    if (report)
        report(done, total);
    return {};
}
