// SPDX-License-Identifier: MIT
#include "resident_memory.h"

#include <QByteArray>
#include <QFile>

// Reads the VmRSS line of /proc/self/status, given in kB, and divides by 1024: 51200 kB gives 50
// MiB.
double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}
