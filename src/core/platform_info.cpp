// SPDX-License-Identifier: MIT
#include "core/platform_info.h"

#include <QSysInfo>

// Both answers are chosen at compile time by Qt's platform macros; only a build for another system
// asks QSysInfo for its name at run time.
bool isDesktop() {
#if defined(Q_OS_WIN) || defined(Q_OS_LINUX) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

QString platformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::productType();
#endif
}
