// SPDX-License-Identifier: MIT
#include "sound_server.h"

#include "child_process.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

// Provides a PulseAudio server with a null sink, and names it in PULSE_SERVER for processes that
// inherit this environment. start() therefore has to come before the program that plays the sound.
// It returns an empty string on success and the reason otherwise; a server it launched is kept
// until the destructor ends it.
SoundServer::~SoundServer() {
    if (process_)
        endProcess(*process_);
}

QString SoundServer::start() {
    // A server named from outside is used as it is, and process_ stays null, so the destructor
    // leaves that server alone.
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return {};
    const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulse.isEmpty())
        return QStringLiteral("pulseaudio is not installed (scripts/install-deps)");
    const QString socket = dir_.filePath(QStringLiteral("native"));
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env.insert(QStringLiteral("HOME"), dir_.path());
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setStandardOutputFile(dir_.filePath(QStringLiteral("pulse.log")));
    process_->setStandardErrorFile(dir_.filePath(QStringLiteral("pulse.log")));
    // With -n the default startup script is skipped, so the modules loaded are the two named here.
    process_->start(pulse,
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                     QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                     QStringLiteral("--load=module-null-sink sink_name=bench"),
                     QStringLiteral("--load=module-native-protocol-unix socket=") + socket +
                         QStringLiteral(" auth-anonymous=1")});
    const QDeadlineTimer deadline(5000);
    while (!QFileInfo::exists(socket) && !deadline.hasExpired() &&
           process_->state() != QProcess::NotRunning)
        QThread::msleep(50);
    // The socket file is the sign of readiness, whichever condition ended the wait.
    if (!QFileInfo::exists(socket))
        return QStringLiteral("the private PulseAudio did not start");
    qputenv("PULSE_SERVER", "unix:" + socket.toLocal8Bit());
    return {};
}
