// SPDX-License-Identifier: MIT
#include "paced_writer.h"

#include <chrono>
#include <time.h>

// Sends a plan's presses on a fixed timetable from a background thread and keeps atomic notes that
// other threads can read meanwhile. A subclass hands launch() a body, which calls pace() and
// reports back through noteWritten() and noteFailure(). The thread is joined before the object
// goes.
std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

PacedWriter::PacedWriter(const PressPlan& plan, double pressesPerSecond)
    : plan_(plan)
    , rate_(pressesPerSecond)
    , writtenAt_(plan.presses.size()) {
    for (auto& latest : latestPress_)
        latest.store(-1);
}

PacedWriter::~PacedWriter() {
    join();
}

void PacedWriter::join() {
    if (thread_.joinable())
        thread_.join();
}

void PacedWriter::launch(std::function<void()> body) {
    thread_ = std::thread([this, body = std::move(body)] {
        body();
        finished_.store(true);
    });
}

void PacedWriter::pace(const Send& send) {
    using namespace std::chrono;
    const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / rate_));
    auto due = steady_clock::now() + milliseconds(200);
    // Due times add up from the start, so a late send does not shift those after it.
    for (std::size_t i = 0; i < plan_.presses.size(); ++i, due += period) {
        std::this_thread::sleep_until(due);
        const PressPlan::Press& press = plan_.presses[i];
        // Stored before sending, so a watcher that sees the card at once already finds its press.
        latestPress_[std::size_t(press.code)].store(int(i));
        send(i, press);
    }
}
