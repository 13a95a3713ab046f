// SPDX-License-Identifier: MIT
#include "machine_load.h"

#include <QFile>

// Reads the first three fields of Linux's /proc/loadavg, the averages, leaving out the rest.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2)
                                          : QStringLiteral("?");
}
