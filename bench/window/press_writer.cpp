// SPDX-License-Identifier: MIT
#include "press_writer.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

PressWriter::PressWriter(const PressPlan& plan, QString receiverPath, double pressesPerSecond)
    : plan_(plan)
    , receiverPath_(std::move(receiverPath))
    , rate_(pressesPerSecond)
    , writtenAt_(plan.presses.size()) {
    for (auto& latest : latestPress_)
        latest.store(-1);
}

PressWriter::~PressWriter() {
    join();
}

QString PressWriter::start() {
    const int fd = ::open(receiverPath_.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return QStringLiteral("cannot open the receiver's end %1").arg(receiverPath_);
    thread_ = std::thread([this, fd] { run(fd); });
    return {};
}

void PressWriter::join() {
    if (thread_.joinable())
        thread_.join();
}

void PressWriter::run(int fd) {
    using namespace std::chrono;
    const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / rate_));
    auto due = steady_clock::now() + milliseconds(200);
    for (std::size_t i = 0; i < plan_.presses.size(); ++i, due += period) {
        std::this_thread::sleep_until(due);
        const PressPlan::Press& press = plan_.presses[i];
        latestPress_[std::size_t(press.code)].store(int(i));
        const char* bytes = press.line.constData();
        for (qsizetype left = press.line.size(); left > 0;) {
            const ssize_t written = ::write(fd, bytes, size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failures_.fetch_add(1);
                break;
            }
            bytes += written;
            left -= written;
        }
        writtenAt_[i].store(monotonicNs());
    }
    ::close(fd);
    finished_.store(true);
}
