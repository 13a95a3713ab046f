// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

/**
 * MockBluez: BlueZ without Bluetooth. A private bus (dbus-daemon, session-style) with
 * python-dbusmock's bluez5 template and our receivers on it (bluez_receiver_mock.py), one
 * adapter "hci0" powered on. start() points this process's system bus at it and makes Qt
 * Bluetooth take its D-Bus backend, so Qt's real code scans, connects, discovers and
 * subscribes against the mock; environment() does the same for a console started from here.
 * Both processes are ended by their own handles when the object goes.
 */
class MockBluez {
public:
    MockBluez() = default;
    ~MockBluez();
    MockBluez(const MockBluez&) = delete;
    MockBluez& operator=(const MockBluez&) = delete;

    /** "" when the mock runs, else what is missing or failed. */
    QString start();
    /** The variables a console process needs to use the mock as its BlueZ. */
    static QStringList environment();

    /** A receiver; name "" advertises none yet; flags without notify or indicate push nothing. */
    bool addReceiver(const QString& address, const QString& name,
                     const QStringList& flags = {"read", "notify"});
    bool advertise(const QString& address, const QString& name);
    bool send(const QString& address, const QByteArray& value);
    bool dropConnection(const QString& address);
    bool setReachable(const QString& address, bool reachable);
    bool isConnected(const QString& address);
    bool isNotifying(const QString& address);
    /** The last failed call's error, for messages. */
    QString lastError() const { return lastError_; }

private:
    std::optional<QVariantList> call(const QString& method, const QVariantList& args);
    std::optional<bool> state(const QString& address, int field);

    QProcess bus_;
    QProcess mock_;
    std::optional<QDBusConnection> connection_;
    QString lastError_;
};
