// SPDX-License-Identifier: MIT
#pragma once

#include "paced_writer.h"

#include <QString>

/**
 * PressWriter: plays the receiver. Writes every press of a plan to the receiver's end of the
 * pty at a fixed rate, on a thread of its own, and notes when the last byte of each was
 * written.
 */
class PressWriter : public PacedWriter {
public:
    PressWriter(const PressPlan& plan, QString receiverPath, double pressesPerSecond);
    ~PressWriter();

    /** "" when the receiver's end could not be opened, else why. */
    QString start();

private:
    void write(int fd, const QByteArray& line);

    QString receiverPath_;
};
