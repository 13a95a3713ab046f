// SPDX-License-Identifier: MIT
#pragma once

#include "fake_receiver.h"

#include <QFileInfo>
#include <QString>

/**
 * What a benchmark on the serial rig does before its QApplication: its databases (and a
 * broker's state) go in memory, where a write's fsyncs cost the memory's time, not the disk's,
 * and the rig sets the process up. Returns the rig's error; empty when it is ready.
 */
inline QString prepareRigBench(char** argv) {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    return FakeReceiver::prepareProcess(argv);
}

/** `name` is `value` unless whoever started the benchmark chose it already. */
inline void defaultEnvironment(const char* name, const char* value) {
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}
