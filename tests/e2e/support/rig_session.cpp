// SPDX-License-Identifier: MIT
#include "rig_session.h"

// Brings up the database, the receiver and the console in the order in which each needs the one
// before, and stops at the first error. The setup error lives in a function-local static that
// main() fills before any session exists, and open() reports it before touching anything. Once the
// port is open, presses built by pressLine() go in as serial lines and the console's log tells
// when they were handled.
QString& e2e::rigSetupError() {
    static QString error;
    return error;
}

QString RigSession::open(const QStringList& statements, const QString& platform,
                         const QStringList& arguments) {
    if (!e2e::rigSetupError().isEmpty())
        return QStringLiteral("serial rig: ") + e2e::rigSetupError();
    const QString settings =
        QStringLiteral(
            "INSERT INTO settings (port, geciken, hatirlatma, otomatik, sound, bluetoothEnabled) "
            "VALUES ('%1', 0, 0, 0, '1', 0)")
            .arg(QString::fromLatin1(FakeReceiver::portName));
    if (QString error = console.seed(QStringList{settings} + statements); !error.isEmpty())
        return QStringLiteral("seeding the database: ") + error;
    if (QString error = receiver.plugIn(); !error.isEmpty())
        return QStringLiteral("serial rig: ") + error;
    if (QString error = console.start(platform, arguments); !error.isEmpty())
        return error;
    if (waitForPortOpen(10000) < 0)
        return QStringLiteral("the console did not open %1; its log:\n%2\n%3")
            .arg(QString::fromLatin1(FakeReceiver::portName), console.log().join('\n'),
                 console.errors());
    return {};
}

int RigSession::sync(int timeoutMs) {
    // The counter makes each marker new ("sync-1", "sync-2"), so the log line of an earlier sync
    // cannot satisfy this wait.
    const QString marker = QStringLiteral("sync-%1").arg(++syncCount_);
    if (!send(marker.toLatin1() + '\n'))
        return -1;
    return console.waitForLine(
        QStringLiteral("Warning: Line is not a valid integer: '%1'").arg(marker), timeoutMs);
}

int RigSession::waitForPortOpen(int timeoutMs, int from) {
    return console.waitForLine(QStringLiteral("Baud rate 9600 olarak ayarlandı."), timeoutMs, from);
}

QByteArray pressLine(int code, const char* keys, bool droppedBit) {
    // Code 5 with "1000" gives 5 << 5 = 160, plus 8, so "168"; with the dropped bit it is 184.
    const int number = (code << 5) | (droppedBit ? 16 : 0) | QByteArray(keys).toInt(nullptr, 2);
    return QByteArray::number(number) + "\r\n";
}
