// SPDX-License-Identifier: MIT
#pragma once

#include "console_process.h"
#include "fake_receiver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

/**
 * RigSession: the fake receiver plugged in and the console started on a database whose
 * settings row names the rig's port, so the console opens it by itself. Tests write presses
 * with send() and use sync() to know that the console has handled all they sent before.
 */
class RigSession {
public:
    /** Seeds (settings row first, then the statements), plugs in, starts; "" or why not. */
    QString open(const QStringList& statements = {},
                 const QString& platform = QStringLiteral("offscreen"),
                 const QStringList& arguments = {});
    /** Writes the bytes as the receiver. */
    bool send(const QByteArray& bytes) { return receiver.write(bytes); }
    /**
     * Sends a line that is no number and waits until the console has logged it as such: every
     * line sent before it has then been handled, database writes included. Its log index; -1.
     */
    int sync(int timeoutMs = 5000);
    /** Waits for the console to (re)open the port; the log index of its configuration line. */
    int waitForPortOpen(int timeoutMs, int from = 0);

    FakeReceiver receiver;
    ConsoleProcess console;

private:
    int syncCount_ = 0;
};

/** The number a transmitter sends: button code, dropped bit and four key bits (A = "1000"). */
QByteArray pressLine(int code, const char* keys, bool droppedBit = false);

namespace e2e {
/** Why the rig's mount namespace could not be entered; "" when it was. */
QString& rigSetupError();
} // namespace e2e

/** main() of an e2e test: prepares the rig (shim, namespace) before Qt starts any thread. */
#define CALLCONSOLE_E2E_MAIN(TestObject)                                                           \
    int main(int argc, char** argv) {                                                              \
        e2e::rigSetupError() = FakeReceiver::prepareProcess(argv);                                 \
        QCoreApplication app(argc, argv);                                                          \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
