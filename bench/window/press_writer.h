// SPDX-License-Identifier: MIT
#pragma once

#include "press_plan.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

/** Nanoseconds on the monotonic clock, comparable across threads and processes. */
std::int64_t monotonicNs();

/**
 * PressWriter: plays the receiver. Writes every press of a plan to the receiver's end of the
 * pty at a fixed rate, on a thread of its own, and notes when the last byte of each was
 * written. latestPressOf(code) tells a watcher which press a card of that code belongs to.
 */
class PressWriter {
public:
    PressWriter(const PressPlan& plan, QString receiverPath, double pressesPerSecond);
    ~PressWriter();

    /** "" when the receiver's end could not be opened, else why. */
    QString start();
    void join();
    bool finished() const { return finished_.load(); }

    std::int64_t writtenAt(std::size_t press) const { return writtenAt_[press].load(); }
    int latestPressOf(int code) const { return latestPress_[std::size_t(code)].load(); }
    int failures() const { return failures_.load(); }

private:
    void run(int fd);

    const PressPlan& plan_;
    QString receiverPath_;
    double rate_;
    std::vector<std::atomic<std::int64_t>> writtenAt_;
    std::array<std::atomic<int>, 256> latestPress_{};
    std::atomic<bool> finished_{false};
    std::atomic<int> failures_{0};
    std::thread thread_;
};
