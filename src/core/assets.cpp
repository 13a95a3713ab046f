// SPDX-License-Identifier: MIT
#include "core/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Locates the shipped files, working the folder out anew at each call. An override that is set but
// empty counts as unset, and the last fallback is returned without checking that it exists.
QString assetsDir() {
    const QByteArray overridden = qgetenv("CALLCONSOLE_ASSETS");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("assets"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(programDir.filePath(QStringLiteral("../share/call-console")));
}

QString assetPath(const QString& relative) {
    return QDir(assetsDir()).filePath(relative);
}
