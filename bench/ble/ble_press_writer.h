// SPDX-License-Identifier: MIT
#pragma once

#include "paced_writer.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

/**
 * BlePressWriter: plays a Bluetooth LE receiver. Has the mocked BlueZ change the receiver's
 * characteristic for every press of a plan, at a fixed rate, from a thread and bus connection
 * of its own, and notes when each change was asked for (the mock's own share is counted in).
 * BleListener: the bare baseline, a bus connection of its own that only notes when each
 * announcement arrives.
 */
class BlePressWriter : public PacedWriter {
public:
    BlePressWriter(const PressPlan& plan, QString address, double pressesPerSecond);
    ~BlePressWriter();

    void start();
    /** When the mock had announced the change and answered. */
    std::int64_t answeredAt(std::size_t press) const { return answeredAt_[press].load(); }

private:
    void run();

    QString address_;
    std::vector<std::atomic<std::int64_t>> answeredAt_;
};

class BleListener {
public:
    explicit BleListener(std::size_t expected);
    ~BleListener();
    /** "" once listening to the receiver's characteristic, else why not. */
    QString start(const QString& address);
    std::size_t seen() const { return seen_.load(); }
    std::int64_t arrivedAt(std::size_t i) const { return arrivedAt_[i].load(); }

private:
    std::vector<std::atomic<std::int64_t>> arrivedAt_;
    std::atomic<std::size_t> seen_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
