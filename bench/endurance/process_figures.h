// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

/** What /proc tells of a running process (Linux). */
struct ProcessFigures {
    double rssMiB = 0;
    double cpuSeconds = 0; // user and system time so far
    int threads = 0;
    int descriptors = 0;

    static ProcessFigures of(qint64 pid);
};
