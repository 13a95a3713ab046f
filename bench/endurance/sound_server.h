// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

/**
 * SoundServer: a PulseAudio of the benchmark's own with a null sink, so that the console's
 * alert really plays (into nothing) at every press, on a machine without a sound card. The
 * console, started afterwards, finds it through PULSE_SERVER. A server already named by
 * PULSE_SERVER is used as it is. Ends the server it started, and only that one.
 */
class SoundServer {
public:
    SoundServer() = default;
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    /** "" when the console will have a sound device, else why it will not. */
    QString start();

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
};
