// SPDX-License-Identifier: MIT
#include "fake_receiver.h"

#include "child_process.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString systemError(const QString& what) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// socat -d -d reports each pty it makes, then that it is ready.
const QRegularExpression ptyLine(QStringLiteral("PTY is (\\S+)"));
const QString readyLine = QStringLiteral("starting data transfer loop");

} // namespace

QString FakeReceiver::prepareProcess(char** argv) {
    const QByteArray shim = shimPath().toLocal8Bit();
    // The loader reads LD_PRELOAD only when a program starts, so the process has to execute itself
    // again. On the second pass the variable equals the shim's path, which ends the repetition.
    if (qgetenv("LD_PRELOAD") != shim) {
        qputenv("LD_PRELOAD", shim);
        execv("/proc/self/exe", argv);
        // execv returns only when it fails.
        return QStringLiteral("could not run again with the shim %1 preloaded: ")
                   .arg(QString::fromLocal8Bit(shim)) +
               QString::fromLocal8Bit(std::strerror(errno));
    }
    return enterPrivateMountNamespace();
}

QString FakeReceiver::enterPrivateMountNamespace() {
    if (geteuid() != 0)
        return QStringLiteral("the serial rig needs root: it bind-mounts a pty over %1")
            .arg(portName);
    // unshare moves only the calling thread, so a thread started earlier would stay in the old
    // namespace.
    if (unshare(CLONE_NEWNS) != 0)
        return systemError(QStringLiteral("unshare(CLONE_NEWNS) failed"));
    // Without this, a bind mount could propagate back into the host's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemError(QStringLiteral("making the mount namespace private failed"));
    return {};
}

QString FakeReceiver::shimPath() {
    return QStringLiteral(CALLCONSOLE_RIG_SHIM);
}

QProcessEnvironment FakeReceiver::consoleEnvironment(QProcessEnvironment base) {
    base.insert(QStringLiteral("LD_PRELOAD"), shimPath());
    return base;
}

FakeReceiver::FakeReceiver() = default;

FakeReceiver::~FakeReceiver() {
    unplug();
    releasePort();
}

QString FakeReceiver::plugIn() {
    if (isPlugged())
        return {};
    if (!QFileInfo::exists(QString::fromLatin1(portName)))
        return QStringLiteral("%1 does not exist on this machine").arg(portName);
    if (!QFileInfo::exists(QStringLiteral("/sys/class/tty/ttyS0")))
        return QStringLiteral("/sys/class/tty/ttyS0 is missing: libserialport would not list %1")
            .arg(portName);
    if (!QFileInfo::exists(shimPath()))
        return QStringLiteral("the rig's shim %1 is not built").arg(shimPath());
    QString consoleEnd;
    if (QString error = startSocat(consoleEnd); !error.isEmpty()) {
        // socat may already be running when a later step fails, so it is ended here too.
        unplug();
        return error;
    }
    if (QString error = bindOverPort(consoleEnd); !error.isEmpty()) {
        unplug();
        return error;
    }
    return {};
}

QString FakeReceiver::startSocat(QString& consoleEnd) {
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        return QStringLiteral("socat is not installed (scripts/install-deps installs it)");
    socat_ = std::make_unique<QProcess>();
    // socat logs to stderr, and waitForReadyRead watches only the current read channel.
    socat_->setReadChannel(QProcess::StandardError);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_PRELOAD")); // the shim is for the port's side only
    socat_->setProcessEnvironment(env);
    socat_->start(socat, {"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
    QString output;
    const QDeadlineTimer deadline(5000);
    // The report can arrive in pieces, so it is collected until the ready line appears. A timeout
    // or an early exit of socat leaves the loop, and the check below turns it into an error.
    while (!output.contains(readyLine) && !deadline.hasExpired()) {
        if (!socat_->waitForReadyRead(int(deadline.remainingTime())))
            break;
        output += QString::fromLocal8Bit(socat_->readAllStandardError());
    }
    QStringList ptys;
    for (const auto& match : ptyLine.globalMatch(output))
        ptys << match.captured(1);
    if (!output.contains(readyLine) || ptys.size() != 2)
        return QStringLiteral("socat did not make a pty pair: ") + output.trimmed();
    // With "PTY is /dev/pts/4" and then "PTY is /dev/pts/5", 4 becomes the receiver's end and 5
    // the console's.
    receiverPath_ = ptys[0];
    consoleEnd = ptys[1];
    // O_NOCTTY keeps the pty from becoming this process's controlling terminal. O_NONBLOCK lets
    // write keep its own deadline and read return when nothing is waiting.
    receiverFd_ = ::open(receiverPath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (receiverFd_ < 0)
        return systemError(QStringLiteral("opening the receiver end ") + receiverPath_);
    return {};
}

QString FakeReceiver::bindOverPort(const QString& consoleEnd) {
    // Drops the mount left by an earlier unplug, so that mounts do not pile up on the port.
    releasePort();
    if (mount(consoleEnd.toLocal8Bit().constData(), portName, nullptr, MS_BIND, nullptr) != 0)
        return systemError(
            QStringLiteral("bind-mounting %1 over %2 failed").arg(consoleEnd, portName));
    bound_ = true;
    return {};
}

void FakeReceiver::releasePort() {
    // MNT_DETACH works even while a console still has the port open. If it fails, bound_ stays
    // true and the next call tries again.
    if (bound_ && umount2(portName, MNT_DETACH) == 0)
        bound_ = false;
}

void FakeReceiver::unplug() {
    if (receiverFd_ >= 0)
        ::close(receiverFd_);
    receiverFd_ = -1;
    if (socat_) {
        endProcess(*socat_);
        socat_.reset();
    }
    // The bind mount stays: the port's node now leads to a pty that is gone, as a device
    // node does after its adapter has been pulled.
}

bool FakeReceiver::isPlugged() const {
    // socat can also exit by itself, so its state is checked as well as the descriptor.
    return socat_ && socat_->state() == QProcess::Running && receiverFd_ >= 0;
}

bool FakeReceiver::write(const QByteArray& bytes) {
    // The console drains the pty at its own pace; wait for room, but not for ever.
    const QDeadlineTimer deadline(30000);
    for (qsizetype at = 0; at < bytes.size();) {
        if (!isPlugged())
            return false;
        const ssize_t written =
            ::write(receiverFd_, bytes.constData() + at, size_t(bytes.size() - at));
        // A write may take only part: of 10 bytes with 6 accepted, the next round sends the
        // remaining 4.
        if (written > 0) {
            at += written;
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // Waiting in slices of 100 ms lets the loop notice an unplug or the deadline. The 30 s
        // cover the whole call and do not start again with progress.
        pollfd room{receiverFd_, POLLOUT, 0};
        if (deadline.hasExpired())
            return false;
        ::poll(&room, 1, 100);
    }
    return true;
}

QByteArray FakeReceiver::read() {
    QByteArray received;
    char buffer[4096];
    while (receiverFd_ >= 0) {
        const ssize_t got = ::read(receiverFd_, buffer, sizeof buffer);
        // An empty pty gives -1 here, which ends the loop like a hang-up or an error does; what
        // was read so far is returned.
        if (got <= 0)
            break;
        received.append(buffer, got);
    }
    return received;
}
