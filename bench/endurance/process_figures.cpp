// SPDX-License-Identifier: MIT
#include "process_figures.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace {

// Takes one snapshot of a process from its /proc entries. Each figure is read separately, so they
// are close in time but not from one instant. An unreadable file comes back as an empty array,
// which leaves its figures at 0 instead of reporting an error.
QByteArray readProc(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The number after "Name:" in /proc/<pid>/status. */
qint64 statusField(const QByteArray& status, const QByteArray& name) {
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

ProcessFigures ProcessFigures::of(qint64 pid) {
    ProcessFigures figures;
    const QByteArray status = readProc(pid, "status");
    // VmRSS is in kB: 204800 gives 200 MiB.
    figures.rssMiB = double(statusField(status, "VmRSS")) / 1024.0;
    figures.threads = int(statusField(status, "Threads"));
    // utime and stime are the 14th and 15th fields, counted after the ")" that ends the name.
    const QByteArray stat = readProc(pid, "stat");
    // The last ')' is looked for because the process name may contain one itself. The list then
    // begins at field 3, so field 14 is at index 11.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12)
        figures.cpuSeconds = double(fields[11].toLongLong() + fields[12].toLongLong()) /
                             double(sysconf(_SC_CLK_TCK));
    figures.descriptors = int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                  .entryList(QDir::System | QDir::NoDotAndDotDot)
                                  .size());
    return figures;
}
