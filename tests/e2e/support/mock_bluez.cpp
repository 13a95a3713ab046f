// SPDX-License-Identifier: MIT
#include "mock_bluez.h"

#include "child_process.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

// Debian's own interpreter: python3-dbusmock is installed for it, not for another python3.
const QString python = QStringLiteral("/usr/bin/python3");
// This is started straight from its path, so start() can report a missing binary before any
// process runs.
const QString busDaemon = QStringLiteral("/usr/bin/dbus-daemon");
const QString connectionName = QStringLiteral("callconsole-mock-bluez");
// The address is shared by start(), which fills it, and the static environment(), which has no
// object to read it from. It is empty until start() has read the daemon's first line.
QString& busAddress() {
    static QString address;
    return address;
}

} // namespace

// The order is the reverse of start(): our connection goes first, then the mock, and last the bus
// they both use. The connection is registered under a fixed name, and Qt hands back an existing
// connection for a name it knows, so it must be removed before another object may connect.
MockBluez::~MockBluez() {
    if (connection_)
        QDBusConnection::disconnectFromBus(connectionName);
    endProcess(mock_);
    endProcess(bus_);
}

// Each entry has the form NAME=value, which start() takes apart for its own process. The result is
// useful only after start(), when the bus address is known.
QStringList MockBluez::environment() {
    return {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + busAddress(),
            // Qt asks bluetoothd for its version to pick its LE backend; the mock has none.
            QStringLiteral("BLUETOOTH_FORCE_DBUS_LE_VERSION=5.66")};
}

// The requirements are checked before anything is launched. A later failure returns with the
// processes still running, and the destructor ends them.
QString MockBluez::start() {
    const QString templatePath = qEnvironmentVariable("CALLCONSOLE_BLUEZ_MOCK");
    if (!QFile::exists(busDaemon))
        return busDaemon + QStringLiteral(" is missing (package dbus-daemon)");
    // A trial import finds a missing module now, and not as a timeout on the bus name later. A
    // python that cannot be started gives a negative result, which also lands here.
    if (QProcess::execute(python, {"-c", "import dbusmock"}) != 0)
        return QStringLiteral("python3-dbusmock is missing for ") + python;
    if (!QFile::exists(templatePath))
        return QStringLiteral("CALLCONSOLE_BLUEZ_MOCK does not name the mock: ") + templatePath;

    // With --nofork the daemon stays this QProcess's own child, so ending the handle ends the bus.
    // The address is printed on descriptor 1, which is what the wait for output below is for.
    bus_.start(busDaemon, {"--session", "--nofork", "--print-address=1"});
    if (!bus_.waitForStarted(5000) || !bus_.waitForReadyRead(5000))
        return QStringLiteral("dbus-daemon did not start: ") + bus_.errorString() +
               QString::fromLocal8Bit(bus_.readAllStandardError());
    busAddress() = QString::fromUtf8(bus_.readLine()).trimmed();
    // This must come before the mock starts: the child inherits these variables, and its --system
    // option leads it to the private bus through them.
    for (const QString& variable : environment()) {
        // Only the first '=' separates name and value, because a bus address has more of them: in
        // "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/x" the split is at 23 and the value is
        // "unix:path=/x".
        const auto split = variable.indexOf('=');
        qputenv(variable.left(split).toLatin1(), variable.mid(split + 1).toUtf8());
    }

    // It logs every call to its standard output: unread, a full pipe would stop it.
    mock_.setStandardOutputFile(QProcess::nullDevice());
    mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock_.start(python, {"-m", "dbusmock", "--system", "--template", templatePath});
    if (!mock_.waitForStarted(5000))
        return QStringLiteral("the mock did not start: ") + mock_.errorString();

    connection_ = QDBusConnection::connectToBus(busAddress(), connectionName);
    if (!connection_->isConnected())
        return QStringLiteral("cannot reach the private bus: ") +
               connection_->lastError().message();
    const QDeadlineTimer deadline(15000);
    // A running process has not yet taken its bus name, so the name is polled every 50 ms. The
    // loop gives up after 15 seconds, or at once when the mock has exited.
    while (!connection_->interface()->isServiceRegistered(QStringLiteral("org.bluez"))) {
        if (deadline.hasExpired() || mock_.state() != QProcess::Running)
            return QStringLiteral("the mock never took the name org.bluez");
        QThread::msleep(50);
    }
    if (!call(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("console")}))
        return QStringLiteral("no adapter: ") + lastError_;
    return {};
}

// Blocks for up to 10 seconds. An empty list is a success, the reply of a method that returns
// nothing, so callers test has_value() and not the size. Without a connection it returns nullopt
// and leaves lastError_ as it was.
std::optional<QVariantList> MockBluez::call(const QString& method, const QVariantList& args) {
    if (!connection_)
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method);
    message.setArguments(args);
    const QDBusMessage reply = connection_->call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        lastError_ = method + QStringLiteral(": ") + reply.errorMessage();
        return std::nullopt;
    }
    return reply.arguments();
}

bool MockBluez::addReceiver(const QString& address, const QString& name, const QStringList& flags) {
    return call(QStringLiteral("AddReceiver"), {QStringLiteral("hci0"), address, name, flags})
        .has_value();
}

bool MockBluez::advertise(const QString& address, const QString& name) {
    return call(QStringLiteral("Advertise"), {address, name}).has_value();
}

bool MockBluez::send(const QString& address, const QByteArray& value) {
    return call(QStringLiteral("SendValue"), {address, value}).has_value();
}

bool MockBluez::dropConnection(const QString& address) {
    return call(QStringLiteral("DropConnection"), {address}).has_value();
}

bool MockBluez::setReachable(const QString& address, bool reachable) {
    return call(QStringLiteral("SetReachable"), {address, reachable}).has_value();
}

// The reply holds two flags, connected at 0 and notifying at 1, so `field` must be 0 or 1. A reply
// of another size counts as a failure.
std::optional<bool> MockBluez::state(const QString& address, int field) {
    const auto reply = call(QStringLiteral("ReceiverState"), {address});
    if (!reply || reply->size() != 2)
        return std::nullopt;
    return reply->at(field).toBool();
}

// A failed call also reads as false, so a false answer alone does not prove that the device was
// let go.
bool MockBluez::isConnected(const QString& address) {
    return state(address, 0).value_or(false);
}

bool MockBluez::isNotifying(const QString& address) {
    return state(address, 1).value_or(false);
}
