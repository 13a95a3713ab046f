// SPDX-License-Identifier: MIT
#include "press_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Opens the pty, then launches a thread that paces the plan's lines into it and closes the
// descriptor at the end. start() returns an error text, empty once the thread is launched. Short
// writes are continued until the whole line is out.
PressWriter::PressWriter(const PressPlan& plan, QString receiverPath, double pressesPerSecond)
    : PacedWriter(plan, pressesPerSecond)
    , receiverPath_(std::move(receiverPath)) {}

// Joined here, as the thread calls write() through this object.
PressWriter::~PressWriter() {
    join();
}

QString PressWriter::start() {
    const int fd = ::open(receiverPath_.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return QStringLiteral("cannot open the receiver's end %1").arg(receiverPath_);
    launch([this, fd] {
        pace([this, fd](std::size_t i, const PressPlan::Press& press) {
            write(fd, press.line);
            noteWritten(i);
        });
        ::close(fd);
    });
    return {};
}

void PressWriter::write(int fd, const QByteArray& line) {
    const char* bytes = line.constData();
    for (qsizetype left = line.size(); left > 0;) {
        const ssize_t written = ::write(fd, bytes, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            noteFailure();
            return;
        }
        // If 3 of 6 bytes went out, the next pass sends the other 3.
        bytes += written;
        left -= written;
    }
}
