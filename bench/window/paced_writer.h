// SPDX-License-Identifier: MIT
#pragma once

#include "press_plan.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

/** Nanoseconds on the monotonic clock, comparable across threads and processes. */
std::int64_t monotonicNs();

/**
 * PacedWriter: what the receivers' stand-ins share. Sends every press of a plan at a fixed rate,
 * on a thread of its own, and notes when each press left; latestPressOf(code) tells a watcher
 * which press a card of that code belongs to. A subclass whose thread uses its own members
 * joins in its own destructor, before they are gone.
 */
class PacedWriter {
public:
    PacedWriter(const PacedWriter&) = delete;
    PacedWriter& operator=(const PacedWriter&) = delete;

    void join();
    bool finished() const { return finished_.load(); }
    std::int64_t writtenAt(std::size_t press) const { return writtenAt_[press].load(); }
    int latestPressOf(int code) const { return latestPress_[std::size_t(code)].load(); }
    int failures() const { return failures_.load(); }

protected:
    using Send = std::function<void(std::size_t index, const PressPlan::Press& press)>;

    PacedWriter(const PressPlan& plan, double pressesPerSecond);
    ~PacedWriter();

    /** Runs `body` on the writer's thread; finished() once it returns. */
    void launch(std::function<void()> body);
    /** Calls `send` for each press in turn, the first 200 ms from now, then one a period. */
    void pace(const Send& send);
    void noteWritten(std::size_t index) { writtenAt_[index].store(monotonicNs()); }
    void noteFailure() { failures_.fetch_add(1); }

    const PressPlan& plan_;

private:
    double rate_;
    std::vector<std::atomic<std::int64_t>> writtenAt_;
    std::array<std::atomic<int>, 256> latestPress_{};
    std::atomic<bool> finished_{false};
    std::atomic<int> failures_{0};
    std::thread thread_;
};
