// SPDX-License-Identifier: MIT
#include "core/assets.h"

#include <QCoreApplication>
#include <QDir>

QString assetsDir() {
    const QByteArray overridden = qgetenv("CALLCONSOLE_ASSETS");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
}

QString assetPath(const QString& relative) {
    return QDir(assetsDir()).filePath(relative);
}
