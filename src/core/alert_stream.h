// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QIODevice>

/**
 * AlertStream: an endless stream of samples for an audio sink: the alert last asked for,
 * then silence. Restarting an alert only moves back to its first sample, so the sink keeps
 * one stream open and steady: a stream that starts, stops or runs dry at every press makes
 * the sound server report each change, and Qt's PulseAudio backend keeps a little of every
 * report. The samples are not copied; they must outlive the stream's use of them.
 */
class AlertStream : public QIODevice {
public:
    // Unbuffered: a buffer read ahead would hold back a new alert behind old silence.
    AlertStream() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    void play(const QByteArray* samples);
    /** Whether the last alert has been read to its end. */
    bool finished() const { return !samples_ || position_ >= samples_->size(); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray* samples_ = nullptr;
    qint64 position_ = 0;
};
