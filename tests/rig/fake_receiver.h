// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

/**
 * FakeReceiver: the radio receiver for tests, with no hardware. socat makes a pair of
 * pseudo-terminals; this object holds one end (the receiver) and bind-mounts the other over
 * /dev/ttyS0, a serial device that libserialport lists. A program started with
 * consoleEnvironment() (which preloads the shim answering the modem-line requests a pty
 * lacks) then opens /dev/ttyS0 through the real libserialport, reads what write() sends and
 * its writes arrive at read(). unplug() is the receiver vanishing, plugIn() it coming back.
 *
 * The bind mount must never reach the host: call prepareProcess() (or at least
 * enterPrivateMountNamespace()) first thing in main(), before any thread exists. Needs root,
 * socat and /dev/ttyS0; every failure comes back as a text that says what is missing.
 */
class FakeReceiver {
public:
    static constexpr const char* portName = "/dev/ttyS0";

    /**
     * For a program that opens the port itself: runs it again with the shim preloaded (when
     * it is not yet), then enters a private mount namespace. "" when ready, else why not.
     */
    static QString prepareProcess(char** argv);
    /** Moves this process into a mount namespace of its own, private to it; "" or why not. */
    static QString enterPrivateMountNamespace();
    /** The LD_PRELOAD shim built with the tests. */
    static QString shimPath();

    FakeReceiver();
    ~FakeReceiver();
    FakeReceiver(const FakeReceiver&) = delete;
    FakeReceiver& operator=(const FakeReceiver&) = delete;

    /** Starts the pty pair and binds it over the port; "" on success, or why it failed. */
    QString plugIn();
    /** Ends the pty pair: the port's reader sees a hang-up, opening it fails. */
    void unplug();
    bool isPlugged() const;

    /** Writes bytes as the receiver; false when unplugged or the write failed. */
    bool write(const QByteArray& bytes);
    /** What the console has sent since the last read (never blocks). */
    QByteArray read();
    /** The receiver end's device path, for scripts that write to it themselves. */
    QString receiverPath() const { return receiverPath_; }

    /** base plus LD_PRELOAD of the shim, for the program that opens the port. */
    static QProcessEnvironment
    consoleEnvironment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment());

private:
    QString startSocat(QString& consoleEnd);
    QString bindOverPort(const QString& consoleEnd);
    void releasePort();

    std::unique_ptr<QProcess> socat_;
    QString receiverPath_;
    int receiverFd_ = -1;
    bool bound_ = false;
};
