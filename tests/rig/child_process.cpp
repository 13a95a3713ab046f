// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <QProcess>

// Returns at once for a process not running, and waits again after a kill.
void endProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}
