// SPDX-License-Identifier: MIT
#include "core/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <mutex>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace owneronly {

namespace {

// The mask is the process's, not a thread's: the first scope in sets it, the last one out
// puts the saved one back, so overlapping scopes on two threads never leave it narrowed.
std::mutex maskMutex;
int openScopes = 0;
#ifdef Q_OS_UNIX
mode_t savedMask = 0;
#endif

} // namespace

CreationScope::CreationScope() {
    const std::lock_guard lock(maskMutex);
    if (openScopes++ == 0) {
#ifdef Q_OS_UNIX
        savedMask = ::umask(0077);
        ::umask(savedMask | 0077);
#endif
    }
}

CreationScope::~CreationScope() {
    const std::lock_guard lock(maskMutex);
    if (--openScopes == 0) {
#ifdef Q_OS_UNIX
        ::umask(savedMask);
#endif
    }
}

bool narrow(const QString& path, QFileDevice::Permissions mode) {
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    const QFileDevice::Permissions modeBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((info.permissions() & modeBits) == mode)
        return true;
    return QFile::setPermissions(path, mode);
}

bool makeFolder(const QString& path) {
    // The missing levels, outermost first; each is made alone so that it gets its mode.
    QStringList missing;
    for (QFileInfo level(QDir::cleanPath(QDir(path).absolutePath())); !level.exists();
         level = QFileInfo(level.absolutePath())) {
        missing.prepend(level.absoluteFilePath());
        if (level.isRoot())
            break;
    }
    for (const QString& level : missing) {
        if (!QDir().mkdir(level, folderMode) && !QFileInfo(level).isDir())
            return false;
    }
    return QFileInfo(path).isDir();
}

} // namespace owneronly
