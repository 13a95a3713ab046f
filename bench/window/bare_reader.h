// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

struct sp_port;

/**
 * BareReader: the baseline. Reads the port with libserialport and nothing else (blocking
 * reads on a thread of its own) and notes when each complete line arrived.
 */
class BareReader {
public:
    explicit BareReader(std::size_t expectedLines);
    ~BareReader();

    /** Opens `portName` at 9600 8N1 and starts reading; "" or why it failed. */
    QString start(const QString& portName);
    void stop();
    std::size_t linesSeen() const { return seen_.load(); }
    std::int64_t arrivedAt(std::size_t line) const { return arrivedAt_[line]; }

private:
    void run();

    sp_port* port_ = nullptr;
    std::vector<std::int64_t> arrivedAt_;
    std::atomic<std::size_t> seen_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
