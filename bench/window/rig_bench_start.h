// SPDX-License-Identifier: MIT
#pragma once

#include "core/console_log.h"
#include "fake_receiver.h"

#include <QFileInfo>
#include <QString>

/** `name` is `value` unless whoever started the benchmark chose it already. */
inline void defaultEnvironment(const char* name, const char* value) {
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

/**
 * What a benchmark on the serial rig does before its QApplication: its databases (and a
 * broker's state) go in memory, where a write's fsyncs cost the memory's time, not the disk's;
 * its consoles find this build's assets and this tree's sources (the broker's ACL) unless
 * whoever started it chose others; the log lines of the console it measures, which go to
 * standard output, stay out of its tables; and the rig sets the process up. Returns the rig's
 * error; empty when it is ready.
 */
inline QString prepareRigBench(char** argv) {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    defaultEnvironment("CALLCONSOLE_ASSETS", CALLCONSOLE_BUILD_ASSETS);
    defaultEnvironment("CALLCONSOLE_SOURCE_DIR", CALLCONSOLE_SOURCE);
    consolelog::setSink([](const QString&) {});
    return FakeReceiver::prepareProcess(argv);
}
