// SPDX-License-Identifier: MIT
// bench-serial: how long a line from the receiver takes to reach the GUI thread through
// SerialReader, beside a bare libserialport reader thread on the same rig in the same run,
// and how long closing a reader holds the GUI thread, beside the time until the reader has let
// go of the port (what closing cost the GUI thread when it waited for the reader's wait step).
#include "fake_receiver.h"
#include "percentile.h"
#include "receiver/serial_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libserialport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int presses = 500;
constexpr int pressesPerSecond = 100;

/** Write times of lines "0\n" .. "N-1\n", sent at a steady rate from a thread of its own. */
struct Sender {
    std::vector<Clock::time_point> sent = std::vector<Clock::time_point>(presses);
    std::thread thread;
    void start(FakeReceiver& receiver) {
        thread = std::thread([this, &receiver] {
            for (int i = 0; i < presses; ++i) {
                sent[i] = Clock::now();
                receiver.write(QByteArray::number(i) + '\n');
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / pressesPerSecond));
            }
        });
    }
};

/** Cuts chunks into the numbered lines and stamps each on arrival. */
struct Arrivals {
    std::vector<Clock::time_point> at = std::vector<Clock::time_point>(presses);
    std::atomic<int> count{0};
    QByteArray pending;
    void take(const QByteArray& chunk) {
        const auto now = Clock::now();
        pending += chunk;
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const int i = pending.left(end).toInt();
            if (i >= 0 && i < presses) {
                at[i] = now;
                ++count;
            }
        }
    }
};

struct Row {
    const char* name;
    std::vector<double> ms;
};

SerialPortPtr openRigPort() {
    sp_port* found = nullptr;
    if (sp_get_port_by_name(FakeReceiver::portName, &found) != SP_OK)
        return nullptr;
    SerialPortPtr port(found);
    if (sp_open(found, SP_MODE_READ_WRITE) != SP_OK)
        return nullptr;
    return port;
}

std::vector<double> latencies(const Sender& sender, const Arrivals& arrivals) {
    std::vector<double> ms;
    for (int i = 0; i < presses; ++i)
        ms.push_back(
            std::chrono::duration<double, std::milli>(arrivals.at[i] - sender.sent[i]).count());
    return ms;
}

/** The baseline: libserialport's own wait-and-read loop on a plain thread. */
std::vector<double> bareReader(FakeReceiver& receiver, sp_port* port) {
    Arrivals arrivals;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        sp_event_set* events = nullptr;
        sp_new_event_set(&events);
        sp_add_port_events(events, port, sp_event(SP_EVENT_RX_READY | SP_EVENT_ERROR));
        char buffer[4096];
        while (!stop) {
            sp_wait(events, 500);
            const int got = sp_nonblocking_read(port, buffer, sizeof buffer);
            if (got > 0)
                arrivals.take(QByteArray(buffer, got));
        }
        sp_free_event_set(events);
    });
    Sender sender;
    sender.start(receiver);
    sender.thread.join();
    while (arrivals.count < presses)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    reader.join();
    return latencies(sender, arrivals);
}

/** SerialReader, delivering to this (the GUI) thread through its event loop. */
std::vector<double> serialReader(FakeReceiver& receiver, SerialPortPtr port) {
    Arrivals arrivals;
    SerialReader reader(std::move(port));
    QObject::connect(&reader, &SerialReader::chunkReceived,
                     [&](const QByteArray& chunk) { arrivals.take(chunk); });
    reader.start();
    Sender sender;
    sender.start(receiver);
    while (arrivals.count < presses)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    sender.thread.join();
    return latencies(sender, arrivals);
}

struct CloseTimes {
    std::vector<double> held;     // close() on the GUI thread
    std::vector<double> released; // from close() to released(): the reader's last wait step
};

/** Readers closed at spread-out points of their wait, each on a port opened for it. */
CloseTimes closeTimes() {
    CloseTimes times;
    for (int i = 0; i < 50; ++i) {
        SerialReader reader(openRigPort());
        bool released = false;
        QObject::connect(&reader, &SerialReader::released, [&released] { released = true; });
        reader.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(37 * i % 500));
        QElapsedTimer timer;
        timer.start();
        reader.close();
        times.held.push_back(double(timer.nsecsElapsed()) / 1e6);
        while (!released)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        times.released.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

void print(const std::vector<Row>& rows) {
    std::printf("%-34s %6s %9s %9s %9s\n", "serial reader", "n", "p50 ms", "p99 ms", "max ms");
    for (const Row& row : rows)
        std::printf("%-34s %6zu %9.3f %9.3f %9.3f\n", row.name, row.ms.size(),
                    percentile(row.ms, 0.5), percentile(row.ms, 0.99), percentile(row.ms, 1.0));
}

} // namespace

int main(int argc, char** argv) {
    if (const QString error = FakeReceiver::prepareProcess(argv); !error.isEmpty()) {
        std::fprintf(stderr, "bench-serial: %s\n", qPrintable(error));
        return 1;
    }
    QCoreApplication app(argc, argv);
    FakeReceiver receiver;
    if (const QString error = receiver.plugIn(); !error.isEmpty()) {
        std::fprintf(stderr, "bench-serial: %s\n", qPrintable(error));
        return 1;
    }
    SerialPortPtr bare = openRigPort();
    if (!bare) {
        std::fprintf(stderr, "bench-serial: cannot open %s\n", FakeReceiver::portName);
        return 1;
    }
    std::printf("%d lines at %d per second, from the fake receiver's write to the reader\n",
                presses, pressesPerSecond);
    std::vector<Row> rows;
    rows.push_back({"bare libserialport thread", bareReader(receiver, bare.get())});
    bare.reset();
    rows.push_back({"SerialReader to the GUI thread", serialReader(receiver, openRigPort())});
    const CloseTimes closing = closeTimes();
    rows.push_back({"SerialReader::close, GUI thread held", closing.held});
    rows.push_back({"  close to port released (baseline)", closing.released});
    print(rows);
    return 0;
}
