// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class FakeReceiver;

/**
 * PressStream: a busy venue on the fake receiver, from a thread of its own. Presses go out
 * at a steady rate, round the transmitters and their four keys, so that no key of a
 * transmitter comes back within the engine's one-second repeat window; every `bulkEvery` a
 * press of the bulk-cancel button goes out instead. The send time of each call press is kept.
 */
class PressStream {
public:
    using Clock = std::chrono::steady_clock;

    struct Plan {
        double perSecond = 96;
        std::chrono::seconds length{600};
        int transmitters = 200; // codes firstCode .. firstCode + transmitters - 1
        int firstCode = 1;
        int bulkCancelCode = 900; // key A
        std::chrono::seconds bulkEvery{10};
    };

    explicit PressStream(const Plan& plan);
    ~PressStream();

    void start(FakeReceiver& receiver);
    void join();
    bool finished() const { return finished_; }
    /** Call presses written so far (bulk cancels not counted), and when each went out. */
    int callPressesSent() const { return sent_; }
    Clock::time_point sentAt(int callPress) const { return times_[std::size_t(callPress)]; }
    int bulkCancelsSent() const { return bulkCancels_; }
    int writeFailures() const { return failures_; }

private:
    void run(FakeReceiver& receiver);

    Plan plan_;
    std::vector<Clock::time_point> times_;
    std::atomic<int> sent_{0};
    std::atomic<int> bulkCancels_{0};
    std::atomic<int> failures_{0};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

/** The plan's transmitters (four keys each) and its bulk-cancel button, as database statements. */
QStringList buttonDefinitions(const PressStream::Plan& plan);
